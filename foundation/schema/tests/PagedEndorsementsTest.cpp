// The paged row source over the endorsement table of an installed database, as the
// endorsement grid uses it (no grid here): the first, the last and a middle block, a
// re-sort and a re-filter give the rows of the whole result read at once.

#include "InstalledDb.h"
#include "AverbacaoRows.h"
#include "PagedRows.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using dbtest::InstalledDb;
using platform::Value;

namespace {

// With blocks of 100 rows this gives seven full blocks and a last one of 30, so the short final
// block is covered too.
constexpr int kEndorsements = 730;
// Shared by the paged source and the whole read in All, so both give the same columns in the same
// order and their texts can be compared directly.
const QString kColumns = "av_filial, av_serie, av_numero, av_cxpostal, av_dt_emb, av_valor";

class PagedEndorsements : public ::testing::TestWithParam<InstalledDb::Kind> {
protected:
    void SetUp() override {
        // A skip leaves SetUp here, before any database is made.
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<InstalledDb>(GetParam());
        db::Connection& cn = db_->Connection();
        cn.BeginTrans();
        // 37 and 1000 have no common factor, so i * 37 % 1000 differs for every i below 1000 and
        // the numbers are unique but out of insertion order (i = 28 gives 000036). The shipment
        // date has only 20 values, so about 36 rows share each one and sorting by it needs the key
        // columns to break ties.
        for (int i = 0; i < kEndorsements; ++i)
            dbtest::InsertEndorsement(
                cn, {{"av_serie", QString::number(i % 3)},
                     {"av_numero", QStringLiteral("%1").arg(i * 37 % 1000, 6, 10, QChar('0'))},
                     {"av_cgc", "12345678000199"},
                     {"av_cxpostal", i % 4 == 0 ? "00000001" : "00000002"},
                     {"av_data_emissao", QDateTime(QDate(2024, 1, 1 + i % 28), QTime())},
                     {"av_filial", i % 5 == 0 ? "N.Inf" : "SP"},
                     {"av_tipo_docto", "2"},
                     {"av_dt_emb", QDateTime(QDate(2024, 2, 1 + i % 20), QTime())},
                     {"av_valor", Value::Decimal(QStringLiteral("%1.%2").arg(i).arg(i % 100, 2, 10, QChar('0')))}});
        cn.CommitTrans();
    }
    db::Connection& cn() { return db_->Connection(); }

    // The reference result: one plain query read to its end. The caller spells out the full order,
    // tie-breaking columns included, as the paged source has to arrive at it by itself.
    QList<QStringList> All(const QString& where, const QList<Value>& params, const QString& order) {
        QList<QStringList> rows;
        for (db::Recordset rs = cn().Execute("select " + kColumns + " from averbacao" +
                                             (where.isEmpty() ? "" : " where " + where) + " order by " + order,
                                             params);
             !rs.Eof(); rs.MoveNext())
            rows << Texts(rs.Row());
        return rows;
    }
    static QStringList Texts(const QList<Value>& row) {
        QStringList t;
        for (const Value& v : row) t << v.ToString();
        return t;
    }
    // First, last, middle and a block beside the middle, 100 rows each, as the grid asks.
    void Check(db::PagedRows& rows, const QList<QStringList>& all) {
        const qint64 n = rows.Count();
        ASSERT_EQ(n, all.size());
        // For n = 730 the blocks start at 1, 701, 301 and 401; for the 438 rows left by the filter
        // below, at 1, 401, 201 and 301.
        for (qint64 first : {qint64(1), (n - 1) / 100 * 100 + 1, n / 200 * 100 + 1, n / 200 * 100 + 101}) {
            SCOPED_TRACE(first);
            const db::RowBlock b = rows.Block(first, 100);
            // The last block holds what is left: min(100, 730 - 701 + 1) = 30 rows.
            ASSERT_EQ(b.rows.size(), std::min<qint64>(100, n - first + 1));
            for (int i = 0; i < b.rows.size(); ++i) ASSERT_EQ(Texts(b.rows[i]), all[first - 1 + i]) << i;
        }
    }
    std::unique_ptr<InstalledDb> db_;
    testsupport::ScriptedMsgBoxes boxes;
};

} // namespace

TEST_P(PagedEndorsements, BlocksReSortAndReFilter) {
    const QString key = "av_serie, av_numero, av_cgc, av_cxpostal, av_data_emissao, av_filial, av_tipo_docto";
    // These are the columns of the unique document index. Added after the chosen sort columns they
    // make the order total, without which rows with equal dates could repeat or vanish between
    // blocks.
    QList<db::SortKey> unique;
    for (const QString& c : key.split(", ")) unique << db::SortKey{c};
    db::PagedRows rows(cn(), {kColumns, "averbacao", "", {}, {{"av_dt_emb"}}, unique});
    Check(rows, All("", {}, "av_dt_emb, " + key));

    // True means descending. av_numero is now a sort column itself, so the expected order leaves
    // it out of the tie-breaking tail.
    rows.SetOrder({{"av_numero", true}, {"av_valor"}});
    Check(rows, All("", {}, "av_numero desc, av_valor, av_serie, av_cgc, av_cxpostal, av_data_emissao, "
                            "av_filial, av_tipo_docto"));

    // A block read before the filter changes must be recognised as outdated afterwards, so that
    // its rows are not shown under the new filter.
    const db::RowBlock late = rows.Block(1, 100);
    rows.SetFilter("av_cxpostal = ? and av_filial <> ?", {"00000002", "N.Inf"});
    EXPECT_FALSE(rows.IsCurrent(late));
    Check(rows, All("av_cxpostal = ? and av_filial <> ?", {"00000002", "N.Inf"},
                    "av_numero desc, av_valor, av_serie, av_cgc, av_cxpostal, av_data_emissao, av_filial, "
                    "av_tipo_docto"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PagedEndorsements,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });
