#include "SafeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
} // namespace

bool RenameNoReplace(const QString& from, const QString& to, QString* error) {
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0) return true;
    int e = errno;
    if (e == EINVAL || e == ENOSYS) {
        // A file system without the flag: a hard link fails on an existing name just the same.
        if (::link(src.constData(), dst.constData()) == 0) {
            ::unlink(src.constData());
            return true;
        }
        e = errno;
    }
    if (error) *error = SystemText(e);
    return false;
}

bool MoveNoReplace(const QString& from, const QString& to, QString* error) {
    QString why;
    if (RenameNoReplace(from, to, &why)) return true;
    if (errno != EXDEV) {
        if (error) *error = why;
        return false;
    }
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error) *error = source.errorString();
        return false;
    }
    const QFileInfo target(to);
    QTemporaryFile copy(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (!copy.open()) {
        if (error) *error = copy.errorString();
        return false;
    }
    char buffer[1 << 16];
    for (qint64 n; (n = source.read(buffer, sizeof buffer)) > 0;) {
        if (copy.write(buffer, n) != n) {
            if (error) *error = copy.errorString();
            return false;
        }
    }
    if (source.error() != QFileDevice::NoError || !copy.flush() || ::fsync(copy.handle()) != 0) {
        if (error) *error = source.error() != QFileDevice::NoError ? source.errorString() : SystemText(errno);
        return false;
    }
    if (!RenameNoReplace(copy.fileName(), to, error)) return false;
    copy.setAutoRemove(false);
    source.close();
    QFile::remove(from);
    return true;
}

} // namespace platform
