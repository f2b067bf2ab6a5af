// The paged row source of the virtual grids over the endorsement table on PostgreSQL: the
// count, the first, the last and a middle block of 100 rows, the block after the middle one
// and the first block after a re-sort, each timed through the db layer and side by side
// with psql running the very statement the row source ran (its values written in), in one
// run. Measured at a tenth of the rows and at all of them; prints the times, the ratios
// and the peak memory of this process at both sizes.

#include "BenchSupport.h"
#include "InlineStatement.h"
#include "InstalledDb.h"
#include "NumberedError.h"
#include "PagedRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRuns = 3;
constexpr int kBlock = 100;

const QString kColumns = "av_filial, av_serie, av_numero, av_cgc, av_cxpostal, av_data_emissao, av_dt_emb, "
                         "av_transportadora, av_valor, av_status";
const QStringList kKey = {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_data_emissao", "av_filial",
                          "av_tipo_docto"};

// Endorsements from..to, the document key unique, about 330 per shipping day.
void Fill(db::Connection& cn, qint64 from, qint64 to) {
    cn.SetCommandTimeout(0);
    cn.ExecuteNonQuery(QStringLiteral(
        "insert into averbacao (av_serie, av_numero, av_cgc, av_cxpostal, av_data_emissao, av_filial, av_tipo_docto, "
        "av_dt_emb, av_valor, av_transportadora, av_status) "
        "select (g %% 7)::text, lpad(g::text, 12, '0'), '12345678000199', lpad((g %% 50)::text, 8, '0'), "
        "date '2024-01-01' + (g %% 365)::int, case when g %% 5 = 0 then 'N.Inf' else 'SP' end, '2', "
        "date '2020-01-01' + (g::bigint * 7919 %% 3000)::int, (g %% 100000) / 100.0, 'TRANSPORTADORA ' || (g %% 300), 'N' "
        "from generate_series(%1, %2) g").arg(from).arg(to).replace("%%", "%"));
    cn.ExecuteNonQuery("vacuum analyze averbacao");
}

db::RowQuery Query() {
    QList<db::SortKey> unique;
    for (const QString& k : kKey) unique << db::SortKey{k, false, false};
    return {kColumns, "averbacao", "", {}, {{"av_dt_emb", false, false}}, unique};
}

struct Measure {
    QString name;
    double ms = 1e18;
    QStringList sql;  // what the row source ran for it: the walk by keys when it needed one, then the block
    double psqlMs = 1e18;
};

// psql's own time of each statement (\timing: sent, run and every row read), best of kRuns.
void RunPsql(const dbtest::PgTestDatabase& pg, QList<Measure>& measures) {
    QTemporaryFile script;
    script.open();
    QString text = "\\timing on\n\\o /dev/null\n";
    qsizetype statements = 0;
    for (const Measure& m : measures)
        for (int i = 0; i < kRuns; ++i)
            for (const QString& sql : m.sql) text += sql + ";\n", ++statements;
    script.write(text.toUtf8());
    script.flush();
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", pg.Password());
    psql.setProcessEnvironment(env);
    psql.start(bench::Psql(), {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", dbtest::PgHost(), "-p",
                        QString::number(dbtest::PgPort()), "-U", pg.User(), "-d", pg.Name(), "-f", script.fileName()});
    psql.waitForFinished(-1);
    const QString out = QString::fromUtf8(psql.readAllStandardOutput());
    if (psql.exitCode() != 0) {
        std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
        std::exit(1);
    }
    const std::vector<double> all = bench::ReadPsqlTimes(out);
    if (static_cast<qsizetype>(all.size()) != statements) {
        std::fprintf(stderr, "psql gave %zu times for %lld statements\n", all.size(), static_cast<long long>(statements));
        std::exit(1);
    }
    size_t at = 0;
    for (Measure& m : measures)
        for (int r = 0; r < kRuns; ++r) {
            double sum = 0;
            for (qsizetype k = 0; k < m.sql.size(); ++k) sum += all[at++];
            m.psqlMs = std::min(m.psqlMs, sum);
        }
}

double Ms(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// One size: every measure kRuns times on a fresh row source (nothing cached), best time.
QList<Measure> Measures(db::Connection& cn, qint64 rows, qint64& checked) {
    QList<Measure> m;
    for (const char* name : {"count", "first block", "last block", "middle block", "block after the middle",
                             "re-sort, first block"}) {
        m.append(Measure());
        m.last().name = name;
    }
    const qint64 last = (rows - 1) / kBlock * kBlock + 1, middle = rows / 2 / kBlock * kBlock + 1;
    for (int r = 0; r < kRuns; ++r) {
        const auto take = [&](Measure& x, db::PagedRows& src, const std::function<void()>& f) {
            x.ms = std::min(x.ms, Ms(f));
            x.sql.clear();
            if (!src.LastSeekStatement().sql.isEmpty()) x.sql << bench::InlineStatement(src.LastSeekStatement());
            x.sql << bench::InlineStatement(src.LastStatement());
        };
        {
            db::PagedRows src(cn, Query(), kBlock);
            take(m[0], src, [&] { checked += src.Count(); });
        }
        {
            db::PagedRows src(cn, Query(), kBlock);
            take(m[1], src, [&] { checked += src.Block(1, kBlock).rows.size(); });
        }
        {
            db::PagedRows src(cn, Query(), kBlock);
            src.Count();  // the grid counts first, for its row count
            take(m[2], src, [&] { checked += src.Block(last, kBlock).rows.size(); });
            db::PagedRows mid(cn, Query(), kBlock);
            mid.Count();
            take(m[3], mid, [&] { checked += mid.Block(middle, kBlock).rows.size(); });
            take(m[4], mid, [&] { checked += mid.Block(middle + kBlock, kBlock).rows.size(); });
        }
        {
            db::PagedRows src(cn, Query(), kBlock);
            src.Block(1, kBlock);
            src.SetOrder({{"av_numero", true, false}});
            take(m[5], src, [&] { checked += src.Block(1, kBlock).rows.size(); });
        }
    }
    return m;
}

// The row source's peak memory at this size: the same measures in a child of their own.
long ChildPeakKb(const QString& connection, qint64 rows) {
    return bench::RunChild({QString::number(rows)}, {"MERVAN_BENCH_DB=" + connection}).maxRssKb;
}

QList<Measure> Run(dbtest::InstalledDb& db, qint64 rows, bool statements, long peakKb) {
    qint64 checked = 0;
    QList<Measure> m = Measures(db.Connection(), rows, checked);
    RunPsql(db.Pg(), m);
    std::printf("  %lld endorsements (best of %d; the row source's peak memory alone %ld KiB; %lld rows read)\n",
                static_cast<long long>(rows), kRuns, peakKb, static_cast<long long>(checked));
    for (const Measure& x : m)
        std::printf("    %-24s row source %8.2f ms   psql %8.2f ms   ratio %5.2f x\n", qPrintable(x.name), x.ms,
                    x.psqlMs, x.ms / x.psqlMs);
    if (statements)
        for (const Measure& x : m) std::printf("  %s:\n    %s\n", qPrintable(x.name), qPrintable(x.sql.join(";\n    ")));
    return m;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList child = bench::ChildArgs(argc, argv);
    if (!child.isEmpty()) {
        db::Connection cn;
        cn.Open(qEnvironmentVariable("MERVAN_BENCH_DB"));
        qint64 checked = 0;
        Measures(cn, child[0].toLongLong(), checked);
        return 0;
    }
    const qint64 rows = argc > 1 ? std::max<qint64>(10000, QString(argv[1]).toLongLong()) : 1000000;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/paged_rows/run\n");
        return 1;
    }
    try {
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        std::printf("Paged row source on PostgreSQL: blocks of %d rows of a 10-column endorsement grid, ordered by "
                    "shipping date and the document key\n",
                    kBlock);
        Fill(db.Connection(), 1, rows / 10);
        const long small = ChildPeakKb(db.ConnectionString(), rows / 10);
        Run(db, rows / 10, false, small);
        Fill(db.Connection(), rows / 10 + 1, rows);
        const long large = ChildPeakKb(db.ConnectionString(), rows);
        const QList<Measure> m = Run(db, rows, true, large);
        std::printf("  the row source's peak memory, each size in a child of its own: %ld KiB at %lld rows, %ld KiB at "
                    "%lld rows (%.2f x; aim: flat)\n",
                    small, static_cast<long long>(rows / 10), large, static_cast<long long>(rows),
                    double(large) / double(small));
        for (const Measure& x : m)
            bench::PrintRow("paged_rows", "PagedRows " + x.name, "psql, the same statements", x.ms / x.psqlMs, 2, small,
                            large, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(platform::ErrorDetail(e)));
        return 1;
    }
    return 0;
}
