#pragma once
// The base tables of a new database, described once for every kind: which kinds have a
// table and each of its columns, the column's type per kind (the vocabulary of
// SchemaColumns.h), its default and NOT NULL, the table's key and the row it starts with.
// The four first-install scripts (mervan.sql, mervansql.sql, oracle.sql,
// mervan_access.sql) are written from it at build time by mervan-schema-scripts.
//
// The kinds differ on purpose: a kind's script creates what that kind's upgrade list does
// not add, so the scripts of Oracle and Access (whose lists add little) create more
// columns and tables than those of PostgreSQL and SQL Server.

#include "SchemaColumns.h"

#include <QList>
#include <QString>

namespace schema {

// Kinds as bits, combined with "|".
enum KindBits : unsigned {
    OnPostgreSql = 1,
    OnSqlServer = 2,
    OnOracle = 4,
    OnAccess = 8,
    OnEveryKind = OnPostgreSql | OnSqlServer | OnOracle | OnAccess,
};
bool Includes(unsigned kinds, DbKind kind);

struct InstallColumn {
    Column column;
    unsigned kinds = OnEveryKind;
    QString defaultValue;  // the DEFAULT literal, or empty for none
    bool notNull = false;
};

// A literal of the starting row, per kind (the ColumnType vocabulary holds the texts).
struct InstallValue {
    QString column;
    ColumnType literal;
};

struct InstallTable {
    QString name;
    unsigned kinds = OnEveryKind;
    QList<InstallColumn> columns;
    QString primaryKey;        // the key's columns, constraint <name>_pkey; empty: none
    QList<InstallValue> row;   // the one row the table starts with; empty: none
    // The column of type Numbered(), which Oracle fills from <name>_seq in <name>_bi.
    QString NumberedColumn() const;
};

// The base tables in the scripts' order.
const QList<InstallTable>& InstallTables();

// The columns of a table that a kind's script creates, in order.
Columns InstallColumnsFor(const InstallTable& table, DbKind kind);

// A kind's first-install script, and the name it has beside the programs.
QString InstallScript(DbKind kind);
QString InstallScriptName(DbKind kind);

} // namespace schema
