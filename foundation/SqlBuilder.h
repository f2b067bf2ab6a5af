#pragma once
// Builders of the text of one INSERT or one UPDATE statement from field-by-field calls.
// The caller executes the text on its own connection. Text values are made safe for
// their literal; number values must be numbers and raw values the current-time texts of
// SqlNowFunction (anything else becomes NULL), so no value can change the statement.

#include "Value.h"

#include <QString>

// The kinds of a field's value; any other number adds the name without a value.
enum FieldType : int { ftText = 1, ftNumber = 2, ftDate = 3, ftRaw = 4 };

class MakeInsertSql {
public:
    void DoNew();
    void NewField(const QString& Field, const platform::Value& Value, int FieldType,
                  const QString& DateFormat = QString(), bool DoTrim = false);
    // "insert into <TabName> (<columns>) values (<values>)"; the lists stay as they are.
    QString SQL(const QString& TabName) const;

private:
    QString columns_;
    QString values_;
};

class MakeUpdateSql {
public:
    void DoNew();
    // `Unused` has no effect (kept for the callers' argument order).
    void NewField(const QString& Field, const platform::Value& Value, int FieldType,
                  const QString& DateFormat = QString(), const QString& Unused = QString(),
                  bool DoTrim = false);
    void NewWhere(const QString& Field, const platform::Value& Value, int FieldType,
                  const QString& DateFormat = QString(), const QString& Operator = "=",
                  bool DoTrim = false);
    // "UPDATE <TabName> SET <assignments>[ WHERE <conditions>]".
    QString SQL(const QString& TabName) const;

private:
    QString assignments_;
    QString conditions_;
};
