// P_CnvKVLSEG: copies endorsements into the ERP's staging table and marks them exported.
// Its window shows when a display exists; the exit code is always 0.
#include "BridgeRun.h"
#include "ColorScheme.h"
#include "ConverterApplication.h"
#include "F_Principal.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <memory>

int main(int argc, char** argv) {
    bridge::InstallEndSignals();
    cnv::ConverterApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("P_CnvKVLSEG.exe"));
    bridge::ColorScheme colors(bridge::AppTitleOf(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    colors.ApplyColorSchemeFile();

    std::unique_ptr<F_Principal> window;
    platform::NoProgress headless;
    platform::Progress* progress = &headless;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window = std::make_unique<F_Principal>();
        window->show();
        QCoreApplication::processEvents();
        progress = window.get();
    }
    bridge::RunBridge(app.ArgumentsAfterProgram(), *progress);
    return 0;
}
