#include "Statements.h"

#include "Connection.h"
#include "Globals.h"
#include "SchedulerState.h"

QString SqlLiteral(const platform::Value& value) {
    using K = platform::Value::Kind;
    switch (value.kind()) {
    case K::Null:
    case K::Empty:
        return QStringLiteral("null");
    case K::Integer:
    case K::Double:
    case K::Decimal:
        return value.ToString();
    default:
        return db::Connection::Quote(value.ToString());
    }
}

QString WithValues(const QString& sql, const QList<platform::Value>& values) {
    QString out;
    out.reserve(sql.size());
    bool quoted = false;
    qsizetype next = 0;
    for (const QChar c : sql) {
        if (c == '\'') quoted = !quoted;
        if (c == '?' && !quoted && next < values.size()) out += SqlLiteral(values[next++]);
        else out += c;
    }
    return out;
}

BoundStatement& BoundStatement::Text(const QString& text) {
    sql += text;
    shown += text;
    return *this;
}

BoundStatement& BoundStatement::TextAs(const QString& executed, const QString& shownText) {
    sql += executed;
    shown += shownText;
    return *this;
}

BoundStatement& BoundStatement::Bind(const platform::Value& value) {
    sql += '?';
    shown += SqlLiteral(value);
    values.append(value);
    return *this;
}

BoundStatement& BoundStatement::AndEquals(const QString& column, const platform::Value& value) {
    if (value.IsNull() || value.IsEmpty()) return Text(" and " + column + " is null");
    return Text(" and " + column + "=").Bind(value);
}

qint64 BoundStatement::Execute() const {
    LastSqlText = shown;
    return MainConnection.ExecuteNonQuery(sql, values);
}

db::Recordset BoundStatement::Open(db::CursorKind cursor) const {
    LastSqlText = shown;
    return MainConnection.Execute(sql, values, cursor);
}

db::Recordset QueryMain(const QString& sql, const QList<platform::Value>& values) {
    LastSqlText = WithValues(sql, values);
    return MainConnection.Execute(sql, values);
}

qint64 RunMain(const QString& sql, const QList<platform::Value>& values) {
    LastSqlText = WithValues(sql, values);
    return MainConnection.ExecuteNonQuery(sql, values);
}
