// Jex3_50: one exchange with the mailbox service. Arguments: client id and mailbox id.
// The window "Jex3" shows the session (offscreen without a display); it closes a few
// seconds after the session's worker ends, and the status file is written as it goes.
#include "Jex3Window.h"
#include "JexLogs.h"
#include "Paths.h"
#include "Program.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
void OnTerm(int) {
    const char c = 1;
    (void)!::write(signalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Jex3_50"));
    QCoreApplication::setApplicationVersion(QStringLiteral(JEX_VERSION));

    const QString program = platform::AppFolder();
    const jex::Folders folders = jex::FindFolders(program);
    jex::NetLog log(program, folders.inbox);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    jex::StartUp start = jex::PrepareRun(arguments, program, QDir::currentPath(), log);
    if (start.kind == jex::StartUp::Kind::SecondInstance) return 0;

    // The close request of the scheduler: SIGTERM, answered as the window's close.
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe);
    std::signal(SIGTERM, OnTerm);

    jex::SessionCounts counts = start.counts;
    {
        Jex3Window window;
        log.SetObserver([&window](const QString& line) { window.AddLine(line); });
        QSocketNotifier term(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(&term, &QSocketNotifier::activated, &window, [&] {
            char c;
            (void)!::read(signalPipe[0], &c, 1);
            if (window.Working()) log.Write(QStringLiteral("200 Pedido de fechamento recusado: conexão em andamento."));
            window.close();
        });
        window.show();
        const int delayMs = start.closeDelayS * 1000;
        auto closeLater = [&] { QTimer::singleShot(delayMs, &window, &QWidget::close); };
        QThread* worker = nullptr;
        if (start.kind == jex::StartUp::Kind::Run) {
            window.SetWorking(true);
            worker = QThread::create([&] { counts = jex::RunSession(start.input, log, window); });
            QObject::connect(worker, &QThread::finished, &window, [&] {
                window.SetWorking(false);
                closeLater();
            });
            worker->start();
        } else {
            closeLater();
        }
        QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
        app.exec();
        if (worker) {
            worker->wait();
            delete worker;
        }
        log.SetObserver({});
    }
    jex::WriteStatusFile(program, counts);
    return 0;
}
