// The carriers' schedules on PostgreSQL and on the file database: the save (rows, the
// time clash over the first seven times, the counter, rollback), the editor's load and
// its operation lists, the overview's deletion, and the scheduler's carriers' next run on
// a schedule the save wrote.

#include "FailInserts.h"
#include "InstalledDb.h"
#include "NextRun.h"
#include "ScheduleEditorData.h"
#include "ScheduleOverview.h"
#include "ScheduleRules.h"
#include "ScheduleSave.h"

#include <gtest/gtest.h>

using namespace schedules;
using dbtest::InstalledDb;
using platform::Value;

namespace {

// Each test gets its own database of the kind under test and two connections to it: saving_ writes
// through SaveCarrierSchedule, and cn() prepares data and checks the result.
class CarriersDb : public ::testing::TestWithParam<InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<InstalledDb>(GetParam());
        // A separate connection keeps the save's transaction apart from the reads, so the checks
        // see what was committed and not work in progress.
        saving_ = db_->OpenAnother();
    }
    db::Connection& cn() { return db_->Connection(); }
    SaveOutcome Save(const CarrierScheduleEntry& e) { return SaveCarrierSchedule(*saving_, e); }
    // Turns each row into one string with its cells joined by "|". Rows come in the order the
    // query returns them, so a check on several rows needs an order by.
    QStringList Rows(const QString& sql, const QList<Value>& params = {}) {
        QStringList out;
        for (db::Recordset rs = cn().Execute(sql, params); !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i) cells << rs.Field(i).ToString();
            out << cells.join('|');
        }
        return out;
    }
    // An empty kind is stored as null, not as an empty string, which gives the lists an operation
    // without a kind.
    void AddOperation(const QString& code, const QString& description, const QString& kind) {
        cn().ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo) "
                             "values (?, '001', ?, ?)",
                             {code, description, kind.isEmpty() ? Value::Null() : Value(kind)});
    }
    // "14" is Sunday and Wednesday. Tests that save more than one schedule pass their own times,
    // because a time already held is refused.
    static CarrierScheduleEntry Weekly(const QStringList& times = {"08:00", "14:30"}) {
        CarrierScheduleEntry e;
        e.weekdays = "14";
        e.times = times;
        return e;
    }
    std::unique_ptr<InstalledDb> db_;
    // Declared after db_ and therefore destroyed before it, so this connection goes before the
    // database object it came from.
    std::unique_ptr<db::Connection> saving_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, CarriersDb, ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

// The counter value becomes the code, padded to six digits: 123 gives "000123", and the counter
// moves on to 124.
TEST_P(CarriersDb, RowsOfEachKindWithOperationsAndTheAutomaticExport) {
    cn().ExecuteNonQuery("update parametros set pa_cod_prog = 123");
    CarrierScheduleEntry e = Weekly();
    e.operations = {"007", "003"};
    e.autoExport = true;
    const SaveOutcome o = Save(e);
    ASSERT_EQ(o.kind, SaveOutcome::Kind::Saved) << o.message.toStdString();
    EXPECT_EQ(o.code, "000123");
    // One row for each operation, every one repeating the kind and the day. Beside the two chosen
    // operations stand 001 for the connection and 980 for the automatic export.
    EXPECT_EQ(Rows("select pg_tp_prog, pg_dia, pg_cd_operacao from tabprogramacao where pg_cd_prog = '000123' "
                   "order by pg_cd_operacao"),
              (QStringList{"S|14|001", "S|14|003", "S|14|007", "S|14|980"}));
    // Times are stored once for the schedule, not once per operation: two rows, not eight.
    EXPECT_EQ(Rows("select hr_hora from tabhorario where hr_cd_prog = '000123' order by hr_hora"),
              (QStringList{"08:00", "14:30"}));
    EXPECT_EQ(Rows("select pa_cod_prog from parametros"), QStringList{"124"});

    // The kind's precedence: a day of the month over a date over weekdays.
    const struct { const char* dayOfMonth; const char* date; const char* weekdays; const char* time; const char* row; } kinds[] = {
        {"5 ", "01/02/2025", "1", "09:00", "M|05"},
        {"  ", "01/02/2025", "1", "09:01", "E|01/02/2025"},
        {"  ", "  /  /    ", "27", "09:02", "S|27"}};
    for (const auto& k : kinds) {
        CarrierScheduleEntry x;
        x.dayOfMonth = k.dayOfMonth;
        x.date = k.date;
        x.weekdays = k.weekdays;
        x.times = {k.time};
        const SaveOutcome s = Save(x);
        ASSERT_EQ(s.kind, SaveOutcome::Kind::Saved) << k.time;
        EXPECT_EQ(Rows("select pg_tp_prog, pg_dia from tabprogramacao where pg_cd_prog = ?", {s.code}),
                  QStringList{k.row});
    }
}

// Covers a missing day, missing times and three malformed values. "0 " counts as a day that was
// entered, so it gets the invalid day message, not the one for no selection.
TEST_P(CarriersDb, RefusalsWriteNothing) {
    // In the last case the first time is good and the second lacks its minutes: one bad time
    // refuses the whole schedule.
    const struct { const char* dayOfMonth; const char* date; const char* weekdays; QStringList times; QString message; } cases[] = {
        {"  ", "  /  /    ", "", {"08:00"}, QString::fromUtf8("Dia(s) de programação não selecionado(s)!")},
        {"  ", "  /  /    ", "1", {}, QString::fromUtf8("Horario não selecionado")},
        {"0 ", "  /  /    ", "", {"08:00"}, kInvalidDay},
        {"  ", "31/02/2024", "", {"08:00"}, kInvalidDate},
        {"  ", "  /  /    ", "1", {"08:00", "09:  "}, kInvalidTime}};
    for (const auto& c : cases) {
        CarrierScheduleEntry e;
        e.dayOfMonth = c.dayOfMonth;
        e.date = c.date;
        e.weekdays = c.weekdays;
        e.times = c.times;
        const SaveOutcome o = Save(e);
        EXPECT_EQ(o.kind, SaveOutcome::Kind::Refused) << c.message.toStdString();
        EXPECT_EQ(o.message, c.message);
    }
    // Checked after all the cases, so a row left by any of them would show here.
    EXPECT_TRUE(Rows("select * from tabprogramacao").isEmpty());
    EXPECT_TRUE(Rows("select * from tabhorario").isEmpty());
}

// The clash check looks at times alone and applies to new schedules; the three parts below test
// its reach, its limit of seven and the exception for a changed schedule.
TEST_P(CarriersDb, ANewScheduleClashesOnItsFirstSevenTimesOnly) {
    const SaveOutcome held = Save(Weekly({"08:00"}));
    ASSERT_EQ(held.kind, SaveOutcome::Kind::Saved);
    // Kept to show that a refused save uses up no code.
    const QString counter = Rows("select pa_cod_prog from parametros").value(0);

    // Any kind, any day: a day-of-month schedule at 08:00 is refused, naming the holder.
    CarrierScheduleEntry monthly;
    monthly.dayOfMonth = "10";
    // 07:00 is free and 08:00 is held; one held time is enough to refuse.
    monthly.times = {"07:00", "08:00"};
    const SaveOutcome refused = Save(monthly);
    EXPECT_EQ(refused.kind, SaveOutcome::Kind::Refused);
    EXPECT_EQ(refused.message, QString::fromUtf8("A programação código: ") + held.code +
                                   QString::fromUtf8(" já possui estes horários programados ou alguns destes horários."));
    EXPECT_EQ(Rows("select pa_cod_prog from parametros").value(0), counter);
    EXPECT_EQ(Rows("select count(*) from tabhorario").value(0), "1");
    // A transaction left open here would carry over into the next save, which uses the same
    // connection.
    EXPECT_FALSE(saving_->InTransaction());

    // The seventh time held is refused; the eighth is not looked at.
    QStringList eight{"01:00", "02:00", "03:00", "04:00", "05:00", "06:00", "08:00", "09:00"};
    EXPECT_EQ(Save(Weekly(eight)).kind, SaveOutcome::Kind::Refused);
    eight[6] = "07:00";
    eight[7] = "08:00";
    EXPECT_EQ(Save(Weekly(eight)).kind, SaveOutcome::Kind::Saved);

    // A changed schedule is not checked and keeps its code.
    CarrierScheduleEntry changed = Weekly({"08:00", "01:00"});
    // A filled code makes this a change. The schedule saved just above also holds 01:00 and 08:00,
    // so a new schedule with these times would be refused.
    changed.code = held.code;
    const SaveOutcome again = Save(changed);
    ASSERT_EQ(again.kind, SaveOutcome::Kind::Saved);
    EXPECT_EQ(again.code, held.code);
    // The stored times are replaced, not added to: 08:00 was there before and still appears once.
    EXPECT_EQ(Rows("select hr_hora from tabhorario where hr_cd_prog = ? order by hr_hora", {held.code}),
              (QStringList{"01:00", "08:00"}));
}

// The counter's last value is 9999; after it comes 0, not 10000.
TEST_P(CarriersDb, CounterWrapsAndSkipsCodesInUseAndAFailureRollsBack) {
    cn().ExecuteNonQuery("update parametros set pa_cod_prog = 9999");
    EXPECT_EQ(Save(Weekly({"01:00"})).code, "009999");
    EXPECT_EQ(Rows("select pa_cod_prog from parametros"), QStringList{"0"});
    // A file selection is enough to make a code count as in use, even with no schedule under it.
    // The counter stands at 0, so 000000 is passed over and 000001 is given.
    cn().ExecuteNonQuery("insert into selecionados (sl_arquivo, sl_cod_prog) values ('x', '000000')");
    EXPECT_EQ(Save(Weekly({"02:00"})).code, "000001");

    const QString before = Rows("select pa_cod_prog from parametros").value(0);
    // Makes the inserts of times fail, so the save breaks off partway and has to undo the rest of
    // its work.
    FailInserts(cn(), GetParam(), "tabhorario");
    const SaveOutcome failed = Save(Weekly({"03:00"}));
    // Lifted right after the save, before any check, so the database works normally again.
    StopFailing(cn(), GetParam(), "tabhorario");
    EXPECT_EQ(failed.kind, SaveOutcome::Kind::Failed);
    EXPECT_TRUE(failed.message.startsWith(kSaveErrorPrefix)) << failed.message.toStdString();
    // The counter is part of the same transaction, so the failed save leaves no gap in the codes.
    EXPECT_EQ(Rows("select pa_cod_prog from parametros").value(0), before);
    // The two rows belong to the two schedules saved above, one connection row each; the failed
    // one left none.
    EXPECT_EQ(Rows("select count(*) from tabprogramacao").value(0), "2");
}

// Reads back what the save wrote, then asks for the operation lists in both directions: chosen by
// the schedule and still available to it.
TEST_P(CarriersDb, EditorLoadAndOperationLists) {
    AddOperation("002", "ENVIO NOTFIS", "E");
    AddOperation("003", "RECEBE OCOREN", "R");
    AddOperation("004", "SEM TIPO", "");
    AddOperation("005", "ALFA EXPORTA", "C");
    CarrierScheduleEntry e;
    e.dayOfMonth = "7";
    e.times = {"10:00", "09:00"};
    e.operations = {"003", "002"};
    const SaveOutcome saved = Save(e);
    ASSERT_EQ(saved.kind, SaveOutcome::Kind::Saved);

    const StoredSchedule loaded = ReadStoredSchedule(cn(), saved.code);
    EXPECT_EQ(loaded.kind, "M");
    EXPECT_EQ(loaded.day, "07");
    EXPECT_FALSE(loaded.autoExport);  // the operations do not tick it
    // The times were given as 10:00 and 09:00; they are sorted here because the test relies on no
    // reading order.
    QStringList times = loaded.times;
    times.sort();
    EXPECT_EQ(times, (QStringList{"09:00", "10:00"}));
    // The last argument picks the list: true for the operations the schedule has, false for those
    // it could still take.
    auto operations = [&](const QString& code, bool chosen) {
        return ScheduleOperations(cn(), code, OperationGroup::WithKind, false, chosen);
    };
    EXPECT_EQ(operations(saved.code, true), (QList<OperationLine>{{"002", "ENVIO NOTFIS"}, {"003", "RECEBE OCOREN"}}));
    // 002 and 003 are left out as already chosen, and 004 because it has no kind.
    EXPECT_EQ(operations(saved.code, false), (QList<OperationLine>{{"005", "ALFA EXPORTA"}}));
    // An empty code stands for a new schedule, so every operation with a kind is offered. The
    // order follows the description, not the code: ALFA (005) comes before ENVIO (002).
    EXPECT_EQ(operations("", false),
              (QList<OperationLine>{{"005", "ALFA EXPORTA"}, {"002", "ENVIO NOTFIS"}, {"003", "RECEBE OCOREN"}}));

    // A "980" line ticks the mark; a schedule of the connection alone lists no operation.
    CarrierScheduleEntry plain = Weekly({"11:00"});
    plain.autoExport = true;
    const QString code = Save(plain).code;
    const StoredSchedule withMark = ReadStoredSchedule(cn(), code);
    EXPECT_TRUE(withMark.autoExport);
    EXPECT_EQ(withMark.kind, "S");
    EXPECT_EQ(withMark.day, "14");
    // The connection and export rows exist but are not listed as chosen operations.
    EXPECT_TRUE(operations(code, true).isEmpty());
}

// Deletes one of two schedules and checks that the other one stays.
TEST_P(CarriersDb, OverviewDeletesTheWholeScheduleAndKeepsItsFiles) {
    CarrierScheduleEntry e = Weekly({"08:00", "09:00"});
    e.operations = {"002"};
    const QString code = Save(e).code;
    const QString other = Save(Weekly({"10:00"})).code;
    cn().ExecuteNonQuery("insert into selecionados (sl_arquivo, sl_cod_prog) values ('/x/a.txt', ?)", {code});
    EXPECT_TRUE(ScheduleExists(cn(), code));
    DeleteSchedule(cn(), code);
    EXPECT_FALSE(ScheduleExists(cn(), code));
    EXPECT_TRUE(Rows("select * from tabhorario where hr_cd_prog = ?", {code}).isEmpty());
    EXPECT_TRUE(ScheduleExists(cn(), other));
    // The file selection outlives the schedule. As the counter passes over codes found in that
    // table, a new schedule does not inherit these files.
    EXPECT_EQ(Rows("select count(*) from selecionados where sl_cod_prog = ?", {code}), QStringList{"1"});
}

TEST_P(CarriersDb, CarriersNextRunReadsWhatTheSaveWrote) {
    // Monday 06/05/2024 10:00; Sunday and Wednesday at 08:00 and 14:30 next run on
    // Wednesday 08/05 at 08:00; a one-date schedule today at 12:00 comes first.
    const QDateTime now(QDate(2024, 5, 6), QTime(10, 0));
    const SaveOutcome weekly = Save(Weekly());
    // Computes afresh on each call, so the same lambda shows the result before and after the
    // second schedule is saved. Anything reported through the callback fails the test.
    auto next = [&] {
        QStringList bad;
        auto run = ComputeNextRun(cn(), ShownNextRun{}, CarriersNextRun(), now, [&](const QString& b) { bad << b; });
        EXPECT_TRUE(bad.isEmpty());
        return run;
    };
    // Stops the test if there is no next run, because the line below dereferences the result.
    ASSERT_TRUE(next());
    // The operation "001" shows that the run found is the connection's own row.
    EXPECT_EQ(*next(), (NextRun{QDateTime(QDate(2024, 5, 8), QTime(8, 0)), weekly.code, "001"}));
    CarrierScheduleEntry once;
    once.date = "06/05/2024";
    // 12:00 today is two hours after the fixed 10:00, so it comes before Wednesday's 08:00 even
    // though it was saved later.
    once.times = {"12:00"};
    const SaveOutcome date = Save(once);
    ASSERT_EQ(date.kind, SaveOutcome::Kind::Saved);
    EXPECT_EQ(*next(), (NextRun{QDateTime(QDate(2024, 5, 6), QTime(12, 0)), date.code, "001"}));
}
