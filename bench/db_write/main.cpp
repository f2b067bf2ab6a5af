// Writes rows into a table through the db layer's bulk call (WriteRows) on the libpq
// backend (COPY FROM STDIN) and on the ODBC backend (psqlODBC, INSERTs of 5,000 rows each
// from one bound array a column), against psql's \copy of the same rows from a file (COPY FROM).
// The three take turns for several runs; the medians and the ratios are printed, and for
// reference one run of single-row INSERTs in one transaction through the layer.
// Usage: bench_db_write [rows] [runs]

#include "Connection.h"
#include "BenchSupport.h"
#include "DbTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Rows come from one generator and reach the server by four routes: the bulk call on each backend,
// psql reading a text file, and single INSERTs. Each route fills its own table of the same shape,
// so the results can be compared row by row after the timing. The program also starts itself as a
// child, which writes into a fifth table to measure memory. The names here must keep the order of
// the values in Row and of the columns in the created tables.
const QStringList kColumns{"id", "nome", "valor", "dia", "obs"};

// Depends on i alone, so parent and child build identical rows. Row 3, for instance, is 3,
// "segurado nº 3", 3.75, 2020-01-01 00:03 and a null obs; every third row has that null, so the
// null path is exercised too.
QList<platform::Value> Row(int i) {
    static const QDateTime day0(QDate(2020, 1, 1), QTime(0, 0));
    return QList<platform::Value>{i, QStringLiteral("segurado nº %1").arg(i),
                                  platform::Value::Decimal(QString::number(i * 1.25, 'f', 2)), day0.addSecs(60LL * i),
                                  i % 3 ? platform::Value("S") : platform::Value::Null()};
}

// A child's part: `rows` rows made one at a time and written by the bulk call on `backend`
// into by_child, so its peak memory is the write's own.
int WriteOnce(const QString& backend, int rows) {
    // The connection string arrives in the environment, set by the parent when it starts the
    // child.
    db::Connection c;
    c.SetCommandTimeout(0);
    dbtest::OpenOnBackend(c, qEnvironmentVariable("MERVAN_BENCH_DB"), backend == "odbc" ? db::Backend::Odbc : db::Backend::Libpq);
    // All the child runs share by_child, so it is emptied first; the count at the end would
    // otherwise include the previous child's rows.
    c.ExecuteNonQuery("truncate by_child");
    int at = 0;
    c.WriteRows("by_child", kColumns, [&](QList<platform::Value>& r) {
        // Returning false ends the write. The counter is raised before Row is called, so the ids
        // run from 1 to `rows`, as in the parent.
        if (at >= rows) return false;
        r = Row(++at);
        return true;
    });
    return c.Execute("select count(*) from by_child")[0].ToInt64() == rows ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList child = bench::ChildArgs(argc, argv);
    // Two child arguments, a backend and a row count, select the child's part; this comes before
    // the normal arguments are read and before any test database is created.
    if (child.size() == 2) return WriteOnce(child[0], child[1].toInt());
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 50000;
    const int runs = argc > 2 ? QString(argv[2]).toInt() : 5;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "bench_db_write: no server (run bench/db_write/run)\n");
        return 1;
    }
    try {
        dbtest::PgTestDatabase pg;
        db::Connection& cn = pg.Connection();
        const QString table = "(id integer, nome varchar(40), valor numeric(12,2), dia timestamp, obs varchar(20))";
        for (const char* name : {"by_libpq", "by_odbc", "by_copy", "by_insert", "by_child"}) cn.ExecuteNonQuery(QString("create table ") + name + " " + table);
        const QStringList& columns = kColumns;
        std::vector<QList<platform::Value>> data;
        data.reserve(size_t(rows));
        // Built before any timing, so that making the values does not count in the bulk figures.
        for (int i = 1; i <= rows; ++i) data.push_back(Row(i));

        QTemporaryFile file;
        file.open();
        // COPY's text format: tabs between fields, one line a row, and \N for null. The fields
        // follow the table's column order, because the \copy below names no columns.
        for (const auto& r : data)
            file.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n").arg(r[0].ToString(), r[1].ToString(), r[2].ToString(),
                                                                r[3].ToDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                                                                r[4].IsNull() ? "\\N" : r[4].ToString()).toUtf8());
        // psql opens the file by name from another process, so buffered rows must reach it first.
        file.flush();

        db::Connection libpq, odbc;
        libpq.SetCommandTimeout(0);
        odbc.SetCommandTimeout(0);
        dbtest::OpenOnBackend(odbc, pg.ConnectionString(), db::Backend::Odbc);
        dbtest::OpenOnBackend(libpq, pg.ConnectionString(), db::Backend::Libpq);

        // The truncate stays outside the timer, and it leaves each table with one run's rows; rows
        // piled up over several runs would show as differing from COPY's.
        const auto bulk = [&](db::Connection& c, const QString& name) -> double {
            c.ExecuteNonQuery("truncate " + name);
            size_t at = 0;
            QElapsedTimer t;
            t.start();
            c.WriteRows(name, columns, [&](QList<platform::Value>& r) {
                if (at >= data.size()) return false;
                r = data[at++];
                return true;
            });
            return t.elapsed();
        };
        std::vector<double> pq, od, copy;
        for (int run = 0; run < runs; ++run) {
            pq.push_back(bulk(libpq, "by_libpq"));
            od.push_back(bulk(odbc, "by_odbc"));
            cn.ExecuteNonQuery("truncate by_copy");
            QByteArray errors;
            QElapsedTimer t;
            t.start();
            // This time includes starting psql and connecting, while the two bulk connections are
            // already open.
            const int rc = dbtest::RunPsql(pg, {"-c", "\\copy by_copy from '" + file.fileName() + "'"}, &errors);
            copy.push_back(t.elapsed());
            if (rc != 0) {
                std::fprintf(stderr, "psql failed: %s\n", errors.constData());
                return 1;
            }
        }
        QElapsedTimer t;
        t.start();
        libpq.BeginTrans();
        for (const auto& r : data)
            libpq.ExecuteNonQuery("insert into by_insert (id, nome, valor, dia, obs) values (?, ?, ?, ?, ?)", r);
        // The commit falls inside the measured time.
        libpq.CommitTrans();
        const qint64 insertMs = t.elapsed();

        // Rows that differ from COPY's, both ways (a missing row counts as well as an extra
        // one), and the counts: an empty table is as wrong as a table of other rows.
        const auto differing = [&](const char* name) {
            // EXCEPT ALL respects duplicates and treats nulls as equal. One missing row gives 0 +
            // 1 + 1 = 2; one changed value gives 1 + 1 + 0 = 2; identical tables give 0.
            return cn.Execute(QString("select (select count(*) from (select * from %1 except all select * from by_copy) a) + "
                                      "(select count(*) from (select * from by_copy except all select * from %1) b) + "
                                      "abs((select count(*) from %1) - (select count(*) from by_copy))")
                                  .arg(name))[0]
                .ToInt64();
        };
        const double c = bench::Median(copy);
        // A zero median for the copy yields a ratio of 0 instead of a division by zero.
        const auto ratio = [&](double v) { return c > 0 ? v / c : 0.0; };
        std::printf("rows written: %d a run, %d runs taking turns; rows differing from COPY's: libpq %lld, ODBC %lld, "
                    "single INSERTs %lld\n", rows, runs, differing("by_libpq"), differing("by_odbc"), differing("by_insert"));
        std::printf("bulk call on libpq (COPY FROM STDIN):          %.0f ms, ratio to \\copy %.2f (aim: within 1.5)\n",
                    bench::Median(pq), ratio(bench::Median(pq)));
        std::printf("bulk call on psqlODBC (INSERTs from arrays):   %.0f ms, ratio to \\copy %.2f (aim: within 3)\n",
                    bench::Median(od), ratio(bench::Median(od)));
        std::printf("psql \\copy from a file (COPY FROM):            %.0f ms\n", c);
        std::printf("for reference, single-row INSERTs on libpq in one transaction: %lld ms, ratio to \\copy %.2f\n",
                    insertMs, ratio(double(insertMs)));
        const QStringList env{"MERVAN_BENCH_DB=" + pg.ConnectionString()};
        // First index: 0 libpq, 1 ODBC; second: 0 a tenth of the rows (at least 1), 1 all of them.
        // With 50000 rows the children write 5000 and 50000.
        long peak[2][2] = {};
        // A process's peak memory never goes down, and this one holds every row in `data`, so each
        // combination gets a fresh child.
        for (int b = 0; b < 2; ++b)
            for (int sz = 0; sz < 2; ++sz)
                peak[b][sz] = bench::RunChild({b ? "odbc" : "libpq", QString::number(sz ? rows : std::max(1, rows / 10))}, env)
                                  .maxRssKb;
        std::printf("peak memory of one bulk write alone: libpq %ld KB at %d rows, %ld KB at %d rows; psqlODBC %ld KB, "
                    "%ld KB (aim: flat)\n",
                    peak[0][0], std::max(1, rows / 10), peak[0][1], rows, peak[1][0], peak[1][1]);
        // Both bulk tables must match COPY's before either ratio is reported; otherwise both rows
        // carry the ROWS DIFFER label and a ratio of 0.
        const bool same = differing("by_libpq") == 0 && differing("by_odbc") == 0;
        bench::PrintRow("db_write", same ? "WriteRows on libpq" : "WriteRows on libpq (ROWS DIFFER)", "psql \\copy from a file",
                        same ? ratio(bench::Median(pq)) : 0, 1.5, peak[0][0], peak[0][1], true);
        bench::PrintRow("db_write", same ? "WriteRows on psqlODBC" : "WriteRows on psqlODBC (ROWS DIFFER)",
                        "psql \\copy from a file", same ? ratio(bench::Median(od)) : 0, 3, peak[1][0], peak[1][1], true);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench_db_write: %ld-%s\n", e.Number(), qPrintable(e.Text()));
        return 1;
    }
    return 0;
}
