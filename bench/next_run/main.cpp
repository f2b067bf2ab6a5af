// The full edition's next-run computation (ProximoHorario) on PostgreSQL over 2,000
// schedules, a third of each kind (one date, day of month, weekly), three times each,
// with the clock fixed; against psql selecting the same parameters, schedule and time
// rows (the statements the computation runs, psql's \timing). Prints both times (median
// of the runs), the ratio and the next run found.

#include "BenchSupport.h"
#include "Clock.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "NextRun.h"
#include "SchedulerState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Serves both as the base of the dates in Fill and as the clock of the computation. If the two
// differed, the one-date schedules would no longer start at the computation's own day.
const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

// Builds the rows from the index alone, so every run has the same data. Schedule i = 4 gets code
// 000005, kind M, day 05, operation 002 and N, with the times 04:52, 09:09 and 14:26. The rows are
// collected first and then written table by table, three times for each schedule.
void Fill(db::Connection& cn, int schedules) {
    QList<QList<platform::Value>> programmes, times;
    const char* weekdays[] = {"246", "135", "7", "1234567", "4", "26"};
    for (int i = 0; i < schedules; ++i) {
        const QString code = QString::number(i + 1).rightJustified(6, '0');
        QString kind, day;
        switch (i % 3) {
        // The dates run from today, at i = 0, to 297 days ahead and then repeat, so none lies
        // before the fixed day.
        case 0: kind = "E"; day = kNow.date().addDays(i % 300).toString("dd/MM/yyyy"); break;
        // Stays within 01 to 28, days that every month has.
        case 1: kind = "M"; day = QString::number(1 + i % 28).rightJustified(2, '0'); break;
        default: kind = "S"; day = weekdays[i % 6]; break;
        }
        programmes.append({code, kind, day, i % 5 ? "002" : "001", i % 2 ? "S" : "N"});
        for (int t = 0; t < 3; ++t)
            times.append({code, QTime((i * 7 + t * 5) % 24, (i * 13 + t * 17) % 60).toString("hh:mm")});
    }
    cn.WriteRows("tabprogramacao", {"pg_cd_prog", "pg_tp_prog", "pg_dia", "pg_cd_operacao", "pg_atrasado"}, programmes);
    cn.WriteRows("tabhorario", {"hr_cd_prog", "hr_hora"}, times);
    // Clears the stored date of the last scheduler run, which is also the first value that
    // Statements selects.
    cn.ExecuteNonQuery("update parametros set pa_dt_ultscheduler = null");
    // Both sides query these tables, so the planner gets fresh statistics before either is timed.
    cn.ExecuteNonQuery("analyze tabprogramacao");
    cn.ExecuteNonQuery("analyze tabhorario");
}

// The statements of one computation, values written in as psql is given them.
QString Statements() {
    // One select of the parameters and one join for each of the three kinds make four statements.
    // main passes that 4 to PsqlPassTimes and prints it, so a change here must be made there too.
    QString out = "select pa_dt_ultscheduler from parametros;\n";
    for (const char* kind : {"E", "M", "S"})
        out += QStringLiteral("select p.pg_cd_prog, p.pg_dia, p.pg_cd_operacao, p.pg_atrasado, h.hr_hora "
                              "from tabprogramacao p inner join tabhorario h on h.hr_cd_prog = p.pg_cd_prog "
                              "where p.pg_tp_prog = '%1' order by p.pg_cd_prog;\n")
                   .arg(kind);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::Guarded([&] {
        const int schedules = argc > 1 ? std::atoi(argv[1]) : 2000;
        const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        Fill(db.Connection(), schedules);
        // Set before the warm-up, so that every call computes from the same moment and finds its
        // answer in the same data.
        platform::SetClock([] { return kNow; });
        MainConnection.SetCommandTimeout(0);
        MainConnection.Open(db.ConnectionString());

        std::vector<double> ours;
        std::optional<NextRun> found;
        // Untimed, so that the costs of a first call, such as filling caches, stay out of the
        // median.
        found = ProximoHorario({});  // warm-up
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            found = ProximoHorario({});
            ours.push_back(t.nsecsElapsed() / 1e6);
        }

        const auto& pg = db.Pg();
        // Takes the same number of runs as the loop above, with the 4 standing for the statements
        // in one pass.
        const std::vector<double> theirs = bench::PsqlPassTimes(
            {"-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U", pg.User(), "-d", pg.Name()},
            pg.Password(), Statements(), 4, runs);
        const double a = bench::Median(ours), b = bench::Median(theirs);
        std::printf("ProximoHorario over %d schedules (%d times), median of %d runs: %.2f ms\n", schedules,
                    schedules * 3, runs, a);
        std::printf("psql selecting the same rows (4 statements, \\timing), median:  %.2f ms\n", b);
        // A median of zero would make the division meaningless, so the ratio is then given as
        // 0.00, here and in the result row.
        std::printf("ratio: %.2f (aim: within 5)\n", b > 0 ? a / b : 0.0);
        // Shows the result of the last timed call, a quick check that the computation really found
        // a schedule.
        std::printf("next run: %s\n", qPrintable(NextRunText(found)));
        std::printf("peak memory: %ld KiB\n", bench::SelfPeakKb());
        bench::PrintRow("next_run", "ProximoHorario", "psql, the same selects", b > 0 ? a / b : 0.0, 5);
        MainConnection.Close();
        return 0;
    });
}
