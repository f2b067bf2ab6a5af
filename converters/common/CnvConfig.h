#pragma once
// The converters' database settings and their one connection. They read mervan.ini with
// a reader of their own (ReadConfigValue: a zero-length file or a line without "=" before
// the key ends the run), connect by the database kind of TIPOSERVER and end the run
// through FatalExportError on every failure, so that the caller finds the reason in
// err_exp.txt.

#include "Connection.h"
#include "DbKind.h"

#include <QString>

namespace cnv {

// The value of the first line of mervan.ini whose key (trimmed, upper-cased) is key;
// empty when the file is missing or no line matches. A zero-length file, a file that
// cannot be read or a line without "=" before the key ends the run with "Erro na leitura
// do mervan.ini. Erro: <number>-<text>".
QString ReadConfigValue(const QString& key);

struct ConnectionTexts {
    QString connectionString;
    QString displayText;  // the string without user and password: what messages show
};
// The connection string of the kind and its display text. `folder` is the program
// folder (the Access kind's mervan.mdb lies there). The PostgreSQL port is the
// installation's (PGPORT of instalacao.ini, default 5432).
ConnectionTexts MakeConnectionTexts(DbKind kind, const QString& server, const QString& database,
                                    const QString& user, const QString& password,
                                    const QString& alias, const QString& folder);

// Reads SERVER, TIPOSERVER and DATABASE and opens the connection, up to four attempts;
// true once it is open. Every failure ends the run.
bool ConnectWithRetries();
// One attempt; false when the open returned without error but the connection is not
// open. Any error ends the run with the connection message.
bool OpenConnection();

// The run's connection, its server, kind and database name (DATABASE, "mervan" when
// empty; the document builds log it).
db::Connection& CnvConnection();
const QString& CnvServerName();
DbKind CnvDbKind();
const QString& CnvDatabaseName();
// Closes the connection and forgets the settings (tests, and the end of a run).
void ResetCnvConnection();

} // namespace cnv
