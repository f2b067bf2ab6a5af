#include "Globals.h"

bool IsPostgreSql = false;
bool IsOracle = false;
bool IsAccess = false;
bool IsSqlServer2005 = false;
bool IsSqlServer2008 = false;

QString ServerName;
QString DbName;
QString DbUser;
QString DbPassword;
QString CurrentUser;
QString MailboxId;

db::Connection MainConnection;
db::Connection SecondConnection;

void ResetGlobals() {
    IsPostgreSql = IsOracle = IsAccess = IsSqlServer2005 = IsSqlServer2008 = false;
    ServerName.clear();
    DbName.clear();
    DbUser.clear();
    DbPassword.clear();
    CurrentUser.clear();
    MailboxId.clear();
    MainConnection.Close();
    SecondConnection.Close();
}

DbKind CurrentDbKind() {
    if (IsPostgreSql) return DbKind::PostgreSql;
    if (IsOracle) return DbKind::Oracle;
    if (IsAccess) return DbKind::Access;
    if (IsSqlServer2005) return DbKind::SqlServer2005;
    if (IsSqlServer2008) return DbKind::SqlServer2008;
    return DbKind::SqlServer;
}

void SetDbKindFlags(DbKind kind) {
    IsPostgreSql = kind == DbKind::PostgreSql;
    IsOracle = kind == DbKind::Oracle;
    IsAccess = kind == DbKind::Access;
    IsSqlServer2005 = kind == DbKind::SqlServer2005;
    IsSqlServer2008 = kind == DbKind::SqlServer2008;
}
