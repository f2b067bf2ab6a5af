// The endorsement grid's rows: the cells of a record in both column sets (forms, nulls,
// code tables, flags, a reused row), the answer to the grid's requests at the start,
// middle and end of a result, and the sort by a column; on PostgreSQL and the file
// database.
#include "EndorsementRows.h"
#include "Grid.h"
#include "InstalledDb.h"
#include "TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

using endorsements::DefineEndorsementColumns;
using endorsements::EndorsementCells;
using endorsements::EndorsementColumnSet;
using endorsements::EndorsementFindCondition;
using endorsements::EndorsementQueryData;
using endorsements::EndorsementQueryOutcome;
using endorsements::EndorsementResult;
using endorsements::EndorsementRowCells;
using endorsements::EndorsementRowContext;
using endorsements::FillEndorsementRow;
using endorsements::FindCondition;
using endorsements::PrepareVirtualGrid;
using endorsements::QueryDataOutcome;
using endorsements::QueryEndorsements;
using endorsements::SetVirtualRowCount;
using endorsements::SortOrderClause;

using platform::Value;

namespace {

// The single insured party of these tests. 250 rows are two and a half of the grid's buffers of
// 100, which gives a full first request, a full middle one and a partial last one.
const QString kBox = "40011111", kCgc = "11111111000111";
constexpr int kRows = 250;

// Columns are counted from 1 and the cells from 0. A cell without a value is shown as
// "<unwritten>", so a test can tell a cell left alone from one written as empty text.
QString Cell(const EndorsementCells& cells, int column) {
    const auto& c = cells.value(column - 1);
    return c ? *c : QStringLiteral("<unwritten>");
}

// Fixture for both database kinds. Tests insert their own rows, Query leaves its answer in
// result_, and context_ carries the code tables that turn a record into cell texts.
class EndorsementRowsTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        kind_ = GetParam() == dbtest::InstalledDb::Kind::Access ? DbKind::Access : DbKind::PostgreSql;
        // The file database has no code tables: its codes show as stored.
        if (GetParam() == dbtest::InstalledDb::Kind::PostgreSql) context_.codes = CodeTableTexts::Read(db_->Connection());
    }
    // kRows endorsements numbered 1.., shipped on days that run backwards.
    void Endorsements() {
        // Number i is shipped 250 - i days after 1 January 2024, so 000250 is the earliest and
        // 000001 the latest. Odd numbers have an amount (12.5 for the first) and even ones have
        // none; the sort and reused-row checks rely on both patterns.
        db::Connection& cn = db_->Connection();
        cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cxpostal, sg_cgc_averbacao) values (?, ?, ?)",
                           {"Agro", kBox, kCgc});
        QList<QList<Value>> rows;
        for (int i = 1; i <= kRows; ++i)
            rows.append({"1", QString("%1").arg(i, 6, 10, QChar('0')), kCgc, kBox, QDate(2024, 1, 1).addDays(kRows - i),
                         i % 2 ? Value(12.5 * i) : Value()});
        cn.WriteRows("averbacao", {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_dt_emb", "av_valor"}, rows);
    }
    EndorsementQueryOutcome Query(const QString& order = {}) {
        // The query lists segurados and averbacao side by side, so the condition has to join them.
        // Without it each endorsement would be paired with every insured party.
        const QString condition = "segurados.sg_cxpostal = averbacao.av_cxpostal and segurados.sg_cgc_averbacao = "
                                  "averbacao.av_cgc";
        return QueryEndorsements(db_->Connection(), kind_, {true, condition, std::nullopt, order}, result_);
    }

    testsupport::RegionalScope regional_;
    std::unique_ptr<dbtest::InstalledDb> db_;
    DbKind kind_ = DbKind::PostgreSql;
    EndorsementRowContext context_;
    std::unique_ptr<EndorsementResult> result_;
};

struct CellCase {
    const char* what;
    bool national;
    bool importer;
    // names and values run in parallel: the value at an index belongs to the field named at the
    // same index. A case lists only the fields it needs.
    QStringList names;
    QList<Value> values;
    int column;
    QString expected;  // "<unwritten>" for a cell left as it is
};

TEST_P(EndorsementRowsTest, CellsOfARecordByForm) {
    // The seconds and the single-digit minute show whether times are padded, giving 14:05:09.
    // Midnight has a case of its own, because a time of zero must still be written as 00:00:00 and
    // not left out.
    const QDateTime inc(QDate(2009, 3, 1), QTime(14, 5, 9));
    const QDateTime midnight(QDate(2009, 3, 1), QTime(0, 0));
    const QString u = "<unwritten>";
    // Points worth knowing before changing a form: only a capital "W" gives "S", any cargo type
    // tried other than "1" gives "Esp.", and null or unreadable amounts leave the cell unwritten.
    // The national amount is written with a point (1234.5), the international freight with a comma
    // (1234,5).
    const std::vector<CellCase> cases = {
        {"web flag W", true, false, {"av_tipo"}, {"W"}, 25, "S"},
        {"web flag w", true, false, {"av_tipo"}, {"w"}, 25, "N"},
        {"web flag X", true, false, {"av_tipo"}, {"X"}, 25, "N"},
        {"web flag null", true, false, {"av_tipo"}, {Value()}, 25, "N"},
        {"cargo 1", true, false, {"av_tipo_merc"}, {"1"}, 29, "Ger."},
        {"cargo 2", true, false, {"av_tipo_merc"}, {"2"}, 29, "Esp."},
        {"cargo null", true, false, {"av_tipo_merc"}, {Value()}, 29, "Esp."},
        {"branch 54", true, false, {"AV_RAMO"}, {"54"}, 6, "RCTRC"},
        {"branch blank 54", true, false, {"av_ramo"}, {" 54"}, 6, "RCTRC"},
        {"branch 99", true, false, {"av_ramo"}, {"99"}, 6, "99"},
        {"document type without row", true, false, {"av_tipo_docto"}, {"Z"}, 26, "Z"},
        {"movement type from its table", true, false, {"av_tipo_movto"}, {"1"}, 24,
         context_.codes.MoveTypeDesc("1")},
        {"inclusion day", true, false, {"av_data_inc"}, {inc}, 30, "01/03/2009"},
        {"inclusion time", true, false, {"av_data_inc"}, {inc}, 31, "14:05:09"},
        {"inclusion at midnight", true, false, {"av_data_inc"}, {midnight}, 31, "00:00:00"},
        {"stamp text, two-digit year", true, false, {"av_data_chancela"}, {"01/03/09"}, 10, "01/03/2009"},
        {"shipment of a three-digit year", true, false, {"av_dt_emb"}, {QDateTime(QDate(999, 12, 5), QTime(7, 0))}, 8,
         "05/12/0999"},
        {"amount", true, false, {"av_valor"}, {1234.5}, 17, "1234.5"},
        {"amount null", true, false, {"av_valor"}, {Value()}, 17, u},
        {"amount not a number", true, false, {"av_valor"}, {"abc"}, 17, u},
        {"name with trailing blanks", true, false, {"sg_fantasia"}, {"Agro  "}, 1, "Agro  "},
        {"missing field", true, false, {"av_cgc"}, {"1"}, 3, u},
        {"international stamp", false, false, {"avi_dt_inc"}, {inc}, 59, "01/03/2009 14:05:09"},
        {"international freight", false, false, {"avi_val_frete"}, {1234.5}, 26, "1234,5"},
        {"international freight null", false, false, {"avi_val_frete"}, {Value()}, 26, u},
        {"international id", false, false, {"avi_id"}, {Value(qint64(77))}, 1, "77"},
        {"international trimmed", false, false, {"avi_pais_orig_desc"}, {"  Chile "}, 11, "Chile"},
        {"international time", false, false, {"avi_hr_chancela"}, {"9:05:01"}, 7, "09:05:01"},
        {"importer first", false, true, {"imp_nome", "des_fantasia"}, {"Imp", "Desp"}, 2, "Imp"},
        {"importer first, broker second", false, true, {"imp_nome", "des_fantasia"}, {"Imp", "Desp"}, 3, "Desp"},
        {"broker first", false, false, {"imp_nome", "des_fantasia"}, {"Imp", "Desp"}, 2, "Desp"},
        {"party without name", false, false, {"imp_nome", "des_fantasia", "avi_num_di"}, {"Imp", Value(), " 9 "}, 2, u},
        {"other cells beside it", false, false, {"imp_nome", "des_fantasia", "avi_num_di"}, {"Imp", Value(), " 9 "}, 4,
         "9"},
    };
    for (const CellCase& c : cases) {
        // Each case works on its own copy, so the national and importer flags of one case do not
        // reach the next, while the code tables read in SetUp stay available.
        EndorsementRowContext ctx = context_;
        ctx.national = c.national;
        ctx.importer = c.importer;
        const EndorsementCells cells = EndorsementRowCells(c.values, c.names, ctx);
        // The number of cells follows the column set and not the record: one field is enough to
        // get all 42 national or 61 international cells, with the rest unwritten.
        EXPECT_EQ(cells.size(), c.national ? 42 : 61) << c.what;
        EXPECT_EQ(Cell(cells, c.column), c.expected) << c.what;
    }
}

TEST_P(EndorsementRowsTest, RequestsFillLockAndCountRowsAtStartMiddleAndEnd) {
    Endorsements();
    ASSERT_EQ(Query().count, kRows);
    platform::Grid grid;
    grid.SetMaxCols(42);
    PrepareVirtualGrid(grid);
    EXPECT_EQ(grid.VirtualRows(), 100);
    EXPECT_EQ(grid.VirtualOverlap(), 5);
    EXPECT_EQ(grid.VisibleRows(), 20);
    EXPECT_EQ(grid.VisibleCols(), 42);
    // PrepareVirtualGrid sets the buffer sizes but no row limit. The limit stays 0 until
    // SetVirtualRowCount is given the number of records.
    EXPECT_EQ(grid.VirtualMaxRows(), 0);
    SetVirtualRowCount(grid, kRows);
    // Reads the lock at column 42, the last one, so a lock that stopped short of the row's end
    // would show. It moves the grid's current cell as a side effect.
    auto locked = [&](int row) {
        grid.SetRow(row);
        grid.SetCol(42);
        return grid.Lock();
    };
    // row is the first row asked for and needed how many; loaded is the count that must come back.
    // filledTo is the last row to check, and with 0 the checking loop does not run at all.
    struct Case { int row, needed, loaded; int filledTo; bool message; };
    const Case cases[] = {
        {1, 100, 100, 100, false},    // the start
        {101, 100, 100, 200, false},  // the middle
        {1, 0, 0, 0, false},          // nothing asked
        {251, 10, 0, 0, false},       // one beyond the count: nothing, no message
        {201, 51, 50, 250, true},     // one row past the last: filled to the last, then the message
    };
    for (const Case& c : cases) {
        int loaded = 0;
        // The answer arrives in two ways: loaded says how many rows were written, and the message
        // is set when the request ran off the end. For 201 and 51 rows the request reaches 251, so
        // 50 are loaded and the message comes with them.
        const QueryDataOutcome out = EndorsementQueryData(grid, *result_, context_, c.row, c.needed, loaded);
        EXPECT_EQ(loaded, c.loaded) << c.row;
        EXPECT_EQ(!out.message.isEmpty(), c.message) << c.row << " " << out.message.toStdString();
        if (c.message) { EXPECT_TRUE(out.message.startsWith("Erro: ")); }
        for (int r = c.row; r <= c.filledTo; ++r) {
            // Row r has to show number r. This counts on a query without a chosen order coming
            // back in number order, so a change to the default order would fail here first.
            ASSERT_EQ(grid.CellText(5, r), QString("%1").arg(r, 6, 10, QChar('0'))) << r;
            EXPECT_TRUE(locked(r)) << r;
        }
    }
    // The last request included row 251, for which there is no record. It must stay blank, without
    // a repeat of the row before.
    EXPECT_EQ(grid.CellText(5, 251), "");
    // A reused row: record 2 (no amount) over record 1 (an amount) leaves no amount behind.
    int loaded = 0;
    EndorsementQueryData(grid, *result_, context_, 1, 1, loaded);
    EXPECT_EQ(grid.CellText(17, 1).isEmpty(), false);
    ASSERT_TRUE(result_->SetAbsolutePosition(2));
    const db::ValueRow second = result_->CurrentRow();
    // A null amount yields an unwritten cell, so writing only the cells that have a value would
    // leave the 12.5 of record 1 beside number 000002. The fill must blank what the new record
    // does not write.
    FillEndorsementRow(grid, 1, &second, result_->Rows().ColumnNames(), context_);
    EXPECT_EQ(grid.CellText(5, 1), "000002");
    EXPECT_EQ(grid.CellText(17, 1), "");
}

TEST_P(EndorsementRowsTest, SortByAColumnOrdersTheResultInTheDatabase) {
    Endorsements();
    ASSERT_EQ(Query().count, kRows);
    const EndorsementColumnSet set = DefineEndorsementColumns(true, false);
    // The last argument gives the direction: 1 ascending, 0 descending. Columns 30 and 31 show the
    // day and the time of the same field, av_data_inc, and so share one clause. A column outside
    // the set gives an empty clause, which Query takes as no order.
    EXPECT_EQ(SortOrderClause(set, 8, 1), " order by AV_Dt_Emb");
    EXPECT_EQ(SortOrderClause(set, 8, 0), " order by AV_Dt_Emb desc");
    EXPECT_EQ(SortOrderClause(set, 30, 1), SortOrderClause(set, 31, 1));
    EXPECT_EQ(SortOrderClause(set, 99, 1), "");
    // Gives the text of one column in the first record, made the same way as for the grid. If the
    // block came back empty, value(0) yields an empty row, so the test fails on its checks without
    // reading out of range.
    auto first = [&](int col) {
        const db::RowBlock b = result_->Block(1, 1);
        EXPECT_EQ(b.rows.size(), 1);
        return EndorsementRowCells(b.rows.value(0), result_->Rows().ColumnNames(), context_).value(col - 1).value_or("");
    };
    // Shipped earliest first: the last numbers; latest first: the first numbers.
    ASSERT_TRUE(Query(SortOrderClause(set, 8, 1)).ok);
    EXPECT_EQ(first(5), "000250");
    ASSERT_TRUE(Query(SortOrderClause(set, 8, 0)).ok);
    EXPECT_EQ(first(5), "000001");
    // By another column afterwards: that column's order alone.
    ASSERT_TRUE(Query(SortOrderClause(set, 5, 0)).ok);
    EXPECT_EQ(first(5), "000250");
    EXPECT_EQ(result_->RecordCount(), kRows);
}

// The find run in the database takes the rows whose cell, as the grid writes it, matches
// the text as the find dialog compares them: for every column the server can write, every
// text its cells show (and pieces of them, in other letter case), with case and whole
// cells either way. Only a date kept as text is left to the grid's cells.
TEST_P(EndorsementRowsTest, FindInTheDatabaseMatchesTheCellsTheGridWrites) {
    db::Connection& cn = db_->Connection();
    cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cxpostal, sg_cgc_averbacao) values (?, ?, ?)",
                       {QString::fromUtf8("Agro Ação"), kBox, kCgc});
    const Value none;
    // The amounts are built from text, so 100.05 reaches the database as that decimal and not as
    // the nearest binary fraction. A rounding difference would otherwise look like a failed find.
    const auto money = [](const char* text) { return Value::Decimal(QString::fromLatin1(text)); };
    const QDateTime inc(QDate(2024, 3, 1), QTime(14, 5, 9));
    // Codes with spaces round them where the column is wide enough (the file keeps any length).
    const auto spaced = [&](const char* code) {
        return Value(kind_ == DbKind::Access ? QString::fromLatin1(code) : QString::fromLatin1(code).trimmed());
    };
    struct Row { Value filial, carrier, value, freight, branch, move, doc, web, cargo, inc, hour, chancela; };
    // The rows mix what a find can get wrong: nulls beside empty texts, the same word in different
    // case and with accents, a negative amount, codes that may have no description, and times one
    // second apart (14:05:09 and 14:05:10).
    const Row rows[] = {
        {"SP", QString::fromUtf8("Rápido Sul"), money("12.50"), money("0.00"), "54", "1", "2", "W", "1", inc, "10:05",
         "05/01/24"},
        {none, QString::fromUtf8("RÁPIDO"), money("-3.25"), none, spaced(" 21"), "9", "1", none, "2", none, none, none},
        {"sp", none, money("1000.00"), money("1234.56"), "ZZ", none, "3", "W", none, inc.addDays(40), "23:59", ""},
        {"", QString::fromUtf8("ação"), none, money("0.10"), none, "2", spaced(" 2"), "w", "1", inc.addSecs(1), "", "x"},
        {"RJ", QString::fromUtf8("Ação Sul"), money("100.05"), money("7.00"), "44", spaced(" 3"), none, none, none, none,
         "10:05", none},
    };
    QList<QList<Value>> values;
    int number = 0;
    // A braced list is evaluated from left to right, so the date sees the number already raised by
    // ++number: record 000001 is shipped on 1 January and record 000005 on the 5th.
    for (const Row& r : rows)
        values.append({"1", QString("%1").arg(++number, 6, 10, QChar('0')), kCgc, kBox, QDate(2024, 1, number),
                       r.filial, r.carrier, r.value, r.freight, r.branch, r.move, r.doc, r.web, r.cargo, r.inc, r.hour,
                       r.chancela});
    cn.WriteRows("averbacao",
                 {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_dt_emb", "av_filial", "av_transportadora",
                  "av_valor", "av_frete", "av_ramo", "av_tipo_movto", "av_tipo_docto", "av_tipo", "av_tipo_merc",
                  "av_data_inc", "av_hora_emb", "av_data_chancela"},
                 values);
    const int n = number;
    ASSERT_EQ(Query().count, n);
    const db::RowBlock block = result_->Block(1, n);
    ASSERT_EQ(block.rows.size(), n);
    QList<EndorsementCells> cells;
    // These cells are the reference for the whole test. They come from the same function that
    // fills the grid, so the database's answer is compared with what the user would see.
    for (const db::ValueRow& r : block.rows) cells << EndorsementRowCells(r, result_->Rows().ColumnNames(), context_);
    const db::Dialect dialect = result_->Rows().SqlDialect();
    const QString where = "segurados.sg_cxpostal = averbacao.av_cxpostal and segurados.sg_cgc_averbacao = "
                          "averbacao.av_cgc";
    QList<int> unserved;
    for (int c = 1; c <= DefineEndorsementColumns(true, false).Count(); ++c) {
        // A probe with "x" asks whether the column can be searched in the database at all. No
        // condition means it cannot; the column is noted and left out of the comparison.
        if (!EndorsementFindCondition(context_, c, "x", false, false, dialect)) {
            unserved << c;
            continue;
        }
        QStringList texts;
        for (const EndorsementCells& row : cells) {
            // An unwritten cell counts as empty text, so the empty text is searched for wherever a
            // cell has no value, and the database must treat its null the same way.
            const QString t = row.value(c - 1).value_or(QString());
            // Three searches come from each text: as shown, in lower case, and without its first
            // and last character. "RCTRC" gives "rctrc" and "CTR". For a text of one or two
            // characters the last piece is empty.
            for (const QString& v : {t, t.toLower(), t.mid(1, t.size() - 2)})
                if (!texts.contains(v)) texts << v;
        }
        // One statement per text: each of the four ways to compare as a column of its own.
        struct Way { bool ignoreCase, whole; };
        const Way ways[] = {{false, false}, {false, true}, {true, false}, {true, true}};
        for (const QString& text : texts) {
            QStringList flags;
            QList<Value> params;
            for (const Way& way : ways) {
                const std::optional<FindCondition> find =
                    EndorsementFindCondition(context_, c, text, way.ignoreCase, way.whole, dialect);
                // The probe promised that this column is served, so a condition must come back for
                // any text and in all four ways, not just for "x".
                ASSERT_TRUE(find);
                // Each way becomes a 1 or 0 in the select list. The parameters are bound by
                // position, so they are collected in the order of the flags; the where part after
                // them has none of its own.
                flags << "case when " + find->text + " then 1 else 0 end";
                params += find->params;
            }
            QList<QSet<QString>> got(4), want(4);
            for (db::Recordset rs = cn.Execute("select averbacao.av_numero, " + flags.join(", ") +
                                               " from segurados, averbacao where " + where, params);
                 !rs.Eof(); rs.MoveNext())
                for (int k = 0; k < 4; ++k)
                    if (rs[k + 1].ToInt64() == 1) got[k] << rs[0].ToString();
            for (int k = 0; k < 4; ++k) {
                // For the ways that ignore case both sides are raised to upper case, accents
                // included, so "ação" and "Ação Sul" meet as "AÇÃO" and the database has to fold
                // accented letters too. An empty text is contained in every cell, but as a whole
                // cell it equals only the empty ones.
                const QString sought = ways[k].ignoreCase ? text.toUpper() : text;
                for (const EndorsementCells& row : cells) {
                    QString cell = row.value(c - 1).value_or(QString());
                    if (ways[k].ignoreCase) cell = cell.toUpper();
                    // Index 4 is column 5, the endorsement's number, the same key that the
                    // statement returns as its first field.
                    if (ways[k].whole ? cell == sought : cell.contains(sought)) want[k] << row.value(4).value_or(QString());
                }
                EXPECT_EQ(got[k], want[k]) << "column " << c << " \"" << text.toStdString() << "\" ignoring case "
                                           << ways[k].ignoreCase << " whole " << ways[k].whole;
            }
        }
    }
    // The exact list is checked, so the test also fails when a column stops being served by the
    // database and would otherwise drop out of the comparison unnoticed.
    EXPECT_EQ(unserved, QList<int>{10});  // av_data_chancela: a day kept as text
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndorsementRowsTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
