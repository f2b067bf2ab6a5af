#pragma once
// The value sets of the operation and schedule tables, and the weekday digits of a weekly
// programme.

#include <QString>
#include <array>
#include <optional>

namespace schema {

// OperationCode values that have no taboperacao row: the connection with the mailbox
// service and the automatic export.
inline const QString kConnectionOperation = QStringLiteral("001");
inline const QString kAutomaticExportOperation = QStringLiteral("980");

// OperationKind (taboperacao.oe_tipo); export operations carry oe_exp "S" instead.
enum class OperationKind : char { Program = 'C', Send = 'E', Receive = 'R' };

// ScheduleKind (tabprogramacao.pg_tp_prog).
enum class ScheduleKind : char { Weekdays = 'S', OneDate = 'E', MonthDay = 'M' };

// LegacyScheduleKind (programacao.pr_Tipo), of the older programme table.
enum class LegacyScheduleKind : char { OneDate = 'E', MonthDay = 'D', Weekly = 'S' };

// The kind a stored letter stands for (surrounding blanks ignored); nothing for any
// other text.
std::optional<OperationKind> OperationKindOf(const QString& letter);
std::optional<ScheduleKind> ScheduleKindOf(const QString& letter);
std::optional<LegacyScheduleKind> LegacyScheduleKindOf(const QString& letter);
QString KindLetter(OperationKind kind);
QString KindLetter(ScheduleKind kind);
QString KindLetter(LegacyScheduleKind kind);

// pg_dia of a weekly programme: "1" (Sunday) to "7" (Saturday) for each ticked day, in
// that order ("246" for Monday, Wednesday and Friday). ticked[0] is Sunday.
QString WeekdayDigits(const std::array<bool, 7>& ticked);
// Whether the weekday (1 Sunday to 7 Saturday) is one of pg_dia's digits.
bool HasWeekday(const QString& pgDia, int weekday);

} // namespace schema
