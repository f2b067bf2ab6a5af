// paged_log_bench [lines]: writes the lines (default 100,000, of mixed lengths from 0 to
// 400 characters, so that some take several data lines) through LogWrite on the
// processing log, with the monitor's mirror model attached, then writes the same bytes
// through one open QFile. Prints both times, the ratio, the time of the first 10,000
// lines, and the resident memory after 10,000 lines and after all of them, with the peak
// while logging (the baseline, which reads the file whole, comes after).
#include "BenchSupport.h"
#include "PagedLog.h"
#include "SchedulerState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

long StatusKb(const char* key) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

QString Text(int i) {
    // A fixed pseudo-random length per line: mostly short lines, some long ones.
    const unsigned v = unsigned(i) * 2654435761u;
    const int length = (v >> 8) % 10 < 8 ? int((v >> 12) % 120) : int((v >> 12) % 400);
    QString text = QStringLiteral("Linha %1 ").arg(i);
    while (text.size() < length) text += QStringLiteral("processando arquivo ");
    return text.left(std::max<qsizetype>(length, 0));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir home;
    qputenv("MERVAN_HOME", home.path().toLocal8Bit());
    ExecutableName = "iniciar";
    LogMirrorModel mirror;
    AttachLogMirror(&mirror);
    if (!LogOpen(ProcessLog, true)) {
        std::fprintf(stderr, "cannot open the log in %s\n", qPrintable(home.path()));
        return 1;
    }
    ProcessLog.open = true;

    QElapsedTimer timer;
    timer.start();
    qint64 first10k = -1;
    long rssAt10k = -1;
    for (int i = 0; i < lines; ++i) {
        WriteProcessLog(Text(i));
        if (i + 1 == 10000) {
            first10k = timer.elapsed();
            rssAt10k = StatusKb("VmRSS:");
        }
    }
    const qint64 logMs = timer.elapsed();
    const long rssAfterLog = StatusKb("VmRSS:");
    const long peakAfterLog = StatusKb("VmHWM:");
    AttachLogMirror(nullptr);

    // The same bytes through one open file.
    QFile written(ProcessLog.path);
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    written.close();
    const QList<QByteArray> fileLines = bytes.split('\n');
    QFile out(home.filePath("one_open.prn"));
    timer.restart();
    out.open(QIODevice::WriteOnly);
    for (const QByteArray& line : fileLines) {
        out.write(line);
        out.write("\n");
    }
    out.close();
    const qint64 fileMs = std::max<qint64>(timer.elapsed(), 1);

    std::printf("lines of text: %d (lines in the file: %lld, %lld bytes)\n", lines,
                static_cast<long long>(fileLines.size()), static_cast<long long>(bytes.size()));
    std::printf("LogWrite, a reopen per line, mirror attached: %lld ms (first 10,000 lines: %lld ms)\n",
                static_cast<long long>(logMs), static_cast<long long>(first10k));
    std::printf("one open QFile, the same bytes: %lld ms\n", static_cast<long long>(fileMs));
    std::printf("ratio: %.1f\n", double(logMs) / double(fileMs));
    std::printf("mirror entries: %d\n", mirror.rowCount());
    std::printf("resident memory after 10,000 lines: %ld kB; after all lines: %ld kB; peak while logging: %ld kB\n",
                rssAt10k, rssAfterLog, peakAfterLog);
    bench::PrintRow("paged_log", "first 10,000 lines, seconds", "(none: time against the aim)", first10k / 1000.0, 1,
                    rssAt10k, rssAfterLog, true);
    return 0;
}
