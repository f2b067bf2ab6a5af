/*
 * Translates between stored one-letter codes and their enums, and between ticked weekdays and
 * digits. Each enum value is its own letter, so one pair of templates serves the three kinds.
 */
#include "ScheduleKinds.h"

namespace schema {

namespace {

template <typename Kind, std::size_t N>
std::optional<Kind> KindOf(const QString& letter, const std::array<Kind, N>& kinds)
{
    const QString t = letter.trimmed();
    // Letter case counts: " S " matches 'S', "s" does not. A new enum value must also join the
    // array its caller passes, or its letter reads as nothing.
    for (Kind k : kinds)
        if (t.size() == 1 && t[0] == QLatin1Char(static_cast<char>(k)))
            return k;
    return std::nullopt;
}

template <typename Kind>
QString LetterOf(Kind kind)
{
    return QString(QLatin1Char(static_cast<char>(kind)));
}

} // namespace

std::optional<OperationKind> OperationKindOf(const QString& letter)
{
    return KindOf(letter, std::array{OperationKind::Program, OperationKind::Send, OperationKind::Receive});
}

std::optional<ScheduleKind> ScheduleKindOf(const QString& letter)
{
    return KindOf(letter, std::array{ScheduleKind::Weekdays, ScheduleKind::OneDate, ScheduleKind::MonthDay});
}

std::optional<LegacyScheduleKind> LegacyScheduleKindOf(const QString& letter)
{
    return KindOf(letter, std::array{LegacyScheduleKind::OneDate, LegacyScheduleKind::MonthDay,
                                     LegacyScheduleKind::Weekly});
}

QString KindLetter(OperationKind kind) { return LetterOf(kind); }
QString KindLetter(ScheduleKind kind) { return LetterOf(kind); }
QString KindLetter(LegacyScheduleKind kind) { return LetterOf(kind); }

QString WeekdayDigits(const std::array<bool, 7>& ticked)
{
    QString digits;
    // Index 0 is written as "1": ticks at 1, 3 and 5 give "246".
    for (int day = 0; day < 7; ++day)
        if (ticked[day])
            digits += QString::number(day + 1);
    return digits;
}

bool HasWeekday(const QString& pgDia, int weekday)
{
    // The range check comes first because contains() looks for a text: 12 would otherwise be found
    // in "123".
    return weekday >= 1 && weekday <= 7 && pgDia.contains(QString::number(weekday));
}

} // namespace schema
