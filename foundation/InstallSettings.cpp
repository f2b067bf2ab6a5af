#include "InstallSettings.h"

#include "Cp1252.h"
#include "Paths.h"

#include <QFile>
#include <cstring>

namespace {

QString DefaultOf(const char* key) {
    if (std::strcmp(key, installsettings::kDbPassword) == 0) return QStringLiteral("pirnek");
    if (std::strcmp(key, installsettings::kPgSuperPassword) == 0) return QStringLiteral("vantrice");
    return {};
}

} // namespace

QString InstallSetting(const char* key) {
    const QString wanted = QString::fromLatin1(key).toUpper();
    QFile f(platform::AppPath("instalacao.ini"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QString& raw : platform::SplitLines(platform::FromCp1252(f.readAll()))) {
            const QString line = raw.trimmed();
            const qsizetype eq = line.indexOf('=');
            if (eq < 0) continue;
            if (line.left(eq).trimmed().toUpper() != wanted) continue;
            const QString value = line.mid(eq + 1).trimmed();
            if (!value.isEmpty()) return value;
            break;
        }
    }
    return DefaultOf(key);
}

QString DefaultDbPassword() { return InstallSetting(installsettings::kDbPassword); }
QString PgSuperuserPassword() { return InstallSetting(installsettings::kPgSuperPassword); }
