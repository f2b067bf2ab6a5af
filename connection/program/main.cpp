// Jex3_50: one exchange with the mailbox service. Arguments: client id and mailbox id.
// The window "Jex3" shows the session when there is a display (without one the run has no
// window); it closes a few seconds after the session's worker ends, and the status file
// is written as it goes.
#include "Jex3Window.h"
#include "JexLogs.h"
#include "Paths.h"
#include "Program.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QThread>
#include <atomic>
#include <memory>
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

// Reports nothing: the session's progress in a run with no display.
class NoWindow final : public platform::Progress {
public:
    void Status(const QString&) override {}
    void Step(long long, long long) override {}
};

} // namespace

int main(int argc, char** argv) {
    // With no display nobody sees the window: the run starts no window system, fonts or
    // text shaping at all (a plain core application), and answers a close request as the
    // window would.
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qgetenv("QT_QPA_PLATFORM") != "offscreen" &&
                          qgetenv("QT_QPA_PLATFORM") != "minimal");
    std::unique_ptr<QCoreApplication> application;
    if (display) application = std::make_unique<QApplication>(argc, argv);
    else application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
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
        std::unique_ptr<Jex3Window> window;
        NoWindow noWindow;
        if (display) {
            window = std::make_unique<Jex3Window>();
            log.SetObserver([w = window.get()](const QString& line) { w->AddLine(line); });
        }
        platform::Progress& progress = window ? static_cast<platform::Progress&>(*window) : noWindow;
        std::atomic<bool> working{false};
        const auto close = [&] {
            if (window) window->close();  // refused by the window while the session works
            else if (!working) app.quit();
        };
        QSocketNotifier term(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(&term, &QSocketNotifier::activated, &app, [&] {
            char c;
            (void)!::read(signalPipe[0], &c, 1);
            if (working) log.Write(QStringLiteral("200 Pedido de fechamento recusado: conexão em andamento."));
            close();
        });
        if (window) window->show();
        const int delayMs = start.closeDelayS * 1000;
        auto closeLater = [&] {
            if (window) QTimer::singleShot(delayMs, window.get(), &QWidget::close);
            else QTimer::singleShot(delayMs, &app, &QCoreApplication::quit);
        };
        const auto setWorking = [&](bool on) {
            working = on;
            if (window) window->SetWorking(on);
        };
        QThread* worker = nullptr;
        if (start.kind == jex::StartUp::Kind::Run) {
            setWorking(true);
            worker = QThread::create([&] { counts = jex::RunSession(start.input, log, progress); });
            QObject::connect(worker, &QThread::finished, &app, [&] {
                setWorking(false);
                closeLater();
            });
            worker->start();
        } else {
            closeLater();
        }
        if (window)
            QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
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
