// The carriers' overview and editor offscreen on PostgreSQL and on the file database: the
// marked calendar and its lists, opening, deleting, a schedule's files, the operation
// browsers after the scheduler-computer check, the settings windows through their
// entries, and the editor's load, lists, interval end and save.

#include "Clicks.h"
#include "AutomaticoFrmTR.h"
#include "ScheduleEditorData.h"
#include "Clock.h"
#include "EditorConnection.h"
#include "Entries.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "MontarPacotesFrm.h"
#include "ProgramState.h"
#include "ScheduleSave.h"
#include "TestSupport.h"
#include "WindowDbFixture.h"
#include "frmCadProgTR.h"

#include <QTimer>
#include <gtest/gtest.h>

using mainwin::CurrentScheduleCode;
using mainwin::FullAccess;
using mainwin::LocalIpAddress;
using mainwin::PlugEntry;
using mainwin::UserRights;

using operations::SetEditorConnectionOpener;

using schedules::AutomaticoFrmTR;
using schedules::MontarPacotesFrm;
using schedules::frmCadProgTR;

using dbtest::InstalledDb;
using platform::Value;
using schedules::CarrierScheduleEntry;

namespace {

// Runs each test on both database kinds with the clock held at Monday 6 May 2024, 10:00, and the
// rights "A" and "S". The windows behind the recorded entries are replaced by lambdas that only
// note their key, so a test can check which one was asked for, and in what order, without opening
// it.
class CarrierWindows : public WindowDbFixture {
protected:
    void SetUp() override {
        WindowDbFixture::SetUp();
        // A skip in the base SetUp returns from that method only, so this one has to stop by
        // itself before it uses db_.
        if (IsSkipped()) return;
        // The editor saves on SecondConnection; opening it with this database's connection string
        // makes its rows visible to the checks made through cn().
        SetEditorConnectionOpener([this] { SecondConnection.Open(db_->ConnectionString()); });
        previousClock_ = platform::SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(10, 0)); });
        clockSet_ = true;
        UserRights = "AS";
        // The "+" records the value of FullAccess at the moment the entry is opened, not when the
        // test ends.
        for (const char* key : kRecorded)
            PlugEntry(key, [this, key](QWidget*) { opened_ << QString::fromLatin1(key) + (FullAccess ? "+" : ""); });
    }
    void TearDown() override {
        // The plugged lambdas and the connection opener capture this fixture, so they are taken
        // out before it is destroyed.
        for (const char* key : kRecorded) PlugEntry(key, {});
        // TearDown also runs after a skipped SetUp, when previousClock_ was never filled; the flag
        // keeps an empty clock from being installed.
        if (clockSet_) platform::SetClock(previousClock_);
        SetEditorConnectionOpener({});
        WindowDbFixture::TearDown();
    }
    static constexpr const char* kRecorded[] = {mainwin::entrykey::kSendOperations, mainwin::entrykey::kReceiveOperations,
                                                 mainwin::entrykey::kAlertMail, mainwin::entrykey::kSendFolderCleanup};
    // Saves on a connection of its own, apart from the one the checks read with, and returns the
    // code the save gave the schedule.
    QString Save(const CarrierScheduleEntry& e) {
        auto saving = db_->OpenAnother();
        const schedules::SaveOutcome o = schedules::SaveCarrierSchedule(*saving, e);
        EXPECT_EQ(o.kind, schedules::SaveOutcome::Kind::Saved) << o.message.toStdString();
        return o.code;
    }
    // Weekdays are digits counted from Sunday as 1, so "2" is Monday.
    static CarrierScheduleEntry Monday(const QString& time) {
        CarrierScheduleEntry e;
        e.weekdays = "2";
        e.times = {time};
        return e;
    }
    void AddOperation(const QString& code, const QString& description, const QString& kind) {
        cn().ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo) values (?, '001', ?, ?)",
                             {code, description, kind});
    }
    // The next modal form to open is closed at once; its name is returned.
    QString* CloseNextModal() {
        // Call it right before the action that opens the form. The zero timer fires inside the
        // modal loop, while the action is still blocked; if events were processed earlier, it
        // would fire with no form to close. Read the name only after the action returns.
        auto* name = new QString;
        QTimer::singleShot(0, [name] {
            // With no active form the name stays empty, so the test's comparison fails instead of
            // passing by accident.
            if (platform::Form* f = platform::Form::ActiveForm()) {
                *name = f->objectName();
                // Unloading ends the modal loop and lets the blocked action return.
                f->Unload();
            }
        });
        // The fixture owns the string, because the timer writes to it after this method has
        // returned. Each string has its own allocation, so pointers handed out earlier stay valid
        // when the vector grows.
        names_.emplace_back(name);
        return name;
    }
    std::function<QDateTime()> previousClock_;
    bool clockSet_ = false;
    QStringList opened_;
    std::vector<std::unique_ptr<QString>> names_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, CarrierWindows,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

// One message box for each of the two refused windows makes the total of 2.
TEST_P(CarrierWindows, WithoutRightARefused) {
    UserRights = "S";
    AutomaticoFrmTR overview;
    overview.LoadForm();
    EXPECT_FALSE(overview.IsLoaded());
    frmCadProgTR editor;
    editor.LoadForm();
    EXPECT_FALSE(editor.IsLoaded());
    EXPECT_EQ(boxes_.Texts().size(), 2);
}

// Follows two Monday schedules through the calendar, the list, the editor and the deletion. The
// list is not reloaded between steps, which is what lets an entry outlive its schedule.
TEST_P(CarrierWindows, OverviewListsOpensAndDeletes) {
    const QString a = Save(Monday("08:00"));
    const QString b = Save(Monday("09:00"));
    AutomaticoFrmTR w;
    w.LoadForm();
    // May 2024: Monday the 6th in column 2 of row 2, marked; Tuesday the 7th not.
    EXPECT_EQ(w.tabs->todos->grid->CellText(2, 2), "6");
    EXPECT_TRUE(w.tabs->todos->IsMarked(2, 2));
    EXPECT_FALSE(w.tabs->todos->IsMarked(3, 2));
    w.tabs->todos->CellDoubleClicked(2, 2);
    // An entry is the time, three spaces and the code, earliest time first; the selected entry is
    // what leads to the schedule.
    EXPECT_EQ(w.tabs->lstTodosHora->Entries(), (QStringList{"08:00   " + a, "09:00   " + b}));

    // A right press on "Todos" does nothing; a double-click opens the editor on the code.
    w.tabs->lstTodosHora->Select(0);
    emit w.tabs->lstTodosHora->MousePressed(platform::vbRightButton);
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    // Set up before the double-click, since the emit does not return until the editor closes.
    QString* editor = CloseNextModal();
    emit w.tabs->lstTodosHora->DoubleClicked();
    EXPECT_EQ(*editor, "frmCadProgTR");
    EXPECT_EQ(CurrentScheduleCode, a);

    // A schedule gone meanwhile is not opened.
    cn().ExecuteNonQuery("delete from tabprogramacao where pg_cd_prog = ?", {b});
    w.tabs->lstTodosHora->Select(1);
    // The entry for 09:00 is still listed although its schedule row is gone, so the window has to
    // look in the database before it opens the editor.
    emit w.tabs->lstTodosHora->DoubleClicked();
    EXPECT_EQ(boxes_.Texts().last(), QString::fromUtf8("Programação não encontrada na base de dados."));

    // Delete: No keeps it; Yes removes the lines and times and shows "Todos" afresh.
    w.tabs->lstTodosHora->Select(0);
    boxes_.Answer(platform::vbNo);
    testsupport::Click(w.cmdExcluir);
    EXPECT_EQ(boxes_.Shown().last().title, "Pergunta");
    // The schedule has one time, so a count of 1 after No means nothing was removed.
    EXPECT_EQ(Rows("select count(*) from tabhorario where hr_cd_prog = ?", {a}), QStringList{"1"});
    boxes_.Answer(platform::vbYes);
    testsupport::Click(w.cmdExcluir);
    EXPECT_EQ(Rows("select count(*) from tabhorario where hr_cd_prog = ?", {a}), QStringList{"0"});
    EXPECT_EQ(Rows("select count(*) from tabprogramacao where pg_cd_prog = ?", {a}), QStringList{"0"});
    EXPECT_TRUE(w.tabs->lstTodosHora->Entries().isEmpty());
    EXPECT_EQ(w.tabs->tabProg->currentIndex(), 0);
    // Counting boxes, rather than reading the last text, shows that no further box of any wording
    // appeared.
    const int shown = int(boxes_.Shown().size());
    testsupport::Click(w.cmdExcluir);  // nothing selected: no question
    EXPECT_EQ(int(boxes_.Shown().size()), shown);
}

TEST_P(CarrierWindows, OverviewFilesBrowsersAndAlertMail) {
    const QString a = Save(Monday("08:00"));
    AutomaticoFrmTR w;
    w.LoadForm();
    w.tabs->tabProg->setCurrentIndex(1);
    w.tabs->semanal->CellDoubleClicked(2, 2);
    w.tabs->lstHorario->Select(0);
    QString builder;
    // Stands in for showing the package window, which would block the test; the label is copied
    // while the window still exists.
    w.ShowSelection = [&](MontarPacotesFrm& m) { builder = m.lblCod_Prog->text(); };
    emit w.tabs->lstHorario->MousePressed(platform::vbRightButton);
    // Having no files is reported but does not stop the package window from opening on the
    // selected code.
    EXPECT_TRUE(boxes_.Texts().contains(QString::fromUtf8("Programação sem arquivos para enviar.")));
    EXPECT_EQ(builder, a);
    EXPECT_EQ(w.tabs->tabProg->currentIndex(), 0);

    // Another computer: the restriction, the browser opens restricted; this computer: full
    // access, silently, for the rest of the run.
    LocalIpAddress = "10.0.0.5";
    cn().ExecuteNonQuery("update parametros set pa_ip_sched = '10.0.0.9', pa_ex_sched = 'SERVIDOR'");
    testsupport::Click(w.cmdRecebe);
    EXPECT_TRUE(boxes_.Texts().last().startsWith(QString::fromUtf8("Acesso permitido com restrições,Acesso comleto")));
    EXPECT_TRUE(boxes_.Texts().last().contains("Computador IP:10.0.0.9Nome:SERVIDOR"));
    testsupport::Click(w.cmdEnvio);
    EXPECT_TRUE(boxes_.Texts().last().startsWith(QString::fromUtf8("Acesso permitido com restrições,Acesso completo")));
    EXPECT_FALSE(FullAccess);
    // The blanks around the stored address do not count: it still equals 10.0.0.5.
    cn().ExecuteNonQuery("update parametros set pa_ip_sched = ' 10.0.0.5 '");
    const int shown = int(boxes_.Shown().size());
    testsupport::Click(w.cmdEnvio);
    EXPECT_EQ(int(boxes_.Shown().size()), shown);
    EXPECT_TRUE(FullAccess);
    testsupport::Click(w.cmdEmail);
    // The send browser appears twice, first restricted and then with "+". The alert mail entry
    // carries "+" as well, because FullAccess stays on once granted.
    EXPECT_EQ(opened_, (QStringList{"frmProgRecebe", "frmProgEnvio", "frmProgEnvio+", "frmCadEmail+"}));

    // The day and date boxes of the searches, as they are left.
    const struct { const char* typed; const char* left; bool refused; } days[] = {
        {"32", "32", true}, {"5 ", "05", false}, {"0 ", "00", false}, {"  ", "  ", false}};
    for (const auto& d : days) {
        w.tabs->txtDia->SetText(d.typed);
        // Emptied in each round, so the comparison covers every box this one value caused.
        boxes_.Clear();
        EXPECT_EQ(w.tabs->txtDia_LostFocus(), !d.refused) << d.typed;
        EXPECT_EQ(w.tabs->txtDia->Text(), d.left);
        EXPECT_EQ(boxes_.Texts(), d.refused ? QStringList{QString::fromUtf8("Dia Inválido !")} : QStringList{});
    }
    // Correct in form but no calendar date, as February 2024 ends on the 29th.
    w.tabs->txtEspecifica->SetText("31/02/2024");
    boxes_.Clear();
    EXPECT_FALSE(w.tabs->txtEspecifica_LostFocus());
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Data Inválida !")});
}

// Takes a stored schedule through a change: it starts with operation 002, gains 003 from the
// available list and is saved under the same code.
TEST_P(CarrierWindows, EditorLoadsAChangedScheduleAndSavesIt) {
    AddOperation("002", "ENVIO NOTFIS", "E");
    AddOperation("003", "RECEBE OCOREN", "R");
    CarrierScheduleEntry e;
    e.dayOfMonth = "5";
    e.times = {"10:00"};
    e.operations = {"002"};
    // The code has to be set before the form loads, since the load reads it to choose between
    // changing a schedule and starting a new one.
    CurrentScheduleCode = Save(e);
    frmCadProgTR w;
    w.ShowForm();
    // The day was given as "5" and comes back as "05", the two-digit form that is stored.
    EXPECT_EQ(w.days->txtDiaMes->Text(), "05");
    EXPECT_EQ(w.times->Times(), QStringList{"10:00"});
    EXPECT_EQ(w.vsDestinatariosSelecionados->MaxRows(), 1);
    EXPECT_EQ(w.vsDestinatariosSelecionados->CellText(1, 1), "002");
    // Operation 002 is already chosen and so is missing here, which leaves 003 alone. The
    // assertion stops the test before a row that might not exist is used.
    ASSERT_EQ(w.vsDestinatariosToSelect->MaxRows(), 1);
    EXPECT_EQ(w.vsDestinatariosToSelect->CellText(2, 1), "RECEBE OCOREN");
    // The add button moves the rows marked as selected, so the mark comes before the click.
    w.vsDestinatariosToSelect->SetRowSelected(1, true);
    w.cmdAddDests->click();
    EXPECT_EQ(w.CtDestSelecteds(), 2);
    testsupport::Click(w.cmdGravar);
    EXPECT_FALSE(w.IsLoaded());
    // Each operation is a row of its own, and 001, the connection itself, is written beside the
    // two chosen ones.
    EXPECT_EQ(Rows("select pg_cd_operacao from tabprogramacao where pg_cd_prog = ? order by pg_cd_operacao",
                   {CurrentScheduleCode}),
              (QStringList{"001", "002", "003"}));

    // The connection alone: the message at each opening.
    CurrentScheduleCode = Save(Monday("11:00"));
    // Clears earlier boxes so that the list compared below holds only what this opening shows.
    boxes_.Clear();
    frmCadProgTR plain;
    plain.LoadForm();
    EXPECT_EQ(boxes_.Texts(), QStringList{schedules::kOperationsNotFound});
    EXPECT_TRUE(plain.days->chkSegunda->isChecked());
}

// Covers a new schedule from its first time to a successful save, with a refused save in between,
// and then the buttons that open other windows.
TEST_P(CarrierWindows, EditorNewScheduleIntervalEndClashAndBrowsers) {
    // Held on a Monday while the new schedule runs on Wednesdays: the clash below comes from the
    // time alone, whatever the day.
    const QString held = Save(Monday("08:00"));
    // An empty code makes the editor start a new schedule.
    CurrentScheduleCode.clear();
    frmCadProgTR w;
    w.ShowForm();
    w.days->chkQuarta->setChecked(true);
    // "Até as" 23:59 gives the limit 00:00: only a start of 00:00 is added.
    w.times->txtIntervalo->setText("60");
    w.times->txtAte->SetText("23:59");
    // The start box is blank and counts as 00:00, the one start that the limit of 00:00 lets
    // through.
    w.cmdAdd->click();
    EXPECT_EQ(w.times->Times(), QStringList{"00:00"});
    w.times->txtHorario->SetText("08:00");
    w.cmdAdd->click();
    testsupport::Click(w.cmdGravar);
    EXPECT_EQ(boxes_.Texts().last(), QString::fromUtf8("A programação código: ") + held +
                                         QString::fromUtf8(" já possui estes horários programados ou alguns destes horários."));
    // A refused save keeps the window and its entries, so the time can be corrected and saved
    // again.
    EXPECT_TRUE(w.IsLoaded());
    // Rows count from 0, so row 1 is the clashing 08:00 and 00:00 remains.
    w.times->lstHorarios->setCurrentRow(1);
    w.cmdRemove->click();
    testsupport::Click(w.cmdGravar);
    EXPECT_FALSE(w.IsLoaded());
    // A single row, for the connection, because no operation was chosen; "4" is Wednesday.
    EXPECT_EQ(Rows("select pg_dia from tabprogramacao where pg_cd_prog <> ?", {held}), QStringList{"4"});

    // The editor opens the browsers only on the scheduler's computer, and never grants
    // full access; the clean-up settings open without a check.
    frmCadProgTR again;
    again.ShowForm();
    // The two buttons show their captions.
    EXPECT_EQ(again.cmdCadExport->text(), "De Envio");
    EXPECT_EQ(again.SSCommand1->text(), "De Recebimento");
    EXPECT_TRUE(again.cmdCadExport->icon().isNull());  // no arrow that reads as the grids' arrows
    EXPECT_TRUE(again.SSCommand1->icon().isNull());
    LocalIpAddress = "10.0.0.5";
    cn().ExecuteNonQuery("update parametros set pa_ip_sched = '10.0.0.9', pa_ex_sched = 'SERVIDOR'");
    testsupport::Click(again.cmdCadExport);
    EXPECT_TRUE(boxes_.Texts().last().startsWith(QString::fromUtf8("Opção disponível somente no computador")));
    cn().ExecuteNonQuery("update parametros set pa_ip_sched = '10.0.0.5'");
    // The stored address now equals the local one, so the receive browser opens. It is recorded
    // without "+", as this check leaves FullAccess alone.
    testsupport::Click(again.SSCommand1);
    testsupport::Click(again.cmdLimpEnvia);
    // The send browser is absent because its click was refused while the addresses differed.
    EXPECT_EQ(opened_, (QStringList{"frmProgRecebe", "frmConfDtLimpezaEnvia"}));
    EXPECT_FALSE(FullAccess);
}

TEST_P(CarrierWindows, EditorDayKindsAndTheirQuestions) {
    CurrentScheduleCode.clear();
    frmCadProgTR w;
    w.ShowForm();
    w.days->chkSabado->setChecked(true);
    w.days->chkSegunda->setChecked(true);
    // Saturday was ticked first, yet the digits come out in weekday order.
    EXPECT_EQ(w.days->BuscaDias(), "27");
    // Entering the day of the month asks about the weekdays: No keeps them, Yes clears them.
    boxes_.Answer(platform::vbNo);
    // The handlers are called directly, so the test does not depend on which widget has the
    // keyboard focus.
    w.days->txtDiaMes_GotFocus();
    EXPECT_EQ(boxes_.Texts().last(), "Dias da semana ja escolhidos. Deseja Limpa-los?");
    EXPECT_EQ(w.days->BuscaDias(), "27");
    boxes_.Answer(platform::vbYes);
    w.days->txtDiaMes_GotFocus();
    EXPECT_EQ(w.days->BuscaDias(), "");
    // Leaving the box accepts "00"; a day of zero is turned down later, by the save.
    const struct { const char* typed; const char* left; bool refused; } days[] = {
        {"0 ", "00", false}, {"7 ", "07", false}, {"32", "32", true}};
    for (const auto& d : days) {
        w.days->txtDiaMes->SetText(d.typed);
        boxes_.Clear();
        EXPECT_EQ(w.days->txtDiaMes_LostFocus(), !d.refused) << d.typed;
        EXPECT_EQ(w.days->txtDiaMes->Text(), d.left);
        EXPECT_EQ(boxes_.Texts(), d.refused ? QStringList{schedules::kInvalidDay} : QStringList{});
    }
    w.days->Clear();
    // "S" marks a weekly schedule, and "135" ticks Sunday, Tuesday and Thursday. BuscaDias must
    // give back the digits that were loaded.
    w.days->LoadStored("S", "135");
    EXPECT_EQ(w.days->BuscaDias(), "135");
    EXPECT_TRUE(w.days->chkTerca->isChecked());
}
