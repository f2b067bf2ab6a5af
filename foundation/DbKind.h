#pragma once
// The database kind of an installation: one value that every module uses. The program-wide
// flags of Globals.h (IsPostgreSql, IsOracle, ...) are read from it and set with it; the
// schema, the converters and the windows take a DbKind where they need the kind as a value.
// Header-only, so that the build-time script writer can use it with Qt Core alone.

#include <QString>

enum class DbKind { PostgreSql, SqlServer, SqlServer2005, SqlServer2008, Oracle, Access };

// The TIPOSERVER setting of mervan.ini, compared exactly: "SQL", "SQL2005", "SQL2008",
// "ORACLE", "ACCESS"; any other text (an empty one too) means PostgreSQL.
inline DbKind DbKindOf(const QString& tipoServer) {
    if (tipoServer == QLatin1String("SQL")) return DbKind::SqlServer;
    if (tipoServer == QLatin1String("SQL2005")) return DbKind::SqlServer2005;
    if (tipoServer == QLatin1String("SQL2008")) return DbKind::SqlServer2008;
    if (tipoServer == QLatin1String("ORACLE")) return DbKind::Oracle;
    if (tipoServer == QLatin1String("ACCESS")) return DbKind::Access;
    return DbKind::PostgreSql;
}

// Every SQL Server version: the schema, its scripts and its statement forms are the same.
inline bool IsSqlServerKind(DbKind kind) {
    return kind == DbKind::SqlServer || kind == DbKind::SqlServer2005 || kind == DbKind::SqlServer2008;
}
