#pragma once
// The full edition's schedule save: the clean-up setting of the parameters row, then, in
// one transaction on the saving connection, the schedule's rows of tabprogramacao (the
// connection "001" first, the chosen export operations, the kept programs of the site,
// "980", the automated processes) and its times in tabhorario, which the scheduler's
// next-run computation reads. Every value is a bound parameter.

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace schedules {

// What the editor holds when its save button is pressed.
struct ScheduleEntry {
    QString code;            // CurrentScheduleCode: empty for a new schedule
    bool cleanupTicked = false;
    QString period;          // text of the period box
    bool exportTicked = false;
    QStringList exportOperations;  // column 1 of the chosen export grid
    QString dayOfMonth = QStringLiteral("  ");
    QString date = QStringLiteral("  /  /    ");
    QString weekdays;        // the weekday digits
    QStringList times;       // the time list, in list order
    bool autoExport = false; // "980"
    QStringList automatedProcesses;
    bool unlocked = false;   // the service access code was accepted
};

struct SaveOutcome {
    enum class Kind { Saved, Refused, Failed };
    Kind kind = Kind::Saved;
    QString message;  // the refusal or the error message
    QString title;
    QString code;     // the schedule's code when saved
    bool periodEmptied = false;  // the period box and its preview are to be emptied
};

inline const QString kSaveErrorPrefix = QStringLiteral("Erro na gravação da programação : ");

// The refusals of the checks and the clean-up setting (written on `main` at once, outside
// the transaction, and kept when a later step refuses or fails); then the rows on `saving`
// inside one transaction, rolled back on any failure (an eleventh kept operation
// included). `saving` must be open.
SaveOutcome SaveSchedule(db::Connection& main, db::Connection& saving, const ScheduleEntry& entry);
// The two halves, for the editor, which opens the saving connection only once the checks
// passed: the checks and the clean-up setting (a refusal or failure, or nothing), then the
// rows in one transaction on `saving`.
std::optional<SaveOutcome> CheckSchedule(db::Connection& main, const ScheduleEntry& entry);
SaveOutcome WriteSchedule(db::Connection& saving, const ScheduleEntry& entry);

// The kept operations of an existing schedule saved without the access code: its programs
// of the site run after the connection (kind "C", oe_antes_cnx "N"), at most ten; an
// eleventh raises db::Error.
QStringList KeptOperations(db::Connection& cn, const QString& code);

// What the carriers' schedule editor holds when its save button is pressed.
struct CarrierScheduleEntry {
    QString code;  // EditedProgrammeCode: empty for a new schedule
    QString dayOfMonth = QStringLiteral("  ");
    QString date = QStringLiteral("  /  /    ");
    QString weekdays;
    QStringList times;       // the sorted time list
    QStringList operations;  // column 1 of the selected operations, top to bottom
    bool autoExport = false; // "980"
};

// The carriers' save, in one transaction on `saving` (open): the checks of SaveSchedule's
// day, date and times; a changed schedule rewritten whole under its code; a new one
// refused when one of its first seven times is held by any schedule (checked after the
// parameters row is locked), else numbered by TakeScheduleCode. Then the connection
// "001", the times, the operations, "980". Rolled back on any failure.
SaveOutcome SaveCarrierSchedule(db::Connection& saving, const CarrierScheduleEntry& entry);
// Its checks alone (a refusal, or nothing), which the editor runs before it opens the
// saving connection.
std::optional<SaveOutcome> CheckCarrierSchedule(const CarrierScheduleEntry& entry);
// The code of a schedule that holds one of the first seven times (one bound value each),
// or nothing.
std::optional<QString> TimeHeldElsewhere(db::Connection& cn, const QStringList& times);

// A schedule's rows removed, times and operations in one transaction.
void DeleteSchedule(db::Connection& cn, const QString& code);

} // namespace schedules
