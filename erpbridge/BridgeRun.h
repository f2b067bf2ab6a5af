#pragma once
// The bridge's one run, apart from any window: the start (log, command line, settings,
// the two local connections and the ERP's) and the export of the selected endorsements,
// document by document. Progress goes to a RunProgress that the window, the headless
// path and the tests implement; the "asked to end" flag (the window's button, SIGTERM,
// SIGINT) is read before each document.

#include "BridgeLog.h"
#include "BridgeSettings.h"
#include "Connection.h"

#include <QString>
#include <QStringList>

namespace bridge {

class RunProgress {
public:
    virtual ~RunProgress() = default;
    // The insured party being exported.
    virtual void Status(const QString& text) = 0;
    // done of total documents; the first call (0 of total) comes as the export begins.
    virtual void Step(qint64 done, qint64 total) = 0;
};

// A progress that shows nothing (the run without a display).
class NoProgress : public RunProgress {
public:
    void Status(const QString&) override {}
    void Step(qint64, qint64) override {}
};

// The "asked to end" flag: set from a signal handler or the window, read by the run.
void AskEnd();
bool EndAsked();
void ResetEndAsked();
// SIGTERM and SIGINT set the flag.
void InstallEndSignals();

// "Conversor Mervan -> Bramo (Versão <major>.<minor> Build <build>)".
QString Caption();

struct RunOutcome {
    enum End { NotStarted, Finished, Interrupted, InvalidPeriod, SelectionFailed, ReadFailed, LookupFailed };
    End end = NotStarted;
    qint64 found = 0;     // documents in the selection
    qint64 exported = 0;  // counted as exported
};

// The connections of an export: the list streams on one local connection while the
// lookups of segurados and the marks go through the other.
struct RunConnections {
    db::Connection& list;
    db::Connection& local;
    db::Connection& erp;
    bool localMssql = false;  // the local database is SQL Server: getdate() for the time
};

// Selects the endorsements of the run and exports them (the log has every step).
RunOutcome ExportRun(const RunParams& params, RunConnections& connections, ConversionLog& log,
                     RunProgress& progress);

// The whole program's run: the log, the start, the export and the final box when
// EmSilencio is "0". argumentsAfterProgram as the process received them.
RunOutcome RunBridge(const QStringList& argumentsAfterProgram, RunProgress& progress, Clock clock = {});

} // namespace bridge
