#include "ConverterApplication.h"

#include "MsgBox.h"
#include "WindowMsgBoxes.h"

namespace cnv {

namespace {

QStringList g_captured;
QByteArray g_capturedBytes;

// Keeps the arguments before Qt takes its own options out of them, and chooses the
// offscreen platform when there is no display to draw on, before the application object
// is made (QApplication ends the process without one).
int& Prepare(int& argc, char** argv) {
    g_captured.clear();
    g_capturedBytes.clear();
    for (int i = 1; i < argc; ++i) {
        g_captured << QString::fromLocal8Bit(argv[i]);
        if (i > 1) g_capturedBytes += ' ';
        g_capturedBytes += argv[i];
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The system's time zone named once: without TZ the C library looks at
    // /etc/localtime again at every local-time conversion, which is every date read.
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
    return argc;
}

} // namespace

ConverterApplication::ConverterApplication(int& argc, char** argv)
    : QApplication(Prepare(argc, argv), argv), arguments_(std::move(g_captured)), bytes_(std::move(g_capturedBytes)) {
    platform::SetUnattended(true);
    platform::UseWindowMsgBoxes();
}

void SetConverterInteractive(bool interactive) { platform::SetUnattended(!interactive); }

} // namespace cnv
