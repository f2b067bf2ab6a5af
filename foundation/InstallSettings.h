#pragma once
// The installation's built-in settings: values the programs need that are neither in
// mervan.ini nor in the database, such as default passwords. They live in one place, the
// file "instalacao.ini" beside the programs (lines "KEY = value", keys in any case), and
// each has the default value the installation has always used. The passwords are never
// logged or shown, and a file that holds DBPASSWORD, ACCESSPASSWORD, PGSUPERPASSWORD,
// ALERTSENDERPASSWORD, BASEPASSWORD, DECIPHERKEY or SERVICEACCESSCODE is refused while
// others can read it (a group may); a file that others can change is refused whatever it
// holds.

#include "AppError.h"

#include <QString>
#include <functional>

// The names of the settings, with their defaults.
namespace installsettings {
// Password of the database user when mervan.ini holds none.
inline constexpr const char* kDbPassword = "DBPASSWORD";            // default "pirnek"
// Password of the Access file database.
inline constexpr const char* kAccessPassword = "ACCESSPASSWORD";    // default "pirnek"
// Password of the PostgreSQL superuser that creates the user and the database.
inline constexpr const char* kPgSuperPassword = "PGSUPERPASSWORD";  // default "vantrice"
// The PostgreSQL superuser account of that fallback connection.
inline constexpr const char* kPgSuperUser = "PGSUPERUSER";          // default "postgres"
// The port of the PostgreSQL server.
inline constexpr const char* kPgPort = "PGPORT";                    // default "5432"
// The dial-up telephone numbers of the service, separated by single blanks, that
// jexwcli.cnf names for the dial-up client (default none).
inline constexpr const char* kJexPhones = "JEXPHONES";
// The local database and user of the ERP bridge P_CnvKVLSEG (its password is DBPASSWORD,
// its PostgreSQL port PGPORT).
inline constexpr const char* kBridgeDatabase = "BRIDGEDATABASE";    // default "mervan"
inline constexpr const char* kBridgeUser = "BRIDGEUSER";            // default "mervan"
// Which backend serves PostgreSQL: "ODBC" (psqlODBC through unixODBC, the driver
// registered as {PostgreSQL}) or "LIBPQ"; default none, the db layer's own choice (libpq).
inline constexpr const char* kPgDriver = "PGDRIVER";
// The scheduler's alert mail: the SMTP server and the sender address when ZidUdod.cfg
// gives none, the default alert account's password (its user name is the sender), the
// first recipient of every alert (the only one of a forced alert) and the recipient when
// an alert has none (all empty by default).
inline constexpr const char* kAlertSmtpServer = "ALERTSMTPSERVER";
inline constexpr const char* kAlertSender = "ALERTSENDER";
inline constexpr const char* kAlertSenderPassword = "ALERTSENDERPASSWORD";
inline constexpr const char* kAlertCopyRecipient = "ALERTCOPYRECIPIENT";
inline constexpr const char* kAlertDefaultRecipient = "ALERTDEFAULTRECIPIENT";
// The service administrator's mailbox id: received SQL files run only when it sent them
// (default empty: none runs).
inline constexpr const char* kAdminMailbox = "ADMINMAILBOX";
// The initial password of the built-in first user BASE, made at the first log-on on an
// empty users table (no default: without it no user is made).
inline constexpr const char* kBasePassword = "BASEPASSWORD";
// "N" turns off the running of received SQL files (default "S").
inline constexpr const char* kReceivedSql = "RECEIVEDSQL";
// The file holding the key that protects the stored mail password (pa_email_senha); a
// relative name is taken in the program folder (default "mervan_email.key").
inline constexpr const char* kMailKeyFile = "MAILKEYFILE";
// How the scheduler's mail reaches its SMTP server (the alert mail and the mail windows):
// SMTPTLS "S" speaks TLS from the first byte on the server's port (default "N": a plain
// connection that turns to TLS by STARTTLS whenever the server offers it). The user name
// and password go inside TLS only; SMTPALLOWPLAINAUTH "S" alone lets them cross a plain
// connection to a server that offers no STARTTLS (default "N").
inline constexpr const char* kSmtpTls = "SMTPTLS";
inline constexpr const char* kSmtpAllowPlainAuth = "SMTPALLOWPLAINAUTH";
// The scheduler as a service: the folder its systemd unit is written to (default
// "/etc/systemd/system") and the command that reloads, enables and disables it (default
// "systemctl").
inline constexpr const char* kServiceUnitFolder = "SERVICEUNIT";
inline constexpr const char* kServiceControl = "SERVICECTL";
// The host of the mailbox service's web server that the scheduler's web checks ask (files
// waiting, version report); a value with a scheme ("https://host") is taken as it is,
// otherwise "http://" goes before it. Default empty: no request is made.
inline constexpr const char* kWebServerHost = "WEBSERVERHOST";
// The most a received package may unpack to, in megabytes; past it the package counts as
// damaged (default "2048").
inline constexpr const char* kMaxUnpackMb = "MAXUNPACKMB";
// The key that deciphers received packages marked as enciphered, stored scrambled
// (EncodeText); default empty: deciphering is unavailable. Never logged.
inline constexpr const char* kDecipherKey = "DECIPHERKEY";
// The service access code that unlocks the programs of the site in the export operation
// editor and the schedule editor: 3 upper-case letters and 3 digits (default "QVR584").
// Never logged or shown.
inline constexpr const char* kServiceAccessCode = "SERVICEACCESSCODE";
// The publishers whose signatures received programs and update files must carry: Ed25519
// public keys, base64 of the 32 raw bytes, separated by commas. Default empty: nothing
// received is trusted, so nothing received is installed or run.
inline constexpr const char* kTrustedKeys = "TRUSTEDKEYS";
} // namespace installsettings

// instalacao.ini is there but cannot be read. The program reports it and does not go on
// with the built-in defaults, which would be the wrong password, port or account for an
// installation that changed them. Number: the system's; text: the whole message,
// "Erro na leitura do instalacao.ini. Erro: <number>-<system's text>".
class InstallSettingsError : public AppError {
public:
    using AppError::AppError;
};

// The setting's value from instalacao.ini, or its default when the file or the key is
// missing (or the value empty). Raises InstallSettingsError when the file is present but
// cannot be read.
QString InstallSetting(const char* key);

// Shorthands. DefaultDbPassword, AccessDbPassword, PgSuperuserPassword and
// ServiceAccessCode hand out secrets with a built-in default that an installation must
// change: the first time a process runs on that default, the built-in default warning
// names the setting (never the value).
QString DefaultDbPassword();
QString AccessDbPassword();
QString PgSuperuserPassword();
QString PgSuperuser();
QString PgPort();
QString JexDialPhones();

// Passes the PGDRIVER setting down to the db layer (db::SetPostgresOverOdbc); a program
// calls it before it opens a connection. Without the setting the layer's choice stays.
void ApplyPgDriverSetting();
QString BridgeDatabase();
QString BridgeUser();
QString ServiceUnitFolder();
QString ServiceControlCommand();
QString AlertDefaultSmtpServer();
QString AlertDefaultSender();
QString AlertDefaultSenderPassword();
QString AlertCopyRecipient();
QString AlertDefaultRecipient();
QString AdminMailbox();
QString BaseInitialPassword();
bool ReceivedSqlEnabled();
// The key file's path (relative names resolved against the program folder).
QString MailKeyFile();
bool SmtpTlsFromStart();
bool SmtpPlainAuthAllowed();
QString WebServerHost();
// MAXUNPACKMB in bytes (a value that is no positive number counts as the default).
qint64 MaxUnpackBytes();
// DECIPHERKEY unscrambled; empty when unset.
QString DecipherKey();
QString ServiceAccessCode();
// TRUSTEDKEYS as written (platform::ReadPublicKeyList reads it).
QString TrustedKeys();

// Where the built-in default warning goes (a program's log); the error output until a
// program sets it, nowhere when set empty. Each setting is warned of once per sink.
void SetBuiltInDefaultWarning(std::function<void(const QString& text)> sink);

// The built-in default warning goes to `sink` while the scope lives (a run's log that the
// run opens and closes), to the error output again afterwards.
class BuiltInDefaultWarningScope {
public:
    explicit BuiltInDefaultWarningScope(std::function<void(const QString& text)> sink);
    ~BuiltInDefaultWarningScope();
    BuiltInDefaultWarningScope(const BuiltInDefaultWarningScope&) = delete;
    BuiltInDefaultWarningScope& operator=(const BuiltInDefaultWarningScope&) = delete;
};
