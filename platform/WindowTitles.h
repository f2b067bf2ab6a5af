#pragma once
// Window titles as the suite's programs find each other by them. A program that owns a
// titled window (the connection program's "Jex3") holds a lock file for that title in the
// program folder, ".window-<title>.lock", holding its process id: the title exists while
// the lock is held, and a second holder is refused. A close request to the title is the
// signal SIGTERM to the holder, which the holder answers as its window answers a close
// (the connection program refuses while its session runs). A holder that dies releases
// the lock with it.

#include <QString>
#include <memory>

namespace platform {

class TitleLock {
public:
    // The lock on `title` in `folder` (the program folder when empty), or null when
    // another process holds it (or the lock file cannot be made).
    static std::unique_ptr<TitleLock> Acquire(const QString& title, const QString& folder = {});
    ~TitleLock();
    TitleLock(const TitleLock&) = delete;
    TitleLock& operator=(const TitleLock&) = delete;

private:
    explicit TitleLock(int fd) : fd_(fd) {}
    int fd_;
};

// The lock file's path for a title: readable characters kept, others as %XX.
QString TitleLockPath(const QString& title, const QString& folder = {});

// True while a process holds the title.
bool WindowExists(const QString& title, const QString& folder = {});

// Sends the close request (SIGTERM) to the holder of the title; false when none holds it.
bool CloseWindowByTitle(const QString& title, const QString& folder = {});

} // namespace platform
