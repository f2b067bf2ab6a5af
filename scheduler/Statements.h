#pragma once
// Statements of the send side with their values bound: LastSqlText gets the statement as
// it would read with the values written in (for the error reporters), the database gets
// the values as parameters.

#include "Recordset.h"
#include "Value.h"

#include <QList>
#include <QString>

// A statement's text with its values: `sql` holds "?" marks, `shown` the values written in.
struct BoundStatement {
    QString sql;
    QString shown;
    QList<platform::Value> values;

    // Appends text to both forms.
    BoundStatement& Text(const QString& text);
    // Appends a text that the database gets in one form and the logs show in another.
    BoundStatement& TextAs(const QString& executed, const QString& shownText);
    // Appends one value: "?" to sql, the value as a literal to shown.
    BoundStatement& Bind(const platform::Value& value);
    // " and <column>=?" or, for a null value, " and <column> is null": a null matches its row.
    BoundStatement& AndEquals(const QString& column, const platform::Value& value);

    qint64 Execute() const;   // rows changed
    db::Recordset Open(db::CursorKind cursor = db::CursorKind::Forward) const;
};

// The value as SQL would read it: null, a number, or a quoted text.
QString SqlLiteral(const platform::Value& value);
// The statement as it reads with its values written in place of its "?" marks, in order
// (a "?" inside a quoted text is no mark), for the logs and the error reports.
QString WithValues(const QString& sql, const QList<platform::Value>& values);

// A statement with "?" marks on the main connection, its text recorded as LastSqlText.
db::Recordset QueryMain(const QString& sql, const QList<platform::Value>& values = {});
qint64 RunMain(const QString& sql, const QList<platform::Value>& values = {});
