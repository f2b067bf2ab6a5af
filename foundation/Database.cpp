#include "Database.h"

#include "Cp1252.h"
#include "Globals.h"
#include "IniFile.h"
#include "InstallSettings.h"
#include "MsgBox.h"
#include "Paths.h"
#include "Scramble.h"
#include "AppError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cstdlib>

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

constexpr int kMainTimeout = 220;
constexpr int kSecondTimeout = 30;

std::function<void()>& EndHandler() {
    static std::function<void()> handler;
    return handler;
}

QString V(const QString& value) { return db::ConnValue(value); }

QString PostgreSqlString(const QString& database, const QString& user, const QString& password) {
    return "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=" + V(database) + ";" + "SERVER=" +
           V(ServerName) + ";PORT=" + V(PgPort()) + ";UID=" + V(user) + ";PWD=" + V(password);
}

// The Access file of the program folder (found without regard to case).
QString AccessFile() { return platform::AppPath("mervan.mdb"); }

// False (after the message and the end of the program) when the Access file is missing.
bool RequireAccessFile() {
    if (QFileInfo(AccessFile()).isFile()) return true;
    MsgBox("Verifique se o arquivo mervan.mdb está na no diretório do sistema e entre em "
           "contato com o suporte Técnico\r" + platform::AppFolder(),
           MsgButtons::OK, MsgIcon::Critical, "Mervan-Tr");
    EndProgram();
    return false;
}

QString AccessString() {
    const QFileInfo file(AccessFile());
    return "driver={Microsoft Access Driver (*.mdb)}; DBQ=" + V(file.path() + "\\" + file.fileName()) +
           "; uid=Admin;Pwd=" + V(AccessDbPassword()) + ";";
}

// A script file's text: UTF-8 when it is valid UTF-8, else Windows-1252.
QString ReadScript(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(f.error(), QStringLiteral("Não foi possível ler %1: %2").arg(QFileInfo(path).fileName(), f.errorString()));
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = platform::FromCp1252(bytes);
    return text;
}

void ShowConnectionError(const platform::NumberedError& e) { MsgBox(ConnectionErrorMessage(e)); }

// Step 10 of the opening: the kind's first-install script, when due. Failures raise.
void RunInstallScript() {
    const QString name = InstallScriptName();
    if (name.isEmpty()) return;
    if (IsPostgreSql &&
        !MainConnection.Execute("select tablename from pg_tables where tablename='averbacao'").Eof())
        return;
    const QString path = platform::AppPath(name);
    if (!QFileInfo(path).isFile()) return;
    // Oracle takes one statement per call; the other servers run the script as it is.
    const QString script = ReadScript(path);
    if (IsOracle) {
        for (const QString& statement : SplitOracleScript(script)) MainConnection.ExecuteNonQuery(statement);
    } else {
        MainConnection.ExecuteNonQuery(script);
    }
    // ".old" marks it run. When a file of that name is there already the renaming fails
    // and the script runs again at the next start.
    QFile::rename(path, QFileInfo(path).path() + '/' + QFileInfo(name).completeBaseName() + ".old");
}

} // namespace

void SetDatabaseKind(const QString& tipoServer) {
    SetDbKindFlags(DbKindOf(tipoServer));
}

QString SqlNowFunction() {
    if (IsPostgreSql || IsAccess) return QStringLiteral("now()");
    if (IsOracle) return QStringLiteral("sysdate");
    return QStringLiteral("getdate()");
}

QStringList SplitOracleScript(const QString& script) {
    static const QRegularExpression blockStart(
        QStringLiteral("^\\s*(CREATE\\s+(OR\\s+REPLACE\\s+)?(TRIGGER|PROCEDURE|FUNCTION|PACKAGE|TYPE)\\b|"
                       "DECLARE\\b|BEGIN\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QStringList lines;  // of the statement being read
    bool block = false, quoted = false;
    const auto finish = [&](QString last) {
        lines << last;
        const QString statement = lines.join('\n').trimmed();
        if (!statement.isEmpty()) statements << statement;
        lines.clear();
        block = false;
    };
    for (const QString& line : script.split('\n')) {
        const QString text = line.endsWith('\r') ? line.chopped(1) : line;
        const QString trimmed = text.trimmed();
        if (lines.isEmpty() && !quoted) {
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")) || trimmed == "/") continue;
            block = blockStart.match(text).hasMatch();
        }
        if (block) {
            if (trimmed == "/") finish(QString());
            else lines << text;
            continue;
        }
        // Where the line's code ends: at a "--" outside quotes; quotes may span lines.
        qsizetype end = text.size();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == '\'') quoted = !quoted;
            else if (!quoted && text[i] == '-' && i + 1 < text.size() && text[i + 1] == '-') { end = i; break; }
        }
        QString code = text.left(end);
        while (!code.isEmpty() && code.back().isSpace()) code.chop(1);
        if (!quoted && code.endsWith(';')) finish(code.chopped(1));
        else lines << text;
    }
    if (!lines.isEmpty()) finish(QString());
    return statements;
}

QString InstallScriptName() {
    if (IsPostgreSql) return QStringLiteral("mervan.sql");
    if (IsOracle) return QStringLiteral("oracle.sql");
    if (IsAccess) return {};
    return QStringLiteral("mervansql.sql");
}

QString MainConnectionString() {
    if (IsPostgreSql) return PostgreSqlString(DbName, DbUser, DbPassword);
    if (IsAccess) return AccessString();
    if (IsOracle) {
        QString alias = ReadIniValue("ALIAS");
        if (alias.isEmpty()) alias = "mervan";
        return "Provider=MSDAORA;Data Source=" + V(alias) + ";User ID=" + V(DbUser) + ";Password=" +
               V(DbPassword);
    }
    if (IsSqlServer2005)
        return "Driver={SQL Native Client}; Server=" + V(ServerName) + "; database=" + V(DbName) +
               "; Uid=" + V(DbUser) + " ; Pwd=" + V(DbPassword);
    if (IsSqlServer2008)
        return "Provider=sqloledb;Data Source=" + V(ServerName) + ";Initial Catalog=" + V(DbName) +
               ";User ID=" + V(DbUser) + ";Password=" + V(DbPassword) + ";";
    return "Driver={SQL Server}; Server=" + V(ServerName) + ";  database=" + V(DbName) + "; Uid=" +
           V(DbUser) + " ; Pwd=" + V(DbPassword);
}

QString SecondConnectionString() {
    if (IsPostgreSql || IsOracle || IsAccess) return MainConnectionString();
    return "Provider=SQLOLEDB;Initial Catalog=" + V(DbName) + ";" + "Data Source=" + V(ServerName) +
           ";User ID=" + V(DbUser) + ";Password=" + V(DbPassword);
}

QString FallbackConnectionString() {
    return PostgreSqlString("template1", PgSuperuser(), PgSuperuserPassword());
}

QString ConnectionErrorMessage(const platform::NumberedError& error) {
    const QString kindWord = IsPostgreSql ? "KV&L PostGreSql " : " o SQL Server ";
    // The drivers of today word a server that cannot be reached in several ways; the
    // layer tells it apart, and the message keeps its two forms.
    auto* dbError = dynamic_cast<const db::Error*>(&error);
    if (error.Text().contains("Could not connect") || (dbError && dbError->Unreachable()))
        return "Erro na conexão com o banco de dados.VERIFIQUE: Se o " + kindWord +
               "esta rodando no computador: " + ServerName + ". Se não estiver acione o mesmo.";
    return "Erro:" + error.Detail() + ". VERIFIQUE: Se o " +
           kindWord + "esta rodando no computador: " + ServerName;
}

namespace {

bool OpenDatabaseSteps() {
    try {
        ReadDatabaseLogin();
        ReadIniValue("DEBUG");
    } catch (const InstallSettingsError&) {
        throw;
    } catch (const AppError& e) {
        ShowConnectionError(e);
        return false;
    }
    if (IsAccess && !RequireAccessFile()) return false;
    const QString connectionString = MainConnectionString();
    QCoreApplication::processEvents();

    ApplyPgDriverSetting();
    const bool scheduler = CurrentUser == "SCHEDULER";
    MainConnection.SetCommandTimeout(kMainTimeout);
    MainConnection.SetConnectionTimeout(kMainTimeout);
    bool onFallback = false;
    try {
        MainConnection.Open(connectionString);
    } catch (const db::Error& e) {
        // Only PostgreSQL has the fallback that creates a missing database.
        if (scheduler || !IsPostgreSql) {
            ShowConnectionError(e);
            return false;
        }
        try {
            MainConnection.Open(FallbackConnectionString());
            onFallback = true;
        } catch (const db::Error& second) {
            ShowConnectionError(second);
            return false;
        }
    }
    if (scheduler) return MainConnection.IsOpen();
    if (!MainConnection.IsOpen()) {
        MsgBox(" Conexão inativa ");
        return false;
    }
    if (onFallback) return CreateLocalDatabase(connectionString);
    try {
        RunInstallScript();
    } catch (const db::Error& e) {
        ShowConnectionError(e);
        return false;
    }
    return true;
}

// An unreadable instalacao.ini ends an opening with its own message: going on with the
// built-in defaults would try the wrong password, port or account.
bool ReportingInstallSettingsErrors(bool (*steps)()) {
    try {
        return steps();
    } catch (const InstallSettingsError& e) {
        MsgBox(e.Text());
        return false;
    }
}

} // namespace

void ReadDatabaseLogin() {
    const QString user = ReadIniValue("USER");
    const QString pass = ReadIniValue("PASS");
    DbUser = user.isEmpty() ? QStringLiteral("mervan") : DecodeText(user);
    DbPassword = pass.isEmpty() ? DefaultDbPassword() : DecodeText(pass);
    DbName = ReadIniValue("DATABASE");
    if (DbName.isEmpty()) DbName = "mervan";
}

bool OpenDatabase() { return ReportingInstallSettingsErrors(OpenDatabaseSteps); }

bool CreateLocalDatabase(const QString& connectionString) {
    const QString path = platform::AppPath("mervan.sql");
    if (!QFileInfo(path).isFile()) {
        MsgBox("Arquivo Mervan.SQL não localizado. Contate o suporte técnico.", MsgButtons::OK,
               MsgIcon::None, "Aviso");
        return false;
    }
    try {
        const QString script = ReadScript(path);
        const bool exists = !MainConnection
                                 .Execute("SELECT datname From pg_database where datname=? or datname=?",
                                          {DbName, DbName.toUpper()})
                                 .Eof();
        if (exists) {
            MsgBox("Erro ao conectar a base de dados Mervan. Tente novamente ou contate o suporte.",
                   MsgButtons::OK, MsgIcon::None, "Aviso");
            return false;
        }
        try {
            MainConnection.ExecuteNonQuery("CREATE USER " + db::Connection::QuoteName(DbUser) +
                                           " with PASSWORD " + db::Connection::Quote(DbPassword) +
                                           " CREATEDB");
        } catch (const db::Error&) {
            // The user exists already.
        }
        MainConnection.ExecuteNonQuery("CREATE DATABASE " + db::Connection::QuoteName(DbName) + " OWNER " +
                                       db::Connection::QuoteName(DbUser) + ";");
        QCoreApplication::processEvents();
        MainConnection.Close();
        MainConnection.Open(connectionString);
        MainConnection.ExecuteNonQuery(script);
        return true;
    } catch (const db::Error& e) {
        MsgBox("Erro na criação da base do Mervan, tente novamente ou contate o suporte. Erro: " +
               e.Detail());
        return false;
    }
}

namespace {

bool OpenSecondConnectionSteps() {
    if (IsAccess && !RequireAccessFile()) return false;
    const QString connectionString = SecondConnectionString();
    QCoreApplication::processEvents();
    ApplyPgDriverSetting();
    SecondConnection.SetCommandTimeout(kSecondTimeout);
    SecondConnection.SetConnectionTimeout(kSecondTimeout);
    try {
        SecondConnection.Open(connectionString);
    } catch (const db::Error& e) {
        ShowConnectionError(e);
        return false;
    }
    if (!SecondConnection.IsOpen()) {
        MsgBox(" Conexão inativa ");
        return false;
    }
    return true;
}

} // namespace

bool OpenSecondConnection() { return ReportingInstallSettingsErrors(OpenSecondConnectionSteps); }

void EndProgram() {
    if (EndHandler()) {
        EndHandler()();
        return;
    }
    QCoreApplication::exit(1);
    std::exit(1);
}

std::function<void()> SetEndProgramHandler(std::function<void()> handler) {
    std::function<void()> previous = std::move(EndHandler());
    EndHandler() = std::move(handler);
    return previous;
}
