#include "modMain.h"

#include "CnvConfig.h"
#include "CnvState.h"
#include "CommandLine.h"
#include "ConverterApplication.h"
#include "ExportLog.h"
#include "InstallSettings.h"
#include "ResultFiles.h"
#include "StrUtils.h"
#include "frmConvZiba.h"

#include <QGuiApplication>
#include <cstdio>

namespace cnvdoc {

void SetOutputFolder(const QString& folder) {
    if (folder.isEmpty()) return;
    cnv::OutputFolder = folder;
    // A folder that cannot be made is reported by the run, after its opening steps.
    cnv::CreateFolderPath(cnv::OutputFolder);
}

int Main(const QStringList& argumentsAfterProgram, const DocumentLayout& layout, const QByteArray& argumentBytes) {
    const cnv::ConverterCommandLine args =
        cnv::ParseConverterCommandLine(cnv::ArgumentText(argumentsAfterProgram), argumentBytes);
    cnv::AutoMarker = args.autoMarker;
    cnv::DocNumberWidth = args.docNumberWidth;
    cnv::SetConverterInteractive(args.silentFlag == "0");
    // A folder whose name is no valid text is refused by the run, never created.
    if (args.outputFolderIsText) SetOutputFolder(args.outputFolder);

    // A built-in default password the run opens the database with is said in the export
    // log; on the error output when the log cannot be written.
    const BuiltInDefaultWarningScope warnings([](const QString& text) {
        try {
            LogDebug(text);
        } catch (const std::exception&) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    });
    frmConvZiba window(layout);
    // Without a display (the offscreen platform) there is nothing to show.
    if (QGuiApplication::platformName() != "offscreen") window.show();
    QCoreApplication::processEvents();
    try {
        window.GeraZiba(args);
    } catch (const cnv::ExportEnded&) {
        // err_exp.txt holds the reason.
    }
    window.close();
    cnv::ResetCnvConnection();
    return 0;
}

} // namespace cnvdoc
