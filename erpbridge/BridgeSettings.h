#pragma once
// What the bridge reads before it connects: its command line (nine ";"-separated fields),
// the database kind and server of mervan.ini, and the ERP connection of
// Cnn_ConversorMervanBramo.ini; and the two connections' strings and log descriptions.

#include <QString>
#include <QStringList>
#include <optional>

namespace bridge {

struct RunParams {
    QString tipoConv;    // "1": only endorsements not yet exported
    QString dataIni;
    QString dataFim;
    QString transp;      // "TODOS", "GRUPO" + code, or the one party below
    QString arqTxt;      // only logged
    QString cxPostal;
    QString cgcAverba;
    QString emSilencio;  // "0": the final box; "1": an empty Transp means "TODOS"
    QString tipoData;    // "0" or empty: period on the emission date
    QString rawTipoData; // the ninth field before trimming, as the first log line shows it
    bool byEmission = true;
};

// The first argument's text: when it begins with a double quote, the text up to the next
// one (the rest when there is none); otherwise the text up to its first TAB. What follows
// is ignored, so the main program's TAB and width after the quotes change nothing.
QString BridgeArgument(const QStringList& argumentsAfterProgram);

// Splits the text into the nine fields, trims each and applies the defaults.
RunParams ParseBridgeCommandLine(const QString& argument);

// The log lines that tell the parameters, in order.
QStringList ParameterLogLines(const RunParams& p);

// The value of the first line whose text before its first "=" is name (without regard to
// case, blanks included); nullopt when none is.
std::optional<QString> NameValue(const QStringList& lines, const QString& name);

enum class Protocol { Mssql, PostgreSql, Other };
Protocol ProtocolOf(const QString& protocolName);

struct ConnectionSettings {
    QString protocolName;  // as logged: "mssql", "postgresql-7.4", or the ERP file's text
    QString host;
    int port = 0;          // 0: the driver's default
    QString database;
    QString user;
    QString password;
    QString kind;          // the local one: TIPOSERVER as read
};

// "Erro na leitura do arquivo ..." or "Arquivo não encontrado. ..." when reading failed.
struct SettingsResult {
    std::optional<ConnectionSettings> settings;
    QString failure;  // the log line when settings is empty
};

// mervan.ini in the program folder: TIPOSERVER and SERVER; database, user and password
// from the installation's settings (BRIDGEDATABASE, BRIDGEUSER, DBPASSWORD; the PostgreSQL
// port PGPORT).
SettingsResult ReadLocalSettings();
// Cnn_ConversorMervanBramo.ini in the program folder, read and never rewritten.
SettingsResult ReadErpSettings();

// "TipoServer:...,Protocolo:...,Hostname:...,Port:...,Database:...,User:..." (local) and
// the same without TipoServer (ERP). Never the password.
QString LocalDescription(const ConnectionSettings& s);
QString ErpDescription(const ConnectionSettings& s);
// The mask that stands for the password in the failure lines.
QString PasswordMask();

// The db layer's connection string: {SQL Server} for "mssql", {PostgreSQL} for any
// "postgresql..." protocol; nullopt for a protocol the bridge does not support.
std::optional<QString> ConnectionStringOf(const ConnectionSettings& s);

} // namespace bridge
