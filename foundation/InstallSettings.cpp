#include "InstallSettings.h"

#include "Connection.h"
#include "Cp1252.h"
#include "IniFile.h"
#include "Paths.h"
#include "Scramble.h"
#include "SettingsFile.h"

#include <QStringList>

#include <QDir>
#include <cstring>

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

} // namespace

QString InstallSetting(const char* key) {
    const QString wanted = QString::fromLatin1(key).toUpper();
    platform::FileResult failure;
    const std::optional<QByteArray> bytes = platform::ReadSettingsFile(platform::AppPath("instalacao.ini"), &failure);
    if (!failure.ok)
        throw InstallSettingsError(failure.number, QStringLiteral("Erro na leitura do instalacao.ini. Erro: %1-%2")
                                                       .arg(failure.number)
                                                       .arg(failure.text));
    if (bytes) {
        for (const QString& raw : platform::SplitLines(platform::DecodeSettingsText(*bytes))) {
            const IniLine line = ParseIniLine(raw);
            if (line.kind != IniLine::Entry || line.key != wanted) continue;
            if (!line.value.isEmpty()) return line.value;
            break;
        }
    }
    return DefaultOf(key);
}

QString DefaultDbPassword() { return InstallSetting(installsettings::kDbPassword); }
QString AccessDbPassword() { return InstallSetting(installsettings::kAccessPassword); }
QString PgSuperuserPassword() { return InstallSetting(installsettings::kPgSuperPassword); }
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
QString ServiceAccessCode() { return InstallSetting(installsettings::kServiceAccessCode).trimmed(); }
bool ReceivedSqlEnabled() { return InstallSetting(installsettings::kReceivedSql).trimmed().toUpper() != "N"; }
QString MailKeyFile() {
    const QString name = InstallSetting(installsettings::kMailKeyFile);
    return QDir::isAbsolutePath(name) ? name : platform::AppFolder() + '/' + name;
}
