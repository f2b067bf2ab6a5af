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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
        cn.ExecuteNonQuery("create table bench (" + columns + ")");
        cn.ExecuteNonQuery("insert into bench select " + values + " from generate_series(1, " + QString::number(rows) + ") g");
        cn.ExecuteNonQuery("vacuum analyze bench");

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
        std::printf("peak memory: %ld KB before the reads, %ld KB after\n", before, after);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench_db_read: %ld-%s\n", e.Number(), qPrintable(e.Text()));
        return 1;
    }
    return 0;
}
