// Reads every row of a 20-column table through the db layer (forward cursor, every field
// taken as a Value and folded into a checksum, nothing kept), on the libpq backend and on
// the ODBC backend (psqlODBC), and times it against psql copying the same rows to
// /dev/null. The three take turns for several runs; the medians and their ratios are
// printed, with the peak memory of this process before and after the reads.
// Usage: bench_db_read [rows] [runs] [libpq|odbc] (the last to time one backend alone,
// for a profiler)

#include "BenchSupport.h"
#include "Connection.h"
#include "DbTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// Processor time (user and system) of this process or of its finished children, in ms.
qint64 CpuMs(int who) {
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000LL + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

struct Timing {
    std::vector<double> wall, cpu;
    void Add(qint64 w, qint64 c) { wall.push_back(w); cpu.push_back(c); }
};

} // namespace

// A child's part: every row of `table` read once on `backend` ("libpq" or "odbc").
int ReadOnce(const QString& backend, const QString& table) {
    db::Connection c;
    c.SetCommandTimeout(0);
    dbtest::OpenOnBackend(c, qEnvironmentVariable("MERVAN_BENCH_DB"), backend == "odbc" ? db::Backend::Odbc : db::Backend::Libpq);
    qint64 check = 0;
    for (db::Recordset rs = c.Execute("select * from " + table); !rs.Eof(); rs.MoveNext())
        for (int col = 0; col < 20; ++col) check += rs[col].IsNull() ? 0 : 1;
    return check > 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList child = bench::ChildArgs(argc, argv);
    if (child.size() == 2) return ReadOnce(child[0], child[1]);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 200000;
    const int runs = argc > 2 ? QString(argv[2]).toInt() : 5;
    const QString only = argc > 3 ? QString(argv[3]) : QString();
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "bench_db_read: no server (run bench/db_read/run)\n");
        return 1;
    }
    try {
        dbtest::PgTestDatabase pg;
        db::Connection& cn = pg.Connection();
        QString columns, values;
        for (int c = 1; c <= 20; ++c) {
            const char* type = c % 4 == 1 ? "integer" : c % 4 == 2 ? "varchar(40)" : c % 4 == 3 ? "numeric(12,2)" : "timestamp";
            const char* value = c % 4 == 1 ? "g" : c % 4 == 2 ? "'texto número ' || g" : c % 4 == 3 ? "g * 1.25" :
                                "timestamp '2020-01-01' + g * interval '1 minute'";
            columns += QStringLiteral("%1c%2 %3").arg(c > 1 ? ", " : "").arg(c).arg(type);
            values += QStringLiteral("%1%2").arg(c > 1 ? ", " : "").arg(value);
        }
        for (const auto& [table, count] : {std::pair<QString, int>{"bench", rows}, {"bench_tenth", std::max(1, rows / 10)}}) {
            cn.ExecuteNonQuery("create table " + table + " (" + columns + ")");
            cn.ExecuteNonQuery("insert into " + table + " select " + values + " from generate_series(1, " +
                               QString::number(count) + ") g");
            cn.ExecuteNonQuery("vacuum analyze " + table);
        }

        // One connection on each backend, both open before the first run.
        db::Connection libpq, odbc;
        libpq.SetCommandTimeout(0);
        odbc.SetCommandTimeout(0);
        dbtest::OpenOnBackend(odbc, pg.ConnectionString(), db::Backend::Odbc);
        dbtest::OpenOnBackend(libpq, pg.ConnectionString(), db::Backend::Libpq);
        if (libpq.BackendKind() != db::Backend::Libpq || odbc.BackendKind() != db::Backend::Odbc) {
            std::fprintf(stderr, "bench_db_read: the backends are not the ones asked for\n");
            return 1;
        }
        const long before = bench::SelfPeakKb();

        qint64 n = 0, check = 0;
        const auto read = [&](db::Connection& c, Timing& timing) {
            QElapsedTimer t;
            const qint64 cpu0 = CpuMs(RUSAGE_SELF);
            t.start();
            n = 0;
            check = 0;
            for (db::Recordset rs = c.Execute("select * from bench"); !rs.Eof(); rs.MoveNext()) {
                ++n;
                for (int col = 0; col < 20; ++col) check += rs[col].IsNull() ? 0 : 1;
            }
            timing.Add(t.elapsed(), CpuMs(RUSAGE_SELF) - cpu0);
        };
        Timing pq, od, copy;
        for (int run = 0; run < runs; ++run) {
            if (only != "odbc") read(libpq, pq);
            if (only != "libpq") read(odbc, od);
            QByteArray errors;
            QElapsedTimer t;
            const qint64 cpu0 = CpuMs(RUSAGE_CHILDREN);
            t.start();
            const int rc = dbtest::RunPsql(pg, {"-c", "\\copy (select * from bench) to '/dev/null'"}, &errors);
            copy.Add(t.elapsed(), CpuMs(RUSAGE_CHILDREN) - cpu0);
            if (rc != 0) {
                std::fprintf(stderr, "psql failed: %s\n", errors.constData());
                return 1;
            }
        }
        const long after = bench::SelfPeakKb();
        const double c = bench::Median(copy.wall);
        const auto ratio = [&](double v) { return c > 0 ? v / c : 0.0; };
        std::printf("rows read: %lld x 20 columns (checksum %lld), %d runs taking turns, medians:\n", n, check, runs);
        std::printf("db layer on libpq (server cursor): %.0f ms (client processor time %.0f ms), ratio to \\copy %.2f (aim: within 1.6)\n",
                    bench::Median(pq.wall), bench::Median(pq.cpu), ratio(bench::Median(pq.wall)));
        std::printf("db layer on psqlODBC:              %.0f ms (client processor time %.0f ms), ratio to \\copy %.2f\n",
                    bench::Median(od.wall), bench::Median(od.cpu), ratio(bench::Median(od.wall)));
        std::printf("psql \\copy to /dev/null:           %.0f ms (client processor time %.0f ms)\n", c, bench::Median(copy.cpu));
        std::printf("peak memory of this process: %ld KB before the reads, %ld KB after\n", before, after);
        // Each size read alone in a child of its own, the table already there.
        const QStringList env{"MERVAN_BENCH_DB=" + pg.ConnectionString()};
        long peak[2][2] = {};
        for (int b = 0; b < 2; ++b)
            for (int sz = 0; sz < 2; ++sz)
                peak[b][sz] = bench::RunChild({b ? "odbc" : "libpq", sz ? "bench" : "bench_tenth"}, env).maxRssKb;
        std::printf("peak memory of one read alone: libpq %ld KB at %d rows, %ld KB at %d rows; psqlODBC %ld KB, %ld KB "
                    "(aim: flat)\n",
                    peak[0][0], std::max(1, rows / 10), peak[0][1], rows, peak[1][0], peak[1][1]);
        bench::PrintRow("db_read", "db layer on libpq", "psql \\copy to /dev/null", ratio(bench::Median(pq.wall)), 1.6,
                        peak[0][0], peak[0][1], true);
        bench::PrintRow("db_read", "db layer on psqlODBC", "psql \\copy to /dev/null", ratio(bench::Median(od.wall)), 0,
                        peak[1][0], peak[1][1]);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench_db_read: %ld-%s\n", e.Number(), qPrintable(e.Text()));
        return 1;
    }
    return 0;
}
