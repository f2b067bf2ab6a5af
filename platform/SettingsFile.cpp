#include "SettingsFile.h"

#include "Cp1252.h"
#include "Paths.h"
#include "SafeFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A failed system call, with the system's number and text.
struct SystemFailure {
    int number;
    QString text;
};

[[noreturn]] void Fail() {
    const int number = errno;
    throw SystemFailure{number, QString::fromLocal8Bit(std::strerror(number))};
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { const int fd = fd_; fd_ = -1; return fd; }

private:
    int fd_;
};

// The lock beside the file, held while the object lives.
class FileLock {
public:
    FileLock(const QString& lockPath, int waitMs) {
        const QByteArray native = Native(lockPath);
        // Created readable by every account that may write the settings (a read-only
        // descriptor is enough to lock), whatever the creator's umask.
        int fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) ::fchmod(fd, 0644);
        else if (errno == EEXIST) fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) Fail();
        Descriptor held(fd);
        QElapsedTimer waited;
        waited.start();
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) Fail();
            if (waited.elapsed() >= waitMs) {
                errno = ETIMEDOUT;
                Fail();
            }
            QThread::msleep(2);
        }
        fd_ = held.release();
    }
    ~FileLock() { ::close(fd_); }  // releases the lock
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

std::optional<QByteArray> ReadIfPresent(const QString& path) {
    const Descriptor fd(::open(Native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail();
    }
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail();
        }
        bytes.append(buffer, n);
    }
    return bytes;
}

// Temporary files of this file that no live process holds: left by a writer that died.
void RemoveStaleTemporaries(const QString& folder, const QString& name) {
    const QStringList entries =
        QDir(folder).entryList({'.' + name + ".*.tmp"}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        const QString middle = entry.mid(name.size() + 2).chopped(4);  // "<pid>.<random>"
        bool ok = false;
        const long pid = middle.section('.', 0, 0).toLong(&ok);
        if (!ok || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink(Native(folder + '/' + entry).constData());
    }
}

void WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            Fail();
        }
        done += n;
    }
}

// The existing file's mode, owner and group on the new one; a new file's mode otherwise.
void TakeAttributes(int fd, const QString& path, unsigned newFileMode) {
    struct stat st {};
    if (::stat(Native(path).constData(), &st) != 0) {
        if (errno != ENOENT) Fail();
        if (::fchmod(fd, static_cast<mode_t>(newFileMode)) != 0) Fail();
        return;
    }
    // Owner first: a change of owner clears the set-id bits that the mode then restores.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    if (::fchmod(fd, st.st_mode & 07777) != 0) Fail();
}

} // namespace

FileResult UpdateSettingsFile(const QString& path, const SettingsChange& change,
                                   const SettingsFileOptions& options) {
    const QString file = ResolveAppPath(path);
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    QByteArray tmpPath;
    try {
        const FileLock lock(folder + "/." + name + ".lock", options.lockWaitMs);
        RemoveStaleTemporaries(folder, name);
        const QByteArray content = change(ReadIfPresent(file));

        tmpPath = Native(folder + "/." + name + '.' + QString::number(::getpid()) + ".XXXXXX.tmp");
        Descriptor fd(::mkostemps(tmpPath.data(), 4, O_CLOEXEC));
        if (fd.get() < 0) {
            tmpPath.clear();
            Fail();
        }
        TakeAttributes(fd.get(), file, options.newFileMode);
        WriteAll(fd.get(), content);
        if (!SyncFile(fd.get())) Fail();
        if (::close(fd.release()) != 0) Fail();
        if (std::rename(tmpPath.constData(), Native(file).constData()) != 0) Fail();
        tmpPath.clear();
        SyncFolder(folder);
        return {};
    } catch (const SystemFailure& failure) {
        if (!tmpPath.isEmpty()) ::unlink(tmpPath.constData());
        return {false, failure.number, failure.text};
    } catch (...) {
        if (!tmpPath.isEmpty()) ::unlink(tmpPath.constData());
        throw;
    }
}

QString DecodeSettingsText(const QByteArray& bytes) {
    if (!bytes.startsWith("\xEF\xBB\xBF")) return FromCp1252(bytes);
    const QByteArray rest = bytes.mid(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(rest);
    return utf8.hasError() ? FromCp1252(rest) : text;
}

std::optional<QByteArray> ReadSettingsFile(const QString& path, FileResult* failure) {
    *failure = {};
    try {
        return ReadIfPresent(ResolveAppPath(path));
    } catch (const SystemFailure& f) {
        *failure = {false, f.number, f.text};
        return std::nullopt;
    }
}

FileResult WriteSettingsFile(const QString& path, const QByteArray& content,
                                  const SettingsFileOptions& options) {
    return UpdateSettingsFile(path, [&](const std::optional<QByteArray>&) { return content; }, options);
}

} // namespace platform
