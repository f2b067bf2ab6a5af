// The ten-second tick, the next-run display and the window's buttons on the database, with
// the clock fixed and recording doubles of the runners and the version report.

#include "InstalledProgramFolder.h"
#include "PagedLog.h"
#include "SchedulerDb.h"
#include "SchedulerFixture.h"
#include "Services.h"
#include "StatusChannel.h"
#include "Tick.h"

#include <stdexcept>

namespace {

using Kind = dbtest::InstalledDb::Kind;

// Day first, as the expected texts of these tests are. A text that does not fit the format gives
// an invalid QDateTime rather than an error.
QDateTime At(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "dd/MM/yyyy hh:mm:ss"); }

// Records the calls and moves the next run as the runners do; a run takes 20 seconds.
class RecordingServices : public SchedulerServices {
public:
    // Keeps references to the fixture's model, call list and clock, so the fixture has to take the
    // double out of service before those members go.
    RecordingServices(MonitorModel& m, QStringList& calls, QDateTime& now) : m_(m), calls_(calls), now_(now) {}
    void Executa_Programacao(MonitorModel&, const MonitorHooks&) override {
        calls_ << "full " + m_.lblCod;
        // The clock moves before the run can fail, so whatever the tick stamps afterwards carries
        // the time at the run's end.
        now_ = now_.addSecs(20);
        // Programme code 000666 stands for a failing run: the call is recorded and the 20 seconds
        // have passed, but the next run is not recomputed.
        if (m_.lblCod == "000666") throw std::runtime_error("falha no runner");
        DisplayHorario(m_, true, false);
    }
    void Executa_ProgramacaoTR(MonitorModel&, const MonitorHooks&) override {
        calls_ << "tr " + m_.lblCod;
        now_ = now_.addSecs(20);
        ShowNextRun(m_, true);
    }
    QString ReportVersions() override {
        calls_ << "versions";
        return QStringLiteral("versoes informadas");
    }

private:
    MonitorModel& m_;
    QStringList& calls_;
    QDateTime& now_;
};

class TickTest : public InstalledSchedulerTest {
protected:
    void SetUp() override {
        InstalledSchedulerTest::SetUp();
        // A skip in the base SetUp leaves only that function, so without this check the lines
        // below would go on without an installed database.
        if (IsSkipped()) return;
        OpenSchedulerLog();
        OpenErrorLog();
        OpenProcessLog("");
        ASSERT_TRUE(ReadDatabaseSettings());
        SetServices(std::make_unique<RecordingServices>(m_, calls_, now_));
        // The common start: the full runner chosen by 'S', no vacuum recorded and no connection
        // request pending. The tests change single columns from here.
        Set("pa_averba='S', pa_vacuum=NULL, pa_dt_ultscheduler=NULL, pa_cnx_remote_sched=''");
        SetSchedulerState(SchedulerStatus::Waiting);
        // A weekly connection programme on Wednesdays at 10:05 (11/03/2026 is one).
        Schedule("000001", "4", "001", {"10:05"});
    }
    void TearDown() override {
        // Released while m_, calls_ and now_ still exist, because the double refers to them.
        SetServices(nullptr);
        InstalledSchedulerTest::TearDown();
    }
    // Writes one programme row and one row for each of its times. The day digit counts from Sunday
    // as 1: "4" is Wednesday, "5" is Thursday.
    void Schedule(const char* code, const char* days, const char* operation, const QStringList& times) {
        folder_->InsertRow("tabprogramacao", {{"pg_cd_prog", code}, {"pg_tp_prog", "S"}, {"pg_dia", days},
                                              {"pg_cd_operacao", operation}, {"pg_atrasado", "N"}});
        for (const QString& t : times) folder_->InsertRow("tabhorario", {{"hr_cd_prog", code}, {"hr_hora", t}});
    }
    // Puts a next run straight into the model without computing it from the tables, so a test can
    // show a time or a programme that the schedule would not give.
    void Show(const char* when, const char* code = "000001", const char* operation = "001") {
        SetShownNextRun(m_, ShownNextRun::From(NextRun{At(when), code, operation}));
    }
    // Sets the clock and calls the tick directly. No event loop or real timer takes part, so a
    // test decides at which second a tick happens.
    TickResult Tick(const char* now) {
        now_ = At(now);
        return Timer1_Timer(m_, hooks_);
    }
    MonitorModel m_;
    MonitorHooks hooks_;
    QStringList calls_;
    testsupport::RegionalScope regional_;
};

TEST_P(TickTest, DueAtTheMinuteWithTheEditionsRunner) {
    // A shown time with seconds falls due at the next full minute: 10:05:30 is not yet due at
    // 10:05:59 but is at 10:06:00, while 10:05:00 is due at once. pa_averba chooses the runner:
    // "S" in either case the full one; "N", empty and null the TR one.
    const struct { const char* averba; const char* shown; const char* now; const char* call; } cases[] = {
        {"S", "11/03/2026 10:05:00", "11/03/2026 10:04:59", nullptr},
        {"S", "11/03/2026 10:05:00", "11/03/2026 10:05:00", "full 000001"},
        {"s", "11/03/2026 10:05:30", "11/03/2026 10:05:59", nullptr},
        {"s", "11/03/2026 10:05:30", "11/03/2026 10:06:00", "full 000001"},
        {"N", "11/03/2026 10:05:00", "11/03/2026 10:05:09", "tr 000001"},
        {"", "11/03/2026 10:05:00", "11/03/2026 10:07:00", "tr 000001"},
        {nullptr, "11/03/2026 10:05:00", "11/03/2026 10:07:00", "tr 000001"},
    };
    for (const auto& c : cases) {
        Set("pa_averba=?", {c.averba ? platform::Value(c.averba) : platform::Value::Null()});
        Show(c.shown);
        // These ticks all fall in hour 10. Marking that hour as reported keeps "versions" out of
        // calls_, which is compared as a whole.
        m_.lastReportedHour = "10";
        calls_.clear();
        EXPECT_EQ(Tick(c.now).end, TickEnd::Continue);
        EXPECT_EQ(calls_, c.call ? QStringList{c.call} : QStringList()) << c.averba << " " << c.now;
        EXPECT_TRUE(m_.timerOn);
        // The label shows the time to the minute, the first 16 characters: "11/03/2026 10:04" for
        // 10:04:59.
        EXPECT_EQ(m_.lblHora, QString(c.now).left(16));
        // The runner moved the next run on: a week later, and published.
        if (c.call) {
            EXPECT_EQ(m_.lblProx, "18/03/26 10:05:00") << c.now;
            EXPECT_EQ(Column("pa_prox_horario_sched"), "18/03/26 10:05:00");
        }
        // The heartbeat is written last: a run begun at 10:05:00 leaves 10:05:20, a tick without a
        // run leaves its own time.
        EXPECT_EQ(Column("pa_data_atual_sched"), now_.toString("dd/MM/yyyy hh:mm:ss"));  // after the run
    }
}

TEST_P(TickTest, WithoutANextRunOnlyRequestsAndTheHeartbeat) {
    SetShownNextRun(m_, ShownNextRun::From(std::nullopt));
    EXPECT_EQ(m_.lblProx, "SEM HORARIO");
    // Hour 20 with nothing known: no vacuum, no version report, no run.
    EXPECT_EQ(Tick("11/03/2026 20:30:00").end, TickEnd::Continue);
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_EQ(Column("pa_vacuum"), "");
    EXPECT_EQ(Column("pa_data_atual_sched"), "11/03/2026 20:30:00");

    // A request runs the next connection programme (another operation is shown).
    Schedule("000002", "4", "002", {"20:40"});
    // At 20:30:10 on a Wednesday, 000002 at 20:40 would come first, yet the request picks 000001,
    // whose next time is a week away, because it is the one with the connection operation 001.
    Set("pa_cnx_remote_sched='ana'");
    EXPECT_EQ(Tick("11/03/2026 20:30:10").end, TickEnd::Continue);
    EXPECT_EQ(calls_, QStringList{"full 000001"});
    // A column of blanks counts as cleared too, hence the trim.
    EXPECT_EQ(Column("pa_cnx_remote_sched").trimmed(), "");

    // No connection programme: nothing runs, the request is cleared, and the regular next
    // run stays shown.
    folder_->Db().ExecuteNonQuery("delete from tabprogramacao where pg_cd_prog='000001'");
    SetShownNextRun(m_, ShownNextRun::From(NextRun{At("11/03/2026 20:40:00"), "000002", "002"}));
    Set("pa_cnx_remote_sched='ana'");
    calls_.clear();
    EXPECT_EQ(Tick("11/03/2026 20:30:20").end, TickEnd::Continue);
    // With a next run shown again the hourly version report comes back, and it is the one call
    // made.
    EXPECT_EQ(calls_, QStringList{"versions"});
    EXPECT_EQ(m_.lblProx, "11/03/26 20:40:00");
    EXPECT_EQ(Column("pa_cnx_remote_sched").trimmed(), "");
    EXPECT_EQ(Column("pa_data_atual_sched"), "11/03/2026 20:30:20");
}

TEST_P(TickTest, VacuumOnceADayInHour20AndTheVersionsEachHour) {
    // A run later than the last tick of the table, so that no programme falls due and calls_ holds
    // version reports alone.
    Show("18/03/2026 10:05:00");
    const bool pg = GetParam() == Kind::PostgreSql;
    // The versions column is a running total: the first tick reports for hour 19, 20:00:05 for
    // hour 20, 20:00:15 adds nothing, and hour 20 of the next day counts as a new hour.
    const struct { const char* now; bool vacuum; int versions; } ticks[] = {
        {"11/03/2026 19:59:55", false, 1}, {"11/03/2026 20:00:05", true, 2}, {"11/03/2026 20:00:15", false, 2},
        {"11/03/2026 20:59:59", false, 2}, {"11/03/2026 21:00:00", false, 3}, {"12/03/2026 20:10:00", true, 4},
    };
    for (const auto& t : ticks) {
        EXPECT_EQ(Tick(t.now).end, TickEnd::Continue);
        // The vacuum records the database's time in pa_vacuum.
        EXPECT_EQ(!Column("pa_vacuum").isEmpty(), pg && t.vacuum) << t.now;
        // Emptied so that the next check sees that tick's own write. As 20:00:15 still expects no
        // vacuum, something other than this column must hold back a second one on the same day.
        Set("pa_vacuum=NULL");
        EXPECT_EQ(calls_.count("versions"), t.versions) << t.now;
        EXPECT_FALSE(ProcessLog.open);
        EXPECT_FALSE(ErrorLog.open);
    }
}

TEST_P(TickTest, AutoRunsTheShownProgrammeAndShutsDown) {
    // Thursday 08:00 comes before the next Wednesday, so after the first run the model shows
    // 000003 for 12/03.
    Schedule("000003", "5", "002", {"08:00"});
    m_.gTipoExec = "-auto";
    Show("11/03/2026 10:05:00");
    // Due as well: the runner runs twice, the second time for the run the first one computed.
    const TickResult r = Tick("11/03/2026 10:05:00");
    EXPECT_EQ(r.end, TickEnd::ShutDown);
    // 000003 runs at 10:05:20, almost a day early: with "-auto" the shown programme runs whether
    // due or not. The parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(calls_, (QStringList{"full 000001", "versions", "full 000003"}));
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
    EXPECT_EQ(Column("pa_ex_sched"), "");
}

TEST_P(TickTest, ErrorPathsAlertOncePerOutageAndEndFatally) {
    Show("11/03/2026 10:05:00");
    MainConnection.Close();
    // The first failing tick of an outage alerts and leaves "N", the second finds the outage known
    // and leaves "S". Clearing the switch before each tick makes sure the value read was set by
    // that tick.
    for (const char* expectedSwitch : {"N", "S"}) {  // the alert takes the switch back to "N", once
        AlertSwitch.clear();
        EXPECT_EQ(Tick("11/03/2026 10:06:00").end, TickEnd::Continue);
        EXPECT_EQ(AlertSwitch, expectedSwitch);
        // A lost connection does not stop the timer, so a later tick can find the database back.
        // The tick gives up before it fills lblHora.
        EXPECT_TRUE(m_.timerOn);
        EXPECT_TRUE(m_.lblHora.isEmpty());
        EXPECT_TRUE(calls_.isEmpty());
    }
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Erro na busca do tipo de intalação.Erro : ")));
    ASSERT_TRUE(OpenSchedulerDatabase());
    // Not due at 10:06:10, so this tick does nothing but succeed, and that success is what ends
    // the outage and arms the alert again.
    Show("12/03/2026 10:05:00");
    EXPECT_EQ(Tick("11/03/2026 10:06:10").end, TickEnd::Continue);
    MainConnection.Close();
    AlertSwitch.clear();
    Tick("11/03/2026 10:06:20");
    EXPECT_EQ(AlertSwitch, "N");  // a new outage alerts again

    // Error path B: reported, the fatal window's text, the timer off.
    ASSERT_TRUE(OpenSchedulerDatabase());
    OpenProcessLog("");
    Show("11/03/2026 10:05:00", "000666");
    const TickResult r = Tick("11/03/2026 10:07:00");
    EXPECT_EQ(r.end, TickEnd::Fatal);
    EXPECT_EQ(r.fatalText, "Timer1_Timer-falha no runner");
    EXPECT_FALSE(m_.timerOn);
    EXPECT_TRUE(Logged().contains("ERRO: Timer1_Timer-falha no runner-"));
}

TEST_P(TickTest, RefreshAndTheCloseRequest) {
    // A past run of a programme that is not in the tables: were it still shown after the refresh,
    // the next run would not have been recomputed.
    Show("01/01/2026 00:00:00", "000009", "009");
    EXPECT_EQ(cmdRefresh_Click(m_), "");
    EXPECT_EQ(m_.lblProx, "11/03/26 10:05:00");  // from Saturday 07/03, the next Wednesday
    EXPECT_TRUE(m_.timerOn);

    testsupport::ScriptedMsgBoxes boxes;
    // The answer is queued before the call that asks, since no one is there to click.
    boxes.Answer(platform::vbNo);
    EXPECT_FALSE(AnswerCloseRequest(hooks_));
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].title, "Pergunta");
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    boxes.Answer(platform::vbYes);
    EXPECT_TRUE(AnswerCloseRequest(hooks_));
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
    EXPECT_EQ(Column("pa_ex_sched"), "");
    EXPECT_FALSE(MainConnection.IsOpen());
    OpenProcessLog("");
    // The close request has shut the connection, so the refresh fails and hands back its text,
    // headed by the routine's name, instead of throwing.
    EXPECT_TRUE(cmdRefresh_Click(m_).startsWith("cmdRefresh_Click-"));
    EXPECT_TRUE(Logged().contains("ERRO: cmdRefresh_Click-"));
}

TEST_P(TickTest, TheTimerIsOffWhileItsTickRuns) {
    int ended = 0;
    // Starts as true so that the test fails if the hook is never called during the run.
    bool activeDuringRun = true;
    MonitorTimer* self = nullptr;
    // The hook is set before the timer exists, so it reaches the timer through self, which is
    // filled in right after construction and before the first Fire.
    hooks_.trayAdd = [&](const QString&) { activeDuringRun = self->IsActive(); };
    MonitorTimer running(m_, hooks_, [&](const TickResult&) { ++ended; });
    self = &running;
    EXPECT_EQ(running.Interval(), 10000);
    EXPECT_FALSE(running.IsActive());
    m_.timerOn = true;
    SyncMonitorTimer();
    EXPECT_TRUE(running.IsActive());
    // Due at the fixture's starting clock, so Fire really carries out a run.
    Show("07/03/2026 14:05:00");
    running.Fire();
    EXPECT_FALSE(activeDuringRun);
    EXPECT_TRUE(running.IsActive());
    EXPECT_EQ(ended, 0);
    // A fatal tick calls the end callback once and leaves the timer off; the ordinary tick before
    // it did neither.
    Show("07/03/2026 14:05:00", "000666");
    running.Fire();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(running.IsActive());
}

// Runs each test on both kinds of database and names it after the kind.
INSTANTIATE_TEST_SUITE_P(Kinds, TickTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
