#pragma once
// Opening a file the way the desktop does, in place of the original platform's shell
// execution. Every request goes through one process-wide handler, which tests replace
// (ShellOpenRecorder) so that nothing is started.
//
// The default handler:
//   - "open" (any letter case) with no parameters and no folder: the desktop's program for
//     the file (QDesktopServices), as a double click would;
//   - otherwise the file itself is started as a program, detached, in the folder (the
//     program folder when none is given), its parameters split into arguments as a command
//     line is (quotes group, no shell runs, nothing is expanded);
//   - with no display, nothing is started and the result is false.
// A failure never raises: the result is false and LastShellOpenError() names the cause.

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

struct ShellOpenRequest {
    QString file;
    int showStyle = 1;    // 0 hidden, 1 normal; a started program opens its own windows
    QString parameters;
    QString folder;
    QString operation;    // "open", "print", ...; empty is "open"
    QWidget* owner = nullptr;
};

// True when the request was accepted (the program or the desktop started it).
bool ShellOpen(const QString& file, int showStyle = 1, const QString& parameters = QString(),
               const QString& folder = QString(), const QString& operation = QStringLiteral("open"),
               QWidget* owner = nullptr);

// The cause of the last false result (empty after a true one).
QString LastShellOpenError();

// A handler: true on success, else false with the cause in *error.
using ShellOpenHandler = std::function<bool(const ShellOpenRequest&, QString* error)>;
// Replaces the handler; returns the one it replaced. An empty handler restores the default.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);
// The default handler itself.
bool DesktopShellOpen(const ShellOpenRequest& request, QString* error);

// The arguments a parameter text gives (QProcess::splitCommand's rules).
QStringList SplitShellParameters(const QString& parameters);

// Records every request made while it lives and answers each with `accept` (true unless
// set otherwise); nothing is opened.
class ShellOpenRecorder {
public:
    ShellOpenRecorder();
    ~ShellOpenRecorder();
    ShellOpenRecorder(const ShellOpenRecorder&) = delete;
    ShellOpenRecorder& operator=(const ShellOpenRecorder&) = delete;

    bool accept = true;
    const QList<ShellOpenRequest>& Requests() const { return requests_; }

private:
    QList<ShellOpenRequest> requests_;
    ShellOpenHandler previous_;
};

} // namespace platform
