#pragma once
// The scheduler program iniciar, windowed or headless (as the systemd service, or with no
// display): the entry checks, the start-up, the event loop and the end.
//  - "-install" and "-uninstall" register or remove the service and end (before the
//    instance check, so an administrator can remove the service while it runs);
//  - a second instance (a QLockFile in the program folder) and the closing-time program
//    are refused with their boxes, writing nothing;
//  - the date format is checked, SIGTERM and SIGINT reach the shut-down through the event
//    loop, and the start-up runs;
//  - once "AGUARDANDO" is written, every end leaves "INATIVO" with the computer cleared:
//    the fatal error window, the unattended fatal path, a log that cannot be opened, a
//    wrong date format at a run (EndProgram), a termination signal;
//  - headless, an early stop (no log, server or database) exits with 1, so the service
//    manager shows the failure and restarts it; windowed, the window stays with its timer
//    off. Unattended, message boxes and the error window go to the error log and standard
//    error.

#include "Monitor.h"

#include <QStringList>
#include <functional>

struct SchedulerWindow {
    bool windowed = false;  // false: the service or no display
    MonitorHooks hooks;
    // Shows the monitor window (after the start-up filled the model).
    std::function<void()> showMonitor;
    // The error window, modal; returns when its OK was pressed.
    std::function<void(const QString& error)> showFatal;
};

// True when the program must run without windows: as the service, or with no display.
bool RunsHeadless();

// The whole run; the exit code.
int SchedulerMain(const QStringList& arguments, MonitorModel& monitor, const SchedulerWindow& window);

// Leaves "INATIVO" (when published), removes the tray icon and ends the process now.
[[noreturn]] void EndScheduler(int exitCode);
