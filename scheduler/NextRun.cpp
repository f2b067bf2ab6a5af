/*
 * Finds the earliest moment at which a stored schedule falls due and turns it into the texts that
 * are shown and published. NextRunFor adds the routine name and the error reports around
 * ComputeNextRun, which fixes a base moment with BaseOf, reads the schedules kind by kind into
 * lists, passes them to one Search object and picks among its three results. The clock is read
 * once per computation, so the kinds are judged against the same now. Rows have to arrive in
 * programme order, because the first of equal candidates is kept. Unreadable rows go to a callback
 * and do not stop the search.
 */
#include "NextRun.h"

#include "Clock.h"
#include "Dates.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "ScheduleKinds.h"
#include "SchedulerState.h"
#include "Statements.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// Eighteen characters with the final blank, as long as a formatted moment plus its blank, so
// PublishedNextRunText can cut both at one length.
const QString kNoRunText = QStringLiteral("01/01/29 00:00:00 ");

// One time of one schedule, as the join of tabprogramacao and tabhorario gives it.
struct ScheduleTime {
    QString program;
    QString day;  // pg_dia
    QString operation;
    bool late = false;  // pg_atrasado "S"
    QString time;       // hr_hora
};

// The inner join gives one row per time: a schedule with three times comes back three times, one
// without a time not at all. The rows are copied out, so the search never works on an open row
// set.
QList<ScheduleTime> ReadKind(db::Connection& cn, schema::ScheduleKind kind, bool connectionOnly) {
    QString sql = QStringLiteral(
        "select p.pg_cd_prog, p.pg_dia, p.pg_cd_operacao, p.pg_atrasado, h.hr_hora "
        "from tabprogramacao p inner join tabhorario h on h.hr_cd_prog = p.pg_cd_prog "
        "where p.pg_tp_prog = ?");
    QList<platform::Value> params{schema::KindLetter(kind)};
    if (connectionOnly) {
        sql += QStringLiteral(" and p.pg_cd_operacao = ?");
        params << schema::kConnectionOperation;
    }
    // Best keeps the first of equal candidates, so this order is what lets the lowest programme
    // code win a tie.
    sql += QStringLiteral(" order by p.pg_cd_prog");
    // Set before Execute, so that it already holds this statement if the call raises.
    LastSqlText = WithValues(sql, params);
    QList<ScheduleTime> rows;
    for (db::Recordset rs = cn.Execute(sql, params); !rs.Eof(); rs.MoveNext())
        rows.append({rs[0].ToString(), rs[1].ToString(), rs[2].ToString(), rs[3].ToString().trimmed() == "S",
                     rs[4].ToString()});
    return rows;
}

// hr_hora as a time of day: "H:mm" (one or two digits of hour), surrounding blanks ignored.
std::optional<QTime> ReadTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // QTime refuses what the pattern lets through, such as "24:00" or "9:75"; "9:5" already fails
    // the pattern.
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
    if (!t.isValid()) return std::nullopt;
    return t;
}

// pg_dia of a one-date schedule: day first, "/" between, a year of four (or two) digits.
std::optional<QDate> ReadOneDate(const QString& text) {
    for (const char* format : {"d/M/yyyy", "d/M/yy"}) {
        const QDate d = platform::ReadDate(text.trimmed(), QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

// pg_dia of a day-of-month schedule: a whole number ("5", "05").
std::optional<int> ReadDayNumber(const QString& text) {
    // Four digits at most keep toInt in range. A number such as 45 still reads here; MonthDay
    // tests for 1 to 31 and passes it over without a report.
    static const QRegularExpression re(QStringLiteral("^\\d{1,4}$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch()) return std::nullopt;
    return t.toInt();
}

// pg_dia of a weekly schedule: weekday digits 1 to 7.
bool ReadWeekdays(const QString& text, QList<int>& days) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    for (QChar c : t) {
        // One bad character refuses the whole text. Digits before it are already in the list ("29"
        // leaves a 2), so days counts only when the result is true.
        if (c < '1' || c > '7') return false;
        days << (c.unicode() - '0');
    }
    return true;
}

// Keeps the earliest candidate of a kind; the first found wins a tie.
struct Best {
    std::optional<NextRun> run;
    void Offer(const QDateTime& when, const ScheduleTime& row) {
        if (!run || when < run->when) run = NextRun{when, row.program, row.operation};
    }
};

// One object serves the three kinds of a computation, so they share the base, the clock reading
// and the set of rows already reported.
class Search {
public:
    Search(const NextRunBase& base, bool baseRan, const QDateTime& now, const std::function<void(const QString&)>& badRow)
        : base_(base), baseRan_(baseRan), now_(now), today_(now.date()), badRow_(badRow) {}

    std::optional<NextRun> OneDate(const QList<ScheduleTime>& rows) {
        const QDate baseDay = base_.inForce ? base_.when.date() : today_;
        Best best;
        for (const ScheduleTime& row : rows) {
            const auto date = ReadOneDate(row.day);
            if (!date) { BadDay(row); continue; }
            // Tested before the time is read, so an unreadable hr_hora of a date already over is
            // not reported.
            if (*date < baseDay) continue;
            const auto time = Time(row);
            if (!time) continue;
            // Chooses what the candidate must be later than. With the base at 10:00 and now at
            // 10:05, a time of 10:03 today is taken when the row is late, because it is compared
            // with the base; otherwise it is compared with now and dropped.
            const bool makesUp = base_.inForce && (date->startOfDay() > now_ || row.late);
            const QDateTime reference = makesUp ? base_.when : now_;
            const QDateTime candidate(*date, *time);
            if (candidate > reference && AfterBase(candidate)) best.Offer(candidate, row);
        }
        return best.run;
    }

    std::optional<NextRun> MonthDay(const QList<ScheduleTime>& rows) {
        const int baseDay = (base_.inForce ? base_.when.date() : today_).day();
        Best best;
        std::optional<int> lowest;  // the lowest day that a month can hold
        for (const ScheduleTime& row : rows) {
            const auto day = ReadDayNumber(row.day);
            if (!day) { BadDay(row); continue; }
            const auto time = Time(row);
            if (!time) continue;
            // Only rows whose time reads count here, so the pass for the following month has at
            // least one usable row. The raw day number is kept, not the day cut to this month's
            // length.
            if (*day >= 1 && *day <= 31 && (!lowest || *day < *lowest)) lowest = *day;
            if (*day < baseDay || *day < 1 || *day > 31) continue;
            // A day the month lacks falls on its last day, as it does one month on.
            const QDate date(today_.year(), today_.month(), std::min(*day, today_.daysInMonth()));
            const QDateTime candidate(date, *time);
            // Compared with now whatever pg_atrasado says: a day-of-month time that has passed is
            // not made up.
            if (candidate > now_ && AfterBase(candidate)) best.Offer(candidate, row);
        }
        if (best.run || !lowest) return best.run;
        // Nothing this month: the lowest day's schedules one month on.
        const QDate next = QDate(today_.year(), today_.month(), 1).addMonths(1);
        // The day is cut to the length of the following month: a lowest day of 31, carried over
        // from January, falls on 28 or 29 February.
        const QDate date(next.year(), next.month(), std::min(*lowest, next.daysInMonth()));
        for (const ScheduleTime& row : rows) {
            const auto day = ReadDayNumber(row.day);
            // Read without reporting, since the first pass has already reported the rows that
            // fail.
            const auto time = ReadTime(row.time);
            if (!day || *day != *lowest || !time) continue;
            const QDateTime candidate(date, *time);
            if (candidate > now_ && AfterBase(candidate)) best.Offer(candidate, row);
        }
        return best.run;
    }

    std::optional<NextRun> Weekly(const QList<ScheduleTime>& rows) {
        // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 and Saturday into 6
        // before 1 is added.
        const int weekday = today_.dayOfWeek() % 7 + 1;  // 1 Sunday .. 7 Saturday
        // Milliseconds are dropped so that a time due in this very second still counts: at
        // 09:00:00.400 a 09:00 schedule is not yet past.
        const QTime nowTime = QTime(now_.time().hour(), now_.time().minute(), now_.time().second());
        const QTime baseMinute = QTime(base_.when.time().hour(), base_.when.time().minute());
        Best best;
        for (const ScheduleTime& row : rows) {
            QList<int> days;
            if (!ReadWeekdays(row.day, days)) { BadDay(row); continue; }
            const auto time = Time(row);
            if (!time) continue;
            for (int d : days) {
                // Days until weekday d: on a Friday (6) a Monday schedule (2) gives 2 + 7 - 6 = 3.
                // Zero means today and is settled by the time below.
                int ahead = d >= weekday ? d - weekday : d + 7 - weekday;
                // Today's time once the base has reached it (the run just made) is next week's.
                if (ahead == 0 && !AfterBase(QDateTime(today_, *time))) ahead = 7;
                else if (ahead == 0 && *time < nowTime)
                    ahead = (row.late && base_.inForce && *time > baseMinute) ? 0 : 7;
                // For a made-up run this moment lies before now: base 07:30, now 08:10 and a late
                // row at 08:00 offer today 08:00, which beats later candidates.
                best.Offer(QDateTime(today_.addDays(ahead), *time), row);
            }
        }
        return best.run;
    }

private:
    // A base in force is a run made (or the last one recorded): nothing at or before it is
    // due again.
    bool AfterBase(const QDateTime& candidate) const { return !baseRan_ || !base_.inForce || candidate > base_.when; }
    std::optional<QTime> Time(const ScheduleTime& row) {
        const auto t = ReadTime(row.time);
        if (!t) Bad(row, QStringLiteral("HR_HORA"), row.time);
        return t;
    }
    void BadDay(const ScheduleTime& row) { Bad(row, QStringLiteral("PG_DIA"), row.day); }
    // One report per programme and column in a computation.
    void Bad(const ScheduleTime& row, const QString& column, const QString& value) {
        // The joined rows repeat a bad pg_dia once per time, and the key reduces them to one
        // report. The value is part of it, so two different bad times of one programme are both
        // reported.
        const QString key = row.program + '\n' + column + '\n' + value;
        if (reported_.contains(key)) return;
        reported_.insert(key);
        // The three-string arg() fills its places in one pass, so a "%1" inside a stored value is
        // shown as it stands.
        if (badRow_)
            badRow_(QString::fromUtf8("Programação %1 ignorada: %2 inválido \"%3\".")
                        .arg(row.program.trimmed(), column, value));
    }

    NextRunBase base_;
    bool baseRan_ = true;
    QDateTime now_;
    QDate today_;
    std::function<void(const QString&)> badRow_;
    QSet<QString> reported_;
};

// The run shown takes precedence, and the parameters row is read only without one. A missing row
// or an empty value gives now, not in force, which switches off both the making up of missed runs
// and the AfterBase test.
NextRunBase BaseOf(db::Connection& cn, const ShownNextRun& shown, const QDateTime& now) {
    if (shown.HasRun()) return {shown.run.when, true};
    const QString sql = QStringLiteral("select pa_dt_ultscheduler from parametros");
    LastSqlText = sql;
    db::Recordset rs = cn.Execute(sql);
    if (rs.Eof()) return {now, false};
    const platform::Value last = rs[0];
    if (last.IsNull() || last.IsEmpty() || last.ToString().trimmed().isEmpty()) return {now, false};
    const QDateTime when = last.ToDateTime();
    if (!when.isValid())
        throw platform::NumberedError(13, QString::fromUtf8("pa_dt_ultscheduler não é uma data: ") + last.ToString());
    // Limits making up to the current day: a last run yesterday at 18:00 becomes today 00:00:01,
    // so yesterday's missed times are not fetched back.
    if (when.date() != now.date()) return {QDateTime(now.date(), QTime(0, 0, 1)), true};
    return {when, true};
}

} // namespace

// An empty result becomes NoRun, not NotComputed. With noRunStays that difference decides whether
// the schedules are read again.
ShownNextRun ShownNextRun::From(const std::optional<NextRun>& result) {
    ShownNextRun s;
    s.state = result ? State::Run : State::NoRun;
    if (result) s.run = *result;
    return s;
}

std::optional<NextRun> ShownNextRun::Run() const {
    if (state == State::Run) return run;
    return std::nullopt;
}

QString ShownNextRun::LblProx() const {
    switch (state) {
    case State::NotComputed: return {};
    case State::NoRun: return QStringLiteral("SEM HORARIO");
    case State::Run: break;
    }
    return run.when.toString(QStringLiteral("dd/MM/yy hh:mm:ss"));
}

QString NextRunText(const std::optional<NextRun>& run) {
    if (!run) return kNoRunText;
    // The final true cuts longer codes as well as padding shorter ones, which keeps the columns
    // fixed: programme "12" takes six characters, then the operation three.
    return run->when.toString(QStringLiteral("dd/MM/yy hh:mm:ss")) + ' ' + run->program.leftJustified(6, ' ', true) +
           run->operation.leftJustified(3, ' ', true);
}

QString PublishedNextRunText(const QString& nextRunText) { return nextRunText.left(18).trimmed(); }

NextRunOptions FullEditionNextRun(bool connectionOnly) {
    NextRunOptions o;
    o.routine = QStringLiteral("ProximoHorario");
    o.connectionOnly = connectionOnly;
    // For a connection request the run shown is still to come, so candidates at or before it must
    // stay eligible.
    o.baseRan = !connectionOnly;
    return o;
}

NextRunOptions CarriersNextRun() {
    NextRunOptions o;
    o.routine = QStringLiteral("ProximoHorarioTR");
    o.noRunStays = true;
    o.reportThroughDb = true;
    return o;
}

std::optional<NextRun> ComputeNextRun(db::Connection& cn, const ShownNextRun& shown, const NextRunOptions& options,
                                      const QDateTime& now, const std::function<void(const QString&)>& badRow) {
    // Returns before any database access; a later call searches again only once the shown state is
    // no longer NoRun.
    if (options.noRunStays && shown.state == ShownNextRun::State::NoRun) return std::nullopt;
    const NextRunBase base = BaseOf(cn, shown, now);
    Search search(base, options.baseRan, now, badRow);
    const auto oneDate = search.OneDate(ReadKind(cn, schema::ScheduleKind::OneDate, false));
    const auto monthDay = search.MonthDay(ReadKind(cn, schema::ScheduleKind::MonthDay, false));
    // The connection filter narrows this query alone; the other two kinds are read whole.
    const auto weekly = search.Weekly(ReadKind(cn, schema::ScheduleKind::Weekdays, options.connectionOnly));
    std::optional<NextRun> chosen = weekly;
    if (monthDay && (!chosen || chosen->when > monthDay->when)) chosen = monthDay;
    if (oneDate && (!chosen || oneDate->when < chosen->when)) chosen = oneDate;
    return chosen;
}

std::optional<NextRun> NextRunFor(const ShownNextRun& shown, const NextRunOptions& options) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = options.routine;
    const auto report = [&options](const QString& text) {
        if (options.reportThroughDb) ReportDbError(text);
        else ReportError(text);
    };
    try {
        // Bad rows are reported after the search, so that no report runs while a row set is read.
        QStringList bad;
        // If the computation raises, the texts gathered so far are dropped and only the error is
        // reported.
        const auto run = ComputeNextRun(MainConnection, shown, options, platform::Now(),
                                        [&bad](const QString& text) { bad << text; });
        for (const QString& text : bad) report(text);
        // Put back after the reports, so that they still run under this routine's name.
        CurrentRoutineName = previous;
        return run;
    } catch (const db::Error& e) {
        if (options.reportThroughDb) ReportDbError(e.Text());
        else ReportError(e.Text(), e);
    } catch (const std::exception& e) {
        report(platform::ErrorText(e));
    }
    // Reached after an error; the caller gets the same empty value as for schedules without a
    // coming run.
    return std::nullopt;
}

std::optional<NextRun> ProximoHorario(const ShownNextRun& shown, bool lTemConexao) {
    return NextRunFor(shown, FullEditionNextRun(lTemConexao));
}

std::optional<NextRun> ProximoHorarioTR(const ShownNextRun& shown) { return NextRunFor(shown, CarriersNextRun()); }
