#pragma once
// What the grid browsers decide apart from their window: the filter condition on one
// column, the list statement and the statement of the record handed to an editor. Every
// value is a bound parameter; only texts chosen by the database kind are in the SQL.

#include "DbKind.h"
#include "SqlDialect.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace browser {

struct SqlCondition {
    QString text;                   // empty: no condition
    QList<platform::Value> params;
    bool IsEmpty() const { return text.isEmpty(); }
};

struct SqlStatement {
    QString sql;
    QList<platform::Value> params;
};

// The condition that lists only the rows whose field equals the shown value of a cell of
// the column: a date held in a text column and the date kinds compare the field rendered
// day/month/year, the time kind hours:minutes:seconds, the text kinds as text, the integer
// kind as a number, the decimal kinds as the number the cell shows; any other kind gives
// no condition.
SqlCondition FilterCondition(DbKind kind, const QString& field, const QString& cellKind, bool dateHeldAsText,
                             const QString& value);

// The base query with the conditions joined by AND (the first opening the WHERE clause,
// or joined to the base query's own), the grouping when there is one, and the order.
SqlStatement ListStatement(const QString& baseQuery, const QList<SqlCondition>& conditions, const QString& orderBy,
                           const QString& groupBy = QString());

// One of the four key keySlots of a browser's rows.
struct KeySlot {
    int column = 0;        // grid column (0: the slot is not used)
    QString field;         // database column (empty: not used)
    QString kind = "A";    // "A" compared as text, anything else as a number
};

// Every column of the table where the used keySlots' fields equal their values.
SqlStatement RowEditorStatement(const QString& table, const QList<KeySlot>& keySlots, const QStringList& values);

} // namespace browser
