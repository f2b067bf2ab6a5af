// The endorsement reports on PostgreSQL.
//  - The analytic "Geral" report over 100,000 endorsements of one month (and a tenth of
//    them), drawn to PDF by the report window's print action in a child process of its
//    own, against psql's \copy of the same rows in the same order to /dev/null: both times,
//    the ratio, and the child's peak memory at both sizes (aim: time linear, memory flat).
//  - CriaTabsRelCli over 200,000 endorsements of 2,000 carrier and company pairs spread over
//    four months, against psql running the very statements it runs (psql's \timing): both
//    medians and the ratio (aim: within 2).

#include "BenchSupport.h"
#include "EndorsementReports.h"
#include "Globals.h"
#include "InlineStatement.h"
#include "InstalledDb.h"
#include "ReportPrint.h"
#include "Statistics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

// One month of endorsements over 1,000 insured parties and 7 carriers.
void FillMonth(db::Connection& cn, int rows) {
    // The earlier rows go first, so the second call leaves the full count alone in the table.
    cn.ExecuteNonQuery("DELETE FROM averbacao");
    // i % 31 spreads the rows over 1 to 31 December 2026, and the movement type is 1 throughout,
    // so the date range and the <> '5' test of the \copy below keep them all. The row number
    // padded to nine digits keeps av_numero distinct within a fill.
    cn.ExecuteNonQuery(
        "INSERT INTO averbacao (av_cxpostal, av_cgc, av_cxpostalcgc, av_serie, av_numero, av_filial, av_tipo_movto, "
        "av_ramo, av_origem, av_destino, av_data_emissao, av_dt_emb, av_valor, av_transportadora, av_tipo_docto) "
        "SELECT lpad((i % 1000 + 1)::text, 8, '4'), lpad((i % 1000 + 1)::text, 14, '0'), "
        "lpad((i % 1000 + 1)::text, 8, '4') || lpad((i % 1000 + 1)::text, 14, '0'), (i % 3 + 1)::text, "
        "lpad(i::text, 9, '0'), '01', '1', '54', 'SP', 'RJ', DATE '2026-12-01' + (i % 31), DATE '2026-12-01' + (i % 31), "
        "(i % 10000) * 1.25, 'TRANSPORTADORA ' || (i % 7), '1' FROM generate_series(1, " + QString::number(rows) + ") i");
    cn.ExecuteNonQuery("ANALYZE averbacao");
}

// Four months of endorsements over 1,000 companies with two carriers each.
void FillPairs(db::Connection& cn, int rows) {
    cn.ExecuteNonQuery("DELETE FROM averbacao");
    // i % 121 runs from 1 December 2026 to 31 March 2027 (31 + 31 + 28 + 31 days). Rows i and i +
    // 1000 share a company but differ in carrier: 5 and 1005 both belong to company 6, with TRANSP
    // 0 and TRANSP 1. It therefore takes 2,000 rows to produce all 2,000 pairs.
    cn.ExecuteNonQuery(
        "INSERT INTO averbacao (av_cxpostal, av_cgc, av_cxpostalcgc, av_serie, av_numero, av_tipo_movto, av_dt_emb, "
        "av_data_emissao, av_valor, av_transportadora) "
        "SELECT lpad((i % 1000 + 1)::text, 8, '4'), lpad((i % 1000 + 1)::text, 14, '0'), "
        "lpad((i % 1000 + 1)::text, 8, '4') || lpad((i % 1000 + 1)::text, 14, '0'), '1', lpad(i::text, 9, '0'), '1', "
        "DATE '2026-12-01' + (i % 121), DATE '2026-12-01' + (i % 121), (i % 5000) * 0.75, "
        "'TRANSP ' || ((i / 1000) % 2) FROM generate_series(1, " + QString::number(rows) + ") i");
    cn.ExecuteNonQuery("ANALYZE averbacao");
}

// The dates are text, day first, and must name the month that FillMonth loads and the \copy
// selects; otherwise the two sides would handle different rows.
reports::PrintInput GeralInput() {
    reports::PrintInput in;
    in.kind = reports::ReportKind::Analytic;
    in.totalling = reports::Totalling::Geral;
    in.startText = "01/12/2026";
    in.endText = "31/12/2026";
    return in;
}

// The child: the print action drawing the report into a PDF of TEMP.
int DrawChild() {
    // The parent passes the connection string in the environment, because this process shares no
    // open connection with it.
    MainConnection.Open(QString::fromUtf8(qgetenv("MERVAN_BENCH_DB")));
    SetDbKindFlags(DbKind::PostgreSql);
    // The order matters for a maintainer: connection, kind flags and report registration are all
    // in place before PrintReport is called.
    reports::RegisterEndorsementReports();
    reports::PrintContext cx;
    cx.cn = &MainConnection;
    cx.now = QDateTime::currentDateTime();
    cx.programFolder = "/tmp";
    platform::ReportControl control;
    // This timer leaves out start-up and the opening of the connection. The parent's figures come
    // from its own measurement of the child, not from the number printed here.
    QElapsedTimer t;
    t.start();
    reports::PrintReport(control, GeralInput(), cx);
    std::printf("%lld %d\n", t.elapsed(), control.LastPageCount());
    // Removes the PDF once it is drawn, so repeated runs do not pile up files.
    QFile::remove(control.LastPdf());
    // A report without pages counts as a failure; the parent sees it through the exit code.
    return control.LastPageCount() > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The program starts itself again with --draw. This test comes before the numeric arguments
    // are read, and only the child creates a QApplication; the measuring parent manages with
    // QCoreApplication.
    if (argc > 1 && QString(argv[1]) == "--draw") {
        QApplication app(argc, argv);
        return bench::Guarded(DrawChild);
    }
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    // The floor of 2,000 is the smallest count for which FillPairs yields every pair once.
    const int pairRows = argc > 2 ? std::max(2000, atoi(argv[2])) : 200000;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/reports/run\n");
        return 1;
    }
    return bench::Guarded([&] {
        dbtest::InstalledDb installed(dbtest::InstalledDb::Kind::PostgreSql);
        db::Connection& cn = installed.Connection();
        const dbtest::PgTestDatabase& pg = installed.Pg();
        const QStringList connection{"-X", "-q", "-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U",
                                     pg.User(), "-d", pg.Name()};
        const QStringList psqlEnv{"PGPASSWORD=" + pg.Password()};
        const int runs = 3;

        std::printf("Analytic \"Geral\" report drawn to PDF on PostgreSQL, one month over 1,000 parties (median of %d runs)\n",
                    runs);
        // Writing to /dev/null still makes psql fetch and format the rows but leaves out the cost
        // of a file on disk.
        const QString copySql =
            "\\copy (select av_serie, av_numero, av_data_emissao, av_dt_emb, av_origem, av_destino, av_transportadora, "
            "av_valor, av_cxpostal from averbacao where av_dt_emb >= '2026-12-01' and av_dt_emb <= '2026-12-31' and "
            "av_tipo_movto <> '5' order by av_cxpostal, av_serie, av_numero) to '/dev/null'";
        long smallRss = 0;
        double smallMs = 0;
        // The tenth runs first and leaves smallRss and smallMs for the comparison made at the full
        // count.
        for (const int n : {rows / 10, rows}) {
            FillMonth(cn, n);
            std::vector<double> draw, dump;
            long rss = 0;
            for (int i = 0; i < runs; ++i) {
                // A fresh process per run gives each one its own peak. Inside one process the peak
                // never falls, so an earlier run or the loading of the data could hide the
                // report's own use.
                const bench::Timed d = bench::RunMeasured(QCoreApplication::applicationFilePath(), {"--draw"},
                                                          {"MERVAN_BENCH_DB=" + installed.ConnectionString(),
                                                           "QT_QPA_PLATFORM=offscreen", "LC_ALL=pt_BR.UTF-8"});
                // One failed child stops the benchmark, since its short time would distort the
                // median.
                if (d.exitCode != 0) {
                    std::fprintf(stderr, "the report run failed\n");
                    return 1;
                }
                draw.push_back(d.ms);
                rss = std::max(rss, d.maxRssKb);
                dump.push_back(bench::RunMeasured(bench::Psql(), connection + QStringList{"-c", copySql}, psqlEnv).ms);
            }
            // Here dm is the report and cm the copy, the other way round from
            // bench/report_run/main.cpp, so the ratio is dm / cm.
            const double dm = bench::Median(draw), cm = bench::Median(dump);
            std::printf("  %7d rows: report %8.0f ms, psql \\copy %7.0f ms, ratio %.2f x; peak memory %ld KiB\n", n, dm, cm,
                        dm / cm, rss);
            if (n == rows / 10) {
                smallRss = rss;
                smallMs = dm;
            } else {
                std::printf("  %d rows against %d rows: time %.2f x, peak memory %.2f x\n", rows, rows / 10, dm / smallMs,
                            double(rss) / double(smallRss));
                bench::PrintRow("reports", "\"Geral\" to PDF", "psql \\copy to /dev/null", dm / cm, 0, smallRss, rss);
                // Dividing by ten turns the growth in time into a figure that is 1 when time is
                // linear: 500 ms against 5,250 ms gives 10.5, then 1.05, which is within 1.1.
                bench::PrintRow("reports", "\"Geral\": time at 10x the rows", "ten times the small run",
                                dm / smallMs / 10, 1.1, smallRss, rss, true);
            }
        }

        std::printf("CriaTabsRelCli on PostgreSQL: %d endorsements of 2,000 carrier and company pairs, March 2027 and the "
                    "three months before (median of %d runs)\n",
                    pairRows, runs);
        FillPairs(cn, pairRows);
        // The children set these flags in their own processes, so the parent has to set them for
        // itself before CriaTabsRelCli runs here.
        SetDbKindFlags(DbKind::PostgreSql);
        reports::StatisticsInput in{QDate(2027, 3, 1), QDate(2027, 3, 31), QString(), QString(), true, false, QString()};
        std::vector<double> ours;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            const reports::StatisticsResult r = reports::CriaTabsRelCli(cn, DbKind::PostgreSql, in);
            ours.push_back(t.nsecsElapsed() / 1e6);
            // A run that ends without a built table is an error, not a fast result, so no figure
            // is printed for it.
            if (r.outcome != reports::TableOutcome::Built) {
                std::fprintf(stderr, "the table was not built\n");
                return 1;
            }
        }
        // Counts the lines left by the last measured run, before psql runs the same statements
        // again.
        const qint64 lines = cn.Execute("select count(*) from tabrelcli")[0].ToInt64();
        // The same statements as psql is given them.
        QStringList pass;
        // The script handed to psql is plain text, so the bound parameters are written into each
        // statement, and each gets its own semicolon.
        for (const reports::BoundStatement& s : reports::BuildTableStatements(DbKind::PostgreSql, in))
            pass << bench::InlineStatement(s.sql, s.params) + ";";
        pass << "select count(*) from tabrelcli;";
        const QDate starts[] = {QDate(2027, 2, 1), QDate(2027, 1, 1), QDate(2026, 12, 1)};
        const QDate ends[] = {QDate(2027, 2, 28), QDate(2027, 1, 31), QDate(2026, 12, 31)};
        // Period k takes entry k - 2: 2 is February, 3 is January and 4 is December. These are the
        // three months before the input's March, and FillPairs has rows in all of them.
        for (int k = 2; k <= 4; ++k) {
            const reports::BoundStatement s = reports::PeriodStatement(DbKind::PostgreSql, in, k, starts[k - 2], ends[k - 2]);
            pass << bench::InlineStatement(s.sql, s.params) + ";";
        }
        // Each entry of pass is one statement, so its size is also the number of statements in the
        // script. Adding a statement as a separate entry keeps the two in step.
        const std::vector<double> psql =
            bench::PsqlPassTimes(connection, pg.Password(), pass.join("\n") + "\n", size_t(pass.size()), runs);
        const double om = bench::Median(ours), pm = bench::Median(psql);
        std::printf("  %lld lines: CriaTabsRelCli %8.0f ms, psql %8.0f ms, ratio %.2f x\n", lines, om, pm, om / pm);
        bench::PrintRow("reports", "CriaTabsRelCli", "psql, the same statements", om / pm, 2);
        return 0;
    });
}
