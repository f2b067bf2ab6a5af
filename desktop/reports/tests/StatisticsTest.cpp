// The statistics report's data: the earlier periods, the work table on both database
// kinds (and the statements of the other kinds as text), the claim around the print.
#include "DialectForms.h"
#include "ReportRunFixture.h"

#include "EndorsementReports.h"
#include "Globals.h"
#include "Parameters.h"
#include "ReportPrint.h"
#include "Statistics.h"

using mainwin::InsuredRestriction;

namespace {

using reports::GeraDtAnterior;

// Feeds each result into the next call, while the last two arguments stay the original period. The
// first input is padded, "2027-03-01", and the results are not, "2027-2-1", so the function has to
// read both forms.
QStringList ThreeEarlier(const QDate& start, const QDate& end) {
    QStringList out;
    QString s = start.toString("yyyy-MM-dd"), e = end.toString("yyyy-MM-dd");
    for (int k = 0; k < 3; ++k) {
        const reports::EarlierPeriod p = GeraDtAnterior(s, e, start, end);
        s = p.start;
        e = p.end;
        out << s + " " + e;
    }
    return out;
}

TEST(StatisticsPeriods, EachEarlierPeriodIsOneMonthBefore) {
    struct Case { QDate start, end; QStringList periods; };
    // The cases cover whole months, periods across a month or year boundary, and days the earlier
    // month lacks. 30/03 becomes 28/02, and the next step gives 28/01, because it starts from the
    // shortened date. A whole month stays whole: 31/03, 28/02, 31/01, 31/12.
    const Case cases[] = {
        {QDate(2027, 3, 1), QDate(2027, 3, 31), {"2027-2-1 2027-2-28", "2027-1-1 2027-1-31", "2026-12-1 2026-12-31"}},
        {QDate(2027, 3, 15), QDate(2027, 4, 14), {"2027-2-15 2027-3-14", "2027-1-15 2027-2-14", "2026-12-15 2027-1-14"}},
        {QDate(2027, 3, 30), QDate(2027, 4, 5), {"2027-2-28 2027-3-5", "2027-1-28 2027-2-5", "2026-12-28 2027-1-5"}},
        {QDate(2027, 2, 1), QDate(2027, 2, 28), {"2027-1-1 2027-1-31", "2026-12-1 2026-12-31", "2026-11-1 2026-11-30"}},
        {QDate(2028, 2, 1), QDate(2028, 2, 29), {"2028-1-1 2028-1-29", "2027-12-1 2027-12-29", "2027-11-1 2027-11-29"}},
        {QDate(2027, 5, 31), QDate(2027, 5, 31), {"2027-4-30 2027-4-30", "2027-3-31 2027-3-31", "2027-2-28 2027-2-28"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ThreeEarlier(c.start, c.end), c.periods) << c.start.toString().toStdString();
}

TEST(StatisticsStatements, TheOtherKindsBuildTheTableFromTheSelection) {
    // Filled by position: the period, then the company before the mailbox, the reverse of the
    // order in AddParty. The sixth value says whether the user is limited, and the last one is his
    // name.
    reports::StatisticsInput in{QDate(2027, 3, 1), QDate(2027, 3, 31), "11111111000111", "40011111", true, false, ""};
    const QList<reports::BoundStatement> sql = reports::BuildTableStatements(DbKind::SqlServer2008, in);
    // The checks below index into the list, so a wrong length has to stop the test here.
    ASSERT_EQ(sql.size(), 3);
    EXPECT_EQ(sql[0].sql, "if object_id('tabrelcli') is not null drop table tabrelcli");
    // "select into" takes the column types from the select list, so the constants create the
    // columns of periods 2 to 4, which PeriodStatement fills afterwards. Only period 1 is counted
    // and summed here.
    EXPECT_EQ(sql[1].sql,
              "select count(*) as cli_qtde1, sum(av_valor) as cli_valor1, av_cgc as cli_cnpj1, av_transportadora as "
              "cli_transp1,12345678901.00 as cli_valor2,12345678901.00 as cli_valor3,12345678901.00 as cli_valor4,000000 "
              "as cli_qtde2,000000 as cli_qtde3,000000 as cli_qtde4 into tabrelcli from averbacao where av_dt_emb >= ? and "
              "av_dt_emb < ? and av_cgc = ? and av_cxpostal = ? group by av_cgc, av_transportadora order by "
              "av_transportadora");
    // The two period bounds, the company and the mailbox, in the order of the question marks.
    EXPECT_EQ(sql[1].params.size(), 4);
    EXPECT_EQ(sql[1].params[1].ToDateTime().date(), QDate(2027, 4, 1));  // whole days: before the next one
    const QList<reports::BoundStatement> ora = reports::BuildTableStatements(DbKind::Oracle, in);
    EXPECT_TRUE(ora[0].sql.contains("execute immediate 'drop table tabrelcli'"));
    // Oracle has no "select into" that creates a table, so the same select follows a "create table
    // as".
    EXPECT_TRUE(ora[1].sql.startsWith("create table tabrelcli as select count(*) as cli_qtde1"));
    // The input names a company and a mailbox, but neither is a filter here: the earlier totals
    // are matched to lines already in the table by company and carrier. With no "when not matched"
    // branch, a pair found only in an earlier period adds no line.
    EXPECT_EQ(reports::PeriodStatement(DbKind::Oracle, in, 3, QDate(2027, 1, 1), QDate(2027, 1, 31)).sql,
              "merge into tabrelcli t using (select av_cgc, av_transportadora, count(*) as n, sum(av_valor) as v from "
              "averbacao where av_dt_emb >= ? and av_dt_emb < ? group by av_cgc, av_transportadora) s on (s.av_cgc = "
              "t.cli_cnpj1 and s.av_transportadora = t.cli_transp1) when matched then update set t.cli_qtde3 = s.n, "
              "t.cli_valor3 = s.v");
    EXPECT_TRUE(reports::PeriodStatement(DbKind::SqlServer, in, 2, QDate(2027, 2, 1), QDate(2027, 2, 28))
                    .sql.startsWith("update t set cli_qtde2 = s.n, cli_valor2 = s.v from tabrelcli t join (select"));
    // The exact texts above cover a few statements. This loop puts all statements of each kind
    // through the check for forms of another dialect.
    for (const DbKind kind : {DbKind::SqlServer, DbKind::SqlServer2008, DbKind::Oracle}) {
        QStringList all;
        for (const reports::BoundStatement& st : reports::BuildTableStatements(kind, in)) all << st.sql;
        for (int period = 2; period <= 4; ++period)
            all << reports::PeriodStatement(kind, in, period, QDate(2027, 1, 1), QDate(2027, 1, 31)).sql;
        EXPECT_EQ(dbtest::ForeignDialectForms(kind, all), QStringList());
    }
}

// Runs the statements on a real database, with few enough rows that each total can be added up by
// hand.
class StatisticsTable : public ReportRunTest {
protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        if (HasFailure() || IsSkipped()) return;
        // March 2027 and the three months before it.
        Add({"40011111", "11111111000111", "1", "1", QDate(2027, 3, 2), 10, "Alfa"});
        // On the last day of the period, so it shows that the end date is included: 10 + 5.5 =
        // 15.5 for Alfa.
        Add({"40011111", "11111111000111", "1", "2", QDate(2027, 3, 31), 5.5, "Alfa"});
        Add({"40011111", "11111111000111", "1", "3", QDate(2027, 2, 28), 7, "Alfa"});
        Add({"49999999", "11111111000111", "1", "4", QDate(2027, 2, 10), 1, "Alfa"});  // the same company elsewhere
        Add({"40011111", "11111111000111", "1", "5", QDate(2026, 12, 31), 3, "Alfa"});
        Add({"40022222", "22222222000122", "1", "6", QDate(2027, 3, 10), 20, "Beta"});
        Add({"40022222", "22222222000122", "1", "7", QDate(2027, 1, 10), 2, "Beta"});
        Add({"40022222", "22222222000122", "1", "8", QDate(2027, 4, 1), 99, "Beta"});   // after the period
        Add({"40033333", "33333333000133", "1", "9", QDate(2027, 2, 1), 4, "Gama"});    // earlier periods only
    }
    reports::StatisticsInput March() const {
        // The limit is worked out from the program state at the moment of the call, so LogOn must
        // come before March(). An input made earlier keeps the former user.
        return {QDate(2027, 3, 1), QDate(2027, 3, 31), QString(), QString(), true, CurrentUser != "BASE" && InsuredRestriction == "S",
                CurrentUser};
    }
    // company carrier | count value per period
    QStringList Table() {
        QStringList out;
        // Sorted by carrier and then company, because the expected lines are compared in order.
        for (db::Recordset rs = Db().Execute("select * from tabrelcli order by cli_transp1, cli_cnpj1"); !rs.Eof(); rs.MoveNext()) {
            QString line = rs["cli_cnpj1"].ToString() + " " + rs["cli_transp1"].ToString();
            // The four periods differ only by the digit at the end of the column names. A line
            // reads "company carrier 2/15.5 2/8 0/0 1/3", a count and a value for each period.
            for (int k = 1; k <= 4; ++k)
                line += QString(" %1/%2").arg(rs[QString("cli_qtde%1").arg(k)].ToInt64()).arg(rs[QString("cli_valor%1").arg(k)].ToDouble());
            out << line;
        }
        return out;
    }
    reports::StatisticsResult Build(const reports::StatisticsInput& in) {
        // The kind passed must match the open connection, since the statements are written for it.
        return reports::CriaTabsRelCli(Db(), OnPg() ? DbKind::PostgreSql : DbKind::Access, in);
    }
};

TEST_P(StatisticsTable, PeriodOneAndItsThreeEarlierPeriods) {
    Db().ExecuteNonQuery("drop table tabrelcli");  // a run no longer needs the table to exist
    const reports::StatisticsResult r = Build(March());
    EXPECT_EQ(r.outcome, reports::TableOutcome::Built);
    // Alfa's February is 7 + 1 = 8 from two mailboxes, January has nothing and December has 3.
    // Beta's row of 01/04 falls outside the period. Gama has no line, because it has no row in
    // March.
    EXPECT_EQ(Table(), (QStringList{"11111111000111 Alfa 2/15.5 2/8 0/0 1/3", "22222222000122 Beta 1/20 0/0 1/2 0/0"}));
    // Position 0 is left empty for the chosen period itself, so index 1 holds period 2 and index 3
    // period 4.
    EXPECT_EQ(r.starts, (QStringList{"", "2027-2-1", "2027-1-1", "2026-12-1"}));
    EXPECT_EQ(r.ends, (QStringList{"", "2027-2-28", "2027-1-31", "2026-12-31"}));
    EXPECT_TRUE(boxes_.Texts().isEmpty());

    // One insured party: period 1 its mailbox, the earlier ones its company under any.
    reports::StatisticsInput one = March();
    one.company = "11111111000111";
    one.mailbox = "40011111";
    Build(one);
    // February stays at 2/8 although the input names one mailbox: the row under 49999999 belongs
    // to the same company and is counted too.
    EXPECT_EQ(Table(), QStringList{"11111111000111 Alfa 2/15.5 2/8 0/0 1/3"});

    // A limited user counts only his own pairs, in every period.
    Grant("ANA", "40011111", "11111111000111");
    // Before March(), which reads the user. ANA's grant covers mailbox 40011111 alone, so the row
    // under 49999999 drops out and February falls from 2/8 to 1/7.
    LogOn("ANA", "S");
    Build(March());
    EXPECT_EQ(Table(), QStringList{"11111111000111 Alfa 2/15.5 1/7 0/0 1/3"});
}

TEST_P(StatisticsTable, RefusedAndEmptyPeriods) {
    reports::StatisticsInput in = March();
    // The two sides of the length limit: 01/01 to 01/02 is still built, and one day more is
    // refused.
    in.start = QDate(2027, 1, 1);
    in.end = QDate(2027, 2, 1);
    EXPECT_EQ(Build(in).outcome, reports::TableOutcome::Built);
    in.end = QDate(2027, 2, 2);
    EXPECT_EQ(Build(in).outcome, reports::TableOutcome::Refused);
    // A single text after two builds, so the accepted period gave no message.
    EXPECT_EQ(boxes_.Texts(), QStringList{reports::kPeriodTooLong});
    boxes_.Clear();
    // No row is dated 2020, so the outcome is Empty with its own message, distinct from the
    // refusal.
    in.start = in.end = QDate(2020, 1, 1);
    EXPECT_EQ(Build(in).outcome, reports::TableOutcome::Empty);
    EXPECT_EQ(boxes_.Texts(), QStringList{reports::kNoRowsFound});
}

TEST_P(StatisticsTable, ThePrintClaimsReleasesAndHandsThePeriodsOn) {
    reports::RegisterEndorsementReports();
    reports::PrintInput in;
    in.kind = reports::ReportKind::Statistic;
    // The statistic kind must ignore this value, which the window leaves selected when the kind
    // changes. The empty selection formula below depends on that.
    in.totalling = reports::Totalling::Cancelado;  // still selected from the analytic kind
    in.startText = "01/03/2027";
    in.endText = "31/03/2027";
    reports::PrintContext cx;
    cx.cn = &MainConnection;
    cx.kind = OnPg() ? DbKind::PostgreSql : DbKind::Access;
    // The age of a claim is judged against this time, so the fresh one set below is dated two
    // minutes earlier.
    cx.now = QDateTime(QDate(2027, 4, 2), QTime(10, 0));
    // Each call has its own recorder and returns only its own runs. The input is captured by
    // reference, so later changes of in.endText reach the next print.
    const auto print = [&] {
        platform::RecordedReports recorded;
        platform::ReportControl control;
        reports::PrintReport(control, in, cx);
        return recorded.Runs();
    };
    // Null means that nobody holds the claim. It is read anew at each call.
    const auto claim = [&] { return Db().Execute("select pa_emissao_relEstati from parametros")[0]; };

    QList<platform::ReportRequest> runs = print();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].TemplateName(), OnPg() ? "porcentagem.rpt" : "S_porcentagem.rpt");
    EXPECT_TRUE(runs[0].selectionFormula.isEmpty());
    EXPECT_TRUE(runs[0].sortFields.isEmpty());
    // The first seven formulas are skipped, and the rest carry the earlier periods. The unpadded
    // "2027-2-1" of the work table arrives as 01/02/2027.
    EXPECT_EQ(runs[0].formulas.mid(7), (QStringList{"dataini2='01/02/2027'", "datafim2='28/02/2027'", "dataini3='01/01/2027'",
                                                   "datafim3='31/01/2027'", "dataini4='01/12/2026'", "datafim4='31/12/2026'"}));
    // The claim is already released when the print call returns.
    EXPECT_TRUE(claim().IsNull());
    EXPECT_EQ(boxes_.Texts(), QStringList{reports::kStatisticsWait});

    // Drawn, the report lists the table's lines.
    platform::ReportControl control;
    // The recorder ended with the lambda, so printing the same request on a new control now draws
    // it from the table that the run left behind.
    control.request = runs[0];
    control.PrintReport();
    const QString text = testsupport::PdfText(control.LastPdf());
    EXPECT_TRUE(text.contains("Alfa")) << text.toStdString();
    EXPECT_TRUE(text.contains("22222222000122")) << text.toStdString();

    // Another workstation's fresh claim blocks, and stays.
    boxes_.Clear();
    Db().ExecuteNonQuery("update parametros set pa_emissao_relEstati = ?", {QDateTime(QDate(2027, 4, 2), QTime(9, 58))});
    EXPECT_TRUE(print().isEmpty());
    EXPECT_EQ(boxes_.Texts(), QStringList{schema::kStatisticsBlockedMessage});
    // The blocked print must not clear a claim it did not take, or the other workstation would
    // lose its protection.
    EXPECT_FALSE(claim().IsNull());

    // A refused period and a failure release the claim too.
    Db().ExecuteNonQuery("update parametros set pa_emissao_relEstati=null");
    // 01/03 to 15/04 is longer than the permitted period, so the run stops after the claim was
    // taken.
    in.endText = "15/04/2027";
    EXPECT_TRUE(print().isEmpty());
    EXPECT_TRUE(claim().IsNull());
    in.endText = "31/03/2027";
    Db().ExecuteNonQuery("drop table tabrelcli");
    // A view under the table's name makes the build fail in the database itself, a different way
    // out of the print from the refusal above.
    Db().ExecuteNonQuery("create view tabrelcli as select 1 as cli_qtde1");  // the table cannot be dropped
    boxes_.Clear();
    EXPECT_TRUE(print().isEmpty());
    EXPECT_EQ(boxes_.Texts().size(), 2);
    // Had the claim stayed after the failure, the next statistics print would be blocked by it.
    EXPECT_TRUE(claim().IsNull());
    Db().ExecuteNonQuery("drop view tabrelcli");
}

// Applies to the StatisticsTable tests. The plain TEST cases above need no database and run once.
REPORT_RUN_KINDS(StatisticsTable);

} // namespace
