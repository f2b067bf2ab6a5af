#pragma once
// What the schedule overview reads: the month calendars (the days a weekly schedule, or a
// row of the older schedule table, marks), the time lists of a day, a date and a day of
// the month, and the list entries ("HH:MM", three blanks, the schedule code).

#include "Connection.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace schedules {

// "Janeiro" -> "01" ... "Dezembro" -> "12"; any other text "".
QString MonthToNumber(const QString& name);
QString NumberToMonth(const QString& number);
QStringList MonthNames();
// 28 to 31; 0 for a text that is no month name.
int DaysInMonth(const QString& monthName, int year);
// Sunday 1 to Saturday 7.
int WeekdayOf(const QDate& date);

// One day of a calendar grid: column 1 (Sunday) to 7, row 1 to 6.
struct CalendarDay {
    int day, col, row;
    bool operator==(const CalendarDay& o) const = default;
};
// The days of a month as the grid places them; nothing (the calendar stays as it was) for
// a year that is not 1 to 9999 or a month that is none of the twelve names.
std::optional<QList<CalendarDay>> CalendarOf(const QString& monthName, const QString& yearText);

// The days of the month that the calendar marks: weekly schedules only ("Semanal"), or
// also the older table's rows of a day of the month ("D") and of one date ("E") ("Todos").
QSet<int> MarkedDays(db::Connection& cn, int year, int month, bool all);

// The entry of a time list and the code read back from it (characters 9 to 14).
QString TimeEntry(const QString& time, const QString& code);
QString CodeOfEntry(const QString& entry);

// The entries of a day: the weekly schedules' times of its weekday, ordered by code and
// time (two schedules at one time give two entries).
QStringList WeeklyTimes(db::Connection& cn, const QDate& date);
// The "Todos" list of a day: the weekly times, then the one-date and day-of-month
// schedules of the day by kind, time and code, a time equal to the one just before it left
// out.
QStringList AllTimes(db::Connection& cn, const QDate& date);
// The searches: kind "E" by the date text, kind "M" by the day text, by time and code,
// each time once (the code of its first row).
QStringList TimesOf(db::Connection& cn, const QString& kind, const QString& day);

// Whether tabprogramacao has rows of the code (the opening of a listed schedule).
bool ScheduleExists(db::Connection& cn, const QString& code);
// The clean-up reset that every press of the overview's delete button ends with.
void ResetCleanup(db::Connection& cn);

} // namespace schedules
