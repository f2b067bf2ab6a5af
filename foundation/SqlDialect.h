#pragma once
// The SQL forms that differ by database kind, in one place for every window that writes
// statement text: text concatenation, a date or time column rendered as the grids show it,
// and the bounds of a period of whole days. PostgreSQL and SQL Server take their own forms;
// Oracle "||" and to_char; the Access kind is the SQLite file, so "||" (there "+" adds
// numbers) and strftime.

#include "DbKind.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The parts joined as text: "a||b" on PostgreSQL, Oracle and the file database, "a+b" on
// SQL Server.
QString ConcatText(DbKind kind, const QStringList& parts);

// The field rendered as day/month/year ("dd/mm/yyyy") or hours:minutes:seconds on the kind.
QString DayRendering(DbKind kind, const QString& field);
QString TimeRendering(DbKind kind, const QString& field);

// A date as the statements write it: 'yyyy-mm-dd' between single quotes.
QString DateLiteral(const QDate& date);

// The rows whose field falls on the days from..to, the last one whole:
// " F >='from' and F < 'to + 1 day'", so a time stamp of the last day after midnight is in.
QString WholeDaysCondition(const QString& field, const QDate& from, const QDate& to);
