/*
 * Makes calls fail on a recorded connection and on a real SQLite one, then reads LastError to see
 * which failure the connection holds.
 */
#include "Connection.h"
#include "DbTestSupport.h"
#include "Recorder.h"

#include <gtest/gtest.h>

namespace {

// The connection keeps the last failure's error (ADO's error collection) until a later
// failure replaces it or it is cleared; a success leaves it.
TEST(ErrorCollection, TheLastFailureIsKeptUntilCleared) {
    db::Recorder rec;
    rec.Answer("select x", db::Result::Fail(db::Error(42, "coluna x", "42703")));
    db::Connection cn;
    cn.Open("DRIVER={PostgreSQL};SERVER=s");
    EXPECT_FALSE(cn.LastError());
    EXPECT_THROW(cn.Execute("select x"), db::Error);
    cn.Execute("select 1");
    ASSERT_TRUE(cn.LastError());
    EXPECT_EQ(cn.LastError()->Number(), 42);
    EXPECT_EQ(cn.LastError()->SqlState(), "42703");
    // No BeginTrans came before, so this commit fails and its general error replaces number 42.
    EXPECT_THROW(cn.CommitTrans(), db::Error);
    EXPECT_EQ(cn.LastError()->Number(), db::kErrGeneral);
    cn.ClearErrors();
    EXPECT_FALSE(cn.LastError());
}

TEST(ErrorCollection, AFetchThatFailsLaterIsKeptToo) {
    dbtest::SqliteTestDatabase lite;
    db::Connection cn;
    cn.Open(lite.ConnectionString());
    // The first row gives 1; the second is the smallest 64-bit integer, whose absolute value does
    // not fit, so SQLite fails only on computing that row, after Execute has returned.
    db::Recordset rs = cn.Execute("select abs(x) from (select 1 as x union all select -9223372036854775808)");
    ASSERT_FALSE(rs.Eof());
    EXPECT_FALSE(cn.LastError());
    EXPECT_THROW(rs.MoveNext(), db::Error);
    ASSERT_TRUE(cn.LastError());
    EXPECT_TRUE(cn.LastError()->Text().contains("overflow", Qt::CaseInsensitive)) << qPrintable(cn.LastError()->Text());
}

} // namespace
