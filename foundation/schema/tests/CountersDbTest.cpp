// The writers' rules on a database made by the first-install script, on PostgreSQL and on
// the Access-kind file database; the races between two workstations on PostgreSQL.

#include "Counters.h"
#include "InstalledDb.h"
#include "Parameters.h"
#include "Parties.h"
#include "Scramble.h"
#include "UserPassword.h"
#include "UserRights.h"
#include "TwoWorkstations.h"

#include <QSet>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>

using namespace schema;
using dbtest::InstalledDb;
using platform::Value;

namespace {

// Runs each test once per kind, with a fixture object, and so an InstalledDb, of its own. The
// tests change the database freely, even deleting the parameters row, and count on starting from
// the installed state.
class OnEachKind : public ::testing::TestWithParam<InstalledDb::Kind> {
protected:
    void SetUp() override
    {
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<InstalledDb>(GetParam());
    }
    db::Connection& cn() { return db_->Connection(); }
    // The column name is joined into the SQL because a placeholder can stand for a value but not
    // for a name; callers pass fixed names. If the row has been deleted, a default Value comes
    // back instead of an error.
    Value Parameter(const QString& column)
    {
        db::Recordset rs = cn().Execute("select " + column + " from parametros");
        return rs.Eof() ? Value() : rs.Field(0);
    }
    // Has no where clause, since parametros holds a single row. With that row deleted it would
    // change nothing and report nothing.
    void SetParameter(const QString& column, const Value& v)
    {
        cn().ExecuteNonQuery("update parametros set " + column + " = ?", {v});
    }
    std::unique_ptr<InstalledDb> db_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, OnEachKind,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

TEST_P(OnEachKind, InstallLeavesTheOneParametersRow)
{
    db::Recordset rs = cn().Execute("select count(*) from parametros");
    EXPECT_EQ(rs.Field(0).ToInt64(), 1);
    EXPECT_EQ(Parameter("pa_status_sched").ToString(), "INATIVO");
    // The installed value of pa_averba depends on the kind: "N" on the Access kind, "S" on
    // PostgreSQL.
    EXPECT_EQ(Parameter("pa_averba").ToString(),
              GetParam() == InstalledDb::Kind::Access ? "N" : "S");
}

TEST_P(OnEachKind, ParametersCountersTakeValuesAndWrap)
{
    // One draw from a counter: the column is set to start, take must return code, and the column
    // must then hold stored.
    struct Case {
        const char* column;
        Value start;
        std::function<QString(db::Connection&)> take;
        QString code;
        qint64 stored;
    };
    // TakePackingNumber returns a number while the other two return text, so this wrapper lets all
    // three share one table of cases.
    auto packing = [](db::Connection& c) { return QString::number(TakePackingNumber(c)); };
    // The column holds the next value to hand out: from 41 the schedule code is "000041" and 42 is
    // stored. A null counts as 0. The schedule code wraps after 9999 and the group code after
    // 99999999, both storing 0. The packing number differs: 998 is the last one handed out, and a
    // stored 999 is answered with 0 and leaves 1.
    const Case cases[] = {
        {"pa_cod_prog", Value::Null(), TakeScheduleCode, "000000", 1},
        {"pa_cod_prog", Value(41), TakeScheduleCode, "000041", 42},
        {"pa_cod_prog", Value(9999), TakeScheduleCode, "009999", 0},
        {"pa_cod_grupo", Value::Null(), TakeGroupCode, "00000000", 1},
        {"pa_cod_grupo", Value(99999998), TakeGroupCode, "99999998", 99999999},
        {"pa_cod_grupo", Value(99999999), TakeGroupCode, "99999999", 0},
        {"pa_sequencia", Value::Null(), packing, "0", 1},
        {"pa_sequencia", Value(998), packing, "998", 999},
        {"pa_sequencia", Value(999), packing, "0", 1},
    };
    for (const Case& c : cases) {
        // Each case sets its own start, but the two checks after the loop use what the last case
        // of each column left behind. The cases starting from 9999 and 99999999 must therefore
        // stay the last ones for their columns.
        SetParameter(c.column, c.start);
        EXPECT_EQ(c.take(cn()), c.code) << c.column << " from " << c.start.ToString().toStdString();
        EXPECT_EQ(Parameter(c.column).ToInt64(), c.stored) << c.column;
    }
    // the wrapped counters go on from 0
    EXPECT_EQ(TakeGroupCode(cn()), "00000000");
    EXPECT_EQ(TakeScheduleCode(cn()), "000000");
}

TEST_P(OnEachKind, ScheduleCodeStillInUsePassedOverAfterTheWrap)
{
    // after 9999 the counter starts again at 0; codes 000000 to 000002 still have rows in
    // one of the three tables each, so the first free one is 000003
    cn().ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao) "
                         "values ('000000', 'S', '2', '001')");
    cn().ExecuteNonQuery("insert into tabhorario (hr_cd_prog, hr_hora) values ('000001', '08:00')");
    cn().ExecuteNonQuery("insert into selecionados (sl_arquivo, sl_referencia, sl_status, sl_cod_prog) "
                         "values ('/a/b', 'R', 'PRONTOS', '000002')");
    SetParameter("pa_cod_prog", Value(9999));
    EXPECT_EQ(TakeScheduleCode(cn()), "009999");
    EXPECT_EQ(TakeScheduleCode(cn()), "000003");
    // The counter moves on from the code actually handed out and not from the 0 it held: codes 0,
    // 1 and 2 are passed over, 3 is given, 4 is stored.
    EXPECT_EQ(Parameter("pa_cod_prog").ToInt64(), 4);
}

// Without the row a counter has nowhere to record what it gave, so drawing from it raises an error
// instead of starting from 0. The statistics claim answers false in the same state.
TEST_P(OnEachKind, CountersWithoutParametersRowRaise)
{
    cn().ExecuteNonQuery("delete from parametros");
    EXPECT_THROW(TakeGroupCode(cn()), db::Error);
    EXPECT_THROW(TakePackingNumber(cn()), db::Error);
    EXPECT_FALSE(verHoraemissaoRelEstatis(cn()));
}

TEST_P(OnEachKind, OperationCodesFromTwoToNineSixtyNine)
{
    // NewOperationCode has to run inside a transaction. Rolling back each time leaves the table as
    // it was, so each answer depends only on the rows inserted by the test itself.
    auto newCode = [&] {
        cn().BeginTrans();
        const std::optional<QString> code = NewOperationCode(cn());
        cn().RollbackTrans();
        return code;
    };
    EXPECT_EQ(newCode(), "002");
    for (const char* existing : {"002", "099", "017"})
        cn().ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq) values (?, '001')",
                             {QString::fromLatin1(existing)});
    // The next code follows the highest one in the table, 099, and neither fills the gap after 002
    // nor follows the last one inserted, 017.
    EXPECT_EQ(newCode(), "100");
    cn().ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq) values ('969', '001')");
    EXPECT_EQ(newCode(), std::nullopt);
    // Called here without BeginTrans, which is a mistake of the caller and so raises logic_error,
    // whereas used-up codes are an ordinary outcome, reported as nullopt.
    EXPECT_THROW(NewOperationCode(cn()), std::logic_error);
}

TEST_P(OnEachKind, RedeliveryAndResendNumbersFollowTheReference)
{
    EXPECT_EQ(NextRedeliveryNumber(cn(), "NOTFIS0001"), "000");
    for (const char* redisp : {"000", "001"})
        cn().ExecuteNonQuery("insert into recebidos (re_referencia, re_redisp) values ('NOTFIS0001', ?)",
                             {QString::fromLatin1(redisp)});
    cn().ExecuteNonQuery("insert into recebidos (re_referencia, re_redisp) values ('OUTRA', '007')");
    EXPECT_EQ(NextRedeliveryNumber(cn(), "NOTFIS0001"), "002");
    EXPECT_EQ(NextRedeliveryNumber(cn(), "OUTRA"), "008");
    // The reference is compared whole: NOTFIS is only the beginning of NOTFIS0001, so it has no
    // rows of its own and starts at "000".
    EXPECT_EQ(NextRedeliveryNumber(cn(), "NOTFIS"), "000");

    // Resend numbers follow the same rule as redelivery numbers but are plain integers: 0 for an
    // unknown reference, then one more than the highest, so 0 and 1 are followed by 2.
    EXPECT_EQ(NextResendNumber(cn(), "GENERICO01"), 0);
    cn().ExecuteNonQuery("insert into selecionados (sl_referencia, sl_reenvio) values ('GENERICO01', 0)");
    cn().ExecuteNonQuery("insert into selecionados (sl_referencia, sl_reenvio) values ('GENERICO01', 1)");
    EXPECT_EQ(NextResendNumber(cn(), "GENERICO01"), 2);
}

TEST_P(OnEachKind, StatisticsClaimHoldsFiveMinutes)
{
    // The time is passed in, so the result does not depend on when the test runs. The 37 seconds
    // show that the claim is stored cut to the minute, 10:00. A claim at 10:04:37 is then refused
    // and one at 10:05:37 granted.
    const QDateTime at(QDate::currentDate(), QTime(10, 0, 37));
    ASSERT_TRUE(verHoraemissaoRelEstatis(cn(), at));
    EXPECT_EQ(Parameter("pa_emissao_relEstati").ToDateTime(), QDateTime(at.date(), QTime(10, 0)));
    EXPECT_FALSE(verHoraemissaoRelEstatis(cn(), at.addSecs(4 * 60)));
    EXPECT_TRUE(verHoraemissaoRelEstatis(cn(), at.addSecs(5 * 60)));
    ReleaseStatisticsClaim(cn());
    EXPECT_TRUE(Parameter("pa_emissao_relEstati").IsNull());
    // Succeeds at 10:00:37 although the last claim was granted for 10:05:37, because releasing set
    // the column to null.
    EXPECT_TRUE(verHoraemissaoRelEstatis(cn(), at));
}

TEST_P(OnEachKind, ScrambledPasswordLogsOnOnceThenBecomesAHash)
{
    cn().ExecuteNonQuery("insert into usuarios (us_usuario, us_senha, us_perminew) values ('ANA', ?, 'CSTLAMUI')",
                         {EncodeText("segredo")});
    // Reads the column afresh on each call, so the checks see what CheckLogonPassword wrote.
    auto stored = [&] {
        return cn().Execute("select us_senha from usuarios where us_usuario = 'ANA'").Field(0).ToString();
    };
    EXPECT_FALSE(CheckLogonPassword(cn(), "ANA", "Segredo"));
    // A failed logon must leave the stored text alone. Replacing it before the comparison
    // succeeded would store a hash of the wrong password and lock the user out.
    EXPECT_EQ(stored(), EncodeText("segredo"));
    EXPECT_TRUE(CheckLogonPassword(cn(), "ANA", "segredo"));
    const QString hash = stored();
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_TRUE(CheckLogonPassword(cn(), "ANA", "segredo"));
    EXPECT_FALSE(CheckLogonPassword(cn(), "ANA", "segred"));
    // Once the hash is in place, neither a right nor a wrong password writes it again.
    EXPECT_EQ(stored(), hash);
    EXPECT_FALSE(CheckLogonPassword(cn(), "BOB", "segredo"));
}

// Two workstations drawing from the same database at the same moments never get the same
// value: each runs on its own connection in its own thread.
class TwoWorkstations : public ::testing::TestWithParam<InstalledDb::Kind> {
protected:
    void SetUp() override
    {
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<InstalledDb>(GetParam());
        // The two threads get connections of their own, so that their transactions are separate.
        // The connection of db_ stays with the main thread for preparing and checking.
        a_ = db_->OpenAnother();
        b_ = db_->OpenAnother();
    }
    // A database error inside a thread becomes the round's result, so that the test
    // fails with its text instead of ending the process.
    static QString Guarded(const std::function<QString()>& work)
    {
        try {
            return work();
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.Text().toStdString();
            // Returning a text instead of letting the error through also keeps the loop in Race
            // going: the thread still arrives at the barrier for the next round, and the other one
            // is not left waiting for it.
            return QStringLiteral("error");
        }
    }
    // Runs work(connection, round) on both connections, `rounds` times each, the two
    // threads meeting before every round; returns what each round gave, both threads.
    QList<QString> Race(int rounds, const std::function<QString(db::Connection&, int)>& work)
    {
        // Each thread appends to its own list, so no lock is needed; the lists are joined only
        // after both threads have ended.
        QList<QString> got[2];
        std::barrier meet(2);
        auto run = [&](db::Connection* cn, QList<QString>* out) {
            for (int i = 0; i < rounds; ++i) {
                meet.arrive_and_wait();
                out->append(Guarded([&] { return work(*cn, i); }));
            }
        };
        // run refers to meet and work in this function, so both threads must be joined before it
        // returns.
        std::thread ta(run, a_.get(), &got[0]);
        std::thread tb(run, b_.get(), &got[1]);
        ta.join();
        tb.join();
        return got[0] + got[1];
    }
    // Declared before a_ and b_ because members are destroyed in reverse order: the two extra
    // connections are closed before the InstalledDb that opened them.
    std::unique_ptr<InstalledDb> db_;
    std::unique_ptr<db::Connection> a_, b_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, TwoWorkstations,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

TEST_P(TwoWorkstations, CountersNeverHandTheSameValueTwice)
{
    const int rounds = 40;
    const QList<QString> codes = Race(rounds, [](db::Connection& cn, int) { return TakeGroupCode(cn); });
    // 40 rounds on two connections draw 80 codes, 0 to 79. All 80 must differ, and the counter
    // must then stand at 80, so no increment was lost.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 2 * rounds);
    EXPECT_EQ(db_->Connection().Execute("select pa_cod_grupo from parametros").Field(0).ToInt64(), 2 * rounds);

    // the same inside saving transactions, one of which is rolled back each round: the
    // rolled-back value is handed out again, never a value still in use
    const QList<QString> inTrans = Race(rounds, [](db::Connection& cn, int round) {
        // The draw and the insert share one transaction, so a rollback takes back both the
        // counter's step and the row that uses the code.
        cn.BeginTrans();
        const QString code = TakeScheduleCode(cn);
        cn.ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_cd_operacao) values (?, '001')", {code});
        // Odd rounds are rolled back. Of 40 rounds each thread commits 20, which leaves 40 rows,
        // the same number as rounds.
        if (round % 2) {
            cn.RollbackTrans();
            return QString();
        }
        cn.CommitTrans();
        return code;
    });
    db::Recordset rs = db_->Connection().Execute(
        "select count(*), count(distinct pg_cd_prog) from tabprogramacao");
    EXPECT_EQ(rs.Field(0).ToInt64(), rs.Field(1).ToInt64());
    EXPECT_EQ(rs.Field(0).ToInt64(), rounds);  // half the rounds of both threads committed
}

TEST_P(TwoWorkstations, OperationCodesNeverHandTheSameCodeTwice)
{
    const int rounds = 25;
    Race(rounds, [](db::Connection& cn, int) {
        // The transaction has to cover the insert as well: the next code is worked out from the
        // rows in taboperacao, so the code just drawn must be stored before the other workstation
        // works out its own.
        cn.BeginTrans();
        const QString code = NewOperationCode(cn).value_or(QString());
        cn.ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq) values (?, '001')", {code});
        cn.CommitTrans();
        return code;
    });
    db::Recordset rs = db_->Connection().Execute(
        "select count(*), count(distinct oe_cd_operacao), min(oe_cd_operacao), max(oe_cd_operacao) from taboperacao");
    EXPECT_EQ(rs.Field(0).ToInt64(), 2 * rounds);
    EXPECT_EQ(rs.Field(1).ToInt64(), 2 * rounds);
    EXPECT_EQ(rs.Field(2).ToString(), "002");
    // 50 draws starting at 002 end at 051. Together with the count of distinct codes this shows
    // that there are no gaps either.
    EXPECT_EQ(rs.Field(3).ToString(), "051");
}

TEST_P(TwoWorkstations, OneOfTwoSimultaneousStatisticsClaimsWins)
{
    const int rounds = 30;
    const QDateTime now(QDate::currentDate(), QTime(15, 30));
    // Each round passes the barrier twice: first once the claim has been freed, then once both
    // workstations have answered. Without the second meeting the main thread could free the claim
    // for the next round while one of them was still asking, and both would win.
    std::barrier meet(3);  // the two workstations and this thread, which frees the claim
    // Each thread writes only its own row, and the main thread reads after the joins, so no lock
    // is needed.
    bool won[2][rounds] = {};
    auto run = [&](db::Connection* cn, int who) {
        for (int i = 0; i < rounds; ++i) {
            meet.arrive_and_wait();  // claim freed
            // Guarded works with text, so a win travels as "+". A database error gives "error" and
            // counts as not winning, besides failing the test by itself.
            won[who][i] = Guarded([&] { return QString(verHoraemissaoRelEstatis(*cn, now) ? "+" : ""); }) == "+";
            meet.arrive_and_wait();  // both answered
        }
    };
    std::thread ta(run, a_.get(), 0);
    std::thread tb(run, b_.get(), 1);
    for (int i = 0; i < rounds; ++i) {
        ReleaseStatisticsClaim(db_->Connection());
        meet.arrive_and_wait();
        meet.arrive_and_wait();
    }
    ta.join();
    tb.join();
    // Unequal means exactly one winner: both winning and neither winning fail alike.
    for (int i = 0; i < rounds; ++i)
        EXPECT_NE(won[0][i], won[1][i]) << "round " << i;
}

TEST_P(TwoWorkstations, OneTomadorRuleSavedOnBothAtOnceLeavesOneInForce)
{
    const int rounds = 100;
    // Each round uses a new party number of 15 characters, the width of tom_cnpj_cpf: round 7
    // gives 012345678000007. Both sides save the same field with different values, so one rule has
    // to give way to the other.
    dbtest::RaceOnTwoConnections(*db_, rounds, [](db::Connection& c, int round, int side) {
        SaveTomadorRule(c, {"Alfa", QStringLiteral("0123456780%1").arg(round, 5, 10, QChar('0')), "AV_SERIE",
                            side ? "2" : "1"},
                        side ? "BOB" : "ANA");
        return QString();
    });
    for (int round = 0; round < rounds; ++round)
        EXPECT_EQ(db_->Connection()
                      .Execute("select count(*) from TabTomador where tom_cnpj_cpf = ? and tom_status = 'S'",
                               {QStringLiteral("0123456780%1").arg(round, 5, 10, QChar('0'))})
                      .Field(0)
                      .ToInt64(),
                  1)
            << round;
}

TEST_P(OnEachKind, RestrictedUsersSeeOnlyGrantedPartiesAndOwnGroups)
{
    // Both parties share the mailbox 00010001 and differ only in their number. The grant to ANA
    // must therefore be matched on both columns; by mailbox alone she would see 1111 too.
    for (const char* cnpj : {"11111111000111", "22222222000122"})
        cn().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia) values ('00010001', ?, ?)",
                             {QString::fromLatin1(cnpj), QString::fromLatin1(cnpj).left(4)});
    cn().ExecuteNonQuery("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc) "
                         "values ('ANA', '00010001', '22222222000122')");
    cn().ExecuteNonQuery("insert into grupo (gr_cd_grupo, gr_nome, gr_usu_ult_atz) values ('00000001', 'G1', 'ANA')");
    cn().ExecuteNonQuery("insert into grupo (gr_cd_grupo, gr_nome, gr_usu_ult_atz) values ('00000002', 'G2', 'BOB')");
    // GrantedPartyCondition brings the placeholder to which the user's name is bound; it is joined
    // into the where clause as text.
    auto parties = [&](const QString& user) {
        QStringList names;
        db::Recordset rs = cn().Execute("select sg_fantasia from segurados where "
                                            + GrantedPartyCondition("sg_cxpostal", "sg_cgc_averbacao")
                                            + " order by sg_fantasia",
                                        {user});
        for (; !rs.Eof(); rs.MoveNext())
            names << rs.Field(0).ToString();
        return names;
    };
    EXPECT_EQ(parties("ANA"), QStringList{"2222"});
    // A user without grants sees no parties, not all of them.
    EXPECT_EQ(parties("CARLA"), QStringList());
    db::Recordset groups = cn().Execute("select gr_nome from grupo where " + OwnGroupCondition(), {"ANA"});
    ASSERT_FALSE(groups.Eof());
    EXPECT_EQ(groups.Field(0).ToString(), "G1");
    groups.MoveNext();
    EXPECT_TRUE(groups.Eof());
}

TEST_P(OnEachKind, ChangedTomadorRuleBecomesHistory)
{
    const QString cnpj = "012345678000199";
    SaveTomadorRule(cn(), {"Alfa", cnpj, "AV_SERIE", "1"}, "ANA");
    SaveTomadorRule(cn(), {"Alfa", cnpj, "AV_FILIAL", "SP"}, "ANA");
    SaveTomadorRule(cn(), {"Alfa", cnpj, "AV_FILIAL", "RJ"}, "ANA");  // history 1
    SaveTomadorRule(cn(), {"Alfa", cnpj, "AV_SERIE", "b2"}, "BOB");   // history 1 of its own field
    QStringList rows;
    db::Recordset rs = cn().Execute(
        "select tom_campo, tom_valor, tom_status, tom_historico, tom_fantasia, tom_us_ult_atz from TabTomador "
        "order by tom_campo, tom_historico");
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < 6; ++i)
            f << rs.Field(i).ToString();
        rows << f.join('|');
    }
    // The rule in force has status S and history 0; the one it replaced becomes N with history 1,
    // counted per field. Names and values are stored in capitals, so "b2" reads B2. The replaced
    // AV_SERIE rule was saved by ANA but names BOB, the user whose change retired it.
    EXPECT_EQ(rows, QStringList({"AV_FILIAL|RJ|S|0|ALFA|ANA", "AV_FILIAL|SP|N|1|ALFA|ANA",
                                 "AV_SERIE|B2|S|0|ALFA|BOB", "AV_SERIE|1|N|1|ALFA|BOB"}));
}
