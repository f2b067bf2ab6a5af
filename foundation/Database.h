#pragma once
// The database connection by database kind: the program's two connections
// (MainConnection, SecondConnection, declared in Globals.h) opened for the kind that
// TIPOSERVER names, the PostgreSQL fallback that creates the user and the database on a
// machine where they do not exist yet, the first-install scripts, and the SQL text for
// "now" in the kind's dialect.

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <functional>

// Sets the kind flags from the value of TIPOSERVER, compared exactly: "ORACLE",
// "ACCESS", "SQL2005", "SQL2008" set their flag alone; "SQL" clears all five (SQL Server
// 2000); any other value, the empty one included, sets IsPostgreSql alone.
void SetDatabaseKind(const QString& tipoServer);

// Reads USER and PASS (unscrambled) and DATABASE of mervan.ini into DbUser, DbPassword and
// DbName, with the defaults "mervan", the DBPASSWORD setting and "mervan".
void ReadDatabaseLogin();

// Opens MainConnection on the configured database (time-outs 220 s). Reads USER, PASS
// and DATABASE of mervan.ini and sets DbName, DbUser and DbPassword. On PostgreSQL, when
// the first opening fails and the fallback (template1 as the superuser) opens, creates
// the user and the database through CreateLocalDatabase. Runs the kind's first-install
// script when due. Reports failures in message boxes; true when MainConnection is open
// on the configured database and nothing failed. With CurrentUser "SCHEDULER": no
// fallback, no creation, no script.
bool OpenDatabase();

// Opens SecondConnection (time-outs 30 s) with the globals OpenDatabase set; true when
// it is open. No fallback.
bool OpenSecondConnection();

// With MainConnection open on the fallback connection: creates the configured user (with
// the configured password) and database, reopens MainConnection with connectionString
// and runs mervan.sql on it. True on success; failures are reported in message boxes.
bool CreateLocalDatabase(const QString& connectionString);

// "now()" for PostgreSQL and Access, "sysdate" for Oracle, "getdate()" for SQL Server.
QString SqlNowFunction();

// The connection strings, built from the globals (exposed for the tests and for the
// programs that show which server they use).
QString MainConnectionString();
QString SecondConnectionString();
QString FallbackConnectionString();

// The connection-failure message for an error (the "Could not connect" form when the
// server could not be reached).
QString ConnectionErrorMessage(const platform::NumberedError& error);

// The first-install script of the configured kind ("mervan.sql", "oracle.sql",
// "mervansql.sql"; empty for Access).
QString InstallScriptName();

// An Oracle script as the statements Oracle takes one per call: a statement ends with
// the ";" that closes its last line outside quotes (the ";" is left out); a PL/SQL block
// (CREATE [OR REPLACE] TRIGGER, PROCEDURE, FUNCTION, PACKAGE, TYPE, or DECLARE/BEGIN)
// runs to the line holding only "/" and keeps its own ";". Comment lines between
// statements and blank lines are dropped.
QStringList SplitOracleScript(const QString& script);

// Ends the program (a missing Access database). Tests replace the handler; the default
// quits the application and exits with code 1.
void EndProgram();
std::function<void()> SetEndProgramHandler(std::function<void()> handler);
