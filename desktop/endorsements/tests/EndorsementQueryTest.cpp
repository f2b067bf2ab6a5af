// The endorsement query over a result the database counts, pages and sorts: the search's
// conditions (restriction, typed quotes), the column filter, blocks in a total order with
// nulls and equal sort values, the live count, the record moves; on PostgreSQL and on the
// file database, the international tables on PostgreSQL, SQL Server and Oracle texts
// through the recorder.
#include "DialectForms.h"
#include "EndorsementQuery.h"
#include "AverbacaoRows.h"
#include "EndorsementSearch.h"
#include "InstalledDb.h"
#include "Recorder.h"
#include "SqlDialect.h"
#include "TestSupport.h"
#include "modString.h"

#include <QRegularExpression>
#include <QSet>
#include <tuple>
#include <gtest/gtest.h>

using endorsements::ColumnCondition;
using endorsements::ComposeSearch;
using endorsements::DateKind;
using endorsements::DefineEndorsementColumns;
using endorsements::EndorsementColumnCondition;
using endorsements::EndorsementColumnSet;
using endorsements::EndorsementFilter;
using endorsements::EndorsementQueryOutcome;
using endorsements::EndorsementResult;
using endorsements::QueryEndorsements;
using endorsements::SearchInput;
using endorsements::SearchOutcome;

using platform::Value;

namespace {

// Each party is known by a box and a CGC, and their concatenation is what av_cxpostalcgc stores.
// The tests build both forms from these constants, so a change here reaches the rows, the grid
// input and the expected counts together.
const QString kBoxA = "40011111", kCgcA = "11111111000111";
const QString kBoxB = "40022222", kCgcB = "22222222000122";
// 120 divides evenly by 3, 4 and 5, which gives party A 40 rows with status "S", 30 with a null
// av_filial and 24 with a null av_valor. Expected counts below are computed from these constants,
// partly by integer division.
constexpr int kRowsA = 120, kRowsB = 30;

// Fixture for the tests that run on both database kinds. SetUp fills one database per test, Run
// turns a search into a query on it, and result_ holds whatever the last query left there.
class EndorsementQueryTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    // The kind is checked before the database is created. kind_ must be set as well, because
    // ComposeSearch and QueryEndorsements choose their SQL by it and do not ask the connection.
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        kind_ = GetParam() == dbtest::InstalledDb::Kind::Access ? DbKind::Access : DbKind::PostgreSql;
        db::Connection& cn = db_->Connection();
        cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cxpostal, sg_cgc_averbacao) values (?, ?, ?)",
                           {"Agro", kBoxA, kCgcA});
        cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cxpostal, sg_cgc_averbacao) values (?, ?, ?)",
                           {"Bravo", kBoxB, kCgcB});
        // Only "ana" is linked to a party, and only to party A. There is no row for "BASE", so the
        // two users differ in what the restriction lets through; the restricted counts depend on
        // this single link.
        cn.ExecuteNonQuery("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc) values (?, ?, ?)",
                           {"ana", kBoxA, kCgcA});
        QList<QList<Value>> rows;
        // Builds one row from its number i, with the values in the same order as the column list
        // given to WriteRows. For i = 14 the day is 15 February, the amount is (14 % 7) * 10.5 =
        // 0, and the branch is "01". The day is at most the 28th, so every row falls inside the
        // period searched.
        auto add = [&](const QString& box, const QString& cgc, int i, const QString& series) {
            // Values with repeats and nulls; days spread over February 2024.
            const Value valor = i % 5 == 0 ? Value() : Value((i % 7) * 10.5);
            const QDate day(2024, 2, 1 + i % 28);
            // A key column with nulls too (the branch of every fourth row).
            const Value filial = i % 4 == 0 ? Value() : Value("01");
            rows.append({series, ZeroPad(Value(i), 12), cgc, box, box + cgc, day, filial, "C", day,
                         QDateTime(day, QTime(i % 24, 30)), valor, i % 3 == 0 ? Value("S") : Value(), "54",
                         "05/04/11", "Trans"});
        };
        for (int i = 1; i <= kRowsA; ++i) add(kBoxA, kCgcA, i, "1");
        // Party B is numbered from 1001 in series "2", so no number is shared with party A and a
        // search for 1005 can only mean a row of party B.
        for (int i = 1; i <= kRowsB; ++i) add(kBoxB, kCgcB, 1000 + i, "2");
        cn.WriteRows("averbacao",
                     {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_cxpostalcgc", "av_data_emissao", "av_filial",
                      "av_tipo_docto", "av_dt_emb", "av_data_inc", "av_valor", "av_status", "av_ramo",
                      "av_data_chancela", "av_transportadora"},
                     rows);
    }

    // The common starting search: the whole of February 2024 with party A current in the grid.
    // Tests copy it and change single fields; giving "ana" in place of "BASE" is what brings the
    // restriction into play.
    SearchInput Period(const QString& user = "BASE") const {
        SearchInput in;
        in.startText = "01/02/2024";
        in.endText = "29/02/2024";
        in.gridTerminal = kBoxA;
        in.gridCnpj = kCgcA;
        in.user = user;
        in.insuredRestriction = "S";
        return in;
    }

    // Composes the search and runs it into result_, replacing what was there unless the filter is
    // refused. A failed composition is only an EXPECT, so the query still runs after it and the
    // test reports both problems.
    EndorsementQueryOutcome Run(const SearchInput& search, std::optional<EndorsementFilter> filter = {},
                                const QString& order = {}) {
        const SearchOutcome s = ComposeSearch(search, kind_);
        EXPECT_TRUE(s.ok);
        return QueryEndorsements(db_->Connection(), kind_, {search.national, s.condition, filter, order}, result_);
    }

    qint64 Count(const SearchInput& search, std::optional<EndorsementFilter> filter = {}) {
        return Run(search, filter).count;
    }

    // Members are destroyed in reverse order: result_ goes first, then the database it reads from,
    // then the regional settings. Keep this order, or a result could outlive its connection.
    testsupport::RegionalScope regional_;
    std::unique_ptr<dbtest::InstalledDb> db_;
    DbKind kind_ = DbKind::PostgreSql;
    std::unique_ptr<EndorsementResult> result_;
};

TEST_P(EndorsementQueryTest, BlocksComeInOneTotalOrderOnceEach) {
    // AV_Valor suits this test because it repeats and has nulls: sorted by it alone, many rows
    // tie, and a database may order ties differently from one block's statement to the next. A row
    // could then come twice and another not at all.
    EndorsementQueryOutcome out = Run(Period(), {}, " order by AV_Valor");
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    ASSERT_EQ(out.count, kRowsA);
    const QStringList names = result_->FieldNames();
    // The databases may report column names in different letter case, so the lookup ignores it. A
    // name not found gives -1, which the assertions below stop before it is used as an index.
    const int numero = static_cast<int>(names.indexOf(QRegularExpression("av_numero", QRegularExpression::CaseInsensitiveOption)));
    const int valor = static_cast<int>(names.indexOf(QRegularExpression("av_valor", QRegularExpression::CaseInsensitiveOption)));
    ASSERT_GE(numero, 0);
    ASSERT_GE(valor, 0);
    // Reads the whole result in blocks of the given size. With 13 the blocks start at 1, 14, 27 up
    // to 118 and the last one holds 3 rows. They are fetched from 118 down to 1, and the map,
    // sorted by first row, puts them back in reading order.
    auto walk = [&](int step) {
        QList<db::ValueRow> all;
        // From the end backwards, then the middle, then from the start: the cache sees
        // every kind of neighbour.
        QList<qint64> firsts;
        for (qint64 f = 1; f <= kRowsA; f += step) firsts << f;
        std::reverse(firsts.begin(), firsts.end());
        std::map<qint64, QList<db::ValueRow>> got;
        for (qint64 f : firsts) got[f] = result_->Block(f, step).rows;
        for (auto& [f, rows] : got) all += rows;
        return all;
    };
    // The first pass uses the query already run above; the second runs it again in descending
    // order. The column indices stay valid because the sort does not change the selected columns.
    for (bool descending : {false, true}) {
        if (descending) {
            out = Run(Period(), {}, " order by AV_Valor desc");
            ASSERT_TRUE(out.ok);
            EXPECT_EQ(out.count, kRowsA);
        }
        const QList<db::ValueRow> all = walk(13);
        ASSERT_EQ(all.size(), kRowsA);
        // 120 rows holding 120 different numbers prove both halves at once: no row came twice, so
        // none was left out.
        QSet<QString> seen;
        for (const db::ValueRow& r : all) seen.insert(r[numero].ToString());
        EXPECT_EQ(seen.size(), kRowsA);
        // The non-null values in order, the nulls together at one end.
        QList<double> values;
        // Databases differ on which end nulls sort to, so the test does not name one. It counts
        // the runs of nulls instead: the 24 of them must form a single run, in either direction of
        // the sort.
        int nullRuns = 0;
        bool lastNull = false;
        for (const db::ValueRow& r : all) {
            const bool isNull = r[valor].IsNull();
            if (isNull && !lastNull) ++nullRuns;
            lastNull = isNull;
            if (!isNull) values << r[valor].ToDouble();
        }
        EXPECT_EQ(nullRuns, 1);
        // For the descending sort the list is read backwards and must then ascend. Equal
        // neighbours are accepted, which the repeated amounts need.
        EXPECT_TRUE(descending ? std::is_sorted(values.rbegin(), values.rend()) : std::is_sorted(values.begin(), values.end()));
        // The same middle block again is the same rows.
        EXPECT_EQ(result_->Block(50, 7).rows, all.mid(49, 7));
        EXPECT_LE(result_->Rows().Cache().Size(), result_->Rows().Cache().Capacity());
    }
}

TEST_P(EndorsementQueryTest, RestrictedUserNeverSeesAnotherPartysEndorsement) {
    SearchInput other = Period("ana");
    // Series and number are searched while party A is still current in the grid. The same input
    // run for "BASE" finds the row, so the 0 for "ana" comes from the restriction and not from a
    // missing document.
    other.series = "2";
    other.number = "1005";  // a document of party B
    EXPECT_EQ(Count(other), 0);
    other.user = "BASE";
    EXPECT_EQ(Count(other), 1);

    SearchInput notExported = Period("ana");
    notExported.notExported = true;
    // 120 - 40 = 80: every third row has status "S" and drops out. For "BASE" party B comes in
    // too: 1002 to 1029 hold 10 multiples of 3, and (30 + 2) / 3 gives that 10, so 80 + 20 = 100
    // rows.
    EXPECT_EQ(Count(notExported), kRowsA - kRowsA / 3);
    notExported.user = "BASE";
    EXPECT_EQ(Count(notExported), kRowsA - kRowsA / 3 + kRowsB - (kRowsB + 2) / 3);

    SearchInput period = Period("ana");
    period.gridTerminal = kBoxB;  // a party outside the user's list
    period.gridCnpj = kCgcB;
    EXPECT_EQ(Count(period), 0);
    // With the title row current the grid hands over its headings instead of a party. They match
    // nobody, and an empty result is still a success: ok stays true and the message and title tell
    // the user.
    period.gridTerminal = "Terminal segurado";  // the title row current
    period.gridCnpj = "CNPJ segurado";
    const EndorsementQueryOutcome out = Run(period);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(out.message, QString::fromUtf8("Nenhum registro encontrado."));
    EXPECT_EQ(out.title, "Aviso");
}

TEST_P(EndorsementQueryTest, TypedQuotesSelectExactlyTheirRows) {
    // The series stored here is a quote, two dashes, a semicolon and one backslash; the C++ text
    // doubles the backslash. The row belongs to party A and carries the padded number, so typing
    // 999 has to reach it.
    dbtest::InsertEndorsement(db_->Connection(), {{"av_serie", "'--;\\"},
                                                  {"av_numero", "000000000999"},
                                                  {"av_cgc", kCgcA},
                                                  {"av_cxpostal", kBoxA},
                                                  {"av_cxpostalcgc", kBoxA + kCgcA},
                                                  {"av_filial", "01"},
                                                  {"av_tipo_docto", "C"}});
    SearchInput in = Period();
    in.number = "999";
    // The first text must find its own row. The second would match other rows if its quotes ended
    // the SQL literal, and the third has nearly the same characters in another order, so only an
    // exact comparison gives 1, 0 and 0.
    for (const char* series : {"'--;\\", "1' or '1'='1", "';--"}) {
        in.series = QString::fromUtf8(series);
        EXPECT_EQ(Count(in), QString::fromUtf8(series) == "'--;\\" ? 1 : 0) << series;
    }
}

TEST_P(EndorsementQueryTest, ColumnFilter) {
    const SearchInput in = Period();
    // The expected counts are asked from the table with bound values, apart from the filter under
    // test. By the formulas in SetUp they are 4 rows for the 15th (14, 42, 70, 98) and 13 for
    // 31.5. The assertions below keep a 0 from agreeing with a filter that finds nothing.
    const qint64 day = db_->Connection().Execute("select count(*) from averbacao where av_cxpostal = ? and av_dt_emb = ?",
                                                 {kBoxA, QDate(2024, 2, 15)})[0].ToInt64();
    const qint64 valued = db_->Connection().Execute("select count(*) from averbacao where av_cxpostal = ? and av_valor = ?",
                                                    {kBoxA, 31.5})[0].ToInt64();
    ASSERT_GT(day, 0);
    ASSERT_GT(valued, 0);
    // Each case gives the grid column, the text its cell shows, the row's stored code where the
    // caller has one, and the rows expected. The stored code matters when the shown text cannot be
    // turned back into what the table holds.
    const struct { int column; const char* value; std::optional<Value> stored; qint64 count; } cases[] = {
        {8, "15/02/2024", {}, day},          // "Embarque", a date
        {17, "31,50", {}, valued},           // "Valor", regional decimal
        {6, "RCTRC", {}, kRowsA},            // "Ramo": the label turned back into 54
        {6, "54-RCTRC", Value("54"), kRowsA},  // a label that does not turn back: the row's code
        {10, "05/04/2011", {}, kRowsA},      // "Chancela" stored as dd/mm/yy
        {26, "CT-e", Value("C"), kRowsA},    // "T.Docto." shown converted: the stored code
        {26, "CT-e", {}, 0},                 // without it the shown text matches nothing
        {1, "Bravo", {}, kRowsA},            // the insured party's name never filters
        {28, "Trans", {}, kRowsA},
        {28, "D'Ávila", {}, 0},
    };
    for (const auto& c : cases) {
        const EndorsementQueryOutcome out = Run(in, EndorsementFilter{c.column, QString::fromUtf8(c.value), c.stored});
        // A refused statement also reports a count of 0, so the count alone would let the
        // "D'Ávila" case pass on a syntax error. Checking ok as well tells an empty answer from a
        // failed one.
        EXPECT_TRUE(out.ok) << c.column << " " << out.message.toStdString();
        EXPECT_EQ(out.count, c.count) << c.column << " " << c.value;
    }
    // A decimal that does not read refuses the filter and keeps the result.
    ASSERT_TRUE(Run(in).ok);
    // The address is kept to show that a refused filter leaves the very same object in place, not
    // an equal one made by a second query. The refusal then reports that object's count, 120.
    EndorsementResult* before = result_.get();
    const EndorsementQueryOutcome refused = Run(in, EndorsementFilter{17, "abc", {}});
    EXPECT_TRUE(refused.filterRefused);
    EXPECT_EQ(refused.message, QString::fromUtf8("Erro: 13:Tipos incompatíveis"));
    EXPECT_EQ(result_.get(), before);
    EXPECT_EQ(refused.count, kRowsA);
    // A sort after a filter keeps the filtered rows.
    ASSERT_EQ(Run(in, EndorsementFilter{8, "15/02/2024", {}}).count, day);
    EXPECT_EQ(Run(in, EndorsementFilter{8, "15/02/2024", {}}, " order by AV_Numero desc").count, day);
    EXPECT_EQ(result_->Block(1, 100).rows.size(), day);
}

TEST_P(EndorsementQueryTest, RefusedStatementOneMessageResultClosed) {
    // The condition is handed over directly, without ComposeSearch, so that the database itself
    // refuses it. Unlike a refused filter, a refused statement leaves result_ null, and a caller
    // must look at ok before reading from it.
    const EndorsementQueryOutcome out =
        QueryEndorsements(db_->Connection(), kind_, {true, "no_such_column = 1", {}, {}}, result_);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.message.startsWith("Erro: ")) << out.message.toStdString();
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(result_, nullptr);
}

TEST_P(EndorsementQueryTest, LiveCountAndRecordMoves) {
    // The position starts at 1 on the first record, not before it. The moves below mirror each
    // other at both ends: one step off the edge is allowed and sets Bof or Eof, a further step
    // throws.
    ASSERT_EQ(Run(Period()).count, kRowsA);
    EXPECT_FALSE(result_->Bof());
    EXPECT_EQ(result_->AbsolutePosition(), 1);
    const QString first = result_->Field("AV_NUMERO").ToString();
    // Field finds a name in any letter case, which callers need because the databases may return
    // names differently. An unknown name throws instead of giving a null value.
    EXPECT_EQ(result_->Field("av_numero").ToString(), first);
    EXPECT_THROW(result_->Field("no_such_field"), db::Error);
    result_->MoveNext();
    EXPECT_NE(result_->Field("av_numero").ToString(), first);
    result_->MovePrevious();
    EXPECT_EQ(result_->Field("av_numero").ToString(), first);
    result_->MovePrevious();
    EXPECT_TRUE(result_->Bof());
    EXPECT_THROW(result_->MovePrevious(), db::Error);
    result_->MoveLast();
    EXPECT_EQ(result_->AbsolutePosition(), kRowsA);
    result_->MoveNext();
    EXPECT_TRUE(result_->Eof());
    EXPECT_THROW(result_->Field("av_numero"), db::Error);
    EXPECT_THROW(result_->MoveNext(), db::Error);
    // A position past the last record is answered with false, not an exception, and going to row
    // 60 works straight from Eof. No count change may be flagged yet, so that the flag seen after
    // the delete comes from the delete.
    EXPECT_FALSE(result_->SetAbsolutePosition(kRowsA + 1));
    EXPECT_TRUE(result_->SetAbsolutePosition(60));
    EXPECT_FALSE(result_->TakeCountChanged());
    // Rows deleted meanwhile: the block comes back short, the result counts again.
    db_->Connection().ExecuteNonQuery("delete from averbacao where av_cxpostal = ? and av_numero > ?",
                                      {kBoxA, ZeroPad(Value(110), 12)});
    const db::RowBlock tail = result_->Block(101, 20);
    EXPECT_EQ(tail.rows.size(), 10);
    EXPECT_TRUE(result_->TakeCountChanged());
    EXPECT_EQ(result_->RecordCount(), 110);
}

// Runs each TEST_P above once per kind. SQL Server and Oracle are not in this list; their
// statements are compared as text at the end.
INSTANTIATE_TEST_SUITE_P(Kinds, EndorsementQueryTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

// The international tables exist on the servers only.
TEST(EndorsementQueryInternational, DispatcherSearchAndBoundDateFilter) {
    MERVAN_REQUIRE_KIND(dbtest::InstalledDb::Kind::PostgreSql);
    testsupport::RegionalScope regional;
    dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
    db::Connection& cn = db.Connection();
    cn.ExecuteNonQuery("insert into avi_despachante (des_fantasia, des_cnpj_cpf, des_terminal) values ('Porto', "
                       "'55555555000155', '40055555')");
    cn.ExecuteNonQuery("insert into avi_importador (imp_nome, imp_cnpj_cpf) values ('Impo', '66666666000166')");
    // The inserts leave the ids to the database, so they are read back before the international
    // rows can point to them.
    const qint64 des = cn.Execute("select des_id from avi_despachante")[0].ToInt64();
    const qint64 imp = cn.Execute("select imp_id from avi_importador")[0].ToInt64();
    // avi_dt_chegada is 20, 21 and 22 January while avi_dt_saida is the 10th on all three rows. A
    // filter on 20/01 therefore takes one row, and the Shipment period starting on the 11th at the
    // end takes none.
    for (int i = 1; i <= 3; ++i)
        cn.ExecuteNonQuery("insert into avi_averba_internacional (avi_num_di, avi_cd_despachante, avi_cd_importador, "
                           "avi_dt_chegada, avi_dt_saida) values (?, ?, ?, ?, ?)",
                           {ZeroPad(Value(i), 12), des, imp, QDate(2012, 1, 19 + i), QDate(2012, 1, 10)});
    SearchInput in;
    in.national = false;
    in.dateKind = DateKind::Inclusion;
    in.startText = "01/01/2012";
    in.endText = "31/01/2012";
    in.gridTerminal = "40055555";
    in.gridCnpj = "55555555000155";
    const SearchOutcome s = ComposeSearch(in, DbKind::PostgreSql);
    std::unique_ptr<EndorsementResult> result;
    // Runs the one condition composed above with a different filter each time, into the same
    // result. A change to the search input does not reach it, which is why the last check composes
    // its condition again.
    auto run = [&](std::optional<EndorsementFilter> f) {
        return QueryEndorsements(cn, DbKind::PostgreSql, {false, s.condition, f, {}}, result);
    };
    EXPECT_EQ(run({}).count, 3);
    EXPECT_EQ(run(EndorsementFilter{22, "20/01/2012", {}}).count, 1);  // "Dt. chegada"
    EXPECT_EQ(run(EndorsementFilter{22, "", {}}).count, 3);            // an empty cell: no condition
    EXPECT_EQ(run(EndorsementFilter{4, "000000000001", {}}).count, 3); // "Nº DI" is not filtered
    // Month 13 makes this no date, so the filter is refused instead of being dropped. The next
    // line shows that an unfiltered query still works afterwards.
    EXPECT_TRUE(run(EndorsementFilter{22, "20/13/2012", {}}).filterRefused);
    EXPECT_EQ(run({}).count, 3);
    EXPECT_EQ(result->Field("des_fantasia").ToString(), "Porto");
    in.dateKind = DateKind::Shipment;
    in.startText = "11/01/2012";
    EXPECT_EQ(QueryEndorsements(cn, DbKind::PostgreSql, {false, ComposeSearch(in, DbKind::PostgreSql).condition, {}, {}},
                                result).count, 0);
}

TEST(EndorsementQueryTexts, SqlServerAndOracleThroughTheRecorder) {
    testsupport::RegionalScope regional;
    const EndorsementColumnSet national = DefineEndorsementColumns(true, false);
    // The expected texts are exact, double spaces included. The amount shows the conversion best:
    // "1.234,50" loses its thousands point and its comma becomes a decimal point, giving 1234.50.
    // An empty national cell still filters, on '', while the insured's name gives no condition.
    const struct { DbKind kind; int column; const char* value; const char* text; } cases[] = {
        {DbKind::PostgreSql, 8, "15/03/2010", " AND ( To_Char(AV_Dt_Emb, 'dd/mm/yyyy')  = '15/03/2010')"},
        {DbKind::SqlServer, 8, "15/03/2010", " AND ( convert(char(10), AV_Dt_Emb, 103)  = '15/03/2010')"},
        {DbKind::Oracle, 8, "15/03/2010", " AND ( to_char(AV_Dt_Emb, 'dd/mm/yyyy')  = '15/03/2010')"},
        {DbKind::Access, 8, "15/03/2010", " AND ( strftime('%d/%m/%Y', AV_Dt_Emb)  = '15/03/2010')"},
        {DbKind::SqlServer, 31, "10:20:30", " AND ( convert(char(8), AV_Data_Inc, 114)  = '10:20:30')"},
        {DbKind::PostgreSql, 31, "10:20:30", " AND ( To_Char(AV_Data_Inc, 'hh24:mi:ss')  = '10:20:30')"},
        {DbKind::SqlServer, 17, "1.234,50", " AND ( AV_Valor = 1234.50 )"},
        {DbKind::SqlServer, 6, "RCTRC", " AND ( AV_RAMO = '54' )"},
        {DbKind::SqlServer, 10, "05/04/2011", " AND ( AV_DATA_CHANCELA = '05/04/11' )"},
        {DbKind::SqlServer, 28, "D'Ávila", " AND ( AV_Transportadora = 'D''Ávila' )"},
        {DbKind::SqlServer, 4, "", " AND ( AV_Serie = '' )"},
        {DbKind::SqlServer, 1, "Nome", ""},
    };
    for (const auto& c : cases) {
        const ColumnCondition cond =
            EndorsementColumnCondition(c.kind, true, national, {c.column, QString::fromUtf8(c.value), {}});
        EXPECT_EQ(cond.text, QString::fromUtf8(c.text)) << c.column << " " << int(c.kind);
        EXPECT_EQ(dbtest::ForeignDialectForms(c.kind, {cond.text}), QStringList());
        // National filters write the value into the SQL text and bind nothing, so quotes must be
        // doubled there. The international date filter below binds its day as a parameter instead.
        EXPECT_TRUE(cond.params.isEmpty());
    }
    const EndorsementColumnSet avi = DefineEndorsementColumns(false, false);
    const ColumnCondition day = EndorsementColumnCondition(DbKind::SqlServer, false, avi, {22, "20/01/2012", {}});
    EXPECT_EQ(day.text, " and avi_dt_chegada=?");
    EXPECT_EQ(day.params, (QList<Value>{Value(QDate(2012, 1, 20))}));
    EXPECT_EQ(EndorsementColumnCondition(DbKind::SqlServer, false, avi, {2, "Porto's", {}}).text,
              " and des_fantasia='Porto''s'");

    for (const auto& [dbms, kind, paging] : {std::tuple{"Microsoft SQL Server", DbKind::SqlServer, "select top 100 "},
                                            std::tuple{"Oracle", DbKind::Oracle, "rownum <= 100"}}) {
        // The recorder is declared before the connection, so it is there when the connection opens
        // and is destroyed only after it. The name given to it is the database product the
        // connection appears to talk to.
        db::Recorder rec(dbms);
        db::Connection cn;
        cn.Open("DSN=recorded");
        const QString condition = "av_numero  = '000000000001' and av_cxpostalcgc = " +
                                  ConcatText(kind, {"segurados.sg_cxpostal", "segurados.sg_cgc_averbacao"}) + " ";
        // A count is answered with 250 and every other statement with no rows. The test reads the
        // SQL that was sent, so only the count needs a real value.
        rec.SetDefault([](const db::RecordedStatement& st) {
            if (st.sql.startsWith("select count(*)")) return db::Result::Rows({"n"}, {{Value(qint64(250))}});
            return db::Result::Rows({}, {});
        });
        std::unique_ptr<EndorsementResult> result;
        const EndorsementQueryOutcome out =
            QueryEndorsements(cn, kind, {true, condition, EndorsementFilter{8, "15/03/2010", {}}, " order by AV_Dt_Emb desc"},
                              result);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.count, 250);
        const QString filter = DayRendering(kind, "AV_Dt_Emb");
        // Statement keeps the condition as passed, trailing space included, and ends with the
        // chosen order. The count wraps the same condition and filter in parentheses and leaves
        // the order out, since sorting does not change a count.
        EXPECT_EQ(result->Statement(), "select segurados.sg_fantasia, averbacao.* from segurados, averbacao where " +
                                           condition + " AND ( " + filter + "  = '15/03/2010') order by AV_Dt_Emb desc");
        EXPECT_EQ(rec.Sql().last(), "select count(*) from segurados, averbacao where (" + condition + " AND ( " + filter +
                                        "  = '15/03/2010'))");
        result->Block(1, 100);
        EXPECT_TRUE(rec.Sql().last().contains(paging)) << rec.Sql().last().toStdString();
        // The chosen sort is completed with av_serie and av_numero. Several endorsements can share
        // a shipment day, and without these two the pages of one day could overlap or skip rows.
        EXPECT_TRUE(rec.Sql().last().contains("order by AV_Dt_Emb desc, averbacao.av_serie, averbacao.av_numero"))
            << rec.Sql().last().toStdString();
        result->Block(301, 100);  // past the first rows: the server's own form of an offset
        // This looks at every statement recorded so far, the count and both blocks, and not just
        // the last. None may use a form that belongs to another database.
        EXPECT_EQ(dbtest::ForeignDialectForms(kind, rec.Sql()), QStringList());
    }
}

} // namespace
