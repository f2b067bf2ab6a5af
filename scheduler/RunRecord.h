#pragma once
// The record of the full edition's programme run in progress, in the parameters row
// (pa_exec_prog: programme and operation codes, pa_exec_horario: its due time,
// pa_exec_passo: the last step it finished), and the stop request that a run honours
// between its steps.
//
// A run records its start, then the end of each step it finishes; its closing writes the
// last run (pa_dt_ultscheduler) and clears the record in one statement. A run killed on
// the way leaves its record: the next start finds it, logs the interrupted run and resumes
// it from the step after the last finished one, once (the record is cleared by that run's
// own closing). A stop (SIGTERM, the service stopping) during a run lets the step in
// progress end, writes the run's closing as interrupted and leaves the record, so the next
// start resumes it likewise.

#include "Connection.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct RunRecord {
    QString program;    // pg_cd_prog, 6 characters
    QString operation;  // the operation shown with it, 3 characters
    QDateTime due;      // the run's due time
    int lastStep = 0;   // the last step finished (0: none)
    bool operator==(const RunRecord&) const = default;
};

// The record of a run in progress; none when pa_exec_prog is empty. Raises db::Error.
std::optional<RunRecord> ReadRunRecord(db::Connection& cn);
// A run begins (no step finished yet).
void RecordRunStart(db::Connection& cn, const RunRecord& run);
// The step finished.
void RecordStepEnd(db::Connection& cn, int step);
// The run ended: the record cleared and, when given, pa_dt_ultscheduler written, in one
// statement.
void RecordRunEnd(db::Connection& cn, const std::optional<QDateTime>& lastRun);

// The stop request of the scheduler: set by a termination signal that came while a tick
// runs; the runner ends its run after the step in progress and the tick then shuts down.
void RequestStop();
bool StopRequested();
void ClearStopRequest();
// A tick is in progress: a termination signal only requests the stop.
void SetTickInProgress(bool inProgress);
bool TickInProgress();
