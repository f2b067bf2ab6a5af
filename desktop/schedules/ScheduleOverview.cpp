/*
 * Turns month names and years into calendar grids, and reads from the database which days hold
 * schedules and at what times. Month conversions rest on one ordered list of twelve names.
 * CalendarOf lays out the day cells without the database, and MarkedDays gives the day numbers to
 * highlight in such a grid. The time queries join tabprogramacao to tabhorario by schedule code
 * and return text built by TimeEntry, from which CodeOfEntry later cuts the code, so those two
 * must change together. No exception is caught here; a failing statement is left to the caller.
 */
#include "ScheduleOverview.h"

namespace schedules {

namespace {

QStringList Names() {
    return {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
            "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
}

// Grouping by the three selected columns removes duplicate rows. No weekday is filtered here, and
// WeeklyTimes reads the columns by position, so their order matters.
const char* kWeeklyRows =
    "Select tabprogramacao.pg_dia, tabhorario.hr_hora,tabhorario.hr_cd_prog  from tabprogramacao, tabhorario "
    "Where tabprogramacao.pg_tp_prog='S'  and tabprogramacao.pg_cd_prog=tabhorario.hr_cd_prog group by "
    "tabprogramacao.pg_dia, tabhorario.hr_hora,tabhorario.hr_cd_prog Order By hr_Cd_Prog,hr_hora";

// Adds the rows' entries, a time equal to the one of the row just before it left out.
void AddCollapsed(db::Recordset& rs, QStringList& entries) {
    // Only neighbours are compared, so the rows must arrive with equal times together: 08:00,
    // 08:00, 09:00 gives two entries, the first with the code of the first row. The flag keeps an
    // empty time in the first row from passing for a repeat.
    QString previous;
    bool first = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString time = rs.Field(QStringLiteral("hr_hora")).ToString();
        if (first || time != previous) entries << TimeEntry(time, rs.Field(QStringLiteral("hr_cd_prog")).ToString());
        first = false;
        previous = time;
    }
}

} // namespace

QStringList MonthNames() { return Names(); }

QString MonthToNumber(const QString& name) {
    // The match is exact: "Março" is at index 2 and gives "03".
    const int i = Names().indexOf(name);
    return i < 0 ? QString() : QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0'));
}

QString NumberToMonth(const QString& number) {
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || number.size() != 2 || n < 1 || n > 12) return {};
    return Names().at(n - 1);
}

int DaysInMonth(const QString& monthName, int year) {
    const QString n = MonthToNumber(monthName);
    if (n.isEmpty()) return 0;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int m = n.toInt();
    return m == 2 && QDate::isLeapYear(year) ? 29 : days[m - 1];
}

// Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 and so into 1, while Saturday
// goes from 6 to 7.
int WeekdayOf(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

std::optional<QList<CalendarDay>> CalendarOf(const QString& monthName, const QString& yearText) {
    const QString month = MonthToNumber(monthName);
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    if (month.isEmpty() || !ok || year < 1 || year > 9999) return std::nullopt;
    QList<CalendarDay> days;
    // March 2025 begins on a Saturday: day 1 gets column 7 of row 1, day 2 column 1 of row 2, and
    // day 31 ends in row 6, the lowest row a month can need.
    int col = WeekdayOf(QDate(year, month.toInt(), 1));
    int row = 1;
    for (int d = 1; d <= DaysInMonth(monthName, year); ++d) {
        days << CalendarDay{d, col, row};
        if (++col > 7) {
            col = 1;
            ++row;
        }
    }
    return days;
}

QSet<int> MarkedDays(db::Connection& cn, int year, int month, bool all) {
    QString weekly;
    {
        // Each pg_dia is a run of weekday digits, so the rows can be joined into one string and
        // searched for a single digit.
        db::Recordset rs = cn.Execute(QStringLiteral("Select pg_dia From tabprogramacao Where pg_tp_prog='S'"));
        for (; !rs.Eof(); rs.MoveNext()) weekly += rs.Field(0).ToString();
    }
    QSet<QString> legacyDays, legacyDates;
    if (all) {
        db::Recordset rs = cn.Execute(QStringLiteral("Select pr_tipo, pr_data_prog From programacao "
                                                     "Where pr_tipo='D' or pr_tipo='E'"));
        for (; !rs.Eof(); rs.MoveNext())
            (rs.Field(0).ToString() == QLatin1String("D") ? legacyDays : legacyDates) << rs.Field(1).ToString();
    }
    QSet<int> marked;
    const QDate first(year, month, 1);
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate date(year, month, d);
        // The comparisons are between texts, hence the padding: 4 March 2025, a Tuesday, is looked
        // up as "3", "04" and "04/03/2025".
        if (weekly.contains(QChar('0' + WeekdayOf(date))) ||
            legacyDays.contains(QStringLiteral("%1").arg(d, 2, 10, QChar('0'))) ||
            legacyDates.contains(date.toString(QStringLiteral("dd/MM/yyyy"))))
            marked << d;
    }
    return marked;
}

QString TimeEntry(const QString& time, const QString& code) { return time + QStringLiteral("   ") + code; }

// Five characters of time and three blanks put the code at index 8. An empty entry gives an empty
// code.
QString CodeOfEntry(const QString& entry) { return entry.mid(8, 6); }

QStringList WeeklyTimes(db::Connection& cn, const QDate& date) {
    QStringList entries;
    const QChar w('0' + WeekdayOf(date));
    db::Recordset rs = cn.Execute(QString::fromLatin1(kWeeklyRows));
    for (; !rs.Eof(); rs.MoveNext())
        if (rs.Field(0).ToString().contains(w))
            entries << TimeEntry(rs.Field(1).ToString(), rs.Field(2).ToString());
    return entries;
}

QStringList AllTimes(db::Connection& cn, const QDate& date) {
    QStringList entries = WeeklyTimes(cn, date);
    db::Recordset rs = cn.Execute(
        QStringLiteral("select pg_tp_prog, hr_hora, hr_cd_prog from tabprogramacao inner join tabhorario on "
                       "pg_cd_prog = hr_cd_prog where pg_tp_prog <> 'S' and (pg_dia = ? or pg_dia = ?) "
                       "order by pg_tp_prog, hr_hora, hr_cd_prog"),
        {date.toString(QStringLiteral("dd/MM/yyyy")), date.toString(QStringLiteral("dd"))});
    // The weekly entries already listed take no part in the comparison, so a weekly 08:00 and a
    // one-date 08:00 both stay.
    AddCollapsed(rs, entries);
    return entries;
}

QStringList TimesOf(db::Connection& cn, const QString& kind, const QString& day) {
    QStringList entries;
    db::Recordset rs = cn.Execute(
        QStringLiteral("select hr_hora, hr_cd_prog from tabprogramacao inner join tabhorario on "
                       "pg_cd_prog = hr_cd_prog where pg_tp_prog = ? and pg_dia = ? order by hr_hora, hr_cd_prog"),
        {kind, day});
    AddCollapsed(rs, entries);
    return entries;
}

bool ScheduleExists(db::Connection& cn, const QString& code) {
    db::Recordset rs = cn.Execute(QStringLiteral("select pg_cd_prog from tabprogramacao where pg_cd_prog = ?"), {code});
    return !rs.Eof();
}

void ResetCleanup(db::Connection& cn) {
    cn.ExecuteNonQuery(QStringLiteral("update parametros set pa_limpeza='N' , pa_periodo_limpeza=0"));
}

} // namespace schedules
