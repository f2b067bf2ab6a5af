// What the schedule overview reads: the calendars, the time lists and searches, and the
// deletion with its clean-up reset, on PostgreSQL and on the file database.

#include "InstalledDb.h"
#include "ScheduleRows.h"
#include "ScheduleOverview.h"
#include "ScheduleSave.h"

#include <gtest/gtest.h>

using namespace schedules;
using dbtest::InstalledDb;

// Each case gives the expected month length and the first and last CalendarDay, read as day,
// weekday column (1 Sunday to 7 Saturday) and row. August 2020 starts on a Saturday, {1, 7, 1}, so
// the 2nd opens row 2 and the 31st, a Monday, falls in row 6. February 2000 has 29 days and 1900
// has 28, because a century year is a leap year only when divisible by 400.
TEST(OverviewCalendar, MonthsAndPlacing) {
    const struct {
        const char* month;
        const char* year;
        int days;
        CalendarDay first, last;
    } cases[] = {
        {"Agosto", "2020", 31, {1, 7, 1}, {31, 2, 6}},       // starts on a Saturday: 30 and 31 in row 6
        {"Fevereiro", "2015", 28, {1, 1, 1}, {28, 7, 4}},    // 28 days from a Sunday: four rows
        {"Fevereiro", "2024", 29, {1, 5, 1}, {29, 5, 5}},
        {"Fevereiro", "2000", 29, {1, 3, 1}, {29, 3, 5}},
        {"Fevereiro", "1900", 28, {1, 5, 1}, {28, 4, 5}},
        {"Fevereiro", "2023", 28, {1, 4, 1}, {28, 3, 5}},
    };
    for (const auto& c : cases) {
        const auto days = CalendarOf(c.month, c.year);
        ASSERT_TRUE(days) << c.month << c.year;
        EXPECT_EQ(days->size(), c.days) << c.month << c.year;
        EXPECT_EQ(days->first(), c.first) << c.month << c.year;
        EXPECT_EQ(days->last(), c.last) << c.month << c.year;
    }
    // Month names must match exactly, capital included, and the year must be a usable four-digit
    // number; otherwise the result is empty rather than a calendar of some default month.
    for (const auto& [month, year] : {std::pair{"Agosto", "0000"}, std::pair{"Agosto", "20a0"}, std::pair{"Agosto", ""},
                                      std::pair{"agosto", "2020"}, std::pair{"", "2020"}})
        EXPECT_FALSE(CalendarOf(month, year)) << month << "/" << year;
    EXPECT_EQ(MonthToNumber("Março"), "03");
    EXPECT_EQ(MonthToNumber("Marco"), "");
    EXPECT_EQ(NumberToMonth("12"), "Dezembro");
    EXPECT_EQ(NumberToMonth("13"), "");
    // An entry is the time, three spaces and the code. CodeOfEntry has to undo exactly this
    // layout, so a change to the spacing must be made in both functions.
    EXPECT_EQ(TimeEntry("08:00", "000123"), "08:00   000123");
    EXPECT_EQ(CodeOfEntry("08:00   000123"), "000123");
}

namespace {

class OverviewTest : public ::testing::TestWithParam<InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<InstalledDb>(GetParam());
    }
    db::Connection& cn() { return db_->Connection(); }
    // Rows go in through InsertSchedule, not through SaveSchedule, so these tests check the
    // reading side without depending on the save. One operation, 001, is the default.
    void Schedule(const QString& code, const QString& kind, const QString& day, const QStringList& times,
                  const QStringList& ops = {"001"}) {
        InsertSchedule(cn(), code, kind, day, times, ops);
    }
    std::unique_ptr<InstalledDb> db_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, OverviewTest,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

TEST_P(OverviewTest, CalendarsMarkWeeklyDaysAndLegacyRows) {
    // The digits of a weekly schedule are weekdays with 1 as Sunday, so "17" marks the Sundays 5,
    // 12, 19, 26 and the Saturdays 4, 11, 18, 25 of May 2024.
    Schedule("000001", "S", "17", {"08:00"});
    Schedule("000002", "E", "14/05/2024", {"09:00"});
    cn().ExecuteNonQuery("insert into programacao (pr_tipo, pr_data_prog) values ('D', '08')");
    cn().ExecuteNonQuery("insert into programacao (pr_tipo, pr_data_prog) values ('E', '22/05/2024')");
    const QSet<int> sundaysSaturdays{4, 5, 11, 12, 18, 19, 25, 26};
    EXPECT_EQ(MarkedDays(cn(), 2024, 5, false), sundaysSaturdays);
    QSet<int> all = sundaysSaturdays;
    all << 8 << 22;  // the one date of tabprogramacao (the 14th) does not mark
    EXPECT_EQ(MarkedDays(cn(), 2024, 5, true), all);
}

TEST_P(OverviewTest, TimeListsAndSearches) {
    Schedule("000010", "S", "2", {"08:00", "12:00"});
    Schedule("000011", "S", "23", {"08:00"});
    Schedule("000020", "E", "06/05/2024", {"08:00", "10:00"}, {"001", "980", "010"});
    Schedule("000021", "E", "06/05/2024", {"08:00"});
    Schedule("000030", "M", "06", {"07:00"});
    const QDate monday(2024, 5, 6);
    // Monday is digit 2, found in both "2" and "23". Times stay grouped by schedule code, which is
    // why 12:00 of 000010 comes before 08:00 of 000011.
    EXPECT_EQ(WeeklyTimes(cn(), monday),
              (QStringList{"08:00   000010", "12:00   000010", "08:00   000011"}));
    EXPECT_TRUE(WeeklyTimes(cn(), QDate(2024, 5, 5)).isEmpty());
    // one date's several operation rows collapse; 000021 at the same time is hidden
    EXPECT_EQ(AllTimes(cn(), monday),
              (QStringList{"08:00   000010", "12:00   000010", "08:00   000011", "08:00   000020", "10:00   000020",
                           "07:00   000030"}));
    // The three operations of 000020 still give one entry for each of its two times, and 000021 is
    // dropped here too because 08:00 is already listed for that date.
    EXPECT_EQ(TimesOf(cn(), "E", "06/05/2024"), (QStringList{"08:00   000020", "10:00   000020"}));
    EXPECT_EQ(TimesOf(cn(), "M", "06"), QStringList{"07:00   000030"});
    EXPECT_TRUE(TimesOf(cn(), "M", "00").isEmpty());
    EXPECT_TRUE(ScheduleExists(cn(), "000030"));
    EXPECT_FALSE(ScheduleExists(cn(), ""));
}

TEST_P(OverviewTest, DeletionAndCleanupReset) {
    Schedule("000010", "S", "2", {"08:00", "12:00"});
    Schedule("000011", "S", "3", {"09:00"});
    // Both columns start away from their reset values, so the N and 0 read at the end can only
    // come from ResetCleanup.
    cn().ExecuteNonQuery("update parametros set pa_limpeza = 'S', pa_periodo_limpeza = 6");
    DeleteSchedule(cn(), "000010");
    ResetCleanup(cn());
    EXPECT_FALSE(ScheduleExists(cn(), "000010"));
    // Two times belonged to 000010 and one to 000011; the one row left shows that the deletion is
    // limited to the given code.
    EXPECT_EQ(cn().Execute("select count(*) from tabhorario")[0].ToInt64(), 1);
    db::Recordset rs = cn().Execute("select pa_limpeza, pa_periodo_limpeza from parametros");
    EXPECT_EQ(rs[0].ToString(), "N");
    EXPECT_EQ(rs[1].ToInt64(), 0);
}
