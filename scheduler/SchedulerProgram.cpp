#include "SchedulerProgram.h"

#include "InstallSettings.h"

#include "Database.h"
#include "Entry.h"
#include "MsgBox.h"
#include "PagedLog.h"
#include "Paths.h"
#include "RunRecord.h"
#include "SchedulerState.h"
#include "ServiceControl.h"
#include "StatusChannel.h"
#include "Tick.h"
#include "TerminationSignals.h"
#include "WindowTitles.h"

#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>
#include <cstdlib>

namespace {
MonitorHooks g_hooks;
bool g_inLoop = false;       // the event loop runs: a stop request shuts down at once
bool g_stopRequested = false;  // a stop request came during the start-up
} // namespace

bool RunsHeadless() {
    if (platform::RunningAsService()) return true;
    const QString qpa = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (qpa == QLatin1String("offscreen") || qpa == QLatin1String("minimal")) return true;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void EndScheduler(int exitCode) {
    try {
        if (g_hooks.trayRemove) g_hooks.trayRemove();
    } catch (...) {
    }
    LeaveInactive();
    std::fflush(nullptr);
    std::exit(exitCode);
}

int SchedulerMain(const QStringList& arguments, MonitorModel& monitor, const SchedulerWindow& givenWindow) {
    SchedulerWindow window = givenWindow;
    if (!window.hooks.displayHorario)
        window.hooks.displayHorario = [&monitor](bool update, bool connectionOnly) {
            DisplayHorario(monitor, update, connectionOnly);
        };
    g_hooks = window.hooks;
    SetBuiltInDefaultWarning([](const QString& text) { WriteProcessLog(text); });
    if (!window.windowed) {
        platform::SetUnattended(true);
        platform::SetUnattendedSink(BoxToErrorLog);
    }
    const QString commandLine = CommandLineText(arguments);
    const CommandOption option = ParseCommandLine(commandLine);
    if (option == CommandOption::Install || option == CommandOption::Uninstall)
        return RunStartup(monitor, commandLine, {}).exitCode;

    QLockFile instance(platform::AppFolder() + QStringLiteral("/.iniciar.lock"));
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0)) {
        platform::MsgBox(QString::fromUtf8("O SCHEDULER já está sendo executado."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, QStringLiteral("SCHEDULER"));
        return 1;
    }
    if (platform::WindowExists(QString::fromUtf8(kClosingProgramTitle))) {
        platform::MsgBox(QString::fromUtf8("O SCHEDULER FECHAMENTO está sendo executado. \r\nNão será possivel executar o SCHEDULER."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("SCHEDULER FECHAMENTO"));
        return 1;
    }
    SetEndProgramHandler([] { EndScheduler(1); });
    Frame1 = [&monitor] { monitor.frame1Visible = true; };
    CheckDateFormat();
    // A stop request during the start-up (its waits let events run) is carried out once the
    // start-up returns, so the start-up never goes on after the shut-down.
    platform::RouteTerminationSignals([&](int) {
        if (!g_inLoop) {
            g_stopRequested = true;
            return;
        }
        // During a tick (a programme run above all) the stop waits for the step in
        // progress: the run closes, then the tick shuts down.
        if (TickInProgress()) {
            RequestStop();
            return;
        }
        DesativarClick(window.hooks);
        QCoreApplication::exit(0);
    });

    // The fatal error window (or, unattended, the error log and standard error), then the end.
    const auto fatalEnd = [&window](const QString& errorText) {
        if (window.windowed && window.showFatal) {
            window.showFatal(errorText);
        } else {
            WriteErrorLog(errorText);
            std::fprintf(stderr, "%s\n", qPrintable(errorText));
        }
        EndScheduler(1);
    };
    const StartupResult r = RunStartup(monitor, commandLine, window.hooks);
    if (g_stopRequested && r.end != StartupEnd::Ended) {
        DesativarClick(window.hooks);
        return 0;
    }
    MonitorTimer timer(monitor, window.hooks, [&fatalEnd](const TickResult& t) {
        if (t.end == TickEnd::Fatal) fatalEnd(t.fatalText);
        else QCoreApplication::exit(0);  // "-AUTO" has run and shut down
    });
    switch (r.end) {
    case StartupEnd::Ended: return r.exitCode;
    case StartupEnd::Fatal:
        fatalEnd(r.errorText);
        return 1;
    case StartupEnd::EarlyStop:
        if (!window.windowed) return 1;
        break;
    case StartupEnd::Running: break;
    }
    timer.Sync();
    if (window.showMonitor) window.showMonitor();
    g_inLoop = true;
    const int code = QCoreApplication::exec();
    LeaveInactive();
    return code;
}
