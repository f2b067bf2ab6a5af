#pragma once
// The next-run computation of both editions: from the schedules (tabprogramacao) and their
// times (tabhorario) the earliest moment at which a programme is to run, with the
// programme and its operation. The full edition's ProximoHorario and the carriers'
// ProximoHorarioTR are one algorithm; what differs between them is an option
// (NextRunOptions).
//
// The moment is a date-time with a four-digit year, or no run at all: nothing inside is
// read back from the two-digit texts, so runs in 2029 and later are found like any other.
// The texts the monitor shows and publishes are made from it (NextRunText, LblProxText).
//
// The three kinds of schedule:
//  - "E" one date (pg_dia "dd/mm/yyyy"): its times on that day, later than now, or later
//    than the base when the base is in force and the schedule may make up missed runs
//    (pg_atrasado "S", or a date after today);
//  - "M" day of the month (pg_dia a day number): its times on that day of this month,
//    later than now; a day the month lacks (29 to 31) falls on the month's last day. When
//    no such schedule gives a time this month, the schedules of the numerically lowest
//    day give their times one month on (on that month's last day likewise), so the same
//    day gives the same next run whether or not the scheduler was restarted;
//  - "S" weekly (pg_dia weekday digits, 1 Sunday to 7 Saturday): the next of its days at
//    each time; a time that has passed today moves to next week, unless the schedule makes
//    up missed runs and the time lies after the base's minute (then today, at once).
// A base in force is a run made (the run shown after it ran, or the last one recorded):
// no candidate at or before it is taken, so a run made in its own due second is not found
// again by the search after it (NextRunOptions::baseRan).
// The weekly candidate wins over the day-of-month one on a tie; a one-date candidate
// wins only when strictly earlier. Among equal candidates of one kind the lowest
// programme code wins. Times are compared as times ("9:00" is "09:00").
//
// A schedule whose pg_dia, or a time whose hr_hora, does not read is reported through the
// edition's reporter, naming its programme, and passed over; the other schedules still
// give their run. A database error ends the computation: reported, and no run.

#include "Connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// A programme's next run: the moment, the programme code (pg_cd_prog) and the operation
// code (pg_cd_operacao), as stored.
struct NextRun {
    QDateTime when;
    QString program;
    QString operation;
    bool operator==(const NextRun& o) const = default;
};

// The monitor's next-run field (lblProx, lblCod, lblCd_Operacao): not computed yet (an
// empty lblProx, before the first computation and after Refresh), computed without a run
// ("SEM HORARIO"), or a run.
struct ShownNextRun {
    enum class State { NotComputed, NoRun, Run };
    State state = State::NotComputed;
    NextRun run;  // State::Run only

    static ShownNextRun From(const std::optional<NextRun>& result);
    bool HasRun() const { return state == State::Run; }
    std::optional<NextRun> Run() const;

    // lblProx: "" / "SEM HORARIO" / the moment as "dd/MM/yy hh:mm:ss".
    QString LblProx() const;
    // lblCod and lblCd_Operacao: the run's codes (empty without a run).
    QString LblCod() const { return state == State::Run ? run.program : QString(); }
    QString LblCdOperacao() const { return state == State::Run ? run.operation : QString(); }
};

// The next-run text: the moment as "dd/MM/yy hh:mm:ss", a blank, the programme code in 6
// characters and the operation code in 3 (27 in all); without a run
// "01/01/29 00:00:00 " and nothing more.
QString NextRunText(const std::optional<NextRun>& run);
// The text of the published column for a next-run text: its first 18 characters, trimmed
// ("01/01/29 00:00:00" for no run, which the main program shows as it stands).
QString PublishedNextRunText(const QString& nextRunText);

// What differs between the editions.
struct NextRunOptions {
    // Routine name recorded while the computation runs (for the error reports).
    QString routine;
    // Only weekly schedules of the connection operation "001" count (the full edition's
    // connection request).
    bool connectionOnly = false;
    // A shown "SEM HORARIO" stays so without reading the schedules (the carriers'
    // edition); otherwise it counts as no base.
    bool noRunStays = false;
    // Errors go to ReportDbError (the carriers' edition) instead of ReportError.
    bool reportThroughDb = false;
    // A base in force is a run made, so nothing at or before it is taken; not so for the
    // connection request's search, whose base is the run shown, not yet made.
    bool baseRan = true;
};
NextRunOptions FullEditionNextRun(bool connectionOnly = false);
NextRunOptions CarriersNextRun();

// The base of a computation: the run shown (in force), or the last run recorded in the
// parameters row (pa_dt_ultscheduler: today's moment, or today 00:00:01 when of another
// day, both in force), or now (not in force) when there is none.
struct NextRunBase {
    QDateTime when;
    bool inForce = false;
};

// The computation itself on a connection and a clock reading: raises db::Error on a
// database failure; bad rows go to `badRow` (a text naming the programme) and are passed
// over.
std::optional<NextRun> ComputeNextRun(db::Connection& cn, const ShownNextRun& shown, const NextRunOptions& options,
                                      const QDateTime& now, const std::function<void(const QString&)>& badRow);

// The editions' routines on MainConnection with the scheduler's clock: CurrentRoutineName
// is the routine's while it runs (put back when it ends normally); an error is reported
// through the edition's reporter and gives no run.
std::optional<NextRun> NextRunFor(const ShownNextRun& shown, const NextRunOptions& options);
// ProximoHorario: the full edition (lTemConexao: weekly schedules of "001" only).
std::optional<NextRun> ProximoHorario(const ShownNextRun& shown, bool lTemConexao = false);
// ProximoHorarioTR: the carriers' edition.
std::optional<NextRun> ProximoHorarioTR(const ShownNextRun& shown);
