#pragma once
// What the carriers' schedule editor reads: an existing schedule (its day rule, its times,
// the automatic-export mark and its operations that have a kind) and the operations it
// may add. Every value is a bound parameter; database failures raise db::Error.

#include "Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace schedules {

struct OperationRow {
    QString code;
    QString description;
    bool operator==(const OperationRow& o) const = default;
};

struct CarrierSchedule {
    QString kind;  // pg_tp_prog of the first line ("" when the schedule has none)
    QString day;   // pg_dia of the first line
    // Ticked by a "980" line only: the operations of the schedule never tick it, or a
    // re-save would add "980" and run a program outside the suite.
    bool autoExport = false;
    QStringList times;
    QList<OperationRow> operations;  // by description, one per code
};

// The lines of the schedule of this code.
CarrierSchedule LoadCarrierSchedule(db::Connection& cn, const QString& code);

// The operations with a kind that the schedule of this code does not hold yet (every one
// for an empty code), by description.
QList<OperationRow> AvailableOperations(db::Connection& cn, const QString& code);

inline const QString kOperationsNotFound =
    QStringLiteral("Erro. Operações de Exportações selecionadas para esta programação não localizadas.");

} // namespace schedules
