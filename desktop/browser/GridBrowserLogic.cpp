/*
 * Builds SQL text and its bound values together and runs nothing. A condition, whether from
 * FilterCondition or supplied by a caller, goes into ListStatement, which appends texts and
 * parameters in the same order, so each question mark meets its own value. RowEditorStatement
 * writes its own where clause from the key slots.
 */
#include "GridBrowserLogic.h"

#include "Connection.h"
#include "SqlDialect.h"

#include <QRegularExpression>

namespace browser {

using platform::Value;

SqlCondition FilterCondition(DbKind kind, const QString& field, const QString& cellKind, bool dateHeldAsText,
                             const QString& value) {
    // The day of a date-and-time cell is its first ten characters ("dd/mm/yyyy"), on
    // every kind: compared whole, a cell with a time never equals a day.
    if (dateHeldAsText || cellKind == "D" || cellKind == "DC")
        return {DayRendering(kind, field) + " = ?", {Value(value.left(10))}};
    if (cellKind == "TE" || cellKind == "TC" || cellKind == "TH") return {field + " = ?", {Value(value)}};
    if (QRegularExpression("^D(0|2|3|4|6|10)$").match(cellKind).hasMatch()) {
        // The number the cell shows: thousands separators out, the decimal comma a point.
        QString n = value.trimmed();
        // Dots go before the comma is turned into one: "1.234,50" becomes "1234,50", then
        // "1234.50", bound as 1234.5. In the other order the new decimal point would be removed
        // too.
        n.remove('.');
        n.replace(',', '.');
        bool ok = false;
        const double d = n.toDouble(&ok);
        return {field + " = ?", {ok ? Value(d) : Value(n)}};
    }
    if (cellKind == "I") {
        bool ok = false;
        const qint64 n = value.trimmed().toLongLong(&ok);
        return {field + " = ?", {ok ? Value(n) : Value(value.trimmed())}};
    }
    if (cellKind == "H") return {TimeRendering(kind, field) + " = ?", {Value(value)}};
    // ListStatement skips this empty condition, so such a column leaves the list unfiltered.
    return {};
}

SqlStatement ListStatement(const QString& baseQuery, const QList<SqlCondition>& conditions, const QString& orderBy,
                           const QString& groupBy) {
    SqlStatement s{baseQuery, {}};
    // Matched as a whole word in any case, so a column named "whereabouts" doesn't count as a
    // clause.
    bool hasWhere = QRegularExpression("\\bwhere\\b", QRegularExpression::CaseInsensitiveOption).match(baseQuery).hasMatch();
    for (const SqlCondition& c : conditions) {
        if (c.IsEmpty()) continue;
        s.sql += (hasWhere ? " and " : " where ") + c.text;
        s.params += c.params;
        hasWhere = true;
    }
    if (!groupBy.isEmpty()) s.sql += " group by " + groupBy;
    if (!orderBy.isEmpty()) s.sql += " order by " + orderBy;
    return s;
}

SqlStatement RowEditorStatement(const QString& table, const QList<KeySlot>& keySlots, const QStringList& values) {
    SqlStatement s{"select * from " + db::Connection::QuoteName(table), {}};
    bool first = true;
    for (int i = 0; i < keySlots.size(); ++i) {
        const KeySlot& k = keySlots[i];
        if (k.field.isEmpty()) continue;
        // Slots and values pair by index; a used slot past the end of values still adds its
        // condition, with an empty text.
        const QString v = i < values.size() ? values[i] : QString();
        s.sql += (first ? " where " : " and ") + k.field + " = ?";
        if (k.kind == "A") s.params << Value(v);
        else {
            bool ok = false;
            // The comma is replaced in a copy, so v keeps its own form if it must be bound as
            // text.
            const double d = QString(v).replace(',', '.').toDouble(&ok);
            s.params << (ok ? Value(d) : Value(v));
        }
        first = false;
    }
    return s;
}

} // namespace browser
