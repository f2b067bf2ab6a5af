// Every window of the screens table, shown as its picture is taken (offscreen, in the
// pictures' font), lets its user read what it shows: each text whole, each grid column as
// wide as its header and values, no control over another, nothing outside the window.
#include "EveryArea.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "NewDatabase.h"
#include "Screens.h"
#include "WindowFit.h"
#include "frmAltApo.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using mainwin::ScreenInspector;
using mainwin::SetScreenInspector;
using mainwin::WriteScreens;

namespace {

// What a window shows as its design fixes it, though it does not fit; each names the window
// (the picture), the control's path and why it is meant.
struct Allowance {
    QString window;
    QString control;
    const char* why;
};

const QList<Allowance>& Allowances()
{
    static const QList<Allowance> list{
        // The menu's buttons are 495 twips high every 480: each lies one pixel over the one
        // above, as the menu was drawn; its hidden box sits right of the menu on purpose,
        // only to take the focus.
        {"frmMenuCad", "BevelButton", "buttons stacked one pixel over each other"},
        {"frmMenuCad", "QLineEdit", "the focus box, outside the visible area"},
        // The four buttons of the search window, 855 twips high every 840, likewise.
        {"frmProcura", "cmd_relatorio", "buttons stacked one pixel over each other"},
        {"frmProcura", "cmd_limpeza", "buttons stacked one pixel over each other"},
        {"frmProcura", "cmd_exportar", "buttons stacked one pixel over each other"},
        {"frmProcura_internacional", "cmd_relatorio", "buttons stacked one pixel over each other"},
        {"frmProcura_internacional", "cmd_limpeza", "buttons stacked one pixel over each other"},
        {"frmProcura_internacional", "cmd_exportar", "buttons stacked one pixel over each other"},
        // The period question shows over the grid until OK takes it or Cancelar closes it.
        {"frmSegCnx", "QFrame/fraLocalizar", "the period question over the grid"},
        // The chosen files' folder column holds each file's whole folder, right of its name:
        // the grid scrolls to it.
        {"MontarPacotesFrm", "vsArquivosSelecionados/QHeaderView", "the whole folder beside the name"},
        {"MontarPacotesFrm_programacao", "vsArquivosSelecionados/QHeaderView", "the whole folder beside the name"},
        // The international "Todos" is raised over the national one, which stays under it.
        {"frmAvRel2_internacional", "fraSelecao/optTodos2", "one option raised over the other"},
    };
    return list;
}

// Whether the problem is meant; notes the allowance that meant it.
bool Allowed(const QString& window, const platform::FitProblem& p, QSet<int>& used)
{
    for (int i = 0; i < Allowances().size(); ++i) {
        const Allowance& a = Allowances()[i];
        if ((a.window == window || a.window == "*") && a.control == p.control) {
            used.insert(i);
            return true;
        }
    }
    return false;
}

// The screen the pictures are taken on (xvfb-run's): a window that sizes itself from its
// layout is bounded by the screen, so the test looks at it on a screen of the same size.
constexpr int kPictureScreenWidth = 1280, kPictureScreenHeight = 1024;

TEST(ScreensTable, EveryWindowShowsItsTextsWhole)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen->size() != QSize(kPictureScreenWidth, kPictureScreenHeight)) {
        // This process's screen is another: the case runs again in a process of its own on
        // an offscreen screen of the pictures' size.
        QTemporaryDir dir;
        QFile config(dir.filePath("screen.json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QString(R"({"screens":[{"name":"Pictures","x":0,"y":0,"width":%1,"height":%2,)"
                             R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                         .arg(kPictureScreenWidth)
                         .arg(kPictureScreenHeight)
                         .toUtf8());
        config.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ScreensTable.EveryWindowShowsItsTextsWhole"});
        ASSERT_TRUE(p.waitForFinished(240000));
        const QByteArray output = p.readAll();
        EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    for (auto plug : EveryArea()) plug();
    const QByteArray home = qgetenv("MERVAN_HOME");
    QStringList problems, seen, rowsTwice;
    QSet<int> used;
    const ScreenInspector before = SetScreenInspector([&](QWidget& w, const QString& name) {
        seen << name;
        for (const platform::FitProblem& p : platform::WindowFitProblems(&w))
            if (!Allowed(name, p, used)) problems << name + ": " + platform::FitProblemText(p);
        // The areas' fixtures share the pictures' database: none puts in a group, a
        // destination, an insured party or an operation another has put in (the pickers and
        // lists would show it twice).
        if (rowsTwice.isEmpty())
            for (const char* sql :
                 {"select gr_cd_grupo from grupo group by gr_cd_grupo having count(*) > 1",
                  "select de_cxpostal from destinos group by de_cxpostal having count(*) > 1",
                  "select sg_cxpostal || sg_cgc_averbacao from segurados group by sg_cxpostal, sg_cgc_averbacao "
                  "having count(*) > 1",
                  "select oe_cd_operacao || oe_seq from taboperacao group by oe_cd_operacao, oe_seq "
                  "having count(*) > 1"})
                for (db::Recordset rs = MainConnection.Execute(sql); !rs.Eof(); rs.MoveNext())
                    rowsTwice << name + ": " + rs[0].ToString();
    });
    QTemporaryDir out;
    EXPECT_EQ(WriteScreens(out.path(), dbtest::ProgramFile(schema::kAccessScriptName)), 0);
    SetScreenInspector(before);
    qputenv("MERVAN_HOME", home);
    // Every window of the table was looked at (the reports are pictures of pages).
    EXPECT_GE(seen.size(), 50) << seen.join(", ").toStdString();
    EXPECT_TRUE(rowsTwice.isEmpty()) << rowsTwice.join(", ").toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n" << problems.join("\n").toStdString();
    // Every allowance still answers a window as its design fixes it: one no window needs
    // would let a fault of that control pass unseen.
    for (int i = 0; i < Allowances().size(); ++i)
        EXPECT_TRUE(used.contains(i)) << "allowance no window needs: " << Allowances()[i].window.toStdString() << " "
                                      << Allowances()[i].control.toStdString();
}

} // namespace
