#pragma once
// Program-wide state of the foundation, one place for all of it: the database-kind flags,
// the database settings held for the whole run, the logged-on user and the installation's
// mailbox id. Every program links one copy; tests call ResetGlobals() between cases.

#include "Connection.h"
#include "DbKind.h"

#include <QString>

// Database-kind flags: exactly one set, or none for SQL Server 2000. Kind-dependent SQL
// tests them in the order PostgreSQL, Oracle, Access, else SQL Server.
extern bool IsPostgreSql;
extern bool IsOracle;
extern bool IsAccess;
extern bool IsSqlServer2005;
extern bool IsSqlServer2008;

// The kind the flags say, tested in the order PostgreSQL, Oracle, Access, SQL Server 2005,
// 2008, else SQL Server; and the flags set for a kind (exactly one, none for SQL Server).
DbKind CurrentDbKind();
void SetDbKindFlags(DbKind kind);

// Database settings, plain after unscrambling.
extern QString ServerName;
extern QString DbName;
extern QString DbUser;
extern QString DbPassword;
// The logged-on user: empty before the first log-on; "SCHEDULER" in the scheduler.
extern QString CurrentUser;
// The installation's mailbox id as the log-on (or the scheduler) keeps it.
extern QString MailboxId;

// The program's one database connection, kept open for the rest of the run (time-outs
// 220 s), and the second connection of the saving windows (time-outs 30 s).
extern db::Connection MainConnection;
extern db::Connection SecondConnection;

// Clears every global above (the connections are closed).
void ResetGlobals();
