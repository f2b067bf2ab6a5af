#pragma once
// Before the send or receive operation browser opens from a schedule window: is this the
// computer on which the scheduler last recorded itself (pa_ip_sched, pa_ex_sched)? The
// overview's variant opens the browser in every case and grants full access (folders may
// be changed) on the scheduler's computer; the editor's variant opens nothing on another
// computer.

#include "Connection.h"

#include <QString>
#include <optional>

namespace schedules {

enum class CheckVariant {
    OverviewSend,     // the overview's cmdEnvio
    OverviewReceive,  // the overview's cmdRecebe
    Editor            // the editor's cmdEnvio and cmdRecebimento
};

// The scheduler's address and name as the parameters row holds them (Null read as empty).
struct SchedulerComputer {
    QString address;
    QString name;
};

struct CheckResult {
    QString message;          // empty: no message
    bool opens = true;        // the browser opens
    bool grantsFullAccess = false;
};

// The decision itself: this computer's address, and the parameters row (nothing when there
// is no row).
CheckResult DecideSchedulerComputer(CheckVariant variant, const QString& localAddress,
                                    const std::optional<SchedulerComputer>& recorded);

// Reads the row on cn ("select pa_ip_sched,pa_ex_sched from Parametros").
std::optional<SchedulerComputer> ReadSchedulerComputer(db::Connection& cn);

} // namespace schedules
