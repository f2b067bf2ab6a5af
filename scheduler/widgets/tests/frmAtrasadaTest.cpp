/*
 * Tests the dialog of overdue runs through its buttons and grid: the chosen rows go to the
 * monitor's OverdueList, and when none is chosen the current time is recorded in the parameters
 * row. The fixture clears that time and fixes the clock, so LastRun tells whether and with what
 * value it was written. Scripted message boxes collect the notices and errors.
 */
#include "Clock.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "SchedulerState.h"
#include "TestSupport.h"
#include "frmAtrasada.h"

#include <gtest/gtest.h>

namespace {

// The dialog through its controls, on the Access file database with the clock fixed.
class frmAtrasadaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSchedulerState();
        db_ = std::make_unique<dbtest::InstalledDb>(dbtest::InstalledDb::Kind::Access);
        MainConnection.Open(db_->ConnectionString());
        // With null here, LastRun stays invalid until the dialog records a time.
        MainConnection.ExecuteNonQuery("update parametros set pa_dt_ultscheduler = null");
        previous_ = platform::SetClock([] { return QDateTime(QDate(2026, 3, 11), QTime(11, 4, 50)); });
    }
    void TearDown() override {
        // The clock is global, so the previous one is put back for the tests that follow.
        platform::SetClock(previous_);
        MainConnection.Close();
        db_.reset();
        ResetSchedulerState();
    }
    QDateTime LastRun() { return MainConnection.Execute("select pa_dt_ultscheduler from parametros")[0].ToDateTime(); }

    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<dbtest::InstalledDb> db_;
    std::function<QDateTime()> previous_;
    OverdueList monitor_;
    int shutDowns_ = 0;
};

TEST_F(frmAtrasadaTest, ClicksChooseAndIniciarTakesTheChosenRuns) {
    frmAtrasada dlg(&monitor_, [this] { ++shutDowns_; });
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Programações Atrasadas do dia"));
    EXPECT_EQ(dlg.grdAtrasados->CellText(1, 0), QString::fromUtf8("Código"));
    dlg.ShowForm();
    ASSERT_EQ(boxes_.Shown().size(), 1);
    EXPECT_EQ(boxes_.Shown()[0].title, QString::fromUtf8("ATENÇÃO"));
    EXPECT_EQ(boxes_.Shown()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(boxes_.Texts()[0],
              QString::fromUtf8("Essas programações estão atrasadas, você deve escolher quais serão executadas."));

    // The code 000031 appears twice, so rows have to be told apart by position and not by code.
    dlg.SetRows({{"000031", "08:00", "N"}, {"000032", "09:15", "N"}, {"000031", "10:30", "N"}});
    // The arguments are column, then row, and grid row 0 is the heading. Grid row 2 is Rows()[1],
    // which becomes S; the two clicks on row 3 leave Rows()[2] at N; row 9 does not exist and
    // changes nothing.
    dlg.grdAtrasados_Click(1, 2);
    dlg.grdAtrasados_Click(3, 3);
    dlg.grdAtrasados_Click(2, 3);
    dlg.grdAtrasados_Click(1, 9);
    EXPECT_EQ(dlg.Rows()[1].choice, "S");
    EXPECT_EQ(dlg.Rows()[2].choice, "N");
    dlg.cmdIniciar->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(monitor_.Rows(), (QList<OverdueRow>{{"000032", "09:15", "S"}}));
    EXPECT_FALSE(LastRun().isValid());

    dlg.cmdDesativar->click();
    EXPECT_EQ(shutDowns_, 1);
}

TEST_F(frmAtrasadaTest, NoneChosenRecordsNowAndAnErrorKeepsTheDialogOpen) {
    frmAtrasada empty(&monitor_, {});
    monitor_.Append({"000009", "07:00", "S"});
    MainConnection.Close();  // a dialog without rows touches nothing
    empty.ShowForm();
    // Drops the boxes from ShowForm, so that later counts cover the click alone.
    boxes_.Clear();
    empty.cmdIniciar->click();
    EXPECT_FALSE(empty.isVisible());
    EXPECT_EQ(monitor_.rowCount(), 1);

    frmAtrasada dlg(&monitor_, {});
    dlg.SetRows({{"000031", "08:00", "N"}});
    dlg.ShowForm();
    boxes_.Clear();
    dlg.cmdIniciar->click();  // the connection is closed
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith("ERRO: rotina Atrasados: ")) << boxes_.Texts()[0].toStdString();
    // The row appended earlier is gone although the database write failed: the list is emptied
    // even when the dialog stays open.
    EXPECT_TRUE(monitor_.IsEmpty());

    MainConnection.Open(db_->ConnectionString());
    dlg.cmdIniciar->click();
    EXPECT_FALSE(dlg.isVisible());
    // The clock stands at 11:04:50 and 11:04 is stored: the seconds are cut off, not rounded up to
    // 11:05.
    EXPECT_EQ(LastRun(), QDateTime(QDate(2026, 3, 11), QTime(11, 4)));
}

} // namespace
