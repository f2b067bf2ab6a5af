// The group save, delete and candidate lists on both kinds; failures injected on PostgreSQL.
#include "GroupLogic.h"
#include "PartiesFixture.h"
#include "TwoWorkstations.h"

using parties::CandidateStatement;
using parties::DeleteGroup;
using parties::GroupParty;
using parties::GroupSaveRefusal;
using parties::GroupSaveResult;
using parties::MemberStatement;
using parties::SaveGroup;
using parties::TextColumnWidth;

using browser::SqlStatement;

using platform::Value;

namespace {

// Shared helpers for the cases below. The counter update has no where clause, as parametros is
// read as a single row. Members() gives two parties that differ in mailbox and company number, so
// either column identifies them in the checks.
class GroupLogicTest : public PartiesTest {
protected:
    void SetCounter(const Value& v) { Db().ExecuteNonQuery("update parametros set pa_cod_grupo = ?", {v}); }
    qint64 Counter() { return Count("select pa_cod_grupo from parametros"); }
    QList<GroupParty> Members() const { return {{"A", "40000001", "111"}, {"B", "40000002", "222"}}; }
};

// The failures are injected by PostgreSQL triggers.
class GroupLogicTestOnPg : public GroupLogicTest {};

} // namespace

TEST_P(GroupLogicTest, NewGroupTakesTheCounterSkipsCodesInUseAndWritesNameAndMembers) {
    // Each case gives the counter before, a code already held, the code expected and the counter
    // after. A NULL counter counts as 0, so the group gets 00000000 and the counter becomes 1.
    // From 99999999, the last code of eight digits, the counter wraps to 0. With 5 stored and
    // 00000005 held, the save moves on to 00000006 and leaves 7.
    const struct { Value counter; const char* held; const char* code; qint64 after; } cases[] = {
        {Value(), nullptr, "00000000", 1},
        {Value(41), nullptr, "00000041", 42},
        {Value(99999999), nullptr, "99999999", 0},
        // After the wrap a code still held is passed over.
        {Value(5), "00000005", "00000006", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Both tables are emptied for each case, so a code taken by an earlier one cannot shift
        // the next.
        Db().ExecuteNonQuery("delete from grupo");
        Db().ExecuteNonQuery("delete from grupo_item");
        SetCounter(c.counter);
        if (c.held) AddGroup(c.held, "VELHO", "BASE", {});
        // The key "ignored" must have no effect on a new group. The name goes in as lower case and
        // is expected back as "CARGA SUL".
        const GroupSaveResult r = SaveGroup(MainConnection, true, "ignored", "carga sul", Members(), "ANA");
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(Counter(), c.after);
        EXPECT_EQ(Strings("select gr_nome from grupo where gr_cd_grupo = ?", {r.code}), QStringList{"CARGA SUL"});
        EXPECT_EQ(Strings("select gr_usu_ult_atz from grupo where gr_cd_grupo = ?", {r.code}), QStringList{"ANA"});
        EXPECT_EQ(Strings("select gi_cxpostal from grupo_item where gi_cd_grupo = ? order by gi_cxpostal", {r.code}),
                  (QStringList{"40000001", "40000002"}));
        // Counts the member rows that lack a date or carry another user, so 0 means the rows were
        // stamped by this save.
        EXPECT_EQ(Count("select count(*) from grupo_item where gi_data_ult_atz is null or gi_usu_ult_atz <> 'ANA'"), 0);
    }
}

TEST_P(GroupLogicTest, ExistingGroupRewritesOnlyItsMembership) {
    AddGroup("00000007", "SUL", "ANA", {{"40000009", "999"}});
    // The second group holds the same party as the first, so a rewrite that deleted by party
    // instead of by group code would empty it and fail the count below.
    AddGroup("00000008", "NORTE", "ANA", {{"40000009", "999"}});
    const GroupSaveResult r = SaveGroup(MainConnection, false, "00000007", "outro nome", Members(), "BASE");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Strings("select gi_cgc_averba from grupo_item where gi_cd_grupo = '00000007' order by gi_cgc_averba"),
              (QStringList{"111", "222"}));
    EXPECT_EQ(Count("select count(*) from grupo_item where gi_cd_grupo = '00000008'"), 1);
    // The group row itself is never rewritten.
    EXPECT_EQ(Strings("select gr_nome from grupo where gr_cd_grupo = '00000007'"), QStringList{"SUL"});
}

TEST_P(GroupLogicTest, OneGroupSavedOnTwoWorkstationsAtOnceHoldsTheMembersOfOneSave) {
    // Each round a group of one old member, saved at once with two members on one side and
    // three others on the other: the group ends with one side's members, never both.
    const int rounds = 100;
    // Codes are padded to eight digits: round 0 gives 00000100 and round 99 gives 00000199.
    const auto code = [](int round) { return QStringLiteral("%1").arg(round + 100, 8, 10, QChar('0')); };
    const auto members = [](int side) {
        // Side 0 gets two members, 40000000 and 40000001; side 1 gets three, 40000010 to 40000012.
        // The sets share no mailbox and differ in size, so a mixture of both cannot pass for
        // either.
        QList<GroupParty> m;
        for (int i = 0; i < 2 + side; ++i) m << GroupParty{"P", QStringLiteral("4%1").arg(side * 10 + i, 7, 10, QChar('0')), "111"};
        return m;
    };
    for (int round = 0; round < rounds; ++round) AddGroup(code(round), "SUL", "ANA", {{"40000099", "999"}});
    const QList<QString> got = dbtest::RaceOnTwoConnections(*db_, rounds, [&](db::Connection& c, int round, int side) {
        const GroupSaveResult r = SaveGroup(c, false, code(round), "SUL", members(side), "ANA");
        // A refusal returns its own message, so a failed comparison below shows why that save was
        // turned down.
        return r.ok ? QStringLiteral("saved") : r.message;
    });
    for (int round = 0; round < rounds; ++round) {
        const QStringList held =
            Strings("select gi_cxpostal from grupo_item where gi_cd_grupo = ? order by gi_cxpostal", {code(round)});
        // The old member 40000099 must be gone as well, since only the two exact lists are
        // accepted.
        EXPECT_TRUE(held == QStringList({"40000000", "40000001"}) || held == QStringList({"40000010", "40000011", "40000012"}))
            << round << ": " << held.join(' ').toStdString();
        // The answers of one side fill the first hundred places and those of the other the next
        // hundred. Both saves must succeed: the one that comes second waits or repeats, but is not
        // refused.
        EXPECT_EQ(got[round], "saved");
        EXPECT_EQ(got[rounds + round], "saved");
    }
}

// The check takes the name and the number of members, and an empty text means the save may go on.
// The count of 40000 lies beyond a signed 16-bit integer, so a limit of that size would show here.
TEST_P(GroupLogicTest, EntryChecks) {
    EXPECT_EQ(GroupSaveRefusal("", 2), QString::fromUtf8("Erro. Nome do grupo não informado."));
    EXPECT_EQ(GroupSaveRefusal("X", 0), QString::fromUtf8("Erro.Nenhum segurado selecionado para o grupo."));
    EXPECT_EQ(GroupSaveRefusal("  ", 1), QString());  // blanks are a name
    EXPECT_EQ(GroupSaveRefusal("X", 40000), QString());
    EXPECT_EQ(TextColumnWidth("grupo", "gr_nome"), 50);
}

TEST_P(GroupLogicTestOnPg, AFailedSaveLeavesNothingAndGivesTheCodeBack) {
    SetCounter(41);
    AddGroup("00000003", "SUL", "ANA", {{"40000009", "999"}});
    // The trigger refuses the second party of Members(), so the save fails while it is writing the
    // membership and has to undo the rest of its work.
    FailOn("grupo_item", "insert", "gi_cxpostal", "40000002");
    const GroupSaveResult created = SaveGroup(MainConnection, true, "", "NOVO", Members(), "ANA");
    EXPECT_FALSE(created.ok);
    EXPECT_TRUE(created.message.startsWith("Erro: ")) << created.message.toStdString();
    EXPECT_TRUE(created.message.contains(" - ")) << created.message.toStdString();
    EXPECT_TRUE(created.message.contains("falha de teste"));
    // The counter must be back at 41, and the one group left is 00000003 from the set-up.
    EXPECT_EQ(Counter(), 41);
    EXPECT_EQ(Count("select count(*) from grupo"), 1);
    const GroupSaveResult rewritten = SaveGroup(MainConnection, false, "00000003", "SUL", Members(), "ANA");
    EXPECT_FALSE(rewritten.ok);
    // Finding the old member again shows that its removal was undone together with the failed
    // insert.
    EXPECT_EQ(Strings("select gi_cxpostal from grupo_item where gi_cd_grupo = '00000003'"), QStringList{"40000009"});
    // With the counter given back the next save takes the same code.
    Db().ExecuteNonQuery("drop trigger fail_grupo_item_insert on grupo_item");
    EXPECT_EQ(SaveGroup(MainConnection, true, "", "NOVO", Members(), "ANA").code, "00000041");
}

TEST_P(GroupLogicTest, DeleteRemovesGroupAndMembersTogetherOrNeither) {
    AddGroup("00000001", "A", "ANA", {{"40000001", "111"}, {"40000002", "222"}});
    AddGroup("00000002", "B", "ANA", {{"40000001", "111"}});
    // The delete runs on a second connection, as it does in the group browser, while the checks
    // read through the fixture's own.
    auto second = db_->OpenAnother();
    EXPECT_EQ(DeleteGroup(*second, "00000001"), QString());
    EXPECT_EQ(Strings("select gr_cd_grupo from grupo"), QStringList{"00000002"});
    EXPECT_EQ(Strings("select gi_cd_grupo from grupo_item"), QStringList{"00000002"});
    // The remaining half needs an injected failure, which only PostgreSQL provides, so the other
    // kind stops here.
    if (!OnPg()) return;
    FailOn("grupo", "delete", "gr_cd_grupo", "00000002");
    const QString error = DeleteGroup(*second, "00000002");
    EXPECT_TRUE(error.startsWith("Erro: ") && error.contains(" - ")) << error.toStdString();
    // A transaction left open after the error would still hold its locks and would catch the next
    // statement on this connection.
    EXPECT_FALSE(second->InTransaction());
    // The trigger blocks the delete of the group row, so a surviving member row proves that both
    // deletes stand or fall together.
    EXPECT_EQ(Count("select count(*) from grupo_item where gi_cd_grupo = '00000002'"), 1);
}

TEST_P(GroupLogicTest, CandidatesAreKeptApartByThePairAndLimitedToGrants) {
    AddParty("40000001", "111", "ALFA");
    AddParty("40000001", "112", "ALFA");  // one mailbox, one fantasy name, two parties
    AddParty("40000002", "222", "BETA");
    AddParty("40000003", "333", "GAMA");
    // A member row with a NULL company number must not empty the list.
    AddGroup("00000001", "G", "ANA", {{"40000001", "111"}});
    // The company number is left NULL here. In SQL a NOT IN over a list containing NULL is never
    // true, so an exclusion written that way would return no candidates at all. The incomplete
    // pair also must not exclude BETA, whose number is 222.
    Db().ExecuteNonQuery("insert into grupo_item (gi_cd_grupo, gi_cxpostal) values ('00000001', '40000002')");
    Grant("ana", "40000001", "112");
    Grant("ana", "40000003", "333");
    auto pairs = [&](const SqlStatement& s) {
        QStringList out;
        // Each row becomes name/mailbox/number, which keeps the two ALFA parties distinguishable.
        for (db::Recordset rs = MainConnection.Execute(s.sql, s.params); !rs.Eof(); rs.MoveNext())
            out << rs[0].ToString() + "/" + rs[1].ToString() + "/" + rs[2].ToString();
        return out;
    };
    // A new group has no members to leave out, so all four parties are offered, including
    // 40000001/111 that already belongs to group 00000001.
    EXPECT_EQ(pairs(CandidateStatement(true, "", false, "BASE")).size(), 4);
    EXPECT_EQ(pairs(CandidateStatement(false, "00000001", false, "BASE")),
              (QStringList{"ALFA/40000001/112", "BETA/40000002/222", "GAMA/40000003/333"}));
    // Two limits apply at once: 111 is already a member, and BETA is not granted to the user,
    // which leaves 112 and 333.
    EXPECT_EQ(pairs(CandidateStatement(false, "00000001", true, "ana")),
              (QStringList{"ALFA/40000001/112", "GAMA/40000003/333"}));
    // The grants were made to "ana", so "ANA" finds none: the user name is compared with exact
    // case.
    EXPECT_EQ(pairs(CandidateStatement(true, "", true, "ANA")), QStringList{});
    // Members whose party is gone are not shown.
    Db().ExecuteNonQuery("insert into grupo_item (gi_cd_grupo, gi_cxpostal, gi_cgc_averba) values ('00000001', '49999999', '9')");
    // The group now has three member rows but only one is listed. The NULL number matches no party
    // and 49999999 has none, so ALFA is followed directly by the end of the set.
    db::Recordset m = MainConnection.Execute(MemberStatement("00000001").sql, MemberStatement("00000001").params);
    EXPECT_EQ(m["sg_fantasia"].ToString(), "ALFA");
    m.MoveNext();
    EXPECT_TRUE(m.Eof());
}

PARTIES_KINDS(GroupLogicTest);
INSTANTIATE_TEST_SUITE_P(Kinds, GroupLogicTestOnPg, ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });
