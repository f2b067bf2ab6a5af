// Reads every row of a 20-column table through the db layer (forward cursor, every field
// taken as a Value and folded into a checksum, nothing kept) and times it side by side
// with psql copying the same rows to /dev/null. Prints both times, the ratio and the
// peak memory of this process.

#include "Connection.h"
#include "DbTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Processor time (user and system) of this process or of its finished children, in ms.
qint64 CpuMs(int who) {
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000LL + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 200000;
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
        const long before = PeakKb();

        QElapsedTimer t;
        const qint64 cpu0 = CpuMs(RUSAGE_SELF);
        t.start();
        qint64 n = 0, check = 0;
        for (db::Recordset rs = cn.Execute("select * from bench"); !rs.Eof(); rs.MoveNext()) {
            ++n;
            for (int c = 0; c < 20; ++c) check += rs[c].IsNull() ? 0 : 1;
        }
        const qint64 layerMs = t.elapsed();
        const qint64 layerCpu = CpuMs(RUSAGE_SELF) - cpu0;
        const long after = PeakKb();

        QByteArray errors;
        t.restart();
        const int rc = dbtest::RunPsql(pg, {"-c", "\\copy (select * from bench) to '/dev/null'"}, &errors);
        const qint64 copyMs = t.elapsed();
        const qint64 copyCpu = CpuMs(RUSAGE_CHILDREN);
        if (rc != 0) {
            std::fprintf(stderr, "psql failed: %s\n", errors.constData());
            return 1;
        }
        std::printf("rows read: %lld x 20 columns (checksum %lld)\n", n, check);
        std::printf("db layer (forward cursor): %lld ms (client processor time %lld ms)\n", layerMs, layerCpu);
        std::printf("psql \\copy to /dev/null:   %lld ms (client processor time %lld ms)\n", copyMs, copyCpu);
        std::printf("ratio layer/copy: %.2f (aim: within 3)\n", copyMs > 0 ? double(layerMs) / copyMs : 0.0);
        std::printf("peak memory: %ld KB before the read, %ld KB after\n", before, after);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench_db_read: %ld-%s\n", e.Number(), qPrintable(e.Text()));
        return 1;
    }
    return 0;
}
