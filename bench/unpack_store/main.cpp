// A received package of 2,000 files of 16 KB (half of them endorsement data files, avc*)
// unpacked and stored by the received-files pass (Trata_Arquivos_RecebidosTR) on
// PostgreSQL: 1,000 files into RecAv, 1,000 into RECEBE with their recebidos rows, every
// file and folder flushed, the rows committed, the package deleted. Against `unzip -q`,
// `mv` of the same files into the same folders and `sync`, taking turns. Prints both
// medians, the ratio (aim: within 3) and the share of the rows (the same 1,000 numbered
// rows written as the pass writes them, timed alone), and the pass's peak memory at a tenth
// of the files and at all of them, each pass alone in a child of its own.

#include "BenchSupport.h"
#include "Counters.h"
#include "Cp1252.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "PagedLog.h"
#include "ReceivedReport.h"
#include "SchedulerState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <zip.h>

namespace {

void MakePackage(const QString& path, int files) {
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) throw std::runtime_error("zip_open");
    quint32 seed = 12345;
    for (int i = 0; i < files; ++i) {
        QByteArray bytes;
        bytes.reserve(16384);
        while (bytes.size() < 16384) {
            seed = seed * 1103515245u + 12345u;
            bytes += QByteArray::number(seed % 100000).rightJustified(6, '0') + (seed % 7 ? ";" : "\r\n");
        }
        bytes.truncate(16384);
        void* copy = malloc(static_cast<size_t>(bytes.size()));
        memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
        const QString name = (i % 2 ? QStringLiteral("avc%1.txt") : QStringLiteral("doc%1.txt")).arg(i, 5, 10, QChar('0'));
        zip_file_add(za, name.toUtf8().constData(), zip_source_buffer(za, copy, static_cast<zip_uint64_t>(bytes.size()), 1),
                     ZIP_FL_ENC_UTF_8);
    }
    if (zip_close(za) != 0) throw std::runtime_error("zip_close");
}

void Clear(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// The package in INBOX with its report line, the folders it fills empty.
void Prepare(const QString& home, const QString& package) {
    for (const char* f : {"Temp", "RecAv", "RECEBE"}) Clear(home + '/' + f);
    MainConnection.ExecuteNonQuery("delete from recebidos");
    QFile::copy(package, home + "/INBOX/P.ZIP");
    const QString line = QString("12345678 05/03/26 10:20 07/03/26 14:00 P.ZIP         P.ZIP         NOTFIS0001");
    QFile report(home + "/INBOX/rel_in.ok");
    report.open(QIODevice::WriteOnly);
    report.write(platform::ToCp1252(QString("ORIGEM").leftJustified(66) + "\r\n" + line + "\r\n"));
    report.close();
    QProcess::execute("sync", {});
}

void OpenScheduler(const QString& connection) {
    SetDbKindFlags(DbKind::PostgreSql);
    MainConnection.Open(connection);
    ExecutableName = "iniciar";
    OpenProcessLog(QString());
    OpenErrorLog();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList child = bench::ChildArgs(argc, argv);
    if (!child.isEmpty())
        return bench::Guarded([&] {
            OpenScheduler(qEnvironmentVariable("MERVAN_BENCH_DB"));
            Trata_Arquivos_RecebidosTR();
            MainConnection.Close();
            return 0;
        });
    return bench::Guarded([&] {
        const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
        const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
        QTemporaryDir home(QDir::currentPath() + "/build/unpack_store_XXXXXX");
        qputenv("MERVAN_HOME", home.path().toUtf8());
        for (const char* f : {"INBOX", "Temp", "RecAv", "RECEBE", "ERRLOG", "LOG", "ENVIA", "DADOS"})
            QDir(home.path()).mkdir(f);
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        OpenScheduler(db.ConnectionString());
        // The pass's peak memory at a tenth of the files and at all of them, each alone.
        const QString package = home.path() + "/package.zip";
        long peak[2] = {};
        for (int at = 0; at < 2; ++at) {
            const int n = at ? files : std::max(2, files / 10);
            MakePackage(package, n);
            Prepare(home.path(), package);
            peak[at] = bench::RunChild({"pass"}, {"MERVAN_BENCH_DB=" + db.ConnectionString()}).maxRssKb;
            if (MainConnection.Execute("select count(*) from recebidos").Field(0).ToInt64() != n / 2)
                throw std::runtime_error("the pass in its child did not store the package");
        }
        std::printf("package: %d files of 16 KB, %lld bytes packed\n", files, QFileInfo(package).size());

        std::vector<double> ours, theirs, rows;
        for (int run = 0; run < runs; ++run) {
            Prepare(home.path(), package);
            QElapsedTimer t;
            t.start();
            Trata_Arquivos_RecebidosTR();
            ours.push_back(t.nsecsElapsed() / 1e6);
            const qint64 stored = MainConnection.Execute("select count(*) from recebidos").Field(0).ToInt64();
            if (stored != files / 2 || QDir(home.path() + "/RecAv").count() != static_cast<uint>(files / 2 + 2))
                throw std::runtime_error("the pass did not store the package");

            // The same rows alone, written as the pass writes them: the reference's number
            // looked up once, the rows in one bulk write, one transaction.
            t.restart();
            MainConnection.BeginTrans();
            int redisp = schema::NextRedeliveryNumber(MainConnection, "NOTFIS0002").toInt();
            QList<QList<platform::Value>> batch;
            for (int i = 0; i < files / 2; ++i, ++redisp)
                batch.append({QString("doc%1.txt").arg(i), QString("doc%1.txt").arg(i), 16384, "PARCEIRO",
                              QDateTime::currentDateTime(), QDateTime::currentDateTime(), "NOTFIS0002", "N",
                              QString::number(redisp).rightJustified(3, '0'), "N", "12345678"});
            MainConnection.WriteRows("recebidos",
                                     {"re_arquivo", "re_arq_gerado", "re_tamanho", "re_remetente", "re_data_recep",
                                      "re_data_envio", "re_referencia", "re_averbacao", "re_redisp", "re_status",
                                      "re_cxpostal_remetente"},
                                     batch);
            MainConnection.CommitTrans();
            rows.push_back(t.nsecsElapsed() / 1e6);

            // unzip, mv, sync into fresh folders of the same file system.
            const QString base = home.path() + "/shell";
            for (const char* f : {"t", "r", "s"}) Clear(base + '/' + f);
            QProcess::execute("sync", {});
            t.restart();
            const int rc = QProcess::execute(
                "sh", {"-c", "unzip -q \"$0\" -d \"$1/t\" && mv \"$1\"/t/avc* \"$1/r\" && mv \"$1\"/t/* \"$1/s\" && sync",
                       package, base});
            theirs.push_back(t.nsecsElapsed() / 1e6);
            if (rc != 0) throw std::runtime_error("unzip/mv/sync failed");
        }
        const double a = bench::Median(ours), b = bench::Median(theirs), r = bench::Median(rows);
        std::printf("received-files pass (unpack, RecAv, RECEBE, %d rows, flushes): %.1f ms (median of %d)\n", files / 2, a,
                    runs);
        std::printf("unzip -q + mv + sync:                                       %.1f ms\n", b);
        std::printf("ratio: %.2f (aim: within 3)\n", a / b);
        std::printf("rows alone (%d numbered rows, one bulk write, one transaction): %.1f ms, %.0f%% of the pass\n", files / 2, r,
                    100.0 * r / a);
        std::printf("peak memory of the pass alone: %ld KiB at %d files, %ld KiB at %d files (aim: flat)\n", peak[0],
                    std::max(2, files / 10), peak[1], files);
        bench::PrintRow("unpack_store", "received-files pass", "unzip + mv + sync", a / b, 3, peak[0], peak[1], true);
        MainConnection.Close();
        return 0;
    });
}
