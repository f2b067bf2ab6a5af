// Writes rows one INSERT at a time with bound parameters inside one transaction through
// the db layer, and the same rows with psql's \copy from a file (COPY FROM). Prints both
// times and the ratio, and for reference psql running the same INSERTs as plain text in
// one transaction (one exchange with the server per statement, as the layer needs).

#include "Connection.h"
#include "DbTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 50000;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "bench_db_write: no server (run bench/db_write/run)\n");
        return 1;
    }
    try {
        dbtest::PgTestDatabase pg;
        db::Connection& cn = pg.Connection();
        const QString table = "(id integer, nome varchar(40), valor numeric(12,2), dia timestamp, obs varchar(20))";
        cn.ExecuteNonQuery("create table by_insert " + table);
        cn.ExecuteNonQuery("create table by_copy " + table);
        const QDateTime day0(QDate(2020, 1, 1), QTime(0, 0));
        const auto row = [&](int i) {
            return QList<platform::Value>{i, QStringLiteral("segurado nº %1").arg(i),
                                          platform::Value::Decimal(QString::number(i * 1.25, 'f', 2)),
                                          day0.addSecs(60LL * i), i % 3 ? platform::Value("S") : platform::Value::Null()};
        };

        QElapsedTimer t;
        t.start();
        cn.BeginTrans();
        for (int i = 1; i <= rows; ++i)
            cn.ExecuteNonQuery("insert into by_insert (id, nome, valor, dia, obs) values (?, ?, ?, ?, ?)", row(i));
        cn.CommitTrans();
        const qint64 insertMs = t.elapsed();

        QTemporaryFile csv;
        csv.open();
        for (int i = 1; i <= rows; ++i) {
            const auto r = row(i);
            csv.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n").arg(r[0].ToString(), r[1].ToString(), r[2].ToString(),
                                                               r[3].ToDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                                                               r[4].IsNull() ? "\\N" : r[4].ToString()).toUtf8());
        }
        csv.flush();
        QByteArray errors;
        t.restart();
        const int rc = dbtest::RunPsql(pg, {"-c", "\\copy by_copy from '" + csv.fileName() + "'"}, &errors);
        const qint64 copyMs = t.elapsed();
        if (rc != 0) {
            std::fprintf(stderr, "psql failed: %s\n", errors.constData());
            return 1;
        }
        // psql, the same rows as INSERT statements of plain text in one transaction.
        cn.ExecuteNonQuery("create table by_psql " + table);
        QTemporaryFile sql;
        sql.open();
        sql.write("begin;\n");
        for (int i = 1; i <= rows; ++i) {
            const auto r = row(i);
            sql.write(QStringLiteral("insert into by_psql (id, nome, valor, dia, obs) values (%1, %2, %3, '%4', %5);\n")
                          .arg(r[0].ToString(), db::Connection::Quote(r[1].ToString()), r[2].ToString(),
                               r[3].ToDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                               r[4].IsNull() ? "null" : db::Connection::Quote(r[4].ToString())).toUtf8());
        }
        sql.write("commit;\n");
        sql.flush();
        t.restart();
        dbtest::RunPsql(pg, {"-f", sql.fileName()});
        const qint64 plainMs = t.elapsed();

        const qint64 a = cn.Execute("select count(*) from by_insert")[0].ToInt64();
        const qint64 b = cn.Execute("select count(*) from by_copy")[0].ToInt64();
        const qint64 diff = cn.Execute("select count(*) from (select * from by_insert except select * from by_copy) d")[0].ToInt64();
        std::printf("rows written: %lld by INSERT, %lld by COPY, %lld differing\n", a, b, diff);
        std::printf("db layer, one INSERT per row, one transaction: %lld ms\n", insertMs);
        std::printf("psql \\copy from a file (COPY FROM):          %lld ms\n", copyMs);
        std::printf("ratio insert/copy: %.2f (aim: within 10)\n", copyMs > 0 ? double(insertMs) / copyMs : 0.0);
        std::printf("for reference, psql running the same INSERTs as text: %lld ms (layer/psql %.2f)\n", plainMs,
                    plainMs > 0 ? double(insertMs) / plainMs : 0.0);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench_db_write: %ld-%s\n", e.Number(), qPrintable(e.Text()));
        return 1;
    }
    return 0;
}
