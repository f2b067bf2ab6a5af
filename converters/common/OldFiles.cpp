#include "OldFiles.h"

#include "AppError.h"
#include "FuncUtils.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cnv {

void DeleteFilesOlderThan(int days, const QString& folder, const QString& pattern, const QDate& today,
                          const std::function<bool(const QString&)>& keep) {
    QString dir = platform::FromWindowsPath(folder.trimmed());
    if (!dir.endsWith('/')) dir += '/';
    // The converter's folders come from its command line and are where it runs; the
    // listing takes a relative folder under the program folder, so it is given this one whole.
    if (!QDir::isAbsolutePath(dir)) dir = QDir::currentPath() + '/' + dir;
    if (!QFileInfo(dir).isDir()) return;
    const QDate limit = (today.isValid() ? today : QDate::currentDate()).addDays(-days);
    const QStringList names = GetDirList(dir + pattern);
    for (qsizetype i = 1; i < names.size(); ++i) {
        const QString path = dir + names[i];
        if (QFileInfo(path).lastModified().date() >= limit) continue;
        if (keep && keep(path)) continue;
        QFile file(path);
        if (!file.remove()) throw AppError(75, QStringLiteral("Erro de caminho/arquivo: ") + path + " (" + file.errorString() + ")");
    }
}

} // namespace cnv
