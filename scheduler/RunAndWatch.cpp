#include "RunAndWatch.h"

#include "Clock.h"
#include "ExportCommand.h"
#include "Paths.h"
#include "Shell.h"
#include "WindowTitles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
QList<pid_t> g_givenUp;

pid_t Spawn(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    const QByteArray path = QFile::encodeName(ResolveProgramPath(program));
    QList<QByteArray> args{path};
    for (const QString& a : arguments) args << a.toLocal8Bit();
    QList<char*> argv;
    for (QByteArray& a : args) argv << a.data();
    argv << nullptr;
    pid_t pid = 0;
    // The child alone starts in the working folder; the caller's own stays as it is.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingFolder);
    if (!workingFolder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    const int rc = path.contains('/') ? posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), environ)
                                      : posix_spawnp(&pid, path.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw ShellError(QStringLiteral("Não foi possível executar %1: %2").arg(program, QString::fromLocal8Bit(strerror(rc))));
    return pid;
}

// True while the child runs; an ended child is reaped here.
bool StillActive(pid_t pid) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == 0;
}

// The connection program's debug log was written within 3 minutes of now, by the minute.
bool DebugLogRecent() {
    const QFileInfo log(platform::AppPath(QStringLiteral("Jex3Conn-debug.log")));
    if (!log.exists()) return false;
    auto minute = [](const QDateTime& t) { return t.secsTo(QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()))); };
    QDateTime written = log.lastModified();
    QDateTime now = platform::Now();
    written = written.addSecs(minute(written));
    now = now.addSecs(minute(now));
    return qAbs(written.secsTo(now)) <= 180;
}
} // namespace

WatchResult RunAndWatch(const QString& program, const QStringList& arguments, double limit, const QString& title,
                        const QString& workingFolder) {
    ReapGivenUpPrograms();
    WatchResult result;
    const pid_t pid = Spawn(program, arguments, workingFolder);
    result.pid = pid;
    double count = 0;
    bool givenUp = false;
    for (;;) {
        const bool active = StillActive(pid);
        platform::Wait(100);
        ++result.polls;
        count += 1;
        if (limit != 0 && count >= limit) {
            if (title != QLatin1String(kConnectionProgramTitle) || !DebugLogRecent()) {
                givenUp = active;
                break;
            }
            count = 1;
        }
        if (!active) break;
    }
    if (!givenUp) {
        result.ended = true;
        return result;
    }
    g_givenUp.append(pid);
    if (!title.isEmpty()) {
        platform::CloseWindowByTitle(QString::fromUtf8(kConnectionProgramDescription));
        platform::CloseWindowByTitle(title);
    }
    return result;
}

int ReapGivenUpPrograms() {
    for (qsizetype i = g_givenUp.size() - 1; i >= 0; --i) {
        int status = 0;
        const pid_t r = ::waitpid(g_givenUp[i], &status, WNOHANG);
        if (r != 0) g_givenUp.removeAt(i);  // ended (reaped) or no longer our child
    }
    return int(g_givenUp.size());
}

QString FindProgram(const QString& name) { return exportcmd::ProgramInFolder(name).value_or(QString()); }
