/*
 * Uses flock on one file per title to show which process owns a window title. Acquire takes the
 * exclusive lock and writes its process id; Holder probes the same file with a shared lock and
 * reads that id when refused. The lock, not the file, marks ownership: the file stays on disk
 * after the holder ends.
 */
#include "WindowTitles.h"

#include "Paths.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

QString TitleLockPath(const QString& title, const QString& folder) {
    QString name;
    // Works on UTF-8 bytes: "é" becomes "%C3%A9" and a space "%20". The percent sign is escaped
    // too, so different titles get different names.
    for (const char c : title.toUtf8()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == '-')
            name += QLatin1Char(c);
        else
            name += QLatin1Char('%') + QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return (folder.isEmpty() ? AppFolder() : folder) + "/.window-" + name + ".lock";
}

std::unique_ptr<TitleLock> TitleLock::Acquire(const QString& title, const QString& folder) {
    const QByteArray path = QFile::encodeName(TitleLockPath(title, folder));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    // The file is emptied only once the lock is held, so a refused caller leaves the holder's id
    // intact.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0) != pid.size()) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TitleLock>(new TitleLock(fd));
}

TitleLock::~TitleLock() { ::close(fd_); }

namespace {
// The holder's process id, or 0 when no process holds the title.
pid_t Holder(const QString& title, const QString& folder) {
    const QByteArray path = QFile::encodeName(TitleLockPath(title, folder));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    pid_t holder = 0;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
        // The last byte stays zero to end the text for atol.
        char buffer[32] = {};
        const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
        holder = n > 0 ? static_cast<pid_t>(std::atol(buffer)) : 0;
        if (holder <= 0) holder = -1;  // held, but its id not written yet
    }
    ::close(fd);
    return holder;
}
} // namespace

bool WindowExists(const QString& title, const QString& folder) { return Holder(title, folder) != 0; }

bool CloseWindowByTitle(const QString& title, const QString& folder) {
    const pid_t holder = Holder(title, folder);
    // Holder's -1 must stop here as well as 0, since kill takes either as a whole set of
    // processes.
    if (holder <= 0) return false;
    return ::kill(holder, SIGTERM) == 0;
}

} // namespace platform
