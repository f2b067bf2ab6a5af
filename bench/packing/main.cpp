// Compacta packing 1,000 files of mixed text (about 200 MB in all) through a pattern into
// one send archive, against zip -q -j at the same deflate level over the same files, in one
// run. Prints both times, the ratio, the share of the archive's test, the archive sizes and
// Compacta's peak memory at a tenth of the files and at all of them.
//
//   build/bin/bench_packing [files [megabytes]]      (default 1000 files, 200 MB)

#include "BenchSupport.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "Packing.h"
#include "Paths.h"
#include "SchedulerState.h"
#include "Zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Text of invoices and endorsement lines: words, numbers and dates, compressible as real
// send files are.
void MakeFiles(const QString& folder, int count, qint64 totalBytes) {
    QDir().mkpath(folder);
    static const char* words[] = {"AVERBACAO", "NOTA", "FISCAL", "SEGURADO", "TRANSPORTADORA", "RODOVIARIO", "CNPJ",
                                  "VALOR", "MERCADORIA", "ORIGEM", "DESTINO", "APOLICE", "EMBARQUE", "SAO PAULO",
                                  "CURITIBA", "RECIFE", "manaus", "porto alegre", "placa", "motorista"};
    // The fixed seed makes the sizes and the text repeat from one run to the next, so that their
    // figures can be compared.
    quint32 seed = 12345;
    // Steps a linear congruential generator and returns its new state. The unsigned 32-bit
    // arithmetic wraps on overflow, which is intended and well defined.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // Must not come out as zero, because the size below is taken modulo this value: totalBytes has
    // to be at least count.
    const qint64 average = totalBytes / count;
    for (int i = 0; i < count; ++i) {
        // With 1000 files and 200 MB the average is 209,715 bytes and the sizes go from 104,857 to
        // 314,571. The sum only comes near totalBytes, which is why Measure adds up the real
        // sizes.
        const qint64 size = average / 2 + qint64(next() % quint32(average));  // half to one and a half times
        QFile f(folder + QString::asprintf("/NF%05d.txt", i));
        if (!f.open(QIODevice::WriteOnly)) std::exit(1);
        QByteArray chunk;
        qint64 written = 0;
        while (written < size) {
            chunk.clear();
            for (int l = 0; l < 200; ++l) {
                chunk += QByteArray::number(next() % 100000000).rightJustified(14, '0');
                chunk += ';';
                for (int w = 0; w < 6; ++w) {
                    chunk += words[next() % 20];
                    chunk += ' ';
                }
                chunk += QByteArray::number(next() % 1000000) + ',' + QByteArray::number(next() % 100).rightJustified(2, '0');
                chunk += QString::asprintf(";%02u/%02u/2026\r\n", next() % 28 + 1, next() % 12 + 1).toLatin1();
            }
            // Cuts the last block of 200 lines to the bytes still wanted, so the file has exactly
            // its size, even if it ends in the middle of a line.
            const qint64 take = qMin<qint64>(chunk.size(), size - written);
            f.write(chunk.constData(), take);
            written += take;
        }
    }
}

// Counts the files directly in the folder, without subfolders, which is where MakeFiles puts them.
qint64 FolderBytes(const QString& folder) {
    qint64 n = 0;
    for (const QFileInfo& i : QDir(folder).entryInfoList(QDir::Files)) n += i.size();
    return n;
}

struct Figures {
    double compactaMs = 0, zipMs = 0, testMs = 0;
    qint64 inputBytes = 0, oursBytes = 0, zipBytes = 0;
    long peakKb = 0;  // Compacta alone, in a child of its own
};

// Makes the files, packs them once in a child for the memory and once here for the time, then runs
// zip over the same files. The count is part of the folder and archive names, which keeps the two
// sizes apart. Any failure ends the program, so no figures come from a partial result.
Figures Measure(const QString& root, int count, qint64 totalBytes) {
    const QString data = root + QString("/dados%1").arg(count);
    MakeFiles(data, count, totalBytes);
    Figures f;
    f.inputBytes = FolderBytes(data);

    {
        // The child doesn't report its archive's name. Comparing the folder before and after finds
        // it, so that only new files are removed.
        const QStringList before = QDir(platform::AppPath("ENVIA")).entryList(QDir::Files);
        f.peakKb = bench::RunChild({data + "/*.txt"}).maxRssKb;
        for (const QString& name : QDir(platform::AppPath("ENVIA")).entryList(QDir::Files))
            if (!before.contains(name)) QFile::remove(platform::AppPath("ENVIA/" + name));
    }
    QString packed;
    QElapsedTimer t;
    t.start();
    if (!Compacta(data + "/*.txt", packed)) {
        std::fprintf(stderr, "Compacta failed\n");
        std::exit(1);
    }
    // Covers the whole call, including the test that Compacta itself makes of its archive.
    f.compactaMs = t.nsecsElapsed() / 1e6;
    const QString archive = platform::AppPath("ENVIA/" + packed);
    f.oursBytes = QFileInfo(archive).size();
    t.restart();
    // Tests the finished archive a second time to estimate that share; the time is reported beside
    // compactaMs and not subtracted from it.
    if (!platform::TestZip(archive).Ok()) std::exit(1);
    f.testMs = t.nsecsElapsed() / 1e6;

    // Level 6 matches Compacta's, and -j stores the names without their folders. The archive path
    // must stay fourth, as args[3] is used below to read its size and to delete it.
    QStringList args{"-q", "-j", "-6", root + QString("/zip%1.zip").arg(count)};
    for (const QString& name : QDir(data).entryList({"*.txt"}, QDir::Files, QDir::Name)) args << data + '/' + name;
    const bench::Timed z = bench::RunMeasured("zip", args);
    if (z.exitCode != 0) {
        std::fprintf(stderr, "zip failed\n");
        std::exit(1);
    }
    f.zipMs = z.ms;
    f.zipBytes = QFileInfo(args[3]).size();
    // An archive that lacked some files would take less time and make the ratio look better than
    // it is, so the entries are counted.
    if (platform::ZipEntryNames(archive).size() != count) {
        std::fprintf(stderr, "archive holds %lld entries, not %d\n", qint64(platform::ZipEntryNames(archive).size()), count);
        std::exit(1);
    }
    // Frees the disk space before the next, larger measurement; both archives go as well.
    QDir(data).removeRecursively();
    QFile::remove(archive);
    QFile::remove(args[3]);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList child = bench::ChildArgs(argc, argv);
    if (!child.isEmpty())
        return bench::Guarded([&] {
            // A new process doesn't share the parent's variables, so the child sets its own from
            // the two environment variables that the parent filled in.
            TempPath = qEnvironmentVariable("MERVAN_HOME") + "/TEMP";
            SetDbKindFlags(DbKind::Access);
            MainConnection.Open(qEnvironmentVariable("MERVAN_BENCH_DB"));
            QString packed;
            const bool ok = Compacta(child[0], packed);
            MainConnection.Close();
            // The exit code carries Compacta's result, and the connection is closed either way.
            return ok ? 0 : 1;
        });
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const qint64 megabytes = argc > 2 ? std::atoll(argv[2]) : 200;
    return bench::Guarded([&] {
        QTemporaryDir root;
        const QString home = root.path() + "/programa";
        // Compacta's archive is looked for in ENVIA and TempPath points to TEMP, so the folders
        // are made before the first packing.
        for (const char* d : {"ENVIA", "TEMP", "LOG"}) QDir().mkpath(home + '/' + d);
        qputenv("MERVAN_HOME", QFile::encodeName(home));
        TempPath = home + "/TEMP";
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::Access);
        MainConnection.Open(db.ConnectionString());
        // Has to be set before the first Measure, whose child opens its database with it.
        qputenv("MERVAN_BENCH_DB", db.ConnectionString().toUtf8());

        // A tenth of the files and a tenth of the bytes keep the average file size the same: 100
        // files of 20 MB also average 209,715 bytes. So the two peaks differ by the number of
        // files, not their size. The count must be at least 10, because MakeFiles divides by a
        // tenth of it.
        const Figures small = Measure(root.path(), count / 10, megabytes * 1024 * 1024 / 10);
        const Figures full = Measure(root.path(), count, megabytes * 1024 * 1024);
        MainConnection.Close();
        std::printf("files: %d of mixed text, %.1f MB in all\n", count, full.inputBytes / 1048576.0);
        // The rate is input megabytes of 1,048,576 bytes divided by seconds, so it measures the
        // text read and not the archive written.
        std::printf("Compacta (copy to TEMP, deflate 6, test, move): %.1f ms (%.1f MB/s); archive %.1f MB\n", full.compactaMs,
                    full.inputBytes / 1048576.0 / (full.compactaMs / 1000), full.oursBytes / 1048576.0);
        std::printf("  of which the archive's test alone takes about %.1f ms\n", full.testMs);
        std::printf("zip -q -j -6:                                   %.1f ms; archive %.1f MB\n", full.zipMs,
                    full.zipBytes / 1048576.0);
        std::printf("ratio Compacta / zip:                           %.2f (aim: within 2)\n", full.compactaMs / full.zipMs);
        std::printf("at %d files (%.1f MB): Compacta %.1f ms, zip %.1f ms, ratio %.2f\n", count / 10,
                    small.inputBytes / 1048576.0, small.compactaMs, small.zipMs, small.compactaMs / small.zipMs);
        std::printf("peak memory of Compacta alone: %ld KiB at %d files, %ld KiB at %d files (aim: flat)\n", small.peakKb,
                    count / 10, full.peakKb, count);
        bench::PrintRow("packing", "Compacta", "zip -q -j -6", full.compactaMs / full.zipMs, 2, small.peakKb, full.peakKb,
                        true);
        return 0;
    });
}
