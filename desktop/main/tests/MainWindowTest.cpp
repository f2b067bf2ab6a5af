// The main window: its entries by right letter and edition, the refusal of an opener
// without its right, the first activation, and the log-on window driven through its boxes.
#include "MervanWinFixture.h"

#include "Entries.h"
#include "FirstActivation.h"
#include "IniFile.h"
#include "Logon.h"
#include "UserPassword.h"
#include "frmLogon.h"
#include "frmPrincipal.h"

#include <QDir>
#include <QFile>
#include <QTest>

using mainwin::AverbaFlag;
using mainwin::EntryEnabled;
using mainwin::FindEntry;
using mainwin::MainEntries;
using mainwin::MainEntry;
using mainwin::MainWindow;
using mainwin::NotAuthorisedMessage;
using mainwin::OpenEntry;
using mainwin::PlugEntry;
using mainwin::ReceivedFolderPath;
using mainwin::ResetProgramState;
using mainwin::UserRights;
using mainwin::frmLogon;
using mainwin::frmPrincipal;

namespace {

// Every entry plugged with a counter; unplugged again at the end.
class PluggedEntries {
public:
    // The handlers keep a pointer to this object, so it must outlive every opening; the destructor
    // takes them out again. The key is copied into each handler.
    PluggedEntries()
    {
        for (const MainEntry& e : MainEntries()) {
            const QString key = e.key;
            PlugEntry(key, [this, key](QWidget*) { opened << key; });
        }
    }
    ~PluggedEntries()
    {
        // An empty function unplugs the entry. A handler left behind would append to a list that
        // no longer exists.
        for (const MainEntry& e : MainEntries()) PlugEntry(e.key, {});
    }
    // Keys in the order in which the entries were opened; a refused opening adds nothing.
    QStringList opened;
};

// The letters for UserRights and the value for AverbaFlag of one pass.
struct RightsCase {
    QString rights;
    QString averba;
};

// Needs no database: the tests set the program state directly and replace the log-on with a
// handler. The folder and the boxes are members, so they exist before SetUp runs.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    testsupport::TempAppFolder home_;
    testsupport::ScriptedMsgBoxes boxes_;
};

TEST_F(MainWindow, EntriesFollowRightLettersAndEdition)
{
    // Has to come before the windows, because an entry without a plugged opener stays disabled
    // whatever the rights are.
    PluggedEntries plugged;
    // Full rights, some, none, full rights without endorsements, and a lower-case "s", which must
    // not hide anything since only "N" does.
    const QList<RightsCase> cases{{"CSTLAMUI", "S"}, {"ST", "S"}, {"", "S"}, {"CSTLAMUI", "N"}, {"A", "s"}};
    for (const RightsCase& c : cases) {
        SCOPED_TRACE((c.rights + "/" + c.averba).toStdString());
        UserRights = c.rights;
        AverbaFlag = c.averba;
        frmPrincipal w;
        // Stands for a successful log-on, so the rights set above remain in force.
        w.SetLogonHandler([](frmPrincipal&) { return true; });
        w.ShowForm();
        // Runs the events still queued after ShowForm, before the log-on state and the buttons are
        // read.
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.LoggedOn());
        for (const MainEntry& e : MainEntries()) {
            SCOPED_TRACE(e.key.toStdString());
            // An entry without a letter is open to everybody. With the rights "ST", an entry of
            // letter S is allowed and one of letter A is not.
            const bool hasRight = e.right.isNull() || c.rights.contains(e.right);
            // Endorsement entries disappear with "N", and a hidden entry must also be disabled
            // even when the user has its right.
            const bool visible = !(e.endorsement && c.averba == "N");
            if (e.toolbar) {
                EXPECT_EQ(w.Toolbar1->Button(e.key)->Enabled(), hasRight && visible);
                EXPECT_EQ(w.Toolbar1->Button(e.key)->Visible(), visible);
            } else if (e.inner) {
                // Opened by other windows only: neither a button nor a menu entry.
                EXPECT_EQ(w.MenuEntry(e.key), nullptr);
                EXPECT_EQ(EntryEnabled(e), hasRight && visible);
            } else {
                EXPECT_EQ(w.MenuEntry(e.key)->isEnabled(), hasRight && visible);
                EXPECT_EQ(w.MenuEntry(e.key)->isVisible(), visible);
            }
        }
        // Each window is unloaded before the next pass builds one with other rights.
        w.Unload();
    }
    // The letters of the entries that carry one.
    EXPECT_EQ(FindEntry("conf_remoto")->right, QChar('A'));
    EXPECT_EQ(FindEntry("selecionar")->right, QChar('S'));
    EXPECT_EQ(FindEntry("consultar")->right, QChar('T'));
    EXPECT_EQ(FindEntry("conexao")->right, QChar('C'));
    EXPECT_EQ(FindEntry("log")->right, QChar('L'));
    EXPECT_EQ(FindEntry("conf_conexao")->right, QChar('M'));
    EXPECT_EQ(FindEntry("usuarios")->right, QChar('U'));
    EXPECT_TRUE(FindEntry("averbacao")->right.isNull());
}

TEST_F(MainWindow, AnOpenerRechecksItsRightAndAnUnpluggedEntryStaysDisabled)
{
    UserRights = "ST";
    AverbaFlag = "S";
    {
        frmPrincipal w;
        w.SetLogonHandler([](frmPrincipal&) { return true; });
        w.ShowForm();
        QCoreApplication::processEvents();
        for (const MainEntry& e : MainEntries()) {
            if (e.toolbar) {
                // S and T are granted, but nothing is plugged yet, so every toolbar button is
                // disabled.
                EXPECT_FALSE(w.Toolbar1->Button(e.key)->Enabled()) << e.key.toStdString();
            }
        }
        w.Unload();
    }
    // Declared before the window, so the window is destroyed first and the handlers stay valid as
    // long as it lives.
    PluggedEntries plugged;
    frmPrincipal w;
    w.SetLogonHandler([](frmPrincipal&) { return true; });
    w.ShowForm();
    QCoreApplication::processEvents();
    // From the toolbar, from code, from a menu.
    QTest::mouseClick(w.Toolbar1->Button("consultar")->Widget(), Qt::LeftButton);
    EXPECT_TRUE(OpenEntry("selecionar", &w));
    // OpenEntry checks the right again by itself: A and U are not in "ST", so both calls return
    // false and show one message each, which gives the two boxes expected below.
    EXPECT_FALSE(OpenEntry("conf_remoto", &w));
    EXPECT_FALSE(OpenEntry("usuarios", &w));
    // A disabled action ignores trigger(), so the key in the list also shows that this entry was
    // enabled.
    w.MenuEntry("mn_grseg")->trigger();
    EXPECT_EQ(plugged.opened, QStringList({"consultar", "selecionar", "mn_grseg"}));
    EXPECT_EQ(boxes_.Texts(), QStringList({NotAuthorisedMessage(), NotAuthorisedMessage()}));
    EXPECT_EQ(NotAuthorisedMessage(), QString::fromUtf8("Usuário não autorizado. Contate o seu administrador do "
                                                        "sistema, caso queira executar esta opção."));
    w.Unload();
}

TEST_F(MainWindow, FirstActivationWritesTheClientFileAndMovesReportTemplates)
{
    // Set directly, because the log-on that would read it from the database is replaced here.
    MailboxId = "40001234";
    UserRights = "CSTLAMUI";
    home_.Write("Relatorio.RPT", "novo");
    home_.Write("outro.rpt", "outro");
    QDir(home_.Path()).mkpath("RPTOLDS");
    // The old template is longer than the new one on purpose: writing "novo" over it without
    // truncating would leave "novogo e maior".
    home_.Write("RPTOLDS/Relatorio.RPT", "antigo e maior");
    home_.Write("nota.txt", "fica");
    int logons = 0;
    frmPrincipal w;
    // Counts the calls and always succeeds, so the count shows whether a second activation logs on
    // again.
    w.SetLogonHandler([&](frmPrincipal&) { return ++logons > 0; });
    w.ShowForm();
    QCoreApplication::processEvents();
    // A later activation must not repeat the log-on, hence the count of one.
    w.Reactivate();
    QCoreApplication::processEvents();
    EXPECT_EQ(logons, 1);
    EXPECT_TRUE(home_.Read("jexwcli.cnf").contains("40001234"));
    EXPECT_FALSE(QFile::exists(home_.File("Relatorio.RPT")));
    EXPECT_FALSE(QFile::exists(home_.File("outro.rpt")));
    EXPECT_EQ(home_.Read("RPTOLDS/Relatorio.RPT"), "novo");
    EXPECT_EQ(home_.Read("RPTOLDS/outro.rpt"), "outro");
    EXPECT_TRUE(QFile::exists(home_.File("nota.txt")));
    // Compared in upper case, since only the name of the folder matters and not its spelling.
    EXPECT_EQ(QFileInfo(ReceivedFolderPath).fileName().toUpper(), "RECEBE");
    EXPECT_TRUE(ReceivedFolderPath.startsWith(home_.Path()));
    EXPECT_EQ(w.Stb_geral->PanelCount(), 6);
    w.SetWorkText("lendo");
    EXPECT_EQ(w.Stb_geral->Panel(4)->Text(), "lendo");
    EXPECT_EQ(w.Caption(), "MervanWin");
    // The leading :: selects the function; inside this test the plain name means the fixture
    // class.
    EXPECT_EQ(::MainWindow(), &w);
    // The wait label as the received SQL files use it.
    w.WaitLabel().Status("Aguarde Processando SQLS...");
    EXPECT_TRUE(w.lblAguarde->isVisible());
    EXPECT_EQ(w.lblAguarde->text(), "Aguarde Processando SQLS...");
    // An empty text hides the label; there is no separate call for that.
    w.WaitLabel().Status("");
    EXPECT_FALSE(w.lblAguarde->isVisible());
    w.Unload();
}

// When the handler returns false, the window goes away and the client file, written in the first
// activation after a log-on, is not made.
TEST_F(MainWindow, CancelledLogonUnloadsTheMainWindow)
{
    frmPrincipal w;
    w.SetLogonHandler([](frmPrincipal&) { return false; });
    w.ShowForm();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.LoggedOn());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFile::exists(home_.File("jexwcli.cnf")));
}

// The log-on window through its boxes, on the file database.
class LogonWindow : public MervanWinTest {};

TEST_P(LogonWindow, RefusalStaysOpenAndTheServerFrameWritesServer)
{
    cn().ExecuteNonQuery("insert into usuarios (us_usuario, us_senha, us_perminew, us_acertaPermi) values (?, ?, 'ST', 'OK')",
                         {QString("ANA"), schema::HashUserPassword("segredo")});
    platform::NoProgress none;
    {
        frmLogon w(none);
        w.ShowForm();
        // The fixture names a server, so the frame for choosing one is hidden. It appears further
        // down, once SERVER is empty.
        EXPECT_TRUE(w.fraServidor->isHidden());
        QTest::keyClicks(w.txtUsuario, "ANA");
        QTest::keyClicks(w.txtSenha, "errada");
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_FALSE(w.Accepted());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(boxes_->Texts(), QStringList({QString::fromUtf8("Senha inválida !")}));
        // Typed keys are added to the text already there; without this the box would hold
        // "erradasegredo".
        w.txtSenha->clear();
        QTest::keyClicks(w.txtSenha, "segredo");
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_TRUE(w.Accepted());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(CurrentUser, "ANA");
    }
    // Closes what the accepted log-on opened, so the second window starts from a closed
    // connection.
    MainConnection.Close();
    WriteIniValue("SERVER", "");
    frmLogon w(none);
    w.ShowForm();
    ASSERT_FALSE(w.fraServidor->isHidden());
    EXPECT_EQ(w.optEsteComputador->text(), "Este computador");
    EXPECT_EQ(w.optOutroComputador->text(), "Outro computador da rede :");
    w.optOutroComputador->setChecked(true);
    QTest::keyClicks(w.txtServidor, "servidor-db");
    QTest::keyClicks(w.txtUsuario, "ANA");
    QTest::keyClicks(w.txtSenha, "segredo");
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    // OK stores the typed computer name in SERVER. The outcome of that log-on is not checked here;
    // the window is then closed through Cancel.
    EXPECT_EQ(ReadIniValue("SERVER"), "servidor-db");
    QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

// Enter in a box confirms (a wrong password is refused, the right one logs on); Esc cancels.
TEST_P(LogonWindow, EnterConfirmsAndEscCancels)
{
    cn().ExecuteNonQuery("insert into usuarios (us_usuario, us_senha, us_perminew, us_acertaPermi) values (?, ?, 'ST', 'OK')",
                         {QString("ANA"), schema::HashUserPassword("segredo")});
    platform::NoProgress none;
    {
        frmLogon w(none);
        w.ShowForm();
        QTest::keyClicks(w.txtUsuario, "ANA");
        QTest::keyClicks(w.txtSenha, "errada");
        QTest::keyClick(w.txtSenha, Qt::Key_Return);
        EXPECT_EQ(boxes_->Texts(), QStringList({QString::fromUtf8("Senha inválida !")}));
        EXPECT_TRUE(w.isVisible());
        w.txtSenha->clear();
        QTest::keyClicks(w.txtSenha, "segredo");
        // The Enter key of the keypad is another key code in Qt than Return above, so both are
        // tried.
        QTest::keyClick(w.txtSenha, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(w.Accepted());
        EXPECT_FALSE(w.isVisible());
    }
    frmLogon w(none);
    w.ShowForm();
    QTest::keyClicks(w.txtUsuario, "ANA");
    // Esc is pressed in the user box, so it must work there too and not only in the password box.
    QTest::keyClick(w.txtUsuario, Qt::Key_Escape);
    EXPECT_FALSE(w.Accepted());
    EXPECT_FALSE(w.isVisible());
}

// Only the Access kind: the window is under test here, and the log-on tests cover both kinds.
INSTANTIATE_TEST_SUITE_P(FileDatabase, LogonWindow, ::testing::Values(dbtest::InstalledDb::Kind::Access),
                         KindParamName);

} // namespace
