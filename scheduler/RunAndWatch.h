#pragma once
// Starting another program and watching it: RunAndWatch starts the program with its
// arguments (no shell) and polls it every 100 ms through platform::Wait, so the program's
// events run meanwhile, optionally giving up after a number of polls. For the connection
// program ("Jex3") the wait goes on while its debug log Jex3Conn-debug.log was written
// within the last 3 minutes (by the minute). A titled wait that is given up asks the
// windows "Programa de Conexão da Averbação Eletrônica" and the title to close
// (CloseWindowByTitle). Nothing is ever killed: a program given up on keeps running, even
// after the scheduler ends; it is reaped once it ends.

#include <QString>
#include <QStringList>

inline constexpr const char* kConnectionProgramTitle = "Jex3";
inline constexpr const char* kConnectionProgramDescription = "Programa de Conexão da Averbação Eletrônica";

struct WatchResult {
    bool ended = false;  // false: given up with the program still running
    int polls = 0;       // polls made in all
    qint64 pid = 0;
};

// limit 0: no limit. workingFolder, when given, is the child's current folder (the
// scheduler's own does not change). Raises ShellError when the program cannot be started
// (a working folder that does not exist included).
WatchResult RunAndWatch(const QString& program, const QStringList& arguments, double limit = 0,
                        const QString& title = QString(), const QString& workingFolder = QString());

// The program of a bare file name in the program folder: a regular executable file named
// so, with or without ".exe", letter case ignored ("P_Cnv-MERVAN-03.exe" finds
// P_Cnv-MERVAN-03). Empty when there is none, or when the name is not a bare file name (a
// folder, "..", a quote, a control character).
QString FindProgram(const QString& name);

// Reaps the programs given up on that have ended since; returns how many are still running.
int ReapGivenUpPrograms();
