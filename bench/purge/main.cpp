// A folder of many files, half of them dated before the limit: DeleteFilesOlderThan (the
// scheduler's and the converters' clean-up) against find -maxdepth 1 -type f ! -newermt
// <limit> -delete, each on a fresh copy (hard links) of the same set, in one run. Prints
// both times, the ratio and the clean-up's peak memory at a tenth of the size and at the
// full size, each clean-up alone in a child of its own started once its set is there.
//
//   build/bin/bench_purge [files]      (default 200000)

#include "BenchSupport.h"
#include "OldFiles.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDays = 30;

// count files in `folder`, the even ones last written a day before the limit.
void MakeSet(const QString& folder, int count) {
    QDir().mkpath(folder);
    const QDate limit = QDate::currentDate().addDays(-kDays);
    const timespec old{QDateTime(limit.addDays(-1), QTime(12, 0)).toSecsSinceEpoch(), 0};
    const timespec times[2] = {old, old};
    for (int i = 0; i < count; ++i) {
        const QByteArray path = QFile::encodeName(folder + QString::asprintf("/F%07d.TXT", i));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) { std::perror("open"); std::exit(1); }
        ::write(fd, "x", 1);
        if (i % 2 == 0) ::futimens(fd, times);
        ::close(fd);
    }
}

QString FreshCopy(const QString& source, const QString& target) {
    QDir(target).removeRecursively();
    QProcess cp;
    cp.start("cp", {"-al", source, target});
    cp.waitForFinished(-1);
    if (cp.exitCode() != 0) { std::fprintf(stderr, "cp -al failed\n"); std::exit(1); }
    return target;
}

qint64 Left(const QString& folder) { return QDir(folder).entryList(QDir::Files).size(); }

struct Figures {
    double oursMs = 0, findMs = 0;
    long peakKb = 0;
};

Figures Measure(const QString& root, int count) {
    const QString set = root + QString("/set%1").arg(count);
    MakeSet(set, count);
    Figures f;
    const QString alone = FreshCopy(set, root + "/alone");
    f.peakKb = bench::RunChild({alone}).maxRssKb;
    if (Left(alone) != count / 2) {
        std::fprintf(stderr, "the child left %lld files of %d\n", Left(alone), count);
        std::exit(1);
    }
    QDir(alone).removeRecursively();
    const QString mine = FreshCopy(set, root + "/mine");
    QElapsedTimer t;
    t.start();
    DeleteFilesOlderThan(kDays, mine, "*.*");
    f.oursMs = t.nsecsElapsed() / 1e6;
    const QString theirs = FreshCopy(set, root + "/find");
    const QString limit = QDate::currentDate().addDays(-kDays).toString("yyyy-MM-dd") + " 00:00:00";
    const bench::Timed found = bench::RunMeasured("find", {theirs, "-maxdepth", "1", "-type", "f", "!", "-newermt", limit, "-delete"});
    f.findMs = found.ms;
    if (Left(mine) != count / 2 || Left(theirs) != count / 2) {
        std::fprintf(stderr, "unexpected result: %lld and %lld files left of %d\n", Left(mine), Left(theirs), count);
        std::exit(1);
    }
    QDir(set).removeRecursively();
    QDir(mine).removeRecursively();
    QDir(theirs).removeRecursively();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList child = bench::ChildArgs(argc, argv);
    if (!child.isEmpty()) return bench::Guarded([&] {
        DeleteFilesOlderThan(kDays, child[0], "*.*");
        return 0;
    });
    const int count = argc > 1 ? std::atoi(argv[1]) : 200000;
    return bench::Guarded([&] {
        QTemporaryDir root;
        const Figures small = Measure(root.path(), count / 10);
        const Figures full = Measure(root.path(), count);
        std::printf("files: %d, half of them before the limit (%d days)\n", count, kDays);
        std::printf("DeleteFilesOlderThan: %.1f ms\n", full.oursMs);
        std::printf("find -delete:         %.1f ms\n", full.findMs);
        std::printf("ratio:                %.2f (aim: within 2)\n", full.oursMs / full.findMs);
        std::printf("at %d files:          DeleteFilesOlderThan %.1f ms, find %.1f ms, ratio %.2f\n", count / 10,
                    small.oursMs, small.findMs, small.oursMs / small.findMs);
        std::printf("peak memory of the clean-up alone: %ld KiB at %d files, %ld KiB at %d files (aim: flat)\n",
                    small.peakKb, count / 10, full.peakKb, count);
        bench::PrintRow("purge", "DeleteFilesOlderThan", "find -delete", full.oursMs / full.findMs, 2, small.peakKb,
                        full.peakKb, true);
        return 0;
    });
}
