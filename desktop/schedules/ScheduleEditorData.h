#pragma once
// What the full edition's schedule editor reads: a stored schedule's rule, times and
// operations, the operations it offers for choosing (export operations, and programs of
// the site once the access code was accepted; automated processes: send and receive
// operations), the clean-up setting and the latest endorsement sending of the preview.
// Every statement takes the schedule code as a bound parameter.

#include "Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace schedules {

struct StoredSchedule {
    QString kind;   // of its first row; empty when the code has no row
    QString day;
    bool autoExport = false;  // one of its rows runs "980"
    QStringList times;
};
StoredSchedule ReadStoredSchedule(db::Connection& cn, const QString& code);

// One line of an operation grid: code and description.
struct OperationLine {
    QString code;
    QString description;
    bool operator==(const OperationLine& o) const = default;
};
enum class OperationGroup {
    Export,     // oe_tipo empty or null (and "C" when unlocked)
    Automated,  // oe_tipo neither null nor empty nor "C": send and receive operations
    WithKind    // oe_tipo not null: every operation the carriers' editor offers
};
// The operations of the group the schedule runs (chosen) or does not run (offered), one
// line per code and description, by description.
QList<OperationLine> ScheduleOperations(db::Connection& cn, const QString& code, OperationGroup group,
                                        bool unlocked, bool chosen);
// The carriers' editor's message when a stored schedule runs no operation with a kind.
inline const QString kOperationsNotFound =
    QStringLiteral("Erro. Operações de Exportações selecionadas para esta programação não localizadas.");

// Whether any export operation (oe_exp "S") / any send or receive operation is registered.
bool ExportOperationsRegistered(db::Connection& cn);
bool AutomatedOperationsRegistered(db::Connection& cn);

// pa_limpeza "S" and the period (nothing when pa_periodo_limpeza is empty).
struct CleanupSetting {
    bool active = false;
    std::optional<int> months;
};
CleanupSetting ReadCleanupSetting(db::Connection& cn);
// The greatest av_data_envio of averbacao (nothing when there is none).
std::optional<QDate> LatestEndorsementSent(db::Connection& cn);

} // namespace schedules
