#pragma once
// The record of the programme run in progress (either edition's runner), in the parameters row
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
#include <functional>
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

// The steps of one programme run and its record, as both editions' runners keep them.
class RecordedSteps {
public:
    // resumeAfter: the steps the interrupted run it resumes had finished (0: none, the
    // run was killed in its first step); empty for a run of its own.
    explicit RecordedSteps(std::optional<int> resumeAfter) : resumeAfter_(resumeAfter) {}
    // The run begins: a regular run (not a request's, with a due time) records its start; a
    // resumed one logs "Retomando a Programação/Operação <programme>/<operation>-<due>
    // interrompida, após o passo N." (N may be 0) and goes on with the record it found. A
    // record that cannot be written is logged and the run goes on without it.
    void Begin(bool regular, const RunRecord& run, const QString& due);
    // One step: passed over when the run it resumes had finished it, its end recorded once
    // done (then the crash point "programme-step-N"); after it a stop request ends the run.
    void Step(const std::function<void()>& act);
    // A stop request ended the run after a step.
    bool Stopped() const { return stopped_; }
    // The run closed: the record cleared and, when given, pa_dt_ultscheduler written, in one
    // statement. False (nothing written) when no record was kept.
    bool End(const std::optional<QDateTime>& lastRun);
    // An error ended the run: the record cleared (it is not resumed), errors ignored.
    void EndAfterError();
    // The line of a run a stop ended, for the scheduler and processing logs; it says that
    // the run goes on at the next start when its record is kept.
    void LogStopped(const QString& program, const QString& operation) const;

private:
    void Record(const std::function<void()>& write);
    const std::optional<int> resumeAfter_;
    int step_ = 0;
    bool recording_ = false;
    bool stopped_ = false;
};

// The stop request of the scheduler: set by a termination signal that came while a tick
// runs; the runner ends its run after the step in progress and the tick then shuts down.
void RequestStop();
bool StopRequested();
void ClearStopRequest();
// A tick is in progress: a termination signal only requests the stop.
void SetTickInProgress(bool inProgress);
bool TickInProgress();
