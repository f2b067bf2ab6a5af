#pragma once
// The bridge's one run, apart from any window: the start (log, command line, settings,
// the two local connections and the ERP's) and the export of the selected endorsements,
// document by document. Progress goes to a platform::Progress (Status: the insured party;
// Step: per document, 0 of the total as the export begins) that the window, the headless
// path and the tests implement; the "asked to end" flag (the window's button, SIGTERM,
// SIGINT) is read before each document.

#include "BridgeLog.h"
#include "BridgeSettings.h"
#include "Connection.h"
#include "Progress.h"

#include <QString>
#include <QStringList>

namespace bridge {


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
                     platform::Progress& progress);

// The whole program's run: the log, the start, the export and the final box when
// EmSilencio is "0". argumentsAfterProgram as the process received them.
RunOutcome RunBridge(const QStringList& argumentsAfterProgram, platform::Progress& progress, Clock clock = {});

} // namespace bridge
