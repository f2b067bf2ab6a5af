// The import of received national endorsement files on PostgreSQL: 200,000 documents
// (default) in 20 files of 20 insured parties through SendToTable (the bulk write into the
// staging table, then the set statements on the document key, one transaction per file),
// against psql's \copy ... from of the same rows into a table with the indexes of
// averbacao (the document key, the status and shipment indexes and those of the daily
// maintenance). Then every file once more: all repeats. Each import runs in a child of
// its own once its files are written (its wall time from inside, its peak memory from
// outside), at a tenth of the rows and at all of them. Prints the times, the ratios and
// the peak memory.

#include "BenchSupport.h"
#include "Database.h"
#include "EndorsementFile.h"
#include "EndorsementImport.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "MsgBox.h"
#include "PagedLog.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using avfile::Record;
using platform::Value;

constexpr int kFiles = 20;

QString Box(int file) { return QStringLiteral("4001%1").arg(file, 4, 10, QChar('0')); }
QString Cgc(int file) { return QStringLiteral("11222333%1").arg(file, 6, 10, QChar('0')); }

// One file of `count` documents of one insured party, with realistic widths.
QByteArray File(int file, qint64 first, qint64 count) {
    QList<Record> records;
    records.append({"01", {{"sg_cgc_averbacao", Cgc(file)}, {"sg_fantasia", QStringLiteral("TRANSP %1").arg(file)},
                           {"av_cd_ident_cli", QStringLiteral("C%1").arg(file)}, {"av_rctrc", "5400123456"},
                           {"av_rcfdc", "5500123456"}, {"av_data_envio", QDate(2026, 3, 5)}, {"av_hora_envio", "10:20:30"},
                           {"av_ver_averba", "4.00"}},
                    0});
    static const char* states[] = {"SP", "RJ", "MG", "PR", "RS", "BA"};
    for (qint64 n = first; n < first + count; ++n) {
        const QDate issued = QDate(2026, 1, 1).addDays(n % 60);
        records.append({"02", {{"av_serie", QString::number(n % 7)},
                               {"av_numero", QString::number(n)},
                               {"av_cgc", Cgc(file)},
                               {"av_tipo_docto", QString::number(1 + n % 3)},
                               {"av_tipo_transp", "1"},
                               {"av_ramo", n % 2 ? "54" : "55"},
                               {"av_origem", states[n % 6]},
                               {"av_destino", states[(n / 6) % 6]},
                               {"av_tipo_merc", "1"},
                               {"av_cpf", "12345678901"},
                               {"av_placa_veiculo", "ABC1D23"},
                               {"av_tipo_movto", "1"},
                               {"av_transportadora", n % 10 ? QStringLiteral("TRANSPORTADORA %1").arg(n % 300) : QString()},
                               {"av_data_chancela", "05/03/26"},
                               {"av_hora_chancela", "10:21:00"},
                               {"av_data_emissao", issued},
                               {"av_valor", Value::Decimal(QStringLiteral("%1.%2").arg(n % 100000).arg(n % 100, 2, 10, QChar('0')))},
                               {"av_filial", n % 20 ? QStringLiteral("0001") : QString()},
                               {"av_frete", Value::Decimal("350.00")},
                               {"av_apo_usada", "5400123456"},
                               {"av_dt_emb", issued.addDays(1)},
                               {"av_hora_emb", "0830"},
                               {"av_cep_orig", Value::Decimal("1310100")},
                               {"av_cep_dest", Value::Decimal("20040002")},
                               {"av_cod_dan", QStringLiteral("%1").arg(n, 44, 10, QChar('3'))},
                               {"av_cgc_cte_emissor", Cgc(file)},
                               {"av_data_prot_sefaz", issued},
                               {"av_hora_prot_sefaz", "10:00"}},
                        0});
    }
    return avfile::WriteFile(avfile::FileKind::National, records);
}

void WriteFiles(const QString& folder, qint64 rows, qint64* bytes) {
    const qint64 per = rows / kFiles;
    for (int f = 0; f < kFiles; ++f) {
        const qint64 count = f == kFiles - 1 ? rows - per * (kFiles - 1) : per;
        const QByteArray b = File(f, 1 + per * f, count);
        QFile out(folder + QStringLiteral("/avc%1_%2_L.txt").arg(f, 4, 10, QChar('0')).arg(Box(f)));
        out.open(QIODevice::WriteOnly);
        out.write(b);
        *bytes += b.size();
    }
}

double Import(const QString& folder, int files = kFiles) {
    ImportRun = {};
    ImportRun.folder = folder;
    ImportRun.total = files;
    QElapsedTimer t;
    t.start();
    SendToTable(QStringLiteral("avc*.*"));
    const double ms = t.nsecsElapsed() / 1e6;
    if (!ImportRun.success || !QDir(folder).isEmpty()) {
        // Why, for the one who reads the benchmark's output: the refusal of the first file.
        const QDir refused(platform::AppPath("ErrRecAv"));
        for (const QString& name : refused.entryList({"*.rej"}, QDir::Files)) {
            QFile rej(refused.filePath(name));
            if (rej.open(QIODevice::ReadOnly)) std::fprintf(stderr, "%s: %s\n", qPrintable(name), rej.read(2000).constData());
            break;
        }
        throw std::runtime_error("a file was not imported");
    }
    return ms;
}

// A child's part: every file of the folder imported by SendToTable on the database of
// MERVAN_BENCH_DB; the import's own time goes to the file MERVAN_BENCH_OUT.
int ImportChild(const QString& folder) {
    SetDbKindFlags(DbKind::PostgreSql);
    MainConnection.SetCommandTimeout(0);
    MainConnection.Open(qEnvironmentVariable("MERVAN_BENCH_DB"));
    OpenProcessLog(QString());
    const double ms = Import(folder);
    QFile out(qEnvironmentVariable("MERVAN_BENCH_OUT"));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    out.write(QByteArray::number(ms, 'f', 1));
    MainConnection.Close();
    return 0;
}

struct ChildImport {
    double ms = 0;
    long kb = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList child = bench::ChildArgs(argc, argv);
    const qint64 rows = argc > 1 ? std::max<qint64>(kFiles, QString(argv[1]).toLongLong()) : 200000;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/import/run\n");
        return 1;
    }
    platform::SetMsgBoxHandler([](const platform::MsgBoxRequest& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return platform::vbOK;
    });
    if (!child.isEmpty()) return bench::Guarded([&] { return ImportChild(child[0]); });
    return bench::Guarded([&] {
        QTemporaryDir home;
        qputenv("MERVAN_HOME", home.path().toUtf8());
        for (const char* f : {"RecAv", "ErrRecAv", "LOG"}) QDir(home.path()).mkdir(f);
        const QString recav = home.path() + "/RecAv";
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        db::Connection& cn = db.Connection();
        cn.SetCommandTimeout(0);
        // The indexes the scheduler's daily maintenance keeps on averbacao.
        for (const char* index : {"idx_averba_dtemiss_cxpcgc on averbacao (av_data_emissao, av_cxpostalcgc)",
                                  "idx_averba_cxpostal_cgc on averbacao (av_cgc, av_cxpostal)",
                                  "idx_averba_cxpostalcgc on averbacao (av_cxpostalcgc)", "idx_averba_cgc on averbacao (av_cgc)",
                                  "idx_averba_serie on averbacao (av_serie)", "idx_averba_numero on averbacao (av_numero)",
                                  "idx_averba_dtemiss on averbacao (av_data_emissao)"})
            cn.ExecuteNonQuery(QStringLiteral("create index ") + QString::fromLatin1(index));
        cn.ExecuteNonQuery("create table averba_psql (like averbacao including all)");
        const QString timeFile = home.path() + "/import.ms";
        const auto importChild = [&] {
            const bench::Timed t = bench::RunChild({recav}, {"MERVAN_BENCH_DB=" + db.ConnectionString(),
                                                             "MERVAN_BENCH_OUT=" + timeFile});
            QFile f(timeFile);
            f.open(QIODevice::ReadOnly);
            return ChildImport{f.readAll().toDouble(), t.maxRssKb};
        };
        const auto clear = [&] {
            for (const char* table : {"averbacao", "averbacao2", "segurados", "destinos", "tabapolices"})
                cn.ExecuteNonQuery(QStringLiteral("delete from ") + QString::fromLatin1(table));
            cn.ExecuteNonQuery("vacuum analyze averbacao");
        };

        // A tenth of the rows alone, for the memory at the small size, then gone again.
        qint64 bytes = 0;
        WriteFiles(recav, rows / 10, &bytes);
        const ChildImport small = importChild();
        const qint64 storedSmall = cn.Execute("select count(*) from averbacao")[0].ToInt64();
        clear();
        bytes = 0;
        WriteFiles(recav, rows, &bytes);
        const ChildImport firstRun = importChild();
        const double first = firstRun.ms;
        const qint64 stored = cn.Execute("select count(*) from averbacao")[0].ToInt64();
        if (storedSmall != rows / 10 || stored != rows) throw std::runtime_error("the import did not store every row");

        // psql: the same rows, as the import stored them, into the twin table.
        QTemporaryDir scratch;
        const QString rowsFile = scratch.path() + "/rows.copy";
        QByteArray errors;
        if (dbtest::RunPsql(db.Pg(), {"-c", "\\copy averbacao to '" + rowsFile + "'"}, &errors) != 0) {
            std::fprintf(stderr, "psql failed: %s\n", errors.constData());
            return 1;
        }
        QElapsedTimer t;
        t.start();
        if (dbtest::RunPsql(db.Pg(), {"-c", "\\copy averba_psql from '" + rowsFile + "'"}, &errors) != 0) {
            std::fprintf(stderr, "psql failed: %s\n", errors.constData());
            return 1;
        }
        const double psql = t.nsecsElapsed() / 1e6;

        qint64 again = 0;
        WriteFiles(recav, rows, &again);
        const ChildImport repeatRun = importChild();
        const double repeat = repeatRun.ms;
        const qint64 storedAfter = cn.Execute("select count(*) from averbacao")[0].ToInt64();
        const qint64 versions = cn.Execute("select count(*) from averbacao2")[0].ToInt64();

        std::printf("Endorsement import on PostgreSQL (libpq): %lld national documents in %d files (%.1f MB), one "
                    "transaction per file\n",
                    static_cast<long long>(rows), kFiles, bytes / 1e6);
        std::printf("  SendToTable, new documents:      %9.0f ms  (%lld rows stored, %.0f rows/s)\n", first,
                    static_cast<long long>(stored), rows / (first / 1000.0));
        std::printf("  psql \\copy ... from, same rows:  %9.0f ms  (into a table with averbacao's %lld indexes)\n", psql,
                    static_cast<long long>(cn.Execute("select count(*) from pg_indexes where tablename = 'averba_psql'")[0].ToInt64()));
        std::printf("  ratio import / \\copy:            %9.2f x  (aim: within 3)\n", first / psql);
        std::printf("  re-import, all repeats:          %9.0f ms  (%.2f x the first import, %.2f x \\copy; rows after: %lld, "
                    "averbacao2: %lld)\n",
                    repeat, repeat / first, repeat / psql, static_cast<long long>(storedAfter), static_cast<long long>(versions));
        std::printf("  peak memory of the import, each in a child of its own: %ld KiB at %lld rows, %ld KiB at %lld rows "
                    "(%.2f x: each file is read whole), %ld KiB for the re-import\n",
                    small.kb, static_cast<long long>(rows / 10), firstRun.kb, static_cast<long long>(rows),
                    double(firstRun.kb) / double(std::max(1L, small.kb)), repeatRun.kb);
        // Each file is read whole, so the memory follows the size of a file (a tenth of the
        // rows in each at the small size), not the number of files: no flat aim here.
        bench::PrintRow("import", "SendToTable, new documents", "psql \\copy from", first / psql, 3, small.kb, firstRun.kb);
        bench::PrintRow("import", "SendToTable, all repeats", "the first import", repeat / first, 1.2, small.kb,
                        repeatRun.kb);
        return 0;
    });
}
