// The scheduler's windows offscreen: the icon's clicks, the server choice and the error
// window's texts.
#include "IniFile.h"
#include "RunRecord.h"
#include "SchedulerState.h"
#include "SchedulerWindows.h"
#include "TestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(SchedulerWindowsTest, TrayClicksShowTheMonitor) {
    MonitorModel model;
    frmMonitora monitor(model);
    const struct { QSystemTrayIcon::ActivationReason reason; int message; bool shows; } cases[] = {
        {QSystemTrayIcon::Trigger, 513, true},
        {QSystemTrayIcon::Context, 516, true},
        {QSystemTrayIcon::DoubleClick, 515, false},
        {QSystemTrayIcon::MiddleClick, 0, false},
    };
    for (const auto& c : cases) {
        monitor.hide();
        EXPECT_EQ(TrayMessageOf(c.reason), c.message);
        monitor.TrayActivated(c.reason);
        EXPECT_EQ(monitor.isVisible(), c.shows) << c.message;
    }
}

// The close request answered No and the Minimise button hide the monitor; it stays loaded.
TEST(SchedulerWindowsTest, CloseRequestAnsweredNoAndMinimiseKeepTheScheduler) {
    MonitorModel model;
    SchedulerWindows windows(model);
    windows.Window();
    frmMonitora& monitor = windows.Monitor();
    monitor.ShowForm();
    testsupport::ScriptedMsgBoxes boxes;
    boxes.Answer(platform::vbNo);
    monitor.close();
    ASSERT_EQ(boxes.Texts(), QStringList{"Deseja Desativar o Scheduler?"});
    EXPECT_EQ(boxes.Shown()[0].icon, platform::MsgIcon::Question);
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_TRUE(monitor.IsLoaded());
    monitor.ShowForm();
    monitor.cmdMinimizar->click();
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_EQ(boxes.Shown().size(), 1);
}

// Desativar and the close request answered Yes while a tick runs (a programme run's
// pauses) only request the stop: the run ends after its step in progress, then the tick
// shuts down; nothing of the shut-down happens under the run.
TEST(SchedulerWindowsTest, ShutDownDuringATickWaitsForTheRun) {
    MonitorModel model;
    SchedulerWindows windows(model);
    windows.Window();
    frmMonitora& monitor = windows.Monitor();
    monitor.ShowForm();
    testsupport::ScriptedMsgBoxes boxes;
    boxes.Answer(platform::vbYes);
    // The program ending here (the shut-down's end of the program) fails the test instead
    // of leaving it with exit code 0.
    static bool ending = false;
    std::atexit([] {
        if (ending) std::_Exit(1);
    });
    ending = true;
    SetTickInProgress(true);
    monitor.cmdDesativar->click();
    EXPECT_TRUE(StopRequested());
    ClearStopRequest();
    monitor.close();
    EXPECT_EQ(boxes.Texts(), QStringList{"Deseja Desativar o Scheduler?"});
    EXPECT_TRUE(StopRequested());
    EXPECT_TRUE(monitor.IsLoaded());
    ending = false;
    ClearStopRequest();
    SetTickInProgress(false);
}

TEST(SchedulerWindowsTest, ServerChoiceWritesTheServer) {
    testsupport::TempAppFolder home;
    testsupport::ScriptedMsgBoxes boxes;
    MonitorModel model;
    model.frame1Visible = true;
    frmMonitora monitor(model);
    monitor.Refresh();
    EXPECT_FALSE(monitor.txtServer->isEnabled());
    monitor.optOutroComp->setChecked(true);
    EXPECT_TRUE(monitor.txtServer->isEnabled());  // another computer's name can be typed
    monitor.cmdServer_Click();
    ASSERT_EQ(boxes.Texts().size(), 1);  // empty name: the warning, nothing written
    EXPECT_TRUE(boxes.Texts()[0].startsWith("Nenhum servidor de banco de dados configurado"));
    EXPECT_EQ(ReadIniValue("SERVER"), "");
    monitor.txtServer->setText("dbhost");
    monitor.cmdServer_Click();
    EXPECT_EQ(ReadIniValue("SERVER"), "dbhost");
    EXPECT_TRUE(monitor.Frame1->isHidden());
}

TEST(SchedulerWindowsTest, ErrorWindowShowsRoutineAdviceAndStatement) {
    ResetSchedulerState();
    CurrentRoutineName = "Inicio";
    LastSqlText = "select 1";
    MonitorModel model;
    int pictures = 0;
    frmErro box(model, "Inicio-falhou", [&] { ++pictures; });
    QTimer::singleShot(0, &box, [&] { box.cmdOk->click(); });
    box.ShowModal();
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(model.picture, TrayPicture::Error);
    EXPECT_TRUE(box.Caption().startsWith("ERRO DO SISTEMA. "));
    EXPECT_EQ(box.lblErro->text(), "Inicio-falhou");
    EXPECT_EQ(box.lblInstrucao->text(), QString::fromUtf8("Inicio-Contatar analista responsável. SQL : select 1"));
    ResetSchedulerState();
}

} // namespace
