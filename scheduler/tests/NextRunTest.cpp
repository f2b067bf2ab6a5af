#include "Cp1252.h"
#include "ErrorReport.h"
#include "InstalledDb.h"
#include "NextRun.h"
#include "Overdue.h"
#include "PagedLog.h"
#include "SchedulerFixture.h"

#include <QAbstractItemModelTester>
#include <QFile>

namespace {

using Kind = dbtest::InstalledDb::Kind;

struct Schedule {
    const char* program;
    const char* kind;
    const char* day;
    const char* operation;
    const char* late;
    QStringList times;
};

enum Editions { Both, FullOnly, CarriersOnly };

QDateTime At(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "dd/MM/yyyy hh:mm:ss"); }

// A computation's case: the clock, the schedules, the last run recorded, the run shown and
// the result expected ("dd/MM/yyyy hh:mm:ss" + " " + programme + operation, or "" for none).
struct Case {
    const char* name;
    const char* now;
    QList<Schedule> schedules;
    const char* expected;
    const char* shown = nullptr;      // the run shown as base ("SEM" for "SEM HORARIO")
    const char* lastRun = nullptr;    // pa_dt_ultscheduler
    Editions editions = Both;
    bool connectionOnly = false;
};

// 11/03/2026 is a Wednesday (weekday 4).
const QList<Case> kCases = {
    {"no schedules", "11/03/2026 09:00:00", {}, ""},
    {"weekly today, later", "11/03/2026 09:00:00", {{"000001", "S", "246", "001", "N", {"10:00"}}},
     "11/03/2026 10:00:00 000001001"},
    {"weekly passed today, later this week", "11/03/2026 11:00:00", {{"000001", "S", "246", "001", "N", {"10:00"}}},
     "13/03/2026 10:00:00 000001001"},
    {"weekly passed, late run after the base", "11/03/2026 11:00:00", {{"000001", "S", "246", "001", "S", {"10:00"}}},
     "11/03/2026 10:00:00 000001001", "11/03/2026 09:30:00"},
    {"weekly passed, late run before the base", "11/03/2026 11:00:00", {{"000001", "S", "246", "001", "S", {"10:00"}}},
     "13/03/2026 10:00:00 000001001", "11/03/2026 10:00:00"},
    {"weekly passed, late run without a base", "11/03/2026 11:00:00", {{"000001", "S", "246", "001", "S", {"10:00"}}},
     "13/03/2026 10:00:00 000001001"},
    {"weekly passed, next week", "11/03/2026 11:00:00", {{"000001", "S", "4", "001", "N", {"10:00"}}},
     "18/03/2026 10:00:00 000001001"},
    {"weekly earliest of three times", "11/03/2026 11:00:00", {{"000001", "S", "4", "001", "N", {"18:00", "12:30", "08:00"}}},
     "11/03/2026 12:30:00 000001001"},
    {"times compared as times", "11/03/2026 10:00:00", {{"000001", "S", "4", "001", "N", {"9:00"}}},
     "18/03/2026 09:00:00 000001001"},
    {"seconds past the minute", "11/03/2026 10:05:30",
     {{"000001", "S", "4", "001", "N", {"10:05"}}, {"000002", "E", "11/03/2026", "002", "N", {"10:05"}}},
     "18/03/2026 10:05:00 000001001"},
    {"just after midnight, last run yesterday", "11/03/2026 00:02:00", {{"000001", "S", "4", "001", "S", {"00:01"}}},
     "11/03/2026 00:01:00 000001001", nullptr, "10/03/2026 22:00:00"},
    {"last run today is the base", "11/03/2026 11:00:00", {{"000001", "S", "4", "001", "S", {"10:00"}}},
     "18/03/2026 10:00:00 000001001", nullptr, "11/03/2026 10:30:00"},
    {"one date later today", "11/03/2026 11:00:00", {{"000003", "E", "11/03/2026", "002", "N", {"12:00"}}},
     "11/03/2026 12:00:00 000003002"},
    {"one date passed, not late", "11/03/2026 10:00:00", {{"000003", "E", "11/03/2026", "002", "N", {"08:00"}}}, "",
     "11/03/2026 07:00:00"},
    {"one date passed, late after the base", "11/03/2026 10:00:00", {{"000003", "E", "11/03/2026", "002", "S", {"08:00"}}},
     "11/03/2026 08:00:00 000003002", "11/03/2026 07:00:00"},
    {"one date before the base day", "11/03/2026 10:00:00", {{"000003", "E", "10/03/2026", "002", "S", {"23:00"}}}, "",
     "11/03/2026 07:00:00"},
    {"one date of a later month", "11/03/2026 10:00:00", {{"000003", "E", "2/4/2026", "002", "N", {"07:15"}}},
     "02/04/2026 07:15:00 000003002"},
    {"day of month, earliest time ahead", "15/03/2026 10:00:00", {{"000004", "M", "15", "003", "N", {"16:00", "14:00", "08:00"}}},
     "15/03/2026 14:00:00 000004003"},
    {"day of month passed: next month", "20/03/2026 10:00:00", {{"000004", "M", "15", "003", "N", {"14:00", "08:00"}}},
     "15/04/2026 08:00:00 000004003"},
    {"day 31 of January moves to February's last day", "31/01/2026 23:00:00", {{"000004", "M", "31", "003", "N", {"08:00"}}},
     "28/02/2026 08:00:00 000004003"},
    {"a day April lacks, on its last day, after an earlier day", "10/04/2026 10:00:00",
     {{"000004", "M", "31", "003", "N", {"08:00"}}, {"000005", "M", "20", "004", "N", {"09:00"}}},
     "20/04/2026 09:00:00 000005004"},
    {"a day April lacks falls on its last day", "10/04/2026 10:00:00", {{"000004", "M", "31", "003", "N", {"08:00"}}},
     "30/04/2026 08:00:00 000004003"},
    // The same day rule whether the scheduler ran since January or started in February.
    {"day 31, running since its January run", "31/01/2030 08:00:00", {{"000004", "M", "31", "003", "N", {"08:00"}}},
     "28/02/2030 08:00:00 000004003", "31/01/2030 08:00:00"},
    {"day 31, started on 10 February", "10/02/2030 10:00:00", {{"000004", "M", "31", "003", "N", {"08:00"}}},
     "28/02/2030 08:00:00 000004003", nullptr, "31/01/2030 08:00:00"},
    {"day 31, started on 28 February", "28/02/2030 07:00:00", {{"000004", "M", "31", "003", "N", {"08:00"}}},
     "28/02/2030 08:00:00 000004003", nullptr, "31/01/2030 08:00:00"},
    {"day 29, started on 27 February", "27/02/2030 10:00:00", {{"000004", "M", "29", "003", "N", {"08:00"}}},
     "28/02/2030 08:00:00 000004003"},
    {"day 31, after its February run", "28/02/2030 08:00:00", {{"000004", "M", "31", "003", "N", {"08:00"}}},
     "31/03/2030 08:00:00 000004003", "28/02/2030 08:00:00"},
    // A run made in its own due second is not found again by the search after it.
    {"weekly after its run in the due second", "11/03/2026 10:00:00", {{"000001", "S", "4", "001", "N", {"10:00"}}},
     "18/03/2026 10:00:00 000001001", "11/03/2026 10:00:00"},
    {"daily after its run in the due second", "11/03/2026 10:00:00", {{"000001", "S", "1234567", "001", "S", {"10:00"}}},
     "12/03/2026 10:00:00 000001001", "11/03/2026 10:00:00"},
    {"one date after its run in the due second", "11/03/2026 10:00:00", {{"000003", "E", "11/03/2026", "002", "S", {"10:00"}}},
     "", "11/03/2026 10:00:00"},
    {"day of month after its run in the due second", "11/03/2026 10:00:00", {{"000004", "M", "11", "003", "N", {"10:00"}}},
     "11/04/2026 10:00:00 000004003", "11/03/2026 10:00:00"},
    {"next month takes the numerically lowest day", "25/03/2026 10:00:00",
     {{"000006", "M", "10", "003", "N", {"08:00"}}, {"000007", "M", "5", "004", "N", {"09:00"}},
      {"000008", "M", "00", "005", "N", {"07:00"}}},
     "05/04/2026 09:00:00 000007004"},
    {"next month: every schedule of the lowest day", "25/03/2026 10:00:00",
     {{"000006", "M", "5", "003", "N", {"10:00"}}, {"000007", "M", "05", "004", "N", {"08:00"}}},
     "05/04/2026 08:00:00 000007004"},
    {"weekly beats day of month on a tie", "11/03/2026 09:00:00",
     {{"000004", "M", "11", "003", "N", {"10:00"}}, {"000009", "S", "4", "001", "N", {"10:00"}},
      {"000003", "E", "11/03/2026", "002", "N", {"10:00"}}},
     "11/03/2026 10:00:00 000009001"},
    {"day of month beats one date on a tie", "11/03/2026 09:00:00",
     {{"000004", "M", "11", "003", "N", {"10:00"}}, {"000003", "E", "11/03/2026", "002", "N", {"10:00"}}},
     "11/03/2026 10:00:00 000004003"},
    {"one date strictly earlier wins", "11/03/2026 09:00:00",
     {{"000004", "M", "11", "003", "N", {"10:00"}}, {"000009", "S", "4", "001", "N", {"10:00"}},
      {"000003", "E", "11/03/2026", "002", "N", {"09:59"}}},
     "11/03/2026 09:59:00 000003002"},
    {"two weekly on a tie: the lower code", "11/03/2026 09:00:00",
     {{"000012", "S", "4", "001", "N", {"10:00"}}, {"000011", "S", "34", "002", "N", {"10:00"}}},
     "11/03/2026 10:00:00 000011002"},
    {"connection only: weekly of other operations left out", "11/03/2026 09:00:00",
     {{"000012", "S", "4", "002", "N", {"10:00"}}, {"000013", "S", "5", "001", "N", {"10:00"}},
      {"000004", "M", "11", "003", "N", {"11:00"}}},
     "11/03/2026 11:00:00 000004003", nullptr, nullptr, FullOnly, true},
    {"connection only: the connection programme", "11/03/2026 09:00:00",
     {{"000012", "S", "4", "002", "N", {"10:00"}}, {"000013", "S", "5", "001", "N", {"10:00"}}},
     "12/03/2026 10:00:00 000013001", nullptr, nullptr, FullOnly, true},
    {"carriers: SEM HORARIO stays", "11/03/2026 09:00:00", {{"000001", "S", "4", "001", "N", {"10:00"}}}, "", "SEM",
     nullptr, CarriersOnly},
    {"full: SEM HORARIO computes again", "11/03/2026 09:00:00", {{"000001", "S", "4", "001", "N", {"10:00"}}},
     "11/03/2026 10:00:00 000001001", "SEM", nullptr, FullOnly},
    {"hour 20", "11/03/2026 20:10:00", {{"000001", "S", "1234567", "001", "N", {"20:05", "20:15"}}},
     "11/03/2026 20:15:00 000001001"},
    {"one date in 2029", "01/01/2029 00:00:00", {{"000003", "E", "02/01/2029", "002", "N", {"10:00"}}},
     "02/01/2029 10:00:00 000003002"},
    {"1 January 2029 at midnight is a run", "31/12/2028 23:00:00", {{"000003", "E", "01/01/2029", "002", "N", {"00:00"}}},
     "01/01/2029 00:00:00 000003002"},
    {"weekly and day of month after 2029", "28/02/2031 12:00:00",
     {{"000001", "S", "1", "001", "N", {"10:00"}}, {"000004", "M", "28", "003", "N", {"08:00"}}},
     "02/03/2031 10:00:00 000001001"},
};

class NextRunDbTest : public SchedulerTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
        OpenErrorLog();
        OpenProcessLog("");
    }
    void TearDown() override {
        MainConnection.Close();
        db_.reset();
        SchedulerTest::TearDown();
    }
    void Load(const QList<Schedule>& schedules, const char* lastRun) {
        db::Connection& cn = MainConnection;
        cn.ExecuteNonQuery("delete from tabprogramacao");
        cn.ExecuteNonQuery("delete from tabhorario");
        for (const Schedule& s : schedules) {
            cn.ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao, pg_atrasado) "
                               "values (?, ?, ?, ?, ?)",
                               {s.program, s.kind, s.day, s.operation, s.late});
            for (const QString& t : s.times)
                cn.ExecuteNonQuery("insert into tabhorario (hr_cd_prog, hr_hora) values (?, ?)", {s.program, t});
        }
        cn.ExecuteNonQuery("update parametros set pa_dt_ultscheduler = ?",
                           {lastRun ? platform::Value(At(lastRun)) : platform::Value::Null()});
    }
    static QString Text(const std::optional<NextRun>& run) {
        return run ? run->when.toString("dd/MM/yyyy hh:mm:ss") + " " + run->program + run->operation : QString();
    }
    QStringList ProcessLines() {
        QStringList out;
        QFile f(ProcessLog.path);
        f.open(QIODevice::ReadOnly);
        for (const QString& l : platform::SplitLines(platform::FromCp1252(f.readAll())))
            if (l.size() > 9 && l[2] == ':' && l[5] == ':') out << l.mid(9).trimmed();
        return out;
    }
    std::unique_ptr<dbtest::InstalledDb> db_;
};

TEST_P(NextRunDbTest, CasesOfBothEditions) {
    for (const Case& c : kCases) {
        Load(c.schedules, c.lastRun);
        now_ = At(c.now);
        ShownNextRun shown;
        if (c.shown && QByteArray(c.shown) == "SEM") shown.state = ShownNextRun::State::NoRun;
        else if (c.shown) shown = ShownNextRun::From(NextRun{At(c.shown), "000000", "001"});
        if (c.editions != CarriersOnly) {
            EXPECT_EQ(Text(ProximoHorario(shown, c.connectionOnly)), QString(c.expected)) << c.name << " (full)";
        }
        if (c.editions != FullOnly) {
            EXPECT_EQ(Text(ProximoHorarioTR(shown)), QString(c.expected)) << c.name << " (carriers)";
        }
        EXPECT_TRUE(CurrentRoutineName.isEmpty()) << c.name;
    }
    EXPECT_TRUE(ProcessLines().filter("ERRO").isEmpty()) << ProcessLines().join("\n").toStdString();
}

// Unreadable rows are reported by name and passed over; a database error gives no run.
TEST_P(NextRunDbTest, BadRowsAreReportedAndPassedOver) {
    now_ = At("11/03/2026 09:00:00");
    Load({{"000021", "M", "dez", "003", "N", {"08:00"}},
          {"000022", "S", "2x", "001", "N", {"08:00"}},
          {"000023", "E", "31/02/2026", "002", "N", {"08:00"}},
          {"000024", "S", "4", "001", "N", {"25:00", "12:00"}},
          {"000025", "S", "4", "001", "N", {"11:00"}}},
         nullptr);
    const struct { std::optional<NextRun> (*run)(); const char* routine; } editions[] = {
        {[] { return ProximoHorario({}); }, "ProximoHorario"}, {[] { return ProximoHorarioTR({}); }, "ProximoHorarioTR"}};
    int before = 0;
    for (const auto& e : editions) {
        EXPECT_EQ(Text(e.run()), "11/03/2026 11:00:00 000025001") << e.routine;
        const QStringList errors = ProcessLines().filter("ERRO: ").mid(before);
        before += errors.size();
        ASSERT_EQ(errors.size(), 4) << errors.join("\n").toStdString();
        for (const char* program : {"000021", "000022", "000023", "000024"})
            EXPECT_EQ(errors.filter(QString("ERRO: %1-").arg(e.routine)).filter(program).size(), 1) << program;
        EXPECT_EQ(errors.filter("\"25:00\"").size(), 1);
    }
    MainConnection.ExecuteNonQuery("drop table tabhorario");
    EXPECT_EQ(ProximoHorario({}), std::nullopt);
    EXPECT_EQ(CurrentRoutineName, "ProximoHorario");
    EXPECT_EQ(ProcessLines().filter("ERRO: ProximoHorario-").size(), 5);
}

// The overdue check over a late weekly schedule, and the dialog's choices on the database.
TEST_P(NextRunDbTest, MissedRunsAndTheChoicesTaken) {
    now_ = At("11/03/2026 11:00:00");
    Load({{"000031", "S", "4", "001", "S", {"08:00", "10:30", "12:00"}}, {"000032", "E", "11/03/2026", "002", "S", {"09:15"}}},
         "11/03/2026 07:00:00");
    const auto rows = MissedRuns({}, now_, [](const ShownNextRun& s) { return ProximoHorarioTR(s); });
    EXPECT_EQ(rows, (QList<OverdueRow>{{"000031", "08:00", "N"}, {"000032", "09:15", "N"}, {"000031", "10:30", "N"}}));

    OverdueList monitor;
    monitor.Append({"999999", "01:00", "S"});
    QList<OverdueRow> chosen = rows;
    chosen[2].choice = "S";
    TakeOverdueChoices(MainConnection, chosen, monitor, now_);
    EXPECT_EQ(monitor.Rows(), QList<OverdueRow>{chosen[2]});
    EXPECT_EQ(MainConnection.Execute("select pa_dt_ultscheduler from parametros")[0].ToDateTime(), At("11/03/2026 07:00:00"));

    now_ = At("11/03/2026 11:04:50");
    TakeOverdueChoices(MainConnection, rows, monitor, now_);
    EXPECT_TRUE(monitor.IsEmpty());
    EXPECT_EQ(MainConnection.Execute("select pa_dt_ultscheduler from parametros")[0].ToDateTime(), At("11/03/2026 11:04:00"));
    // Counted from there, nothing is missed any more.
    EXPECT_TRUE(MissedRuns({}, now_, [](const ShownNextRun& s) { return ProximoHorarioTR(s); }).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NextRunDbTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

TEST(NextRunTexts, MonitorAndPublishedForms) {
    const NextRun run{QDateTime(QDate(2031, 3, 2), QTime(10, 0)), "000001", "001"};
    const NextRun shortCodes{QDateTime(QDate(2026, 3, 11), QTime(9, 5)), "17", "1"};
    const struct { std::optional<NextRun> run; const char* text; const char* lbl; const char* published; } cases[] = {
        {std::nullopt, "01/01/29 00:00:00 ", "SEM HORARIO", "01/01/29 00:00:00"},
        {run, "02/03/31 10:00:00 000001001", "02/03/31 10:00:00", "02/03/31 10:00:00"},
        {shortCodes, "11/03/26 09:05:00 17    1  ", "11/03/26 09:05:00", "11/03/26 09:05:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextRunText(c.run), QString(c.text));
        EXPECT_EQ(NextRunText(c.run).size(), c.run ? 27 : 18);
        EXPECT_EQ(ShownNextRun::From(c.run).LblProx(), QString(c.lbl));
        EXPECT_EQ(PublishedNextRunText(NextRunText(c.run) + "  Aguardando"), QString(c.published));
    }
    EXPECT_EQ(ShownNextRun().LblProx(), "");
    EXPECT_EQ(ShownNextRun::From(run).LblCod(), "000001");
    EXPECT_EQ(ShownNextRun::From(run).LblCdOperacao(), "001");
}

TEST(OverdueListModel, ToggleAppendRemoveAndTheCarriersDisplay) {
    OverdueList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Código"));
    EXPECT_EQ(list.headerData(2, Qt::Horizontal).toString(), "OK");
    list.SetRows({{"000001", "08:00", "N"}, {"000002", "09:00", "X"}});
    list.Toggle(0);
    list.Toggle(1);
    list.Toggle(7);
    EXPECT_EQ(list.data(list.index(0, 2)).toString(), "S");
    EXPECT_EQ(list.data(list.index(1, 2)).toString(), "N");

    // The display serves the list's first row (today, at its time) before any computed run.
    int computed = 0;
    const NextRun later{QDateTime(QDate(2026, 3, 11), QTime(15, 0)), "000009", "009"};
    const NextRunComputation compute = [&](const ShownNextRun&) { ++computed; return std::optional<NextRun>(later); };
    ShownNextRun shown = ShownNextRun::From(NextRun{QDateTime(QDate(2026, 3, 11), QTime(7, 0)), "000005", "005"});
    const QDate today(2026, 3, 11);
    EXPECT_EQ(ShowNextRun(shown, list, false, today, compute), "11/03/26 08:00:00 000001");
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(ShowNextRun(shown, list, true, today, compute), "11/03/26 08:00:00 000001");
    EXPECT_EQ(shown.LblCdOperacao(), "005");
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(computed, 0);
    // One row left and no update: the computation; then the last row with update.
    EXPECT_EQ(ShowNextRun(shown, list, false, today, compute), "11/03/26 15:00:00 000009009");
    EXPECT_EQ(ShowNextRun(shown, list, true, today, compute), "11/03/26 09:00:00 000002");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(ShowNextRun(shown, list, true, today, compute), "11/03/26 15:00:00 000009009");
    EXPECT_EQ(computed, 2);
    list.Append({"000003", "10:00", "S"});
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(OverdueRuns, StopWhenAComputationDoesNotMoveOn) {
    const QDateTime now(QDate(2026, 3, 11), QTime(11, 0));
    const NextRun stuck{QDateTime(QDate(2026, 3, 11), QTime(8, 0)), "000001", "001"};
    const auto rows = MissedRuns({}, now, [&](const ShownNextRun&) { return std::optional<NextRun>(stuck); });
    EXPECT_EQ(rows, QList<OverdueRow>{(OverdueRow{"000001", "08:00", "N"})});
    EXPECT_TRUE(MissedRuns({}, now, [](const ShownNextRun&) { return std::optional<NextRun>(); }).isEmpty());
}

} // namespace
