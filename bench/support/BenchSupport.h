#pragma once
// Helpers of the benchmarks: a program run measured from outside (wall time, peak resident
// memory of the child), the peak memory of this process, the median of repeated runs, and
// the psql of the installed server.

#include <QString>
#include <QStringList>
#include <vector>

namespace bench {

struct Timed {
    double ms = 0;
    long maxRssKb = 0;
    int exitCode = 0;
};

// Runs the program with the arguments (no shell) and the environment of this process plus
// `extraEnv` ("NAME=value"; DISPLAY and WAYLAND_DISPLAY are left out, so windows go
// offscreen), waits for it and measures it.
Timed RunMeasured(const QString& program, const QStringList& args, const QStringList& extraEnv = {});

double Median(std::vector<double> values);

// The peak resident memory of this process so far, in KiB.
long SelfPeakKb();

// psql of the newest PostgreSQL installed, or "psql" from the path.
QString Psql();

// Runs the script's statements in one psql session (connection arguments such as "-h",
// host, "-p", port, "-U", user, "-d", database; the password through PGPASSWORD) with
// \timing on and the rows sent to /dev/null, and returns the time psql printed for each
// statement, in order. Exits the benchmark when psql fails.
std::vector<double> PsqlStatementTimes(const QStringList& connectionArgs, const QString& password,
                                       const QString& statements);

// Runs one pass of `perPass` statements passes + 1 times in one psql session (as
// PsqlStatementTimes) and returns the time of each pass after the first, which warms up
// as the measured side's first run does. Exits the benchmark when psql gave another
// number of times.
std::vector<double> PsqlPassTimes(const QStringList& connectionArgs, const QString& password, const QString& pass,
                                  size_t perPass, int passes);

// The times of psql's \\timing in its output, in order ("Time: 0.404 ms", or "Time: 0,404 ms"
// under a locale with a decimal comma).
std::vector<double> ReadPsqlTimes(const QString& output);

// The peak memory and wall time of one measured part run alone: this benchmark's own
// program started again as `<program> --child <args>` once the fixture it works on is
// built, so its figure holds that part and nothing the parent did before. Exits the
// benchmark when the child fails.
Timed RunChild(const QStringList& args, const QStringList& extraEnv = {});
// The arguments after "--child" when this run is such a child, else an empty list.
QStringList ChildArgs(int argc, char** argv);

// One row of bench/run-all's table, printed as a line of its own ("@row" and tab-separated
// fields): the benchmark, what was measured (the suite's side), its anchor, the ratio to
// the anchor and its aim (the row holds when the ratio is within it; an aim of 0 is no
// aim), and the peak memory at the small and the full size (KiB, 0 when not measured). With
// `flatMemory` the row also needs the memory at the full size within 1.5 times the small.
void PrintRow(const QString& benchmark, const QString& suite, const QString& anchor, double ratio, double aim,
              long smallKb = 0, long largeKb = 0, bool flatMemory = false);

} // namespace bench

#include <functional>

namespace bench {

// Runs a benchmark's body; an error it raises is printed ("error <number>-<text>" for the
// suite's numbered errors) and gives 1, else the body's own result.
int Guarded(const std::function<int()>& body);

} // namespace bench
