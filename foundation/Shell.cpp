#include "Shell.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

// The program to start: a relative path is under the program folder (never the current
// one, which is "/" for a service); a bare name is the program folder's file of that name
// when there is one (as the original platform looked there first), else found on the PATH.
QString ResolveProgramPath(const QString& program) {
    const QString p = platform::FromWindowsPath(program);
    if (p.contains('/')) return platform::ResolveAppPath(p);
    const QString own = platform::AppPath(p);
    return QFileInfo(own).isFile() ? own : p;
}

namespace {

// Starts the program with its arguments; its output goes where the caller's goes, its
// input is empty. The window style has no counterpart here: a program opens its own
// windows, or none.
void Start(QProcess& p, const QString& program, const QStringList& arguments, const QString& workingFolder = {}) {
    p.setProgram(ResolveProgramPath(program));
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    p.setArguments(arguments);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(-1))
        throw ShellError(QStringLiteral("Não foi possível executar %1: %2").arg(program, p.errorString()));
}

} // namespace

ShellError::ShellError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

void RunAndPoll(const QString& program, const QStringList& arguments, int, const QString& workingFolder) {
    QProcess p;
    Start(p, program, arguments, workingFolder);
    for (;;) {
        const bool running = !p.waitForFinished(0) && p.state() != QProcess::NotRunning;
        QCoreApplication::processEvents();
        QThread::msleep(100);
        if (!running) break;
    }
}

platform::Value RunAndWait(const QString& program, const QStringList& arguments, int) {
    if (program.trimmed().isEmpty()) return {};
    QProcess p;
    Start(p, program, arguments);
    p.waitForFinished(-1);
    return {};
}
