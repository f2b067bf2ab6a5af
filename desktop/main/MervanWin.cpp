#include "MervanWin.h"

#include "AdminWindows.h"
#include "Screens.h"
#include "StartupChecks.h"
#include "WindowMsgBoxes.h"
#include "frmCNX.h"
#include "frmConexao.h"
#include "frmPegaDir.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <memory>

namespace mainwin {

int MervanWinMain(int argc, char** argv, const QList<AreaPlug>& areas)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle());
    platform::UseWindowMsgBoxes();
    // The waiting fetch waits in its window ("Conexão") while a display shows it.
    UseWaitingWindow();
    // With a display, folders are chosen in the program's own chooser.
    UseFolderChooser();
    PlugConnectionWindow();
    PlugAdminWindows();
    for (AreaPlug plug : areas) plug();
    const QStringList args = QApplication::arguments();
    const int screens = args.indexOf("--screens");
    if (screens > 0) {
        if (screens + 1 >= args.size()) {
            fprintf(stderr, "MervanWin --screens <pasta>\n");
            return 2;
        }
        return WriteScreens(args.at(screens + 1));
    }

    CheckDateFormat();
    CreateWorkFolders(WorkFoldersOf::MainProgram);

    std::unique_ptr<QLabel> splash;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        splash = std::make_unique<QLabel>(QString::fromUtf8("<h1>MervanWin</h1><p>Carregando...</p>"));
        splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        splash->setAlignment(Qt::AlignCenter);
        splash->setMinimumSize(320, 160);
        splash->show();
    }
    frmPrincipal main;
    main.SetEndsProgram(true);
    QTimer::singleShot(splash ? 900 : 0, &main, [&] {
        if (splash) splash->hide();
        main.ShowForm();
    });
    return app.exec();
}

} // namespace mainwin
