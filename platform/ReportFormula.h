#pragma once
// The selection formulas the windows give their reports, turned into a SQL condition with
// bound values, for the subset the windows write:
//   {table.field} op value      op: = <> < > <= >=; value: 'text' (a quote doubled inside),
//                               a number, date(yyyy,mm,dd)
//   {table.field} in ['a', 'b']   (an empty list [] selects nothing)
//   ToText({table.field}) op 'text'
//   conditions joined by and / or (any letter case), in parentheses, with not
// The caller maps each {table.field} to the column of its own statement. A formula outside
// the subset raises platform::NumberedError (the report control's "formula it cannot read").

#include "Value.h"

#include <QList>
#include <QString>
#include <functional>

namespace platform {

struct SqlFragment {
    QString sql;                 // empty for an empty formula
    QList<Value> params;
};

using FormulaColumn = std::function<QString(const QString& table, const QString& field)>;

// The default mapping: the field's name alone, in lower case.
QString FormulaFieldAsColumn(const QString& table, const QString& field);

SqlFragment TranslateSelectionFormula(const QString& formula, const FormulaColumn& column = FormulaFieldAsColumn);

} // namespace platform
