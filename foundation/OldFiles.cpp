#include "OldFiles.h"

#include "AppError.h"
#include "Clock.h"
#include "FuncUtils.h"
#include "Paths.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <memory>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder as a path: "\" or "/", trimmed; relative ones under the program folder.
QString FolderPath(const QString& folder) {
    QString dir = platform::FromWindowsPath(folder.trimmed());
    while (dir.size() > 1 && dir.endsWith('/')) dir.chop(1);
    return platform::ResolveAppPath(dir);
}

struct ClosedDir {
    void operator()(DIR* d) const { if (d) ::closedir(d); }
};

} // namespace

qint64 DeleteFilesModifiedBefore(const QDateTime& limit, const QString& folder, const QString& pattern,
                                 const KeepFile& keep, OnDeleteFailure onFailure) {
    const QString dir = FolderPath(folder);
    const QByteArray dirBytes = QFile::encodeName(dir);
    // The folder is opened once; every later step works relative to this descriptor, so a
    // folder renamed or replaced meanwhile cannot send a deletion elsewhere.
    const int fd = ::open(dirBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::unique_ptr<DIR, ClosedDir> listing(::fdopendir(fd));
    if (!listing) {
        ::close(fd);
        return 0;
    }
    const QRegularExpression match = FileWildcard(pattern);
    const qint64 limitSecs = limit.toSecsSinceEpoch();
    qint64 deleted = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const char* name = entry->d_name;
        if (name[0] == '.') continue;  // ".", ".." and hidden files
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
        const QString text = QFile::decodeName(name);
        if (!match.match(text).hasMatch()) continue;
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (static_cast<qint64>(st.st_mtim.tv_sec) >= limitSecs) continue;
        const QString path = dir + '/' + text;
        if (keep && keep(path)) continue;
        if (::unlinkat(fd, name, 0) == 0) {
            ++deleted;
        } else if (errno != ENOENT && onFailure == OnDeleteFailure::Raise) {
            throw AppError(75, QStringLiteral("Erro de caminho/arquivo: ") + path + " (" +
                                   QString::fromLocal8Bit(std::strerror(errno)) + ")");
        }
    }
    return deleted;
}

qint64 DeleteMatchingFiles(const QString& folder, const QString& pattern) {
    return DeleteFilesModifiedBefore(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), folder, pattern);
}

void DeleteFilesOlderThan(int days, const QString& folder, const QString& pattern, const KeepFile& keep) {
    const QDate limit = platform::Now().date().addDays(-days);
    DeleteFilesModifiedBefore(limit.startOfDay(), folder, pattern, keep);
}
