/*
 * Reads mervan.ini, builds the connection string for the configured database kind and holds the
 * one connection of the process. ConnectWithRetries has to come first, because it fills the
 * server, kind and database that OpenConnection takes from the variables below. OpenConnection
 * then reads the credentials, has MakeConnectionTexts build both texts and opens the connection.
 * Failures go to FatalExportError, with the display text standing in for the real connection
 * string.
 */
#include "CnvConfig.h"

#include "AppError.h"
#include "Cp1252.h"
#include "IniFile.h"
#include "InstallSettings.h"
#include "Paths.h"
#include "ResultFiles.h"
#include "Scramble.h"
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace cnv {

namespace {

// Null until OpenConnection or CnvConnection creates the object. The three settings below keep
// these defaults until ConnectWithRetries runs.
std::unique_ptr<db::Connection> g_connection;
QString g_server;
DbKind g_kind = DbKind::PostgreSql;
QString g_database;

QString OrDefault(const QString& value, const char* fallback) {
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

[[noreturn]] void ConfigReadFailure(long number, const QString& text) {
    FatalExportError(QStringLiteral("Erro na leitura do mervan.ini. Erro: ") + platform::ErrorDetail(number, text));
}

// The two messages of a failed connection; neither shows a password.
[[noreturn]] void ConnectionFailure(long number, const QString& text, bool unreachable, const QString& display) {
    const QString check = "VERIFIQUE: Se o BANCO DE DADOS configurado no mervan.ini está rodando no computador: " +
                          g_server + ". Se não estiver acione o mesmo.";
    if (unreachable)
        FatalExportError("Erro na conexão com o banco de dados. " + check + " ( ConectionString = " + display + ").");
    FatalExportError("Erro:" + platform::ErrorDetail(number, text) + ". " + check + "  ( ConectionString = " + display + ").");
}

} // namespace

// Opens and parses the file again on each call, so nothing is cached between keys. The first
// matching line wins and reading stops there: a line without a separator ends the run only when it
// stands above the match, or when the key is absent. A missing file looks the same to the caller
// as a missing key.
QString ReadConfigValue(const QString& key) {
    const QString path = platform::AppPath(QStringLiteral("mervan.ini"));
    if (!QFileInfo(path).isFile()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) ConfigReadFailure(53, f.errorString());
    const QByteArray bytes = f.readAll();
    // The converters have always failed on a zero-length file (a read past its end).
    if (bytes.isEmpty()) ConfigReadFailure(62, QStringLiteral("Entrada após o final do arquivo"));
    for (const QString& raw : platform::SplitLines(platform::DecodeSettingsText(bytes))) {
        const IniLine line = ParseIniLine(raw);
        if (line.kind == IniLine::NoSeparator) {
            const AppError e = AppError::InvalidArgument();
            ConfigReadFailure(e.Number(), e.Text());
        }
        if (line.kind == IniLine::Entry && line.key == key) return line.value;
    }
    return {};
}

// Except for Access, the display text is built first and the credentials are appended to it, so
// text added to displayText also lands in the connection string. Keep user and password out of
// that first part, since messages print it.
ConnectionTexts MakeConnectionTexts(DbKind kind, const QString& server, const QString& database,
                                    const QString& user, const QString& password,
                                    const QString& alias, const QString& folder) {
    const QString s = db::ConnValue(server), d = db::ConnValue(database), u = db::ConnValue(user),
                  p = db::ConnValue(password), a = db::ConnValue(alias);
    ConnectionTexts t;
    switch (kind) {
    case DbKind::PostgreSql:
        t.displayText = "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=" + d + ";SERVER=" + s + ";PORT=" + PgPort();
        t.connectionString = t.displayText + ";UID=" + u + ";PWD=" + p;
        break;
    case DbKind::Access: {
        // The password stands before the closing semicolon here, so both texts share only this
        // head. A password of four characters shows as "Pwd=****;". Server, database, user and
        // alias are not used for this kind.
        const QString head = "driver={Microsoft Access Driver (*.mdb)}; DBQ=" +
                             db::ConnValue(platform::ToWindowsPath(folder) + "\\mervan.mdb") + "; uid=Admin;Pwd=";
        t.connectionString = head + p + ";";
        t.displayText = head + QString(password.size(), '*') + ";";
        break;
    }
    case DbKind::Oracle:
        // Oracle is addressed by the alias alone; server and database do not enter the string.
        t.displayText = "Provider=MSDAORA;Data Source=" + a;
        t.connectionString = t.displayText + ";User ID=" + u + ";Password=" + p;
        break;
    case DbKind::SqlServer2005:
        t.displayText = "Driver={SQL Native Client}; Server=" + s + "; database=" + d;
        t.connectionString = t.displayText + "; Uid=" + u + "; Pwd=" + p;
        break;
    case DbKind::SqlServer2008:
        t.displayText = "Provider=sqloledb;Data Source=" + s + ";Initial Catalog=" + d;
        t.connectionString = t.displayText + ";User ID=" + u + ";Password=" + p + ";";
        break;
    case DbKind::SqlServer:
        t.displayText = "Driver={SQL Server}; Server=" + s + ";database=" + d;
        t.connectionString = t.displayText + ";Uid=" + u + ";Pwd=" + p;
        break;
    }
    return t;
}

bool ConnectWithRetries() {
    g_server = ReadConfigValue(QStringLiteral("SERVER"));
    g_kind = DbKindOf(ReadConfigValue(QStringLiteral("TIPOSERVER")));
    g_database = OrDefault(ReadConfigValue(QStringLiteral("DATABASE")), "mervan");
    // Required for every kind, even Access and Oracle, whose strings leave the server out; the
    // connection failure message names it.
    if (g_server.isEmpty()) FatalExportError(QStringLiteral("Servidor não definido no arquivo mervan.ini"));
    // Only a false from OpenConnection leads to another attempt, as its catch blocks end the run
    // at the first error they handle. Each attempt reads USER and PASS anew. After four times
    // false the run ends with an empty message.
    for (int attempt = 0; attempt < 4; ++attempt)
        if (OpenConnection()) return true;
    FatalExportError(QString());
}

bool OpenConnection() {
    // Declared outside the try so that the handlers can show the display text. An error raised
    // before MakeConnectionTexts has returned, such as a PASS that does not decode, finds it
    // empty, and the message then ends in "( ConectionString = ).".
    ConnectionTexts texts;
    try {
        const QString user = ReadConfigValue(QStringLiteral("USER"));
        const QString pass = ReadConfigValue(QStringLiteral("PASS"));
        const QString plainUser = user.isEmpty() ? QStringLiteral("mervan") : DecodeText(user);
        QString alias;
        if (g_kind == DbKind::Oracle) alias = OrDefault(ReadConfigValue(QStringLiteral("ALIAS")), "mervan");
        const QString folder = platform::AppFolder();
        if (g_kind == DbKind::Access) {
            if (!QFileInfo(platform::AppPath(QStringLiteral("mervan.mdb"))).isFile())
                FatalExportError(QStringLiteral("Erro: Verifique se o arquivo mervan.mdb esta no diretório: ") +
                                 platform::ToWindowsPath(folder));
            texts = MakeConnectionTexts(g_kind, g_server, g_database, QString(), AccessDbPassword(), alias, folder);
        } else {
            // The default password is read only where it is used (it is warned of when read).
            const QString plainPass = pass.isEmpty() ? DefaultDbPassword() : DecodeText(pass);
            texts = MakeConnectionTexts(g_kind, g_server, g_database, plainUser, plainPass, alias, folder);
        }
        // Open runs in this same thread, so events already waiting, such as repaints, are handled
        // before it.
        QCoreApplication::processEvents();
        ApplyPgDriverSetting();
        // Replaces the object of an earlier attempt, which makes references previously obtained
        // from CnvConnection invalid. The timeouts are set before Open so that they are in place
        // for the opening itself.
        g_connection = std::make_unique<db::Connection>();
        g_connection->SetCommandTimeout(120);
        g_connection->SetConnectionTimeout(120);
        g_connection->Open(texts.connectionString);
        return g_connection->IsOpen();
    } catch (const db::Error& e) {
        // Either sign is enough for the unreachable message, which leaves out the error's number
        // and text.
        ConnectionFailure(e.Number(), e.Text(), e.Text().contains(QStringLiteral("Could not connect")) || e.Unreachable(),
                          texts.displayText);
    } catch (const InstallSettingsError& e) {
        FatalExportError(e.Text());
    } catch (const AppError& e) {
        // A scrambled USER or PASS that does not unscramble.
        ConnectionFailure(e.Number(), e.Text(), false, texts.displayText);
    }
}

// Creates an unopened connection when there is none, so the reference is valid but does not prove
// that the database is open.
db::Connection& CnvConnection() {
    if (!g_connection) g_connection = std::make_unique<db::Connection>();
    return *g_connection;
}
const QString& CnvServerName() { return g_server; }
DbKind CnvDbKind() { return g_kind; }
const QString& CnvDatabaseName() { return g_database; }

// Destroys the connection object, so no reference from CnvConnection may be used afterwards. The
// next run must start again with ConnectWithRetries, because OpenConnection alone would find an
// empty server.
void ResetCnvConnection() {
    g_connection.reset();
    g_server.clear();
    g_kind = DbKind::PostgreSql;
    g_database.clear();
}

} // namespace cnv
