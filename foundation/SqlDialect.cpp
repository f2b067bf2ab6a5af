#include "SqlDialect.h"

QString ConcatText(DbKind kind, const QStringList& parts) {
    return parts.join(IsSqlServerKind(kind) ? QStringLiteral("+") : QStringLiteral("||"));
}

QString DayRendering(DbKind kind, const QString& field) {
    switch (kind) {
    case DbKind::PostgreSql: return "To_Char(" + field + ", 'dd/mm/yyyy')";
    case DbKind::Oracle: return "to_char(" + field + ", 'dd/mm/yyyy')";
    case DbKind::Access: return "strftime('%d/%m/%Y', " + field + ")";
    default: return "convert(char(10), " + field + ", 103)";
    }
}

QString TimeRendering(DbKind kind, const QString& field) {
    switch (kind) {
    case DbKind::PostgreSql: return "To_Char(" + field + ", 'hh24:mi:ss')";
    case DbKind::Oracle: return "to_char(" + field + ", 'hh24:mi:ss')";
    case DbKind::Access: return "strftime('%H:%M:%S', " + field + ")";
    default: return "convert(char(8), " + field + ", 114)";
    }
}

QString DateLiteral(const QDate& date) { return '\'' + date.toString("yyyy-MM-dd") + '\''; }

QString WholeDaysCondition(const QString& field, const QDate& from, const QDate& to) {
    return " " + field + " >=" + DateLiteral(from) + " and " + field + " < " + DateLiteral(to.addDays(1));
}
