// The clean-up settings window's size line (the count and the bytes of the ordinary files
// directly in the send folder, then the line) over a folder of many files of mixed sizes,
// against find -maxdepth 1 -type f -printf '%s\n' summed by awk, taking turns. Prints both
// medians, the ratio and the line.
//
//   build/bin/bench_envia_size [files [runs]]      (default 50000 files, 5 runs)

#include "BenchSupport.h"
#include "SendCleanup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// count files of 0 to 4,095 bytes; returns their total.
qint64 MakeSet(const QString& folder, int count) {
    QDir().mkpath(folder);
    static const QByteArray bytes(4096, 'x');
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        const QByteArray path = QFile::encodeName(folder + QString::asprintf("/F%07d.ZIP", i));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) { std::perror("open"); std::exit(1); }
        const int size = (i * 7919) % 4096;
        if (::write(fd, bytes.constData(), size) != size) { std::perror("write"); std::exit(1); }
        ::close(fd);
        total += size;
    }
    return total;
}

// find and awk in one shell pipeline; the sum they print.
double FindAwk(const QString& folder, double* ms) {
    QProcess sh;
    QElapsedTimer t;
    t.start();
    sh.start("sh", {"-c", "find \"$1\" -maxdepth 1 -type f -printf '%s\\n' | awk '{s+=$1} END {printf \"%d\\n\", s}'",
                    "sh", folder});
    sh.waitForFinished(-1);
    *ms = t.nsecsElapsed() / 1e6;
    if (sh.exitCode() != 0) { std::fprintf(stderr, "find | awk failed\n"); std::exit(1); }
    return sh.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    return bench::Guarded([&] {
        QTemporaryDir root;
        const QString folder = root.path() + "/ENVIA";
        const qint64 total = MakeSet(folder, count);
        std::vector<double> ours, theirs;
        QString line;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const schedules::FolderUsage usage = schedules::UsageOf(folder);
            line = schedules::SizeLine(usage.bytes, usage.files);
            ours.push_back(t.nsecsElapsed() / 1e6);
            if (usage.files != count || qint64(usage.bytes) != total) {
                std::fprintf(stderr, "size line counted %lld files, %.0f bytes; expected %d, %lld\n", usage.files,
                             usage.bytes, count, total);
                return 1;
            }
            double ms = 0;
            const double summed = FindAwk(folder, &ms);
            theirs.push_back(ms);
            if (qint64(summed) != total) {
                std::fprintf(stderr, "find | awk summed %.0f bytes; expected %lld\n", summed, total);
                return 1;
            }
        }
        const double a = bench::Median(ours), b = bench::Median(theirs);
        std::printf("files: %d, %lld bytes, %d runs (medians)\n", count, total, runs);
        std::printf("size line:  %.1f ms\n", a);
        std::printf("find | awk: %.1f ms\n", b);
        std::printf("ratio:      %.2f (aim: within 3)\n", a / b);
        std::printf("line:       %s\n", qPrintable(line));
        bench::PrintRow("envia_size", "size line of ENVIA", "find | awk", a / b, 3);
        return 0;
    });
}
