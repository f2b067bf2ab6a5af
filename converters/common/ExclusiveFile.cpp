#include "ExclusiveFile.h"

#include "AppError.h"
#include "FaultPoint.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cnv {

namespace {

constexpr qsizetype kBufferSize = 1 << 16;

QByteArray Native(const QString& path) { return path.toLocal8Bit(); }

} // namespace

QString SystemErrorText(int error) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    if (const char* d = strerrordesc_np(error)) return QString::fromLatin1(d);
#endif
    return QString::fromLocal8Bit(std::strerror(error));
}

void RaiseWriteError(int error, const QString& path) {
    if (error == ENOSPC || error == EDQUOT)
        throw AppError(61, QStringLiteral("Disco cheio: ") + SystemErrorText(error) + " (" + path + ")");
    throw AppError(57, QStringLiteral("Erro de E/S do dispositivo: ") + SystemErrorText(error) + " (" + path + ")");
}

ExclusiveFile::~ExclusiveFile() {
    if (fd_ >= 0) ::close(fd_);
}

void ExclusiveFile::Create(const QString& path) {
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int e = errno;
        if (e == EEXIST) throw AppError(58, QStringLiteral("Arquivo já existe: ") + path);
        throw AppError(75, QStringLiteral("Erro de acesso ao caminho/arquivo: ") + path + " (" + SystemErrorText(e) + ")");
    }
    // Nobody else has the new file yet, so the lock is taken at once.
    ::flock(fd, LOCK_EX | LOCK_NB);
    fd_ = fd;
    path_ = path;
    buffer_.clear();
    buffer_.reserve(kBufferSize);
}

void ExclusiveFile::Write(const QByteArray& bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kBufferSize) Flush();
}

void ExclusiveFile::Flush() {
    const char* p = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        ssize_t n;
        if (const int injected = FaultPoint("write")) {
            errno = injected;
            n = -1;
        } else {
            n = ::write(fd_, p, static_cast<size_t>(left));
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            buffer_.clear();
            RaiseWriteError(e, path_);
        }
        p += n;
        left -= n;
    }
    buffer_.clear();
}

void ExclusiveFile::Sync() {
    Flush();
    if (::fsync(fd_) != 0) RaiseWriteError(errno, path_);
}

void ExclusiveFile::Close() {
    if (fd_ < 0) return;
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) RaiseWriteError(errno, path_);
}

void ExclusiveFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    if (!path_.isEmpty()) ::unlink(Native(path_).constData());
    path_.clear();
}

QString RenameToFreeName(const QString& from, const std::function<QString(int)>& candidate) {
    for (int n = 0;; ++n) {
        const QString to = candidate(n);
        // renameat2 with RENAME_NOREPLACE where the file system has it, else a hard link
        // (which fails on an existing name as well) and the removal of the old name.
        int rc = ::renameat2(AT_FDCWD, Native(from).constData(), AT_FDCWD, Native(to).constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            rc = ::link(Native(from).constData(), Native(to).constData());
            if (rc == 0) ::unlink(Native(from).constData());
        }
        if (rc == 0) {
            SyncFolder(QFileInfo(to).absolutePath());
            return to;
        }
        if (errno == EEXIST) continue;
        throw AppError(58, QStringLiteral("Não foi possível renomear ") + from + " para " + to + " (" +
                               SystemErrorText(errno) + ")");
    }
}

bool HeldByLiveRun(const QString& path) {
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace cnv
