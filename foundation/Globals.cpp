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
