#pragma once
// The two error reporters that every scheduler routine hands the errors it cannot handle
// to. A reporter first recognises a lost connection to the database and re-connects
// (ReconnectDatabase) instead of reporting; otherwise it writes one line
//   "ERRO: " + CurrentRoutineName + "-" + text + "- " + LastSqlText
// ("- " and the statement only while one is in progress) to the processing and the error
// log, passes the text on to the alert mail and empties LastSqlText. The reporters never
// raise. A report names its own error only: the tick and every step of a programme run
// begin with no statement and no kept connection error (BeginStep), and the start-up's
// schema upgrade leaves none behind.
//
// The re-connection is the database start-up's (SchedulerDb's ReconnectDatabase, which itself
// reports through these reporters): it is handed in with SetReconnectRoutine when the
// scheduler opens its database; until then a lost connection is reported like any error.
//
// A lost connection is told by the texts the scheduler has always looked for in the
// upper-cased error text ("NO RESPONSE FROM THE BACK", "COULD NOT SEND QUERY",
// "SHUTDOWN IS IN PROGRESS" and, for ReportDbError, "TIMEOUT"), and by what today's
// drivers report: the db layer's unreachable errors, SQLSTATE class 08 and 57P01 to
// 57P03 (IsLostConnection).

#include "DbError.h"

#include <QString>
#include <functional>

// The routine a reporter re-connects through: true once the connection is open again.
void SetReconnectRoutine(std::function<bool()> reconnect);

// True when the error says the connection to the server is gone or cannot be made.
bool IsLostConnection(const db::Error& error);

// An error text; re-connects on the three lost-connection texts.
void ReportError(const QString& text);
// An error text with the database error that caused it; re-connects also when that error
// is a lost connection.
void ReportError(const QString& text, const db::Error& cause);

// An error of the scheduler's connection: the text, ". " and the description of the
// connection's kept error (its error collection, then cleared), re-connecting on the four
// lost-connection texts or a lost-connection error; after a report, when pa_log_geral is
// "S", the line "ERRO. 0 - " + the composed text goes to the administrator bulletin.
void ReportDbError(const QString& text);

// A new step of the scheduler (a tick, a step of a programme run): no statement in
// progress and no kept error of the connection from an earlier one.
void BeginStep();

// The text with the secrets the scheduler holds (the database password, the connection
// string, the mail passwords) replaced by "****", for everything that goes to a log, a
// bulletin or a mail.
QString WithoutSecrets(const QString& text);
