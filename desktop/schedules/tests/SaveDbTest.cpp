// The schedule save on PostgreSQL and on the file database: the rows in order, the
// programme counter, the kept programs of the site, the refusal order, the clean-up
// setting, rollback; and the scheduler's next-run computation on what the save wrote.

#include "FailInserts.h"
#include "InstalledDb.h"
#include "NextRun.h"
#include "ScheduleSave.h"
#include "TwoWorkstations.h"

#include <gtest/gtest.h>

using namespace schedules;
using dbtest::InstalledDb;
using platform::Value;

namespace {

// Each test runs once per database kind with two connections to the same database: cn() prepares
// and reads the rows, and saving_ is handed to SaveSchedule beside it.
class ScheduleSaveTest : public ::testing::TestWithParam<InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<InstalledDb>(GetParam());
        saving_ = db_->OpenAnother();
    }
    db::Connection& cn() { return db_->Connection(); }
    SaveOutcome Save(const ScheduleEntry& e) { return SaveSchedule(cn(), *saving_, e); }
    // Each row becomes one string with its cells joined by "|", so S, 246 and 001 read as
    // "S|246|001" and a whole result can be compared as a list. Row order is whatever the query
    // asks for.
    QStringList Rows(const QString& sql, const QList<Value>& params = {}) {
        QStringList out;
        db::Recordset rs = cn().Execute(sql, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i) cells << rs.Field(i).ToString();
            out << cells.join('|');
        }
        return out;
    }
    // tabprogramacao rows of a code in insertion order is not guaranteed by SQL: the
    // operations are compared as written through a sequence of their own where it matters.
    QStringList Operations(const QString& code) {
        // Sorting by operation code makes the comparison independent of the order in which the
        // rows were written.
        return Rows("select pg_tp_prog, pg_dia, pg_cd_operacao from tabprogramacao where pg_cd_prog = ? order by pg_cd_operacao",
                    {code});
    }
    // An empty kind is stored as null rather than as empty text. The last argument goes to
    // oe_antes_cnx, where "S" marks an operation that runs before the connection.
    void AddOperation(const QString& code, const QString& kind, const QString& after = "N") {
        cn().ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo, oe_antes_cnx) "
                             "values (?, '001', ?, ?, ?)",
                             {code, "OP " + code, kind.isEmpty() ? Value::Null() : Value(kind), after});
    }
    // A valid entry without a code, so saving it creates a new schedule on Monday, Wednesday and
    // Friday. Tests change single fields of it to reach one particular case.
    static ScheduleEntry Weekly() {
        ScheduleEntry e;
        e.weekdays = "246";
        e.times = {"08:00", "14:30"};
        return e;
    }
    std::unique_ptr<InstalledDb> db_;
    // Declared after db_ so that it is destroyed first, and the second connection is gone before
    // the database it was opened from.
    std::unique_ptr<db::Connection> saving_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, ScheduleSaveTest,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

TEST_P(ScheduleSaveTest, OneScheduleSavedOnTwoWorkstationsAtOnceHoldsOneOfTheSaves) {
    // One saves 10:00, the other 11:00, at the same moment: the schedule ends as one of
    // them saved it, never with both times.
    const SaveOutcome first = Save(Weekly());
    ASSERT_EQ(first.kind, SaveOutcome::Kind::Saved) << first.message.toStdString();
    const int rounds = 100;
    QStringList ends;
    const QList<QString> got = dbtest::RaceOnTwoConnections(
        *db_, rounds,
        [&](db::Connection& c, int, int side) {
            // Both sides write the same code and differ in the time alone, so the time left in the
            // table tells which save came last.
            ScheduleEntry e = Weekly();
            e.code = first.code;
            e.times = {side ? QStringLiteral("11:00") : QStringLiteral("10:00")};
            // WriteSchedule is called directly with the connection of its side, since Save would
            // put both sides on the fixture's shared connections.
            const SaveOutcome o = WriteSchedule(c, e);
            return o.kind == SaveOutcome::Kind::Saved ? QStringLiteral("saved") : o.message;
        },
        [&](int) {
            // The state is recorded as times, a slash and the number of operation rows. Two mixed
            // saves would show up as "10:00 11:00 / 1" or as "10:00 / 2".
            ends << Rows("select hr_hora from tabhorario where hr_cd_prog = ? order by hr_hora", {first.code}).join(' ') +
                        " / " + QString::number(Operations(first.code).size());
        });
    // Neither side may be refused or fail: the saves have to wait for each other, so 100 rounds
    // must give 200 successes.
    EXPECT_EQ(got.count("saved"), 2 * rounds);
    for (const QString& end : ends) EXPECT_TRUE(end == "10:00 / 1" || end == "11:00 / 1") << end.toStdString();
}

TEST_P(ScheduleSaveTest, WeeklyScheduleRowsAndCounter) {
    // A null counter is the state before any code was given; it counts as 0, and the first code is
    // that number padded to six digits.
    cn().ExecuteNonQuery("update parametros set pa_cod_prog = null");
    const SaveOutcome first = Save(Weekly());
    ASSERT_EQ(first.kind, SaveOutcome::Kind::Saved) << first.message.toStdString();
    EXPECT_EQ(first.code, "000000");
    EXPECT_EQ(Operations("000000"), QStringList{"S|246|001"});
    EXPECT_EQ(Rows("select hr_hora from tabhorario where hr_cd_prog = '000000' order by hr_hora"),
              (QStringList{"08:00", "14:30"}));
    EXPECT_EQ(Save(Weekly()).code, "000001");
    // The counter holds the next code to give, not the last one given. At 9999 the save uses
    // 009999 and the counter goes back to 0.
    cn().ExecuteNonQuery("update parametros set pa_cod_prog = 9999");
    EXPECT_EQ(Save(Weekly()).code, "009999");
    EXPECT_EQ(Rows("select pa_cod_prog from parametros"), QStringList{"0"});
    // 000000 and 000001 are still schedules: the wrapped counter passes them over
    EXPECT_EQ(Save(Weekly()).code, "000002");
}

TEST_P(ScheduleSaveTest, AllOperationsInTheirOrderAndAnExistingScheduleRewritten) {
    AddOperation("010", "");
    AddOperation("011", "");
    AddOperation("020", "E");
    ScheduleEntry e = Weekly();
    // Each source adds its own operations to the fixed 001: the export list gives 010 and 011, the
    // automated processes 020, and the automatic export 980. Five rows result, each with the same
    // kind and days.
    e.exportTicked = true;
    e.exportOperations = {"011", "010"};
    e.autoExport = true;
    e.automatedProcesses = {"020"};
    const SaveOutcome saved = Save(e);
    ASSERT_EQ(saved.kind, SaveOutcome::Kind::Saved);
    EXPECT_EQ(Operations(saved.code), (QStringList{"S|246|001", "S|246|010", "S|246|011", "S|246|020", "S|246|980"}));
    // the same schedule on the 5th of every month at one time, exports off
    ScheduleEntry again;
    // Setting the code turns the save into a rewrite of that schedule instead of a new one.
    again.code = saved.code;
    again.dayOfMonth = "5 ";
    // The weekdays are left filled on purpose: the day of the month must win, and "5 " must be
    // stored as "05".
    again.weekdays = "246";
    again.times = {"09:00"};
    ASSERT_EQ(Save(again).kind, SaveOutcome::Kind::Saved);
    // The five earlier rows are replaced, not added to; the same holds for the two earlier times
    // below.
    EXPECT_EQ(Operations(saved.code), QStringList{"M|05|001"});
    EXPECT_EQ(Rows("select hr_hora from tabhorario where hr_cd_prog = ?", {saved.code}), QStringList{"09:00"});
}

TEST_P(ScheduleSaveTest, KeptProgramsOfTheSiteUpToTen) {
    const QString code = "000050";
    // Rebuilds the state before each save: the schedule on day 1 with 001, the given number of
    // type C operations numbered from 100, and operation 200. Both tables are emptied first
    // because the previous save has already changed them.
    auto schedule = [&](int programs) {
        cn().ExecuteNonQuery("delete from tabprogramacao");
        cn().ExecuteNonQuery("delete from taboperacao");
        cn().ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao) values (?, 'S', '1', '001')",
                             {code});
        for (int i = 0; i < programs; ++i) {
            const QString op = QString::number(100 + i);
            AddOperation(op, "C");
            cn().ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao) values (?, 'S', '1', ?)",
                                 {code, op});
        }
        AddOperation("200", "C", "S");  // runs before the connection: not kept
        cn().ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao) values (?, 'S', '1', '200')",
                             {code});
    };
    // Operation 300 has no row in taboperacao, yet it is written, since the chosen exports come
    // from the entry itself.
    ScheduleEntry e = Weekly();
    e.code = code;
    e.exportTicked = true;
    e.exportOperations = {"300"};

    schedule(10);
    ASSERT_EQ(Save(e).kind, SaveOutcome::Kind::Saved);
    EXPECT_EQ(Operations(code).size(), 12);  // 001, 100..109, 300
    // A kept program takes over the new days, S|246 in place of the S|1 it was prepared with.
    EXPECT_TRUE(Operations(code).contains("S|246|109"));
    EXPECT_FALSE(Operations(code).contains("S|246|200"));

    // an eleventh fails the save, which rolls back: the old rows stay
    schedule(11);
    // The rows prepared are 001, the eleven programs 100 to 110 and 200, thirteen in all. Finding
    // thirteen afterwards, with 110 still on day 1, shows that the removal of the old rows was
    // undone too.
    const SaveOutcome failed = Save(e);
    EXPECT_EQ(failed.kind, SaveOutcome::Kind::Failed);
    EXPECT_TRUE(failed.message.startsWith(kSaveErrorPrefix));
    EXPECT_EQ(Operations(code).size(), 13);
    EXPECT_TRUE(Operations(code).contains("S|1|110"));

    // without the export choice the kept ones are not written back; with the access code
    // accepted nothing is kept
    schedule(2);
    e.exportTicked = false;
    e.exportOperations = {};
    Save(e);
    EXPECT_EQ(Operations(code), QStringList{"S|246|001"});
    schedule(2);
    e.exportTicked = true;
    // 101 is among the prepared programs but appears in the result because it was chosen. 100 was
    // not chosen and disappears; without unlocked it would have been kept.
    e.exportOperations = {"101"};
    e.unlocked = true;
    Save(e);
    EXPECT_EQ(Operations(code), (QStringList{"S|246|001", "S|246|101"}));
}

TEST_P(ScheduleSaveTest, RefusalsInOrderWithTheCleanupSettingWrittenFirst) {
    // A change is applied to a valid weekly entry, and the last two fields are the clean-up
    // columns expected after the refusal.
    struct Case {
        const char* name;
        std::function<void(ScheduleEntry&)> change;
        QString message;
        const char* limpeza;
        const char* periodo;
    };
    // Entries with several errors fix the order of the checks: clean-up period, then export
    // choice, then day or date, then times. A bad period is refused before the setting is written,
    // so X and 7 stay. From there on the setting is already stored, N and 0 when unticked or S and
    // 3 when ticked, and a later refusal does not take it back.
    const Case cases[] = {
        {"period 1", [](ScheduleEntry& e) { e.cleanupTicked = true; e.period = "1"; e.times = {}; },
         "O valor mínimo para o período das limpezas é de 2 meses", "X", "7"},
        {"no period", [](ScheduleEntry& e) { e.cleanupTicked = true; e.period = ""; },
         "É necessário escolher um período para a limpeza automátizada", "X", "7"},
        {"export first", [](ScheduleEntry& e) { e.exportTicked = true; e.weekdays = ""; e.times = {}; },
         "Você solicitou a realização de exportação mas não escolheu nehuma operação de exportação.", "N", "0"},
        {"day 00", [](ScheduleEntry& e) { e.dayOfMonth = "00"; }, "Dia inválido!", "N", "0"},
        {"no date", [](ScheduleEntry& e) { e.weekdays = ""; e.date = "31/02/2024"; }, "Data inválida!", "N", "0"},
        {"no days", [](ScheduleEntry& e) { e.weekdays = ""; }, "Dia(s) de programação não selecionado(s)!", "N", "0"},
        {"no times", [](ScheduleEntry& e) { e.times = {}; e.cleanupTicked = true; e.period = "3"; },
         "Horario não selecionado", "S", "3"},
    };
    for (const Case& c : cases) {
        // X and 7 are values that none of these cases would write, so finding them again proves
        // the setting was left alone.
        cn().ExecuteNonQuery("update parametros set pa_limpeza = 'X', pa_periodo_limpeza = 7");
        ScheduleEntry e = Weekly();
        c.change(e);
        const SaveOutcome o = Save(e);
        EXPECT_EQ(o.kind, SaveOutcome::Kind::Refused) << c.name;
        EXPECT_EQ(o.message, c.message) << c.name;
        EXPECT_EQ(Rows("select pa_limpeza, pa_periodo_limpeza from parametros"),
                  QStringList{QString(c.limpeza) + "|" + c.periodo})
            << c.name;
    }
    // Checked once after the loop: none of the refusals may have left a schedule row behind.
    EXPECT_TRUE(Rows("select * from tabprogramacao").isEmpty());
    EXPECT_TRUE(Rows("select * from tabhorario").isEmpty());
}

TEST_P(ScheduleSaveTest, FailureInsideTheTransactionLeavesRowsAndCounter) {
    cn().ExecuteNonQuery("update parametros set pa_cod_prog = 7");
    FailInserts(cn(), GetParam(), "tabhorario");  // after the counter and the first operation row
    const SaveOutcome o = Save(Weekly());
    // The trigger is removed as soon as the save has returned, so it cannot affect later inserts
    // into the table.
    StopFailing(cn(), GetParam(), "tabhorario");
    // An error raised by the database is reported as Failed with the common prefix, while a broken
    // rule of the entry is Refused.
    EXPECT_EQ(o.kind, SaveOutcome::Kind::Failed);
    EXPECT_TRUE(o.message.startsWith(kSaveErrorPrefix));
    EXPECT_TRUE(Rows("select * from tabprogramacao").isEmpty());
    // The new code had already moved the counter on, so reading 7 again shows that the counter
    // belongs to the same transaction as the rows.
    EXPECT_EQ(Rows("select pa_cod_prog from parametros"), QStringList{"7"});
}

TEST_P(ScheduleSaveTest, DeleteRemovesTimesAndOperations) {
    const SaveOutcome saved = Save(Weekly());
    DeleteSchedule(cn(), saved.code);
    EXPECT_TRUE(Rows("select * from tabprogramacao").isEmpty());
    EXPECT_TRUE(Rows("select * from tabhorario").isEmpty());
}

TEST_P(ScheduleSaveTest, NextRunReadsWhatTheEditorSaved) {
    // Monday 06/05/2024 10:00: the weekly schedule on Mon/Wed/Fri at 08:00 and 14:30 runs
    // today at 14:30; the one on the 5th of the month next on 05/06 at 09:00.
    const QDateTime now(QDate(2024, 5, 6), QTime(10, 0));
    const SaveOutcome weekly = Save(Weekly());
    ScheduleEntry monthly;
    monthly.dayOfMonth = "5";
    monthly.times = {"09:00"};
    const SaveOutcome dayOfMonth = Save(monthly);
    ASSERT_EQ(dayOfMonth.kind, SaveOutcome::Kind::Saved);
    QStringList bad;
    // The callback collects the schedule data that the computation reports as bad; the list serves
    // both calls and must still be empty at the end.
    const auto run = ComputeNextRun(cn(), ShownNextRun{}, FullEditionNextRun(), now,
                                    [&](const QString& b) { bad << b; });
    ASSERT_TRUE(run);
    // 08:00 has already passed at 10:00, which leaves 14:30 on the same Monday.
    EXPECT_EQ(*run, (NextRun{QDateTime(QDate(2024, 5, 6), QTime(14, 30)), weekly.code, "001"}));
    // With the weekly schedule gone the monthly one is next. The 5th of May was the day before, so
    // the run moves on to the 5th of June.
    DeleteSchedule(cn(), weekly.code);
    const auto next = ComputeNextRun(cn(), ShownNextRun{}, FullEditionNextRun(), now, [&](const QString& b) { bad << b; });
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, (NextRun{QDateTime(QDate(2024, 6, 5), QTime(9, 0)), dayOfMonth.code, "001"}));
    EXPECT_TRUE(bad.isEmpty());
}
