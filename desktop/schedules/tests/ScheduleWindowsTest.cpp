// The schedule overview and the schedule editor offscreen, on PostgreSQL and on the file
// database: the rights, the calendars, lists and searches through the window, deletion with
// the clean-up reset, the hand-over to the send selection, the scheduler-computer check,
// the linked windows by name, the editor's load of an existing schedule, its clean-up
// period, the access code and its save through the window, read back by the scheduler's
// next-run computation.

#include "Clicks.h"
#include "AverbacaoRows.h"
#include "AutomaticoFrm.h"
#include "Clock.h"
#include "EditorConnection.h"
#include "Entries.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "ScheduleRows.h"
#include "InstallSettings.h"
#include "MontarPacotesFrm.h"
#include "NextRun.h"
#include "ProgramState.h"
#include "ScheduleWindows.h"
#include "SendSelection.h"
#include "TestSupport.h"
#include "frmCadProg.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using mainwin::CurrentScheduleCode;
using mainwin::FullAccess;
using mainwin::LocalIpAddress;
using mainwin::MainEntries;
using mainwin::MainEntry;
using mainwin::OpenEntry;
using mainwin::PlugEntry;
using mainwin::ResetProgramState;
using mainwin::UserRights;

using operations::SetEditorConnectionOpener;

using schedules::AutomaticoFrm;
using schedules::MontarPacotesFrm;
using schedules::PlugScheduleWindows;
using schedules::frmCadProg;

using namespace schedules;
using dbtest::InstalledDb;
using platform::vbNo;
using platform::vbYes;

namespace {

const QDateTime kNow(QDate(2024, 5, 6), QTime(10, 0));  // a Monday

class ScheduleWindows : public ::testing::TestWithParam<InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        ResetProgramState();
        db_ = std::make_unique<InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
        const QString cs = db_->ConnectionString();
        SetEditorConnectionOpener([cs] { SecondConnection.Open(cs); });
        clock_ = platform::SetClock([] { return kNow; });
        UserRights = "AS";
        MailboxId = "00345678";
        for (const QString& key : {QString(mainwin::entrykey::kSendOperations), QString(mainwin::entrykey::kReceiveOperations),
                                   QString(mainwin::entrykey::kExportOperations), QString(mainwin::entrykey::kAlertMail),
                                   QString(mainwin::entrykey::kSendFolderCleanup),
                                   QString(mainwin::entrykey::kCarriersScheduleOverview)})
            PlugEntry(key, [this, key](QWidget*) { opened_ << key; });
    }
    void TearDown() override {
        for (const MainEntry& e : MainEntries()) PlugEntry(e.key, {});
        SetEditorConnectionOpener({});
        SecondConnection.Close();
        MainConnection.Close();
        platform::SetClock(clock_);
        db_.reset();
        ResetProgramState();
    }
    db::Connection& cn() { return db_->Connection(); }
    void Schedule(const QString& code, const QString& kind, const QString& day, const QStringList& times,
                  const QStringList& ops = {"001"}) {
        InsertSchedule(cn(), code, kind, day, times, ops);
    }
    void Operation(const QString& code, const QString& description, const platform::Value& kind,
                   const QString& exp = "N") {
        cn().ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo, oe_exp, "
                             "oe_antes_cnx) values (?, '001', ?, ?, ?, 'N')",
                             {code, description, kind, exp});
    }
    QString Value(const QString& sql) { return cn().Execute(sql)[0].ToString().trimmed(); }
    QStringList Rows(const QString& sql) {
        QStringList out;
        for (db::Recordset rs = cn().Execute(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i) cells << rs.Field(i).ToString().trimmed();
            out << cells.join('|');
        }
        return out;
    }
    static QStringList GridRows(platform::Grid& g) {
        QStringList out;
        for (int r = 1; r <= g.MaxRows(); ++r) out << g.CellText(1, r) + "|" + g.CellText(2, r);
        return out;
    }
    // An overview whose editor and send selection are recorded instead of shown.
    void Open(AutomaticoFrm& w) {
        w.ShowEditor = [this](QWidget*) { editorCodes_ << CurrentScheduleCode; };
        w.ShowSelection = [this](MontarPacotesFrm& s) {
            selection_ = {s.Caption(), s.lblCod_Prog->text(), s.chkProg->isChecked() ? "1" : "0",
                          QString::number(s.CtFilesSelecteds), QString::number(s.picker->Count())};
            for (const SelectedFile& f : s.ChosenFiles()) selection_ << f.folder + "|" + f.name;
        };
        w.LoadForm();
    }
    static void SelectEntry(HourList* list, const QString& entry) {
        list->Select(int(list->Entries().indexOf(entry)));
        ASSERT_EQ(list->SelectedEntry(), entry);
    }

    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<InstalledDb> db_;
    std::function<QDateTime()> clock_;
    QStringList opened_, editorCodes_, selection_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, ScheduleWindows,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

TEST_P(ScheduleWindows, OverviewRefusedWithoutRightA) {
    UserRights = "S";
    AutomaticoFrm w;
    w.LoadForm();
    EXPECT_FALSE(w.IsLoaded());
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts().first().startsWith("Usuário não autorizado"));
}

TEST_P(ScheduleWindows, OverviewCalendarsListsSearchesAndOpening) {
    Schedule("000001", "S", "2", {"08:00"}, {"001", "005"});
    Schedule("000002", "E", "06/05/2024", {"10:00"}, {"001", "005"});
    Schedule("000003", "M", "06", {"07:00"});
    AutomaticoFrm w;
    Open(w);
    ScheduleTabs& t = *w.tabs;
    EXPECT_EQ(t.CurrentCaption(), "Todos");
    EXPECT_EQ(t.todos->cmbMes->currentText(), "Maio");
    EXPECT_EQ(t.todos->txtAno->text(), "2024");
    EXPECT_TRUE(t.todos->IsMarked(2, 2));   // Monday 6 May
    EXPECT_FALSE(t.todos->IsMarked(3, 2));  // Tuesday 7 May
    t.todos->CellDoubleClicked(2, 2);
    EXPECT_EQ(t.lstTodosHora->Entries(), (QStringList{"07:00   000003", "08:00   000001", "10:00   000002"}));
    t.todos->CellDoubleClicked(3, 2);
    EXPECT_TRUE(t.lstTodosHora->Entries().isEmpty());

    // any press on the "Todos" list opens its selected schedule, none selected: not found
    t.todos->CellDoubleClicked(2, 2);
    emit t.lstTodosHora->MousePressed(platform::vbRightButton);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Programação não encontrada na base de dados."});
    SelectEntry(t.lstTodosHora, "10:00   000002");
    emit t.lstTodosHora->MousePressed(platform::vbLeftButton);
    EXPECT_EQ(editorCodes_, QStringList{"000002"});

    // "Semanal" returns to the current month
    t.semanal->cmbMes->setCurrentText("Janeiro");
    t.tabProg->setCurrentIndex(1);
    EXPECT_EQ(t.semanal->cmbMes->currentText(), "Maio");
    t.semanal->CellDoubleClicked(2, 2);
    EXPECT_EQ(t.lstHorario->Entries(), QStringList{"08:00   000001"});
    SelectEntry(t.lstHorario, "08:00   000001");
    emit t.lstHorario->DoubleClicked();
    EXPECT_EQ(editorCodes_.last(), "000001");

    // the searches, each time once, and their field checks
    boxes_.Clear();
    t.tabProg->setCurrentIndex(2);
    t.txtEspecifica->SetText("06/05/2024");
    testsupport::Click(t.cmdProcurar);
    EXPECT_EQ(t.lstHoraEsp->Entries(), QStringList{"10:00   000002"});
    t.txtEspecifica->SetText("31/02/2024");
    EXPECT_FALSE(t.txtEspecifica_LostFocus());
    t.txtEspecifica->SetText("07/05/2024");
    testsupport::Click(t.cmdProcurar);
    EXPECT_TRUE(t.lstHoraEsp->Entries().isEmpty());
    t.tabProg->setCurrentIndex(3);
    EXPECT_EQ(t.txtDia->Text(), "  ");
    t.txtDia->SetText("6 ");
    EXPECT_TRUE(t.txtDia_LostFocus());
    EXPECT_EQ(t.txtDia->Text(), "06");
    testsupport::Click(t.Command1);
    EXPECT_EQ(t.lstHoraDia->Entries(), QStringList{"07:00   000003"});
    t.txtDia->SetText("32");
    EXPECT_FALSE(t.txtDia_LostFocus());
    t.txtDia->SetText("0 ");
    EXPECT_TRUE(t.txtDia_LostFocus());
    testsupport::Click(t.Command1);
    EXPECT_EQ(boxes_.Texts(), (QStringList{"Data Inválida !", "Data não encontrada!", "Dia Inválido !",
                                           "Dia não encontrado!"}));
}

TEST_P(ScheduleWindows, OverviewDeletesWithTheCleanupResetAtEveryPress) {
    Schedule("000001", "S", "2", {"08:00", "09:00"}, {"001", "005"});
    cn().ExecuteNonQuery("update parametros set pa_limpeza = 'S', pa_periodo_limpeza = 6");
    AutomaticoFrm w;
    Open(w);
    const QString cleanup = "A Programação de limpeza automática será apagada";
    testsupport::Click(w.cmdExcluir);  // nothing selected: no question, still the reset
    EXPECT_EQ(boxes_.Texts(), QStringList{cleanup});
    EXPECT_EQ(Value("select pa_limpeza from parametros"), "N");
    EXPECT_EQ(Value("select pa_periodo_limpeza from parametros"), "0");

    w.tabs->tabProg->setCurrentIndex(1);
    w.tabs->semanal->CellDoubleClicked(2, 2);
    SelectEntry(w.tabs->lstHorario, "08:00   000001");
    boxes_.Clear();
    boxes_.Answer(vbNo);
    testsupport::Click(w.cmdExcluir);
    EXPECT_EQ(boxes_.Texts().size(), 2);
    EXPECT_EQ(Value("select count(*) from tabhorario"), "2");
    boxes_.Answer(vbYes);
    testsupport::Click(w.cmdExcluir);
    EXPECT_EQ(Value("select count(*) from tabhorario"), "0");
    EXPECT_EQ(Value("select count(*) from tabprogramacao"), "0");
    EXPECT_EQ(w.tabs->CurrentCaption(), "Todos");
    EXPECT_FALSE(w.tabs->todos->IsMarked(2, 2));
}

TEST_P(ScheduleWindows, OverviewHandsAScheduleToTheSendSelection) {
    cn().ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values ('11111111', 'ALFA', 'AMBOS')");
    Schedule("000001", "S", "2", {"08:00"});
    Schedule("000002", "S", "2", {"09:00"});
    SaveSelection(cn(), {{"a.txt", "/dados/notas"}, {"*.TXT", "/dados"}}, {"ALFA"}, "NOTFIS", "000001", kNow);
    AutomaticoFrm w;
    Open(w);
    w.tabs->tabProg->setCurrentIndex(1);
    w.tabs->semanal->CellDoubleClicked(2, 2);
    emit w.tabs->lstHorario->MousePressed(platform::vbRightButton);  // nothing selected: nothing
    EXPECT_TRUE(selection_.isEmpty());
    SelectEntry(w.tabs->lstHorario, "08:00   000001");
    emit w.tabs->lstHorario->MousePressed(platform::vbLeftButton);  // only the right button
    EXPECT_TRUE(selection_.isEmpty());
    emit w.tabs->lstHorario->MousePressed(platform::vbRightButton);
    EXPECT_EQ(selection_, (QStringList{kModeProgramme, "000001", "1", "2", "1", "/dados/notas|a.txt", "/dados|*.TXT"}));
    EXPECT_EQ(w.tabs->CurrentCaption(), "Todos");
    EXPECT_TRUE(boxes_.Texts().isEmpty());

    w.tabs->tabProg->setCurrentIndex(1);
    w.tabs->semanal->CellDoubleClicked(2, 2);
    SelectEntry(w.tabs->lstHorario, "09:00   000002");
    emit w.tabs->lstHorario->MousePressed(platform::vbRightButton);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Programação sem arquivos para enviar."});
    EXPECT_EQ(selection_.mid(0, 5), (QStringList{kModeProgramme, "000002", "1", "0", "0"}));
}

TEST_P(ScheduleWindows, SchedulerComputerCheckOfBothWindowsAndLinkedWindows) {
    LocalIpAddress = "10.0.0.5";
    cn().ExecuteNonQuery("update parametros set pa_ip_sched = '10.0.0.9', pa_ex_sched = 'SERVIDOR'");
    AutomaticoFrm w;
    Open(w);
    frmCadProg editor;
    editor.LoadForm();
    boxes_.Clear();
    // another computer: the overview opens with restricted access, the editor opens nothing
    testsupport::Click(w.cmdEnvio);
    testsupport::Click(editor.cmdAuto);  // the automated-process panel holds the editor's two buttons
    testsupport::Click(editor.cmdEnvio);
    EXPECT_EQ(opened_, QStringList{mainwin::entrykey::kSendOperations});
    ASSERT_EQ(boxes_.Texts().size(), 2);
    EXPECT_TRUE(boxes_.Texts()[0].contains("Computador IP:10.0.0.9Nome:SERVIDOR"));
    EXPECT_TRUE(boxes_.Texts()[1].startsWith("Opção disponível somente"));
    EXPECT_FALSE(FullAccess);
    // the scheduler's computer: the editor's variant grants nothing, the overview's does
    cn().ExecuteNonQuery("update parametros set pa_ip_sched = ' 10.0.0.5 '");
    boxes_.Clear();
    testsupport::Click(editor.cmdRecebimento);
    EXPECT_FALSE(FullAccess);
    testsupport::Click(w.cmdRecebe);
    EXPECT_TRUE(FullAccess);
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    // the windows opened by name
    testsupport::Click(w.cmdEmail);
    testsupport::Click(editor.cmdLimEnvia);
    testsupport::Click(editor.cmdCadExport);
    EXPECT_EQ(opened_, (QStringList{mainwin::entrykey::kSendOperations, mainwin::entrykey::kReceiveOperations,
                                    mainwin::entrykey::kReceiveOperations, mainwin::entrykey::kAlertMail, mainwin::entrykey::kSendFolderCleanup,
                                    mainwin::entrykey::kExportOperations}));
    editor.Unload();
}

TEST_P(ScheduleWindows, RemoteConfigEntryFollowsTheEdition) {
    PlugScheduleWindows();
    UserRights = "AS";
    cn().ExecuteNonQuery("update parametros set pa_averba = 'N'");
    EXPECT_TRUE(OpenEntry(mainwin::entrykey::kRemoteConfig, nullptr));
    EXPECT_EQ(opened_, QStringList{mainwin::entrykey::kCarriersScheduleOverview});
    cn().ExecuteNonQuery("update parametros set pa_averba = 's'");
    QString shown;
    QTimer closer;  // closes the overview once it stands modal
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<AutomaticoFrm*>(top); f && f->IsModal()) {
                shown = f->objectName();
                closer.stop();
                f->Unload();
            }
    });
    closer.start(10);
    EXPECT_TRUE(OpenEntry(mainwin::entrykey::kRemoteConfig, nullptr));
    EXPECT_EQ(shown, "AutomaticoFrm");
    EXPECT_EQ(opened_.size(), 1);
}

TEST_P(ScheduleWindows, EditorLoadsAnExistingSchedule) {
    Operation("005", "EXPORTA TODOS", platform::Value::Null(), "S");
    Operation("006", "EXPORTA GRUPO", platform::Value::Null(), "S");
    Operation("007", "ENVIA NOTAS", "E");
    Operation("008", "RECEBE OCOREN", "R");
    Operation("009", "PROGRAMA DO SITE", "C");
    Schedule("000004", "S", "27", {"14:30", "08:00"}, {"001", "005", "007", "009", "980"});
    cn().ExecuteNonQuery("update parametros set pa_limpeza = 'S', pa_periodo_limpeza = 3");
    CurrentScheduleCode = "000004";
    frmCadProg w;
    w.LoadForm();
    w.ShowForm();
    EXPECT_EQ(w.days->BuscaDias(), "27");
    EXPECT_EQ(w.times->Times(), (QStringList{"08:00", "14:30"}));
    EXPECT_TRUE(w.chkExpAutomatica->isChecked());
    EXPECT_TRUE(w.chkExp->isChecked());
    EXPECT_EQ(GridRows(*w.vsDestinatariosSelecionados), QStringList{"005|EXPORTA TODOS"});
    EXPECT_EQ(GridRows(*w.vsDestinatariosToSelect), QStringList{"006|EXPORTA GRUPO"});
    EXPECT_EQ(GridRows(*w.vsDestinatariosSelecionadosTR), QStringList{"007|ENVIA NOTAS"});
    EXPECT_EQ(GridRows(*w.vsDestinatariosToSelectTR), QStringList{"008|RECEBE OCOREN"});
    EXPECT_EQ(w.CtDestSelecteds(), 1);
    EXPECT_EQ(w.CtDestSelectedsTR(), 1);
    EXPECT_TRUE(w.chk_limpeza->isChecked());
    EXPECT_TRUE(w.cmb_periodo->isEnabled());
    EXPECT_EQ(w.cmb_periodo->currentText(), "3");
    EXPECT_TRUE(w.pnlAuto->isHidden());
    w.cmdAuto->click();
    EXPECT_FALSE(w.pnlAuto->isHidden());
    w.cmdFecharAuto->click();
    EXPECT_TRUE(w.pnlAuto->isHidden());
    // unticking the export choice disables its grids and the access-code double-click
    w.chkExp->click();
    EXPECT_FALSE(w.vsDestinatariosToSelect->isEnabled());
    w.vsDestinatariosToSelect_DblClick();
    EXPECT_TRUE(w.Frame5->isHidden());
    testsupport::Click(w.cmdCancelar);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(CurrentScheduleCode, "000004");
}

TEST_P(ScheduleWindows, EditorCleanupPeriodTypingAndPreview) {
    dbtest::InsertEndorsement(cn(), {{"av_data_envio", QDateTime(QDate(2024, 3, 31), QTime(12, 0))}});
    frmCadProg w;
    w.ShowForm();
    // nothing registered: the activation says so for both kinds of operation
    EXPECT_EQ(boxes_.Texts(), (QStringList{"Não existem operações de exportação cadastradas. Utilize a opção Cadastro "
                                           "de Exportações para fazê-lo !",
                                           "Não existem operações cadastradas."}));
    boxes_.Clear();
    EXPECT_FALSE(w.cmb_periodo->isEnabled());
    w.chk_limpeza->click();
    ASSERT_TRUE(w.cmb_periodo->isEnabled());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cmb_periodo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.cmb_periodo->hasFocus(); }, 2000));
    const struct {
        const char* typed;
        const char* text;
        const char* preview;
    } cases[] = {
        {"13", "", ""},
        {"2", "2", "Irá manter apenas 01/01/2024 em diante"},  // 60 days back, not two months
        {"12", "12", "Irá manter apenas 01/04/2023 em diante"},
        {"x", "", ""},
        {"1", "1", "Irá manter apenas 01/03/2024 em diante"},
    };
    // The keys go where a user's go: to the box's line edit, with no completion from the
    // list ("1" over "2" to "12" would otherwise show "10").
    for (const auto& c : cases) {
        w.cmb_periodo->setEditText(QString());
        QTest::keyClicks(w.cmb_periodo->lineEdit(), c.typed);
        EXPECT_EQ(w.cmb_periodo->currentText(), c.text) << c.typed;
        EXPECT_EQ(w.lbl_periodo->text(), QString::fromUtf8(c.preview)) << c.typed;
    }
    // a typed 1 is refused only when the box is left
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    QTest::keyClick(w.cmb_periodo->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(boxes_.Texts(), QStringList{"O valor mínimo para o período das limpezas é de 2 meses"});
    EXPECT_EQ(w.cmb_periodo->currentText(), "");
    EXPECT_EQ(w.lbl_periodo->text(), "");
    w.chk_limpeza->click();
    EXPECT_FALSE(w.cmb_periodo->isEnabled());
    w.Unload();
}

TEST_P(ScheduleWindows, EditorAccessCodeOffersProgramsOfTheSite) {
    Operation("005", "EXPORTA TODOS", platform::Value::Null(), "S");
    Operation("009", "PROGRAMA DO SITE", "C");
    frmCadProg w;
    w.ShowForm();
    EXPECT_EQ(GridRows(*w.vsDestinatariosToSelect), QStringList{"005|EXPORTA TODOS"});
    const QString code = ServiceAccessCode();
    // a wrong code, then the right one typed with a correction: neither matches
    w.vsDestinatariosToSelect_DblClick();
    EXPECT_FALSE(w.Frame5->isHidden());
    w.txtSenha->setFocus();
    QTest::keyClicks(w.txtSenha, "abc123");
    testsupport::Click(w.cmdOkSenha);
    EXPECT_TRUE(w.Frame5->isHidden());
    EXPECT_FALSE(w.Unlocked());
    w.Unload();

    frmCadProg again;
    again.ShowForm();
    again.vsDestinatariosToSelect_DblClick();
    QTest::keyClicks(again.txtSenha, code.left(5) + "x");
    QTest::keyClick(again.txtSenha, Qt::Key_Backspace);
    QTest::keyClicks(again.txtSenha, code.right(1));
    testsupport::Click(again.cmdOkSenha);
    EXPECT_FALSE(again.Unlocked());
    EXPECT_EQ(boxes_.Texts().filter("Senha"), (QStringList{"Senha inválida.", "Senha inválida."}));
    again.Unload();

    frmCadProg third;
    third.ShowForm();
    third.vsDestinatariosToSelect_DblClick();
    QTest::keyClicks(third.txtSenha, code.toLower());  // keys count in upper case
    testsupport::Click(third.cmdOkSenha);
    EXPECT_TRUE(third.Unlocked());
    EXPECT_EQ(GridRows(*third.vsDestinatariosToSelect), (QStringList{"005|EXPORTA TODOS", "009|PROGRAMA DO SITE"}));
    third.Unload();  // closing forgets the code
    frmCadProg fourth;
    fourth.ShowForm();
    EXPECT_EQ(GridRows(*fourth.vsDestinatariosToSelect), QStringList{"005|EXPORTA TODOS"});
    fourth.Unload();
}

TEST_P(ScheduleWindows, EditorSavesWhatTheNextRunReads) {
    Operation("005", "EXPORTA TODOS", platform::Value::Null(), "S");
    frmCadProg w;
    w.ShowForm();
    boxes_.Clear();
    // the refusal order: the export choice before the day rule and the times
    w.chkExp->click();
    testsupport::Click(w.cmdGravar);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Você solicitou a realização de exportação mas não escolheu nehuma operação de exportação."});
    w.vsDestinatariosToSelect->SetRowSelected(1, true);
    w.cmdAddExp->click();
    boxes_.Clear();
    testsupport::Click(w.cmdGravar);
    w.days->chkSegunda->setChecked(true);
    w.days->chkQuarta->setChecked(true);
    w.days->chkSexta->setChecked(true);
    testsupport::Click(w.cmdGravar);
    EXPECT_EQ(boxes_.Texts(), (QStringList{"Dia(s) de programação não selecionado(s)!", "Horario não selecionado"}));
    EXPECT_EQ(boxes_.Shown().first().icon, platform::MsgIcon::Information);
    for (const char* t : {"14:30", "08:00"}) {
        w.times->txtHorario->SetText(t);
        testsupport::Click(w.times->cmdAddHora);
    }
    testsupport::Click(w.cmdGravar);
    EXPECT_FALSE(w.IsLoaded());
    const QString code = Value("select min(pg_cd_prog) from tabprogramacao");
    EXPECT_EQ(Rows("select pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao from tabprogramacao order by pg_cd_operacao"),
              (QStringList{code + "|S|246|001", code + "|S|246|005"}));
    EXPECT_EQ(Rows("select hr_hora from tabhorario order by hr_hora"), (QStringList{"08:00", "14:30"}));
    EXPECT_EQ(Value("select pa_limpeza from parametros"), "N");
    QStringList bad;
    const auto run = ComputeNextRun(cn(), ShownNextRun{}, FullEditionNextRun(), kNow, [&](const QString& b) { bad << b; });
    ASSERT_TRUE(run);
    EXPECT_EQ(run->when, QDateTime(QDate(2024, 5, 6), QTime(14, 30))) << run->when.toString().toStdString();
    EXPECT_EQ(run->program, code) << run->program.toStdString();
    // the run names the schedule; which of its rows the computation read first is the server's
    EXPECT_TRUE(run->operation == "001" || run->operation == "005") << run->operation.toStdString();
    EXPECT_TRUE(bad.isEmpty());
}
