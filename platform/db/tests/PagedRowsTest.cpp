// The paged row source and its block cache: any block of an ordered result, read by keys
// or by position, equals the same rows of the whole result read at once, on PostgreSQL
// and the SQLite file, whatever the order (nulls, ties, mixed directions); the statement
// texts of SQL Server and Oracle through the recorder.

#include "BlockCache.h"
#include "Connection.h"
#include "DbTestSupport.h"
#include "PagedRows.h"
#include "Recorder.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

using db::PagedRows;
using db::SortKey;
using platform::Value;

// ---- Block cache ----------------------------------------------------------------------

TEST(BlockCache, KeepsTheBlocksUsedLastAndRefusesLateOnes) {
    db::BlockCache cache(10, 3);
    const auto block = [](int tag) { db::CachedBlock b; b.rows = {{Value(tag)}}; return b; };
    const quint64 g = cache.Generation();
    for (int b = 0; b < 3; ++b) EXPECT_TRUE(cache.Put(g, b, block(b)));
    ASSERT_NE(cache.Find(0), nullptr);  // 0 becomes the one used last: 1 goes first
    EXPECT_TRUE(cache.Put(g, 7, block(7)));
    EXPECT_EQ(cache.Size(), 3);
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_EQ(cache.Find(0)->rows[0][0].ToInt64(), 0);
    EXPECT_EQ(cache.Find(7)->rows[0][0].ToInt64(), 7);
    EXPECT_TRUE(cache.Put(g, 7, block(8)));  // replaced, not added
    EXPECT_EQ(cache.Size(), 3);
    EXPECT_EQ(cache.Find(7)->rows[0][0].ToInt64(), 8);

    const quint64 next = cache.Reset();
    EXPECT_NE(next, g);
    EXPECT_EQ(cache.Size(), 0);
    EXPECT_FALSE(cache.Put(g, 0, block(0)));  // read before the reset: not taken
    EXPECT_EQ(cache.Find(0), nullptr);
    EXPECT_TRUE(cache.Put(next, 0, block(0)));
}

// ---- On the real backends ---------------------------------------------------------------

namespace {

constexpr int kRows = 537;

class PagedRowsOnBackend : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) MERVAN_REQUIRE_PG();
        db_ = std::make_unique<dbtest::AnyTestDatabase>(GetParam());
        cn().ExecuteNonQuery("create table p (id integer, grp integer, name varchar(20), day timestamp)");
        cn().BeginTrans();
        for (int i = 1; i <= kRows; ++i) {
            // Ties in grp and name, nulls in both, dates apart by seconds and milliseconds.
            const Value grp = i % 11 == 0 ? Value::Null() : Value((i * 7) % 5);
            const Value name = i % 13 == 0 ? Value::Null() : Value(QStringLiteral("n%1").arg((i * 31) % 17));
            const QDateTime day = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addMSecs(qint64((i * 7919) % kRows) * 1500 + i % 3);
            cn().ExecuteNonQuery("insert into p values (?, ?, ?, ?)", {i, grp, name, day});
        }
        cn().CommitTrans();
    }
    db::Connection& cn() { return db_->Connection(); }

    // The ids of the whole result, read at once in the row source's own order.
    QList<qint64> All(const QString& where, const QList<Value>& params, const QString& order) {
        QList<qint64> ids;
        for (db::Recordset rs = cn().Execute("select id from p" + (where.isEmpty() ? "" : " where " + where) +
                                             " order by " + order, params);
             !rs.Eof(); rs.MoveNext())
            ids << rs[0].ToInt64();
        return ids;
    }

    // Blocks asked in the order a user scrolls and jumps: first, last, middle and their
    // neighbours on both sides, blocks not aligned, across the end and past it.
    void CheckBlocks(PagedRows& rows, const QList<qint64>& all) {
        const qint64 n = all.size();
        const std::pair<qint64, int> asks[] = {{1, 50},       {n - 49, 50}, {n / 2, 50},   {n / 2 + 50, 50},
                                               {n / 2 - 50, 50}, {123, 77},  {n - 10, 50}, {n - 120, 30},
                                               {2, 3},        {n + 5, 10},  {51, 50},      {-5, 10}};
        for (const auto& [first, count] : asks) {
            SCOPED_TRACE(QStringLiteral("rows %1 + %2").arg(first).arg(count).toStdString());
            const db::RowBlock b = rows.Block(first, count);
            EXPECT_TRUE(rows.IsCurrent(b));
            const qint64 from = std::max<qint64>(1, first), to = std::min<qint64>(n, first + count - 1);
            QList<qint64> got, want;
            for (const auto& r : b.rows) {
                ASSERT_EQ(r.size(), 2);  // the query's columns only
                got << r[0].ToInt64();
            }
            for (qint64 p = from; p <= to; ++p) want << all[p - 1];
            EXPECT_EQ(got, want);
            EXPECT_EQ(b.first, from);
        }
        EXPECT_EQ(rows.Count(), n);
        EXPECT_LE(rows.Cache().Size(), rows.Cache().Capacity());
    }

    // Table q of n rows whose unique key (a, b) holds pairs of rows with a null b. In the
    // order of a: rows 24/25 (74/75, ...) a pair that ends a block of 25, rows 50/51
    // (100/101, ...) a pair whose first row ends a block and whose second starts the next;
    // each pair with equal a and g. The sort column g holds nulls too.
    void CreatePairs(int n) {
        cn().ExecuteNonQuery("create table q (id integer, a varchar(5), b varchar(5), g integer)");
        cn().BeginTrans();
        for (int i = 1; i <= n; ++i) {
            const bool ending = i % 50 == 24 || i % 50 == 25;
            const bool split = i > 1 && (i % 50 == 0 || i % 50 == 1);
            const int base = (ending && i % 50 == 25) || (split && i % 50 == 1) ? i - 1 : i;
            const bool pair = ending || split;
            const Value a = QStringLiteral("a%1").arg(pair ? base : i, 4, 10, QChar('0'));
            const Value b = pair || i % 9 == 0 ? Value::Null() : Value(QStringLiteral("b%1").arg(i % 3));
            const Value g = base % 7 == 0 ? Value::Null() : Value(base % 4);
            cn().ExecuteNonQuery("insert into q values (?, ?, ?, ?)", {i, a, b, g});
        }
        cn().CommitTrans();
    }

    std::unique_ptr<dbtest::AnyTestDatabase> db_;
};

} // namespace

TEST_P(PagedRowsOnBackend, EveryBlockIsTheSameRowsAsTheWholeResult) {
    struct Order { QList<SortKey> keys; QString reference; };
    const Order orders[] = {
        {{}, "id"},
        {{{"grp"}}, "grp, id"},
        {{{"name", true}}, "name desc, id"},
        {{{"grp", true}, {"name"}}, "grp desc, name, id"},
        {{{"day"}}, "day, id"},
        {{{"grp"}, {"id", true}}, "grp, id desc"},
        // Columns without nulls: a row value, or the first key alone narrowing the rows.
        {{{"day", false, false}}, "day, id"},
        {{{"day", true, false}, {"id"}}, "day desc, id"},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.reference.toStdString());
        PagedRows rows(cn(), {"id, name", "p", "", {}, o.keys, {{"id", false, false}}}, 25, 4);
        EXPECT_TRUE(rows.ByKeys());
        CheckBlocks(rows, All("", {}, o.reference));
    }
}

TEST_P(PagedRowsOnBackend, ReSortReFilterAndOrdersThatAreNotUnique) {
    PagedRows rows(cn(), {"id, name", "p", "grp <> ?", {Value(4)}, {{"day"}}, {{"id"}}}, 25, 4);
    CheckBlocks(rows, All("grp <> ?", {4}, "day, id"));
    const db::RowBlock before = rows.Block(1, 10);
    const quint64 generation = rows.Generation();

    rows.SetOrder({{"name", true}, {"grp"}});
    EXPECT_NE(rows.Generation(), generation);
    EXPECT_FALSE(rows.IsCurrent(before));  // a block read before the re-sort is late
    CheckBlocks(rows, All("grp <> ?", {4}, "name desc, grp, id"));

    rows.SetFilter("grp = ? or name = ?", {2, "n5"});
    CheckBlocks(rows, All("grp = ? or name = ?", {2, "n5"}, "name desc, grp, id"));

    // Without a unique key the rows go by position, from the first row.
    PagedRows byPosition(cn(), {"id, day", "p", "", {}, {{"day"}, {"id"}}, {}}, 25, 4);
    EXPECT_FALSE(byPosition.ByKeys());
    CheckBlocks(byPosition, All("", {}, "day, id"));

    // Asked past the end before any count: nothing, and the count is still the database's.
    PagedRows fresh(cn(), {"id, day", "p", "", {}, {{"day"}}, {{"id"}}}, 25, 4);
    EXPECT_TRUE(fresh.Block(kRows + 100, 10).rows.isEmpty());
    EXPECT_EQ(fresh.Block(kRows - 4, 10).rows.size(), 5);
    EXPECT_EQ(fresh.Count(), kRows);

    PagedRows none(cn(), {"id, day", "p", "id > ?", {kRows}, {{"day"}}, {{"id"}}}, 25, 4);
    EXPECT_TRUE(none.Block(1, 100).rows.isEmpty());
    EXPECT_EQ(none.Count(), 0);
}

// A unique key whose columns may hold nulls: pairs of rows share the key with a null in
// it (a unique index lets them), and the sort column holds nulls too. With the table's own
// row identity after the key, a full read block by block, forwards and backwards, gives
// every row once, in the order of the keys, with pairs that end a block and pairs split
// by a block border, and no block is read by an offset deeper than one block.
TEST_P(PagedRowsOnBackend, NullKeyPairsReadWholeOnceAndInOrder) {
    constexpr int n = 310, B = 25;
    CreatePairs(n);
    const QRegularExpression deep(" offset (\\d+)");
    struct Order { QList<SortKey> keys; QString reference; };
    const Order orders[] = {{{}, "a, b"}, {{{"g"}}, "g, a, b"}, {{{"g", true}}, "g desc, a, b"}};
    for (const Order& o : orders) {
        SCOPED_TRACE(o.reference.toStdString());
        QStringList want;
        for (db::Recordset rs = cn().Execute("select g, a, b from q order by " + o.reference); !rs.Eof(); rs.MoveNext())
            want << rs[0].ToString() + '|' + rs[1].ToString() + '|' + rs[2].ToString();
        const db::RowQuery query{"id, g, a, b", "q", "", {}, o.keys, {{"a"}, {"b"}}, "q"};
        for (bool backwards : {false, true}) {
            SCOPED_TRACE(backwards ? "backwards" : "forwards");
            PagedRows rows(cn(), query, B, 3);
            QList<QList<db::ValueRow>> got(n / B + 1);
            const int blocks = (n + B - 1) / B;
            for (int k = 0; k < blocks; ++k) {
                const int b = backwards ? blocks - 1 - k : k;
                got[b] = rows.Block(qint64(b) * B + 1, B).rows;
                for (const QString& sql : {rows.LastStatement().sql, rows.LastSeekStatement().sql}) {
                    const auto m = deep.match(sql);
                    if (m.hasMatch() && b > 0 && b < blocks - 1) { EXPECT_LE(m.captured(1).toInt(), B) << sql.toStdString(); }
                }
            }
            QSet<qint64> ids;
            QStringList seen;
            for (const auto& block : got)
                for (const auto& r : block) {
                    ids.insert(r[0].ToInt64());
                    seen << r[1].ToString() + '|' + r[2].ToString() + '|' + r[3].ToString();
                }
            EXPECT_EQ(ids.size(), n);
            EXPECT_EQ(seen, want);
        }
    }
}

// A search over the same pairs: the result read through in pieces after keys is the
// whole result; from any row (a row of a pair, a null in the sort column, the first and
// the last), the first row after it that meets a condition is the one the whole result has
// there, the rows before it are counted to its place, and its block, far from any block
// held, read after the place is noted, is the whole result's block.
TEST_P(PagedRowsOnBackend, FindsTheRowAfterAKeyAndCountsItsPlace) {
    constexpr int n = 310, B = 25;
    CreatePairs(n);
    struct Order { QList<SortKey> keys; QString reference; };
    const Order orders[] = {{{}, "a, b"}, {{{"g"}}, "g, a, b"}, {{{"g", true}}, "g desc, a, b"}};
    for (const Order& o : orders) {
        SCOPED_TRACE(o.reference.toStdString());
        const db::RowQuery query{"id, g, a, b", "q", "", {}, o.keys, {{"a"}, {"b"}}, "q"};
        // The whole result, read block by block (the pairs' own order is the row identity's).
        PagedRows whole(cn(), query, B, 16);
        QList<qint64> ids;
        for (qint64 r = 1; r <= n; r += B)
            for (const db::ValueRow& row : whole.Block(r, B).rows) ids << row[0].ToInt64();
        ASSERT_EQ(ids.size(), n);
        // Read through in pieces of another size, each after the last key of the one before.
        PagedRows reader(cn(), query, B, 1);
        QList<qint64> pieces;
        for (db::ValueRow from;;) {
            const db::CachedBlock piece = reader.RowsAfter(from, 7);
            for (const db::ValueRow& row : piece.rows) pieces << row[0].ToInt64();
            if (piece.rows.size() < 7) break;
            from = piece.lastKey;
        }
        EXPECT_EQ(pieces, ids);
        // The rows whose id ends in 0 or 1 (pairs among them) are sought.
        const QString sought = "id % 10 in (0, 1)";
        const auto next = [&](qint64 from) {  // the 1-based row of the first match after row `from`
            for (qint64 r = from + 1; r <= n; ++r)
                if (ids[r - 1] % 10 <= 1) return r;
            return qint64(0);
        };
        for (const qint64 from : {qint64(0), qint64(1), qint64(24), qint64(25), qint64(49), qint64(50), qint64(51),
                                  qint64(137), qint64(n - 1), qint64(n)}) {
            SCOPED_TRACE(from);
            PagedRows rows(cn(), query, B, 3);
            const db::ValueRow after = from > 0 ? rows.KeyOf(from) : db::ValueRow{};
            const db::PagedStatement find = rows.FirstAfterStatement(after, sought, {});
            db::Recordset rs = cn().Execute(find.sql, find.params, db::CursorKind::Static);
            const qint64 want = next(from);
            ASSERT_EQ(rs.Eof(), want == 0);
            if (want == 0) continue;
            const db::ValueRow key = rs.Row().mid(0, rows.KeyCount());
            const db::PagedStatement before = rows.CountBeforeStatement(key);
            const qint64 place = cn().Execute(before.sql, before.params, db::CursorKind::Static).Field(0).ToInt64() + 1;
            EXPECT_EQ(place, want);
            // Placed there from afar: a fresh source notes the place and reads its block.
            PagedRows placed(cn(), query, B, 3);
            placed.Note(place, key);
            const qint64 first = (place - 1) / B * B + 1;
            QList<qint64> got;
            for (const db::ValueRow& row : placed.Block(first, B).rows) got << row[0].ToInt64();
            EXPECT_EQ(got, ids.mid(first - 1, B));
            EXPECT_EQ(placed.KeyOf(place), key);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PagedRowsOnBackend, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "PostgreSql" : "Sqlite"; });

// ---- Statement texts of the servers that cannot run here -----------------------------

namespace {

// Runs first, next, last and middle blocks (two rows each) of a result of 1000 rows on a
// recorded connection of the server named; gives the statements with their values.
QList<db::RecordedStatement> PagedStatements(const QString& dbms) {
    db::Recorder rec(dbms);
    rec.SetDefault([](const db::RecordedStatement& s) {
        if (s.sql.startsWith("select count(*)")) return db::Result::Rows({"n"}, {{1000}});
        const Value day(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
        if (s.sql.contains("select av_dt_emb as k__1")) {
            // The walk by keys before a far block: the keys of the 16 rows before it.
            QList<QList<Value>> keys;
            for (int i = 1; i <= 16; ++i) keys.append({day, QStringLiteral("W%1").arg(i), 480 + i});
            return db::Result::Rows({"k__1", "k__2", "r__n"}, keys);
        }
        QList<Value> a{"N1", "S", day, "N1"}, b{"N2", "S", day, "N2"};
        QStringList columns{"av_numero", "av_serie", "k__1", "k__2"};
        if (s.sql.contains("r__n")) { columns << "r__n"; a << 1; b << 2; }
        return db::Result::Rows(columns, {a, b});
    });
    db::Connection cn;
    cn.Open("Provider=SQLOLEDB;Data Source=srv");
    PagedRows rows(cn, {"av_numero, av_serie", "averbacao", "av_cxpostal = ?", {"00000001"},
                        {{"av_dt_emb", true}}, {{"av_numero", false, false}}}, 2, 8);
    for (qint64 first : {1, 3, 999, 501}) {
        const db::RowBlock b = rows.Block(first, 2);
        EXPECT_EQ(b.rows.size(), 2);
        EXPECT_EQ(b.rows[0].size(), 2);  // the keys it reads besides are not given
    }
    return rec.Statements();
}

} // namespace

TEST(PagedRowsText, SqlServerAndOracle) {
    const Value day(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    const QString keys = "av_dt_emb as k__1, av_numero as k__2";
    const QString cols = "av_numero, av_serie, " + keys;
    // Nulls sort first on SQL Server: in descending order they come after every date.
    const QString msAfter = "(((av_dt_emb < ? or av_dt_emb is null) or (av_dt_emb = ? and (av_numero > ?))))";
    const QString oraAfter = "(av_dt_emb <= ? and (av_dt_emb < ? or (av_dt_emb = ? and (av_numero > ?))))";
    const QString count = "select count(*) from averbacao where (av_cxpostal = ?)";
    struct Case { QString dbms; QStringList sql; };
    const Case cases[] = {
        {"Microsoft SQL Server",
         {"select top 2 " + cols + " from averbacao where (av_cxpostal = ?) order by av_dt_emb desc, av_numero",
          "select top 2 " + cols + " from averbacao where (av_cxpostal = ?) and " + msAfter +
              " order by av_dt_emb desc, av_numero",
          count,
          "select top 2 " + cols + " from averbacao where (av_cxpostal = ?) order by av_dt_emb, av_numero desc",
          "select * from (select " + keys + ", row_number() over (order by av_dt_emb desc, av_numero) as r__n "
              "from averbacao where (av_cxpostal = ?) and " + msAfter + ") q where r__n > 480 and r__n <= 496 "
              "order by r__n",
          "select top 2 " + cols + " from averbacao where (av_cxpostal = ?) and " + msAfter +
              " order by av_dt_emb desc, av_numero"}},
        {"Oracle",
         {"select * from (select " + cols + " from averbacao where (av_cxpostal = ?) order by av_dt_emb desc, "
              "av_numero) where rownum <= 2",
          "select * from (select " + cols + " from averbacao where (av_cxpostal = ?) and " + oraAfter +
              " order by av_dt_emb desc, av_numero) where rownum <= 2",
          count,
          "select * from (select " + cols + " from averbacao where (av_cxpostal = ?) order by av_dt_emb, "
              "av_numero desc) where rownum <= 2",
          "select * from (select q.*, rownum as r__n from (select " + keys + " from averbacao where "
              "(av_cxpostal = ?) and " + oraAfter + " order by av_dt_emb desc, av_numero) q where rownum <= 496) "
              "where r__n > 480",
          "select * from (select " + cols + " from averbacao where (av_cxpostal = ?) and " + oraAfter +
              " order by av_dt_emb desc, av_numero) where rownum <= 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbms.toStdString());
        const QList<db::RecordedStatement> st = PagedStatements(c.dbms);
        QStringList sql;
        for (const auto& s : st) sql << s.sql;
        EXPECT_EQ(sql, c.sql);
        ASSERT_EQ(st.size(), 6);
        // The row after which the next block starts: its date and number as values.
        const auto after = [&](const QString& number) {
            return c.dbms == "Oracle" ? QList<Value>{"00000001", day, day, day, number}
                                      : QList<Value>{"00000001", day, day, number};
        };
        EXPECT_EQ(st[1].params, after("N2"));
        EXPECT_EQ(st[3].params, QList<Value>{"00000001"});
        // A far block: the keys walked from the nearest block held, then the block read
        // after the last of them, without an offset.
        EXPECT_EQ(st[4].params, after("N2"));
        EXPECT_EQ(st[5].params, after("W16"));
    }
}
