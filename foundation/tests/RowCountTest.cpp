#include "DbTestSupport.h"
#include "Globals.h"
#include "Recorder.h"
#include "RowCount.h"

#include <gtest/gtest.h>

using platform::Value;

TEST(CountRows, CountStatementText) {
    const std::pair<const char*, const char*> cases[] = {
        {"select a from t where b = 1 order by a", "select count(*) as regs FROM T WHERE B = 1 "},
        {"Select a, count(*) from t group by a order by a", "select count(*) as regs FROM T "},
        {"select dt_order from tab", "select count(*) as regs FROM TAB"},
        {"select a from t order by dt_from", "select count(*) as regs FROM T "},
        {"select a from t where x = 'From Order Group' and y = \"MixedCase\"",
         "select count(*) as regs FROM T WHERE X = 'From Order Group' AND Y = \"MixedCase\""},
        {"select a from t where n = 'O''Neil order' order by a",
         "select count(*) as regs FROM T WHERE N = 'O''Neil order' "},
        {"  select a from t", ""},
        {"/* x */ select a from t", ""},
        {"update t set a = 1", ""},
        {"select 1", ""},
    };
    for (const auto& [sql, count] : cases) EXPECT_EQ(CountRowsSql(sql), count) << sql;
}

TEST(CountRows, CountsOnTheMainConnection) {
    ResetGlobals();
    {
        db::Recorder rec;
        rec.Answer("select count(*) as regs FROM T ", db::Result::Rows({"REGS"}, {{42}}));
        MainConnection.Open("DRIVER={PostgreSQL}");
        EXPECT_EQ(CountRows("select * from t order by 1"), 42);
        EXPECT_EQ(CountRows("select * from u"), 0);  // no row
        EXPECT_EQ(CountRows(" select * from t"), 0);
        EXPECT_EQ(rec.Sql().size(), 2);
    }
    ResetGlobals();

    dbtest::SqliteTestDatabase lite;
    MainConnection.Open(lite.ConnectionString());
    MainConnection.ExecuteNonQuery("create table seg (nome varchar(20), grupo int)");
    MainConnection.ExecuteNonQuery("insert into seg values ('Ana', 1), ('ANA', 1), ('ana', 2)");
    // The quoted value keeps its case: one row, not three.
    EXPECT_EQ(CountRows("select nome from seg where nome = 'Ana' order by nome"), 1);
    EXPECT_EQ(CountRows("select grupo, count(*) from seg group by grupo"), 3);
    EXPECT_THROW(CountRows("select * from missing"), db::Error);
    // The connection given is counted on, whatever the program-wide one holds.
    db::Connection other;
    other.Open(lite.ConnectionString());
    MainConnection.Close();
    EXPECT_EQ(CountRows(other, "select nome from seg where grupo = 1"), 2);
    ResetGlobals();
}

namespace {

db::Recordset Endorsements(db::Connection& cn) {
    cn.ExecuteNonQuery("create table averbacao (avi_id int, av_filial varchar(10), av_serie varchar(3), "
                       "av_numero int, av_dt_emb timestamp, av_transportadora varchar(20), av_tipo_docto varchar(2))");
    cn.ExecuteNonQuery("insert into averbacao values (1, 'N.Inf', '1', 10, '2020-01-02 00:00:00', 'Trans', 'CT')");
    cn.ExecuteNonQuery("insert into averbacao values (2, 'SP', '1', 11, '2020-01-03 00:00:00', 'Trans', 'CT')");
    cn.ExecuteNonQuery("insert into averbacao values (3, 'SP', '1', 12, null, 'Trans', 'CT')");
    return cn.Execute("select * from averbacao order by avi_id", {}, db::CursorKind::Static);
}

} // namespace

class FindEndorsement : public ::testing::TestWithParam<bool> {};

TEST_P(FindEndorsement, FindsFromTheCurrentRowThenFromTheFirst) {
    if (GetParam()) MERVAN_REQUIRE_PG();
    dbtest::AnyTestDatabase tdb(GetParam());
    db::Connection* cn = &tdb.Connection();
    db::Recordset rs = Endorsements(*cn);
    rs.Move(3);
    // National: the match before the current row is found by the second pass.
    EXPECT_TRUE(FindEndorsementRow(rs, "SP", "1", "11", "03/01/2020", "Trans", "CT", true));
    EXPECT_EQ(rs["avi_id"].ToInt64(), 2);
    EXPECT_TRUE(FindEndorsementRow(rs, "SP", "1", "11", "2020-01-03", "Trans", "CT", true));
    EXPECT_FALSE(FindEndorsementRow(rs, "SP", "1", "11", "04/01/2020", "Trans", "CT", true));
    EXPECT_TRUE(rs.Eof());
    // A NULL column never matches.
    EXPECT_FALSE(FindEndorsementRow(rs, "SP", "1", "12", "", "Trans", "CT", true));
    // International: avi_id against the first argument alone.
    EXPECT_TRUE(FindEndorsementRow(rs, "1", "x", "x", "x", "x", "x", false));
    EXPECT_EQ(rs["av_numero"].ToInt64(), 10);
    db::Recordset empty = cn->Execute("select * from averbacao where avi_id = 99", {}, db::CursorKind::Static);
    EXPECT_FALSE(FindEndorsementRow(empty, "1", "", "", "", "", "", false));
}

INSTANTIATE_TEST_SUITE_P(Backends, FindEndorsement, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "PostgreSql" : "Sqlite"; });

TEST_P(FindEndorsement, AForwardRecordsetIsSearchedWholeOrRefused) {
    if (GetParam()) MERVAN_REQUIRE_PG();
    dbtest::AnyTestDatabase tdb(GetParam());
    Endorsements(tdb.Connection());
    const QString sql = "select * from averbacao order by avi_id";
    db::Recordset rs = tdb.Connection().Execute(sql);
    EXPECT_TRUE(FindEndorsementRow(rs, "SP", "1", "11", "2020-01-03", "Trans", "CT", true));
    EXPECT_EQ(rs["avi_id"].ToInt64(), 2);
    // Past its first row it cannot go back to look at the rows before.
    EXPECT_THROW(FindEndorsementRow(rs, "N.Inf", "1", "10", "2020-01-02", "Trans", "CT", true), db::Error);
    db::Recordset fresh = tdb.Connection().Execute(sql);
    EXPECT_FALSE(FindEndorsementRow(fresh, "1", "", "", "", "", "", true));
    EXPECT_TRUE(fresh.Eof());
}
