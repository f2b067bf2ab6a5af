/*
 * Measures programs and SQL scripts for the benchmarks and prints their results. A program is
 * spawned with a filtered environment, timed until it ends, and its peak memory taken from the
 * kernel or from the bench_spawn helper. RunChild uses this to start the benchmark itself again
 * with --child, which ChildArgs recognises on the other side. SQL goes through a temporary script
 * to one psql session, whose printed times are parsed back into numbers in statement order. When a
 * measured child or psql reports failure the process exits at once, whereas an exception in a
 * benchmark's body is turned into exit code 1 by Guarded.
 */
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace bench {

Timed RunMeasured(const QString& program, const QStringList& args, const QStringList& extraEnv) {
    // Started through bench_spawn (beside the benchmark programs) when it is there: a child
    // started from this process would count this process's memory as its own.
    const QString spawner = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_spawn");
    // Without the helper the program is started directly and the figures of wait4 stand.
    const bool viaSpawner = QFileInfo(spawner).isExecutable();
    QTemporaryFile result;
    // Opening the file gives it its name. The helper writes to it by that name, and this object,
    // still at position 0, reads the figures afterwards.
    if (viaSpawner) result.open();
    std::vector<QByteArray> argStore;
    // The helper's path and result file come first, so what the helper sees from its third
    // argument on is the program's own argument list.
    if (viaSpawner) argStore = {QFile::encodeName(spawner), QFile::encodeName(result.fileName())};
    argStore.push_back(program.toLocal8Bit());
    for (const QString& a : args) argStore.push_back(a.toLocal8Bit());
    // argv holds bare pointers into argStore, so argStore must stay alive and unchanged until the
    // spawn. The same goes for envp and envStore. Both lists end with a null pointer, as
    // posix_spawnp requires.
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore;
    for (char** e = environ; *e; ++e) {
        const QByteArray kv(*e);
        if (kv.startsWith("DISPLAY=") || kv.startsWith("WAYLAND_DISPLAY=")) continue;
        envStore.push_back(kv);
    }
    for (const QString& kv : extraEnv) envStore.push_back(kv.toLocal8Bit());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    // A program ended by a signal has no exit code and is given -1.
    Timed timed{t.nsecsElapsed() / 1e6, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    if (viaSpawner) {
        // A result of "20480 0" means 20,480 KiB and exit code 0. These replace the helper's own
        // figures. If the helper couldn't start the program it writes nothing, the split doesn't
        // give two parts, and the helper's exit code 127 remains.
        const QList<QByteArray> figures = result.readAll().trimmed().split(' ');
        if (figures.size() == 2) {
            timed.maxRssKb = figures[0].toLong();
            timed.exitCode = figures[1].toInt();
        }
    }
    return timed;
}

// Sorts its own copy, so the caller's order is kept. An even count gives the upper of the two
// middle values: 1, 2, 3, 4 yields 3. No values yield 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString Psql() {
    const QStringList found = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return found.isEmpty() ? QStringLiteral("psql") : "/usr/lib/postgresql/" + found.last() + "/bin/psql";
}

// -X keeps a user's psqlrc from changing the output, and ON_ERROR_STOP makes a failed statement
// end psql with a nonzero code instead of going on. \o sends away the rows but not the timing
// lines, which still reach standard output.
std::vector<double> PsqlStatementTimes(const QStringList& connectionArgs, const QString& password,
                                       const QString& statements) {
    QTemporaryFile script;
    script.open();
    script.write(("\\timing on\n\\o /dev/null\n" + statements).toUtf8());
    // The text may still sit in the buffer; psql opens the file by name and would otherwise find
    // it empty or cut short.
    script.flush();
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", password);
    env.insert("LC_NUMERIC", "C");  // "Time: 0.404 ms" whatever the regional settings
    psql.setProcessEnvironment(env);
    psql.start(Psql(), QStringList{"-X", "-q", "-v", "ON_ERROR_STOP=1"} + connectionArgs + QStringList{"-f", script.fileName()});
    // -1 waits without a limit, as a script over a large fixture may run for minutes.
    psql.waitForFinished(-1);
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
        std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
        std::exit(1);
    }
    return ReadPsqlTimes(QString::fromUtf8(psql.readAllStandardOutput()));
}

// Takes the milliseconds and ignores what follows, such as the minutes and seconds psql adds in
// brackets to long times. "Time: 1234,567 ms" is put together with a point and read as 1234.567; a
// time without a fraction gets ".0".
std::vector<double> ReadPsqlTimes(const QString& output) {
    static const QRegularExpression time(QStringLiteral("Time: ([0-9]+)(?:[.,]([0-9]+))? ms"));
    std::vector<double> times;
    for (const auto& m : time.globalMatch(output))
        times.push_back((m.captured(1) + '.' + (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2))).toDouble());
    return times;
}

Timed RunChild(const QStringList& args, const QStringList& extraEnv) {
    const Timed t = RunMeasured(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args, extraEnv);
    if (t.exitCode != 0) {
        std::fprintf(stderr, "the measured child %s failed (%d)\n", qPrintable(args.join(' ')), t.exitCode);
        std::exit(1);
    }
    return t;
}

QStringList ChildArgs(int argc, char** argv) {
    QStringList args;
    if (argc < 2 || qstrcmp(argv[1], "--child") != 0) return args;
    for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // A bare --child still gives a list of one empty string, since callers tell a child by the
    // list not being empty.
    if (args.isEmpty()) args << QString();
    return args;
}

void PrintRow(const QString& benchmark, const QString& suite, const QString& anchor, double ratio, double aim,
              long smallKb, long largeKb, bool flatMemory) {
    QString verdict = QStringLiteral("-");
    if (aim > 0) {
        // A ratio of 0 stands for no measurement and never counts as held.
        const bool time = ratio > 0 && ratio <= aim;
        // With 20,000 KiB at the small size the large one may reach 30,000. A small figure of 0,
        // not measured, fails the check.
        const bool memory = !flatMemory || (smallKb > 0 && largeKb <= smallKb * 3 / 2);
        verdict = time && memory ? QStringLiteral("held")
                  : time         ? QStringLiteral("missed (memory)")
                  : memory       ? QStringLiteral("missed")
                                 : QStringLiteral("missed (and memory)");
    }
    // Numbers in the C form whatever the locale, for the table's reader.
    const auto kb = [](long v) { return v > 0 ? QString::number(v) : QStringLiteral("-"); };
    const QString line = QStringList{"@row", benchmark, suite, anchor, QString::number(ratio, 'f', 2),
                                     aim > 0 ? QString::number(aim) : QStringLiteral("-"), kb(smallKb), kb(largeKb), verdict}
                             .join('\t');
    std::printf("%s\n", line.toUtf8().constData());
    // Output to a pipe is buffered; flushing hands the row over even if the benchmark ends
    // abnormally later.
    std::fflush(stdout);
}

// The pass is repeated as plain text, so it must end with a finished statement. With 3 statements
// and 2 passes there are 9 times: 0 to 2 are the warm-up, 3 to 5 and 6 to 8 become the two sums.
std::vector<double> PsqlPassTimes(const QStringList& connectionArgs, const QString& password, const QString& pass,
                                  size_t perPass, int passes) {
    QString script;
    for (int r = 0; r < passes + 1; ++r) script += pass;
    const std::vector<double> times = PsqlStatementTimes(connectionArgs, password, script);
    // Sums are cut out by position, so a single time too many or too few would mix statements of
    // neighbouring passes.
    if (times.size() != perPass * static_cast<size_t>(passes + 1)) {
        std::fprintf(stderr, "psql gave %zu times\n", times.size());
        std::exit(1);
    }
    std::vector<double> sums;
    for (int r = 1; r <= passes; ++r) {
        double sum = 0;
        for (size_t s = 0; s < perPass; ++s) sum += times[r * perPass + s];
        sums.push_back(sum);
    }
    return sums;
}

// The kernel keeps this as a high-water mark that doesn't fall when memory is freed, so callers
// must read it before the next large step.
long SelfPeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace bench

#include "NumberedError.h"

namespace bench {

// By the time an exception is caught here the body's locals have been destroyed, so temporary
// folders and the like are cleaned up before 1 is returned. What isn't a std::exception passes
// through.
int Guarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error %s\n", qPrintable(platform::ErrorDetail(e)));
        return 1;
    }
}

} // namespace bench
