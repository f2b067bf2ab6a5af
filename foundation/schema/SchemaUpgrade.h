#pragma once
// The versioned schema upgrade that the main program's log-on and the scheduler's start-up
// run on their open connection: the views dropped and created again at every run, the
// group-name correction at every run, and the kind's statement list when the schema
// version recorded in the parameters row differs from the running program's.

#include "UpgradeLists.h"

#include <QString>

namespace db { class Connection; }

namespace schema {

// On MainConnection. Reports nothing; statement failures are passed over silently (the
// only messages are VersionChanged's and FixGroupInsurerNames').
void UpgradeSchema();
void UpgradeSchema(db::Connection& connection);
// The same with the kind's statement list run whatever pa_versao holds (the scheduler runs
// it at every start, so that a list interrupted half-way is completed at the next one).
void UpgradeSchemaAlways(db::Connection& connection);

// True when the kind's list must run: pa_versao of the parameters row, trimmed, differs
// from VersionDigits(), or there is no row. On an error: a message box, and the result
// as it stood (true unless the comparison was made).
bool VersionChanged();
bool VersionChanged(db::Connection& connection);

// The version's numbers in plain decimal joined without separators: "13.00.0001" gives
// "1301", "8.04.0002" gives "842".
QString VersionDigits(const QString& version);
// The running program's: its application version when the program set one, else the
// suite's version.
QString VersionDigits();

// Every segurados name that begins with "GRUPO" becomes "G." followed by the name from
// its sixth character, per insurer. A failure shows its message and ends the routine.
void FixGroupInsurerNames();
void FixGroupInsurerNames(db::Connection& connection);

// Runs every step of a list, each by itself; a failing step is passed over and the next
// one runs. Tells how many statements were sent and how many failed.
struct ListRun {
    int sent = 0;
    int failed = 0;
};
ListRun RunUpgradeList(db::Connection& connection, const UpgradeList& list);

} // namespace schema
