// iniciar, the scheduler: with a display a program in the notification area with its
// monitor window; as the systemd service or with no display, headless.
#include "Clock.h"
#include "SchedulerProgram.h"
#include "SchedulerWindows.h"
#include "WindowMsgBoxes.h"
#include "frmCNX.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    platform::UseTestClockFromEnvironment();
    MonitorModel model;
    if (RunsHeadless()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("iniciar"));
        return SchedulerMain(arguments, model, SchedulerWindow{});
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("iniciar"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::UseWindowMsgBoxes();
    // The web checks wait in their window ("Conexão") while a display shows it.
    UseWaitingWindow();
    SchedulerWindows windows(model);
    return SchedulerMain(arguments, model, windows.Window());
}
