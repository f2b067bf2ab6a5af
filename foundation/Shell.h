#pragma once
// Starting another program and waiting for its end. The program and its arguments are
// given apart (an argument vector, never a shell command line), so a path or an argument
// with blanks needs no quoting and nothing is run through a shell. A relative program path
// is under the program folder; a bare name is the program folder's program of that name,
// or else one on the PATH.

#include "Value.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

// The file a program name stands for: a relative path under the program folder, a bare
// name the program folder's program of that name or else the name as given (for the PATH).
QString ResolveProgramPath(const QString& program);

// The program could not be started (not found, not executable).
class ShellError : public std::runtime_error {
public:
    explicit ShellError(const QString& text);
    long Number() const { return 53; }  // "file not found", as the original platform numbers it
    const QString& Text() const { return text_; }

private:
    QString text_;
};

// Window style: 0 hidden, 1 normal with the focus (the default). Kept for the callers; a
// program started here opens its own windows, or none, so the style changes nothing.
// The program's output goes where the caller's goes; its input is empty.
// Starts the program and polls it every 100 ms, letting the calling program's events run
// between polls, until it has ended. Raises ShellError when it cannot be started.
// A working folder, when given, is the program's current folder.
void RunAndPoll(const QString& program, const QStringList& arguments = {}, int windowStyle = 1,
                const QString& workingFolder = {});

// Starts the program and blocks (no events) until it ends; always returns Empty. A blank
// program does nothing. Raises ShellError when it cannot be started.
platform::Value RunAndWait(const QString& program, const QStringList& arguments = {},
                           int windowStyle = 1);
