#pragma once
// The plain rules of the schedule editors of both editions: the day rule as text, the
// checks of the day, date and time boxes, the times an interval adds, the clean-up period
// and its preview, and the kind and day a save writes. The windows read their boxes, call
// these and show the messages.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace schedules {

// The empty texts of the masked boxes.
inline const QString kBlankDate = QStringLiteral("  /  /    ");
inline const QString kBlankDay = QStringLiteral("  ");
inline const QString kBlankTime = QStringLiteral("  :  ");

inline const QString kInvalidDay = QStringLiteral("Dia inválido!");
inline const QString kInvalidDate = QStringLiteral("Data inválida!");
inline const QString kInvalidTime = QStringLiteral("Hora inválida !");
inline const QString kInvalidInterval =
    QStringLiteral("Intervalo inválido! Informe um número de minutos maior que zero.");

// The leading number of a text as the day, period and interval boxes read it: leading
// blanks, an optional sign and the digits that follow; 0 when there are none.
int LeadingNumber(const QString& text);
// True when the text starts (after blanks, and a sign) with a digit.
bool HasLeadingDigits(const QString& text);
bool IsBlank(const QString& text);

// The weekday digits "1" (Sunday) to "7" (Saturday) of the ticked days, ascending.
QString DayDigits(const std::array<bool, 7>& ticked);
// The days a stored weekly rule ticks: day N when the text holds the digit N.
std::array<bool, 7> DaysOf(const QString& digits);

// Leaving the day-of-month box: a blank box stays blank, 0 to 31 come back as two digits
// ("00" included); anything else is refused (nothing).
std::optional<QString> DayOfMonthLeft(const QString& text);
// A date "dd/mm/yyyy" that exists.
std::optional<QDate> ParseDate(const QString& text);
// A complete "HH:MM" time of day (both digits of both parts).
bool IsCompleteTime(const QString& text);

// How the end of an interval is read. FullEdition: "23:59" counts as 23:58. Carriers:
// the limit is the end plus one minute as a time of day, so "23:59" gives the limit 00:00
// (only a start of 00:00 is then added).
enum class IntervalEnd { FullEdition, Carriers };

// The times an interval adds: from `from` (blank: 00:00) up to one minute after `to`
// (blank: 23:58), every `interval` minutes, never past midnight. Nothing when the
// interval has no leading digits or is 0 (it would never end); a negative interval adds the
// start only.
std::optional<QStringList> IntervalTimes(const QString& interval, const QString& from, const QString& to,
                                         IntervalEnd rule = IntervalEnd::FullEdition);

// The clean-up period box after a change: nothing (the box and the preview emptied) for a
// text that is not a number from 1 to 12; else the text without "," and ".", trimmed.
std::optional<QString> PeriodAfterChange(const QString& text);
// The preview: "Irá manter apenas 01/" + month and year of latest minus 30 days a month of
// the period + " em diante" (no month and year when there is no endorsement).
QString CleanupPreview(const std::optional<QDate>& latest, int months);

// The kind and day of a save: day of the month first, then the date, then the weekdays.
struct KindAndDay {
    QString kind;  // "M", "E", "S"
    QString day;
};
KindAndDay ScheduleKindAndDay(const QString& dayOfMonth, const QString& date, const QString& weekdayDigits);

} // namespace schedules
