#include "InstallSettings.h"

#include "Connection.h"
#include "Cp1252.h"
#include "IniFile.h"
#include "Paths.h"
#include "Scramble.h"
#include "SettingsFile.h"

#include <QSet>
#include <QStringList>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

QString DefaultOf(const char* key) {
    if (std::strcmp(key, installsettings::kDbPassword) == 0) return QStringLiteral("pirnek");
    if (std::strcmp(key, installsettings::kAccessPassword) == 0) return QStringLiteral("pirnek");
    if (std::strcmp(key, installsettings::kPgSuperPassword) == 0) return QStringLiteral("vantrice");
    if (std::strcmp(key, installsettings::kPgSuperUser) == 0) return QStringLiteral("postgres");
    if (std::strcmp(key, installsettings::kPgPort) == 0) return QStringLiteral("5432");
    if (std::strcmp(key, installsettings::kBridgeDatabase) == 0) return QStringLiteral("mervan");
    if (std::strcmp(key, installsettings::kBridgeUser) == 0) return QStringLiteral("mervan");
    if (std::strcmp(key, installsettings::kReceivedSql) == 0) return QStringLiteral("S");
    if (std::strcmp(key, installsettings::kMailKeyFile) == 0) return QStringLiteral("mervan_email.key");
    if (std::strcmp(key, installsettings::kSmtpTls) == 0) return QStringLiteral("N");
    if (std::strcmp(key, installsettings::kSmtpAllowPlainAuth) == 0) return QStringLiteral("N");
    if (std::strcmp(key, installsettings::kServiceUnitFolder) == 0) return QStringLiteral("/etc/systemd/system");
    if (std::strcmp(key, installsettings::kServiceControl) == 0) return QStringLiteral("systemctl");
    if (std::strcmp(key, installsettings::kMaxUnpackMb) == 0) return QStringLiteral("2048");
    if (std::strcmp(key, installsettings::kServiceAccessCode) == 0) return QStringLiteral("QVR584");
    return {};
}

// The settings that hold a password, a key or an access code: the file that holds one
// must not be readable by every account of the computer.
const char* const kPasswordSettings[] = {installsettings::kDbPassword,         installsettings::kAccessPassword,
                                         installsettings::kPgSuperPassword,    installsettings::kAlertSenderPassword,
                                         installsettings::kBasePassword,       installsettings::kDecipherKey,
                                         installsettings::kServiceAccessCode};

// Refuses the file when others can change it, whatever it holds: it names the keys that
// received programs and SQL files must be signed with, the administrator's mailbox and the
// command the scheduler runs to control its service. Refuses it when others can read it and
// it holds a password (names the settings and the file, never a value). A group-readable
// or group-writable file is allowed: a group of the suite's users may share one
// installation.
void CheckSecretsPrivate(const QString& path, const QList<IniLine>& lines) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return;
    if (st.st_mode & S_IWOTH)
        throw InstallSettingsError(
            EACCES, QString::fromUtf8("Erro na leitura do instalacao.ini. Erro: %1-O arquivo %2 pode ser alterado por "
                                      "outros usuários: corrija com \"chmod o-w %2\".")
                        .arg(EACCES)
                        .arg(path));
    if ((st.st_mode & S_IROTH) == 0) return;
    QStringList held;
    for (const IniLine& line : lines)
        for (const char* secret : kPasswordSettings)
            if (line.kind == IniLine::Entry && line.key == QLatin1String(secret) && !line.value.isEmpty() &&
                !held.contains(line.key))
                held << line.key;
    if (held.isEmpty()) return;
    throw InstallSettingsError(
        EACCES, QString::fromUtf8("Erro na leitura do instalacao.ini. Erro: %1-O arquivo %2 guarda %3 e outros usuários "
                                  "podem lê-lo: corrija com \"chmod o-rwx %2\".")
                    .arg(EACCES)
                    .arg(path, held.join(", ")));
}

} // namespace

QString InstallSetting(const char* key) {
    const QString wanted = QString::fromLatin1(key).toUpper();
    platform::FileResult failure;
    const QString path = platform::AppPath("instalacao.ini");
    const std::optional<QByteArray> bytes = platform::ReadSettingsFile(path, &failure);
    if (!failure.ok)
        throw InstallSettingsError(failure.number, QStringLiteral("Erro na leitura do instalacao.ini. Erro: %1-%2")
                                                       .arg(failure.number)
                                                       .arg(failure.text));
    if (bytes) {
        QList<IniLine> lines;
        for (const QString& raw : platform::SplitLines(platform::DecodeSettingsText(*bytes))) lines << ParseIniLine(raw);
        CheckSecretsPrivate(path, lines);
        for (const IniLine& line : lines) {
            if (line.kind != IniLine::Entry || line.key != wanted) continue;
            if (!line.value.isEmpty()) return line.value;
            break;
        }
    }
    return DefaultOf(key);
}

namespace {

void ToErrorOutput(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

std::function<void(const QString&)>& BuiltInWarningSink() {
    static std::function<void(const QString&)> sink = ToErrorOutput;
    return sink;
}

QSet<QString>& WarnedSettings() {
    static QSet<QString> warned;
    return warned;
}

// The value of a secret setting; the first time in the process that it is the built-in
// default, the warning goes out (the setting named, never the value).
QString Secret(const char* key) {
    const QString value = InstallSetting(key);
    QSet<QString>& warned = WarnedSettings();
    if (value == DefaultOf(key) && !value.isEmpty() && !warned.contains(QLatin1String(key))) {
        warned.insert(QLatin1String(key));
        if (BuiltInWarningSink())
            BuiltInWarningSink()(QString::fromUtf8("Aviso: %1 usa o valor padrão de fábrica; defina outro em "
                                                   "instalacao.ini.")
                                     .arg(QLatin1String(key)));
    }
    return value;
}

} // namespace

void SetBuiltInDefaultWarning(std::function<void(const QString&)> sink) {
    BuiltInWarningSink() = std::move(sink);
    WarnedSettings().clear();  // a new sink has heard nothing yet
}

BuiltInDefaultWarningScope::BuiltInDefaultWarningScope(std::function<void(const QString&)> sink) {
    SetBuiltInDefaultWarning(std::move(sink));
}

BuiltInDefaultWarningScope::~BuiltInDefaultWarningScope() { SetBuiltInDefaultWarning(ToErrorOutput); }

QString DefaultDbPassword() { return Secret(installsettings::kDbPassword); }
QString AccessDbPassword() { return Secret(installsettings::kAccessPassword); }
QString PgSuperuserPassword() { return Secret(installsettings::kPgSuperPassword); }
QString JexDialPhones() { return InstallSetting(installsettings::kJexPhones); }
QString PgSuperuser() { return InstallSetting(installsettings::kPgSuperUser); }
QString PgPort() { return InstallSetting(installsettings::kPgPort); }
QString BridgeDatabase() { return InstallSetting(installsettings::kBridgeDatabase); }
QString BridgeUser() { return InstallSetting(installsettings::kBridgeUser); }

void ApplyPgDriverSetting() {
    const QString driver = InstallSetting(installsettings::kPgDriver).trimmed();
    if (driver.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0) db::SetPostgresOverOdbc(true);
    else if (driver.compare(QLatin1String("LIBPQ"), Qt::CaseInsensitive) == 0) db::SetPostgresOverOdbc(false);
}

QString AlertDefaultSmtpServer() { return InstallSetting(installsettings::kAlertSmtpServer); }
QString AlertDefaultSender() { return InstallSetting(installsettings::kAlertSender); }
QString AlertDefaultSenderPassword() { return InstallSetting(installsettings::kAlertSenderPassword); }
QString AlertCopyRecipient() { return InstallSetting(installsettings::kAlertCopyRecipient); }
QString AlertDefaultRecipient() { return InstallSetting(installsettings::kAlertDefaultRecipient); }
QString ServiceUnitFolder() { return InstallSetting(installsettings::kServiceUnitFolder); }
QString ServiceControlCommand() { return InstallSetting(installsettings::kServiceControl); }
QString TrustedKeys() { return InstallSetting(installsettings::kTrustedKeys); }
QString AdminMailbox() { return InstallSetting(installsettings::kAdminMailbox); }
QString BaseInitialPassword() { return InstallSetting(installsettings::kBasePassword); }
bool SmtpTlsFromStart() { return InstallSetting(installsettings::kSmtpTls).trimmed().toUpper() == "S"; }
bool SmtpPlainAuthAllowed() { return InstallSetting(installsettings::kSmtpAllowPlainAuth).trimmed().toUpper() == "S"; }
QString WebServerHost() { return InstallSetting(installsettings::kWebServerHost).trimmed(); }
qint64 MaxUnpackBytes() {
    bool ok = false;
    qint64 mb = InstallSetting(installsettings::kMaxUnpackMb).trimmed().toLongLong(&ok);
    if (!ok || mb <= 0) mb = 2048;
    return mb * 1024 * 1024;
}
QString DecipherKey() { return DecodeText(InstallSetting(installsettings::kDecipherKey)); }
QString ServiceAccessCode() { return Secret(installsettings::kServiceAccessCode).trimmed(); }
bool ReceivedSqlEnabled() { return InstallSetting(installsettings::kReceivedSql).trimmed().toUpper() != "N"; }
QString MailKeyFile() {
    const QString name = InstallSetting(installsettings::kMailKeyFile);
    return QDir::isAbsolutePath(name) ? name : platform::AppFolder() + '/' + name;
}
