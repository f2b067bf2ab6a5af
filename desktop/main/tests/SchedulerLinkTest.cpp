// The connection window's status display and connection request, on both kinds; and the
// window against the real scheduler iniciar running as a child on the same database.
#include "MervanWinFixture.h"

#include "HostInfo.h"
#include "Logon.h"
#include "MsgBox.h"
#include "SchedulerLink.h"
#include "frmConexao.h"

#include <QDateTime>
#include <QDir>
#include <QThread>
#include <functional>

using mainwin::LocalComputerName;
using mainwin::LocalIpAddress;
using mainwin::LogonOutcome;
using mainwin::RequestConnection;
using mainwin::RequestOutcome;
using mainwin::RequestResult;
using mainwin::RunLogon;
using mainwin::ShowSchedulerStatus;
using mainwin::frmConexao;

using dbtest::InstalledDb;

namespace {

// Each test here runs once per database kind listed in the instantiation at the end, so its
// expectations must hold on both PostgreSQL and Access.
class SchedulerLink : public MervanWinTest {};

// One round of the table: the stored scheduler state and the user's answer go in; the outcome, its
// message, whether the request column is filled and whether the question was put are expected
// back.
struct StateCase {
    const char* state;
    bool confirm;
    RequestOutcome outcome;
    const char* message;
    bool written;
    bool asked;
};

// Of the states tried, only AGUARDANDO reaches the question: a no gives Declined with nothing
// written, a yes gives Sent. The others end before the callback runs, and an unlisted state such
// as OUTRO brings no message either.
TEST_P(SchedulerLink, RequestFollowsTheSchedulerState)
{
    // Both values are fixed because they form the request text, here "ANA-Computador:ESTACAO-7".
    CurrentUser = "ANA";
    LocalComputerName = "ESTACAO-7";
    const QList<StateCase> cases{
        {"INATIVO", true, RequestOutcome::Refused, mainwin::cnxmsg::kInactive, false, false},
        {"PARALISADO", true, RequestOutcome::Refused, mainwin::cnxmsg::kInactive, false, false},
        {"PROCESSANDO", true, RequestOutcome::Refused, mainwin::cnxmsg::kBusy, false, false},
        {"AGUARDANDO", false, RequestOutcome::Declined, "", false, true},
        {"AGUARDANDO", true, RequestOutcome::Sent, mainwin::cnxmsg::kSent, true, true},
        {"OUTRO", true, RequestOutcome::Nothing, "", false, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.state);
        // The request column is emptied each round; otherwise the text written by the Sent round
        // would still be there when OUTRO expects "".
        Params("pa_status_sched = ?, pa_cnx_remote_sched = ''", {QString(c.state)});
        QStringList asked;
        const RequestResult r = RequestConnection(cn(), [&](const QString& q) {
            asked << q;
            return c.confirm;
        });
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(asked, c.asked ? QStringList({QString::fromUtf8(mainwin::cnxmsg::kConfirm)}) : QStringList());
        EXPECT_EQ(Param("pa_cnx_remote_sched"), c.written ? "ANA-Computador:ESTACAO-7" : "");
    }
    // No row: nothing at all.
    cn().ExecuteNonQuery("delete from parametros");
    EXPECT_EQ(RequestConnection(cn(), [](const QString&) { return true; }).outcome, RequestOutcome::Nothing);
    EXPECT_FALSE(ShowSchedulerStatus(cn()).present);
    // A database error is told with its description.
    db::Connection closed;
    const RequestResult r = RequestConnection(closed, [](const QString&) { return true; });
    EXPECT_EQ(r.outcome, RequestOutcome::Failed);
    EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(mainwin::cnxmsg::kFailed)));
}

TEST_P(SchedulerLink, WindowShowsTheRowAsStored)
{
    // The two scheduler times are given as text, one with a two-digit year and one with four, and
    // must be shown unchanged. pa_data_cnx is bound as a date, so it has to be formatted and
    // joined to the operator: 14:00:03 and 001 give "29/12/2026 14:00:03 - 001".
    Params("pa_ex_sched = 'SERVIDOR-01', pa_data_cnx = ?, pa_oper_sched = '001', pa_status_sched = 'AGUARDANDO', "
           "pa_prox_horario_sched = '29/12/26 14:30:00', pa_data_atual_sched = '29/12/2026 14:05:12'",
           {QDateTime(QDate(2026, 12, 29), QTime(14, 0, 3))});
    MainConnection.Open(db_->ConnectionString());
    frmConexao w;
    w.ShowForm();
    EXPECT_EQ(w.lblComputador->text(), "SERVIDOR-01");
    EXPECT_EQ(w.lblUltimaConexao->text(), "29/12/2026 14:00:03 - 001");
    EXPECT_EQ(w.lblStatus->text(), "AGUARDANDO");
    EXPECT_EQ(w.lblProximo->text(), "29/12/26 14:30:00");
    EXPECT_EQ(w.lblAtual->text(), "29/12/2026 14:05:12");
    EXPECT_EQ(w.Timer1.interval(), 3000);
    Params("pa_status_sched = 'INATIVO'");
    // Called directly, so the new state shows without waiting for the 3000 ms timer.
    w.Timer1_Timer();
    EXPECT_EQ(w.lblStatus->text(), "INATIVO");
    w.Unload();
    MainConnection.Close();
}

// MervanWin logged on, its connection window open, and iniciar started, requested and
// stopped with SIGTERM: each phase as the window shows it and as a request fares in it.
TEST_P(SchedulerLink, WindowFollowsTheRunningScheduler)
{
    Settings(QStringList{"BASEPASSWORD = Inicial#1"});
    platform::NoProgress none;
    const LogonOutcome logon = RunLogon({"BASE", "Inicial#1"}, none);
    ASSERT_TRUE(logon.ok) << logon.message.toStdString();
    QDir(home_->Path()).mkdir("LOG");
    frmConexao w;
    w.ShowForm();
    std::unique_ptr<QProcess> iniciar;
    // Refreshes by hand, as no event loop runs during the sleeps to fire the timer. It gives up
    // after 600 rounds of 50 ms, about 30 seconds plus the time of the refreshes, and returns at
    // once if the state is already shown.
    auto showing = [&](const QString& state) {
        for (int i = 0; i < 600 && w.lblStatus->text() != state; ++i) {
            QThread::msleep(50);
            w.Timer1_Timer();
        }
        return w.lblStatus->text() == state;
    };
    const QString request = "BASE-Computador:" + LocalComputerName;
    // The step changes the scheduler's condition; the fields after it say what the window, the
    // message boxes and the request column must hold once the state is reached.
    struct Phase {
        const char* name;
        std::function<void()> step;
        const char* state;
        QString computer;
        QStringList boxes;
        QString written;
    };
    const QList<Phase> phases{
        {"before the start", [] {}, "INATIVO", "", {QString::fromUtf8(mainwin::cnxmsg::kInactive)}, ""},
        {"waiting",
         [&] {
             iniciar = dbtest::StartProgram("iniciar", home_->Path());
             // A failed ASSERT here leaves only the lambda; the test itself ends at the wait for
             // AGUARDANDO, which prints the child's error output.
             ASSERT_TRUE(iniciar->waitForStarted(10000));
             // Queued before the click, to answer the question that a request puts in this phase.
             boxes_->Answer(platform::vbYes);
         },
         "AGUARDANDO", platform::ComputerName(),
         {QString::fromUtf8(mainwin::cnxmsg::kConfirm), QString::fromUtf8(mainwin::cnxmsg::kSent)}, request},
        {"after SIGTERM",
         [&] {
             iniciar->terminate();
             ASSERT_TRUE(iniciar->waitForFinished(30000));
             EXPECT_EQ(iniciar->exitCode(), 0);
         },
         "INATIVO", "", {QString::fromUtf8(mainwin::cnxmsg::kInactive)}, ""},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.name);
        p.step();
        ASSERT_TRUE(showing(p.state)) << w.lblStatus->text().toStdString() << " "
                                      << (iniciar ? iniciar->readAllStandardError().toStdString() : "");
        EXPECT_EQ(w.lblComputador->text(), p.computer);
        if (QString(p.state) == "AGUARDANDO") {
            EXPECT_EQ(Param("pa_ip_sched"), LocalIpAddress);
        }
        // The column and the recorded boxes are cleared ahead of the click, so what is checked
        // afterwards comes from this phase's request alone.
        Params("pa_cnx_remote_sched = ''");
        boxes_->Clear();
        w.cmdConectar->click();
        EXPECT_EQ(boxes_->Texts(), p.boxes);
        EXPECT_EQ(Param("pa_cnx_remote_sched"), p.written);
    }
    w.Unload();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SchedulerLink,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access), KindParamName);

} // namespace
