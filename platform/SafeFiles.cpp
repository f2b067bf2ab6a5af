/*
 * Moves, copies and writes files so that a name holds the whole new content or is left alone, with
 * CopyFileNoReplace as the plain copy that cleans up after a failure. The durable paths share one
 * pattern: fill a hidden temporary file in the target's own folder, flush it, rename it into
 * place, then flush the folder. The temporary file has to lie beside the target because a rename
 * works only within one file system. Functions that can fail return false and put the reason in
 * *error when the caller passed one.
 */
#include "SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
    // These two errors mean that the flag is not supported, not that the name is taken, so only
    // they lead to the second way.
    if (e == EINVAL || e == ENOSYS) {
        // A file system without the flag: a hard link fails on an existing name just the same.
        if (::link(src.constData(), dst.constData()) == 0) {
            ::unlink(src.constData());
            return true;
        }
        // The link's own error replaces the first one, so the caller hears for instance that the
        // name exists and not that the flag is unknown.
        e = errno;
    }
    if (error) *error = SystemText(e);
    return false;
}

namespace {
// Copies the rest of source into target in pieces; false with the reason in *error.
bool CopyBytes(QFile& source, QFileDevice& target, QString* error) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    // read gives 0 at the end and -1 on an error, and both end the loop; the source's error state
    // tells them apart afterwards. With pieces of 1 MiB, a file of 2.5 MiB takes three reads with
    // data and a fourth that returns 0.
    for (qint64 n; (n = source.read(buffer.data(), buffer.size())) > 0;) {
        if (target.write(buffer.constData(), n) != n) {
            if (error) *error = target.errorString();
            return false;
        }
    }
    if (source.error() != QFileDevice::NoError) {
        if (error) *error = source.errorString();
        return false;
    }
    return true;
}
} // namespace

namespace {
// The source's bytes into a hidden temporary file beside the target, flushed to the disk;
// the temporary file removes itself unless the caller keeps it.
bool CopyBeside(QFile& source, const QFileInfo& target, QTemporaryFile& copy, QString* error) {
    // For /out/a.txt the template is /out/.a.txt.XXXXXX.
    copy.setFileTemplate(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (!copy.open()) {
        if (error) *error = target.absoluteFilePath() + ": " + copy.errorString();
        return false;
    }
    // The copy carries the source's permissions, not the temporary file's owner-only ones.
    copy.setPermissions(source.permissions());
    if (!CopyBytes(source, copy, error)) return false;
    // flush hands Qt's buffered bytes to the system and SyncFile sends them to the disk. In the
    // other order the last bytes could miss the sync.
    if (!copy.flush() || !SyncFile(copy.handle())) {
        if (error) *error = SystemText(errno);
        return false;
    }
    return true;
}
} // namespace

bool CopyFileNoReplace(const QString& from, const QString& to, QString* error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error) *error = from + ": " + source.errorString();
        return false;
    }
    QFile target(to);
    // NewOnly makes the open itself fail on an existing name, so there is no gap between a check
    // and the creation.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error) *error = to + ": " + target.errorString();
        return false;
    }
    // Written bytes may still sit in Qt's buffer, so the copy counts as done only once flush has
    // succeeded.
    if (!CopyBytes(source, target, error) || !target.flush()) {
        if (error && error->isEmpty()) *error = target.errorString();
        target.close();
        // Removing the target is right here because this call created it: an existing file would
        // have failed the open above.
        QFile::remove(to);
        return false;
    }
    return true;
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
    QTemporaryFile copy;
    if (!CopyBeside(source, target, copy, error)) return false;
    // The source is untouched up to this point. If the name was taken meanwhile, the rename fails
    // and the temporary copy goes away with its object.
    if (!RenameNoReplace(copy.fileName(), to, error)) return false;
    // After the rename the temporary name no longer exists, so the object has nothing left to
    // remove.
    copy.setAutoRemove(false);
    source.close();
    QFile::remove(from);
    SyncFolder(target.absolutePath());
    return true;
}

bool CopyFileReplacing(const QString& from, const QString& to, QString* error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error) *error = from + ": " + source.errorString();
        return false;
    }
    const QFileInfo target(to);
    QTemporaryFile copy;
    if (!CopyBeside(source, target, copy, error)) return false;
    // rename replaces an existing target in one step: a reader opens either the old file or the
    // new one.
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error) *error = to + ": " + SystemText(errno);
        return false;
    }
    copy.setAutoRemove(false);
    SyncFolder(target.absolutePath());
    return true;
}

// A signal can interrupt fsync before it finishes, so EINTR means try again; any other error is
// the answer.
bool SyncFile(int fd) {
    for (;;) {
        if (::fsync(fd) == 0) return true;
        if (errno != EINTR) return false;
    }
}

void StartSyncRange(int fd, qint64 from, qint64 size) {
    // The size is tested because the system call takes 0 to mean everything up to the end of the
    // file. This only starts the writing, so SyncFile is still needed before the bytes can be
    // relied on.
    if (fd >= 0 && size > 0) ::sync_file_range(fd, from, size, SYNC_FILE_RANGE_WRITE);
}

// Best effort: a folder that cannot be opened is passed over without a report, as the file already
// stands under its name by then.
void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteFileDurably(const QString& path, const QByteArray& content, DurableWrite how,
                      unsigned mode, QString* error) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // mkostemp writes the real name over the six X in this buffer, so from then on tmp names the
    // file to rename or unlink.
    QByteArray tmp = QFile::encodeName(folder + "/." + target.fileName() + ".XXXXXX");
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = SystemText(errno);
        return false;
    }
    // Takes the error as a number because close and unlink may change errno before the text is
    // made.
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(tmp.constData());
        if (error) *error = SystemText(e);
        return false;
    };
    qsizetype done = 0;
    // write may take fewer bytes than offered. If 4096 of 10000 go through, the next turn starts
    // at offset 4096 with 5904 left.
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, static_cast<size_t>(content.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n == 0 ? EIO : errno);
        done += n;
    }
    // mkostemp creates the file for its owner only. The mode is set before the rename, so the
    // final name never shows other permissions, and fchmod does not apply the umask.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail(errno);
    if (!SyncFile(fd)) return fail(errno);
    // The descriptor is given up even when close reports an error, so this branch cleans up by
    // itself: the helper above would close it a second time.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmp.constData());
        if (error) *error = SystemText(e);
        return false;
    }
    const QString tmpName = QFile::decodeName(tmp);
    if (how == DurableWrite::NoReplace) {
        if (!RenameNoReplace(tmpName, path, error)) {
            ::unlink(tmp.constData());
            return false;
        }
    } else if (std::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int e = errno;
        ::unlink(tmp.constData());
        if (error) *error = SystemText(e);
        return false;
    }
    SyncFolder(folder);
    return true;
}

// Nothing is reserved: a name is free only as of the moment taken was asked. Empty candidates are
// skipped but use up a number, and a limit of 0 tries the first name alone.
QString NextFreeName(const QString& first, const std::function<QString(int)>& candidate,
                     const std::function<bool(const QString&)>& taken, int limit) {
    if (!first.isEmpty() && !taken(first)) return first;
    for (int n = 1; n <= limit; ++n) {
        const QString name = candidate(n);
        if (!name.isEmpty() && !taken(name)) return name;
    }
    return {};
}

} // namespace platform
