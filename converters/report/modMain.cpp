#include "modMain.h"

#include "CnvConfig.h"
#include "CnvState.h"
#include "CommandLine.h"
#include "ConverterApplication.h"
#include "FileDialogs.h"
#include "ReportRun.h"
#include "ResultFiles.h"
#include "frmConvRelat.h"

#include <QGuiApplication>

namespace cnvrpt {

int Main(const QStringList& argumentsAfterProgram, Build build) {
    const cnv::ConverterCommandLine args = cnv::ParseConverterCommandLine(cnv::ArgumentText(argumentsAfterProgram));
    cnv::DocNumberWidth = args.docNumberWidth;
    cnv::SetConverterInteractive(args.silentFlag == "0");
    const bool display = QGuiApplication::platformName() != "offscreen";
    // Only a person can answer the save dialog; with no display it counts as cancelled.
    if (display && args.silentFlag != "1") platform::InstallSaveFileWindow();

    frmConvRelat window(build);
    if (display) window.show();
    QCoreApplication::processEvents();
    try {
        GeraRelat(args, build, window);
    } catch (const cnv::ExportEnded&) {
        // err_exp.txt holds the reason.
    }
    window.close();
    cnv::ResetCnvConnection();
    return 0;
}

} // namespace cnvrpt
