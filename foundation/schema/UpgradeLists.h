#pragma once
// The schema upgrade's four statement lists, one per database kind, as data. A list is the
// history of the schema's additions, oldest first; every step runs at every list run, by
// itself, and its failure is passed over, so a list can be re-run at any time.

#include "DbKind.h"

#include <QList>
#include <QString>

namespace schema {

// The database kind whose dialect a list speaks. The three SQL Server connection variants
// share one list.


enum class StepKind {
    Sql,              // one statement, executed as it stands
    EditionFix,       // "S" into an empty pa_averba of the parameters row
    FantasyNameFill,  // sg_fantasia_kvl filled from sg_fantasia; sql is the selecting query
    ClientCursors,    // the connection switches to client-side cursors (Oracle)
};

struct UpgradeStep {
    StepKind kind = StepKind::Sql;
    QString sql;
    bool operator==(const UpgradeStep&) const = default;
};
using UpgradeList = QList<UpgradeStep>;

const UpgradeList& PostgreSqlUpgradeList();
const UpgradeList& SqlServerUpgradeList();
const UpgradeList& OracleUpgradeList();
const UpgradeList& AccessUpgradeList();
const UpgradeList& UpgradeListFor(DbKind kind);

// The statements of the edition fix and the fill-in loop, which the steps above stand for.
inline const QString kEditionQuery = QStringLiteral("select * from parametros");
inline const QString kEditionUpdate = QStringLiteral("update parametros set pa_averba='S'");

} // namespace schema
