#include "AdminBulletin.h"

#include "AppError.h"
#include "Clock.h"
#include "Globals.h"
#include "LineLog.h"
#include "Paths.h"

#include <QCoreApplication>

namespace {

constexpr int kFileAccessError = 75;
const QString kRule = QStringLiteral("-------- -------------------------------------------------------------");

// The file the open bulletin writes to (only one bulletin is open at a time).
QString g_openPath;

void Append(const QStringList& lines) {
    const QString path = g_openPath.isEmpty() ? AdminBulletinPath() : g_openPath;
    const auto r = platform::AppendLines(path, lines, 3, 100, platform::Wait);
    if (!r.ok) throw AppError(kFileAccessError, r.error);
}

} // namespace

QString AdminBulletinPath() {
    const QDate today = platform::Now().date();
    return platform::AppPath("Envia/ADM" + today.toString(QStringLiteral("MMdd")) + ".TXT");
}

void OpenAdminBulletin() {
    g_openPath = AdminBulletinPath();
    Append({MailboxId + " - MERVAN - KV&L Kavelin Sistemas Integrados - " +
                platform::Now().date().toString(QStringLiteral("dd/MM/yyyy")) + " - Boletim para o Administrador ",
            QString(), QStringLiteral("Hora      Evento"), kRule});
}

void WriteAdminBulletin(const QString& text) {
    Append({text.isEmpty() ? QString()
                           : platform::Now().time().toString(QStringLiteral("HH:mm:ss")) + ' ' + platform::OneLine(text)});
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void CloseAdminBulletin() {
    try {
        Append({kRule, QString()});
    } catch (...) {
        g_openPath.clear();
        throw;
    }
    g_openPath.clear();
}
