#include "SqlBuilder.h"

#include "Connection.h"
#include "FuncUtils.h"
#include "Regional.h"

#include <QRegularExpression>

namespace {

// While the first character is "0", drop it ("000" becomes empty).
QString StripLeadingZeros(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == '0') ++i;
    return text.mid(i);
}

// Trimmed, empty as "0", every "," as ".".
QString CommaToPoint(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return QStringLiteral("0");
    t.replace(',', '.');
    return t;
}

// A number as it may stand unquoted in a statement: an optional sign, digits, one point.
bool IsPlainNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return re.match(text).hasMatch();
}

// The current-time texts of every kind's dialect: what the raw kind accepts.
bool IsNowFunction(const QString& text) {
    const QString t = text.trimmed();
    return t == "now()" || t == "sysdate" || t == "getdate()";
}

// A date format in the database's notation ("DD/MM/YYYY HH24:MI:SS") as a Qt format.
QString QtDateFormat(const QString& dbFormat) {
    static const std::pair<const char*, const char*> tokens[] = {
        {"YYYY", "yyyy"}, {"HH24", "HH"}, {"YY", "yy"}, {"MM", "MM"}, {"DD", "dd"},
        {"HH", "hh"},     {"MI", "mm"},   {"SS", "ss"}};
    QString out;
    qsizetype i = 0;
    while (i < dbFormat.size()) {
        bool matched = false;
        for (const auto& [db, qt] : tokens) {
            const QLatin1String token(db);
            if (dbFormat.mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0) {
                out += QLatin1String(qt);
                i += token.size();
                matched = true;
                break;
            }
        }
        if (matched) continue;
        const QChar c = dbFormat[i++];
        out += c.isLetter() ? QStringLiteral("'") + c + QStringLiteral("'") : QString(c);
    }
    return out;
}

// A text that reads as a date under the regional settings (with an optional time), or as
// an ISO date.
bool IsDateText(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(' ');
    const QString datePart = blank < 0 ? t : t.left(blank);
    const QString timePart = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    const bool date = platform::ParseRegionalDate(datePart).isValid() ||
                      QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd")).isValid();
    if (!date) return false;
    if (timePart.isEmpty()) return true;
    for (const char* f : {"h:mm:ss", "h:mm", "H:mm:ss", "H:mm"})
        if (QTime::fromString(timePart, QLatin1String(f)).isValid()) return true;
    return false;
}

QString DateText(const platform::Value& value, const QString& format) {
    if (!value.IsDate()) return value.ToString();
    return value.ToDateTime().toString(QtDateFormat(format));
}

QString ToDate(const QString& text, const QString& format) {
    QString t = text, f = format;
    t.replace('\'', QStringLiteral("''"));
    f.replace('\'', QStringLiteral("''"));
    return "TO_DATE('" + t + "','" + f + "')";
}

QString NumberValue(const platform::Value& value, bool doTrim) {
    QString t = value.ToString();
    if (doTrim) t = CommaToPoint(StripLeadingZeros(t.trimmed()));
    return IsPlainNumber(t) ? t : QStringLiteral("NULL");
}

// The SQL value of NewField (both builders).
QString FieldValue(const platform::Value& value, int type, const QString& format, bool doTrim) {
    switch (type) {
    case ftText: {
        QString t = value.ToString();
        if (doTrim) t = t.trimmed();
        if (t.isEmpty()) return QStringLiteral("NULL");
        return '\'' + RemoveChars(QStringLiteral("'"), t) + '\'';
    }
    case ftNumber: return NumberValue(value, doTrim);
    case ftDate: {
        QString t = DateText(value, format);
        if (doTrim) t = t.trimmed();
        return IsDateText(t) ? ToDate(t, format) : QStringLiteral("NULL");
    }
    case ftRaw: return IsNowFunction(value.ToString()) ? value.ToString().trimmed() : QStringLiteral("NULL");
    default: return {};
    }
}

void Append(QString& list, const QString& separator, const QString& item) {
    if (!list.isEmpty()) list += separator;
    list += item;
}

} // namespace

void MakeInsertSql::DoNew() {
    columns_.clear();
    values_.clear();
}

void MakeInsertSql::NewField(const QString& Field, const platform::Value& Value, int FieldType,
                             const QString& DateFormat, bool DoTrim) {
    Append(columns_, QStringLiteral(", "), Field);
    Append(values_, QStringLiteral(", "), FieldValue(Value, FieldType, DateFormat, DoTrim));
}

QString MakeInsertSql::SQL(const QString& TabName) const {
    return "insert into " + TabName + " (" + columns_ + ") " + "values" + " (" + values_ + ")";
}

void MakeUpdateSql::DoNew() {
    assignments_.clear();
    conditions_.clear();
}

void MakeUpdateSql::NewField(const QString& Field, const platform::Value& Value, int FieldType,
                             const QString& DateFormat, const QString&, bool DoTrim) {
    Append(assignments_, QStringLiteral(", "), Field + "=" + FieldValue(Value, FieldType, DateFormat, DoTrim));
}

void MakeUpdateSql::NewWhere(const QString& Field, const platform::Value& Value, int FieldType,
                             const QString& DateFormat, const QString& Operator, bool DoTrim) {
    QString sqlValue;
    switch (FieldType) {
    case ftText: {
        QString t = Value.ToString();
        if (DoTrim) t = t.trimmed();
        sqlValue = db::Connection::Quote(t);
        break;
    }
    case ftDate: {
        QString t = DateText(Value, DateFormat);
        if (DoTrim) t = t.trimmed();
        sqlValue = ToDate(t, DateFormat);
        break;
    }
    default: sqlValue = FieldValue(Value, FieldType, DateFormat, DoTrim); break;
    }
    Append(conditions_, QStringLiteral(" AND "), Field + Operator + sqlValue);
}

QString MakeUpdateSql::SQL(const QString& TabName) const {
    QString sql = "UPDATE " + TabName + " SET " + assignments_;
    if (!conditions_.isEmpty()) sql += " WHERE " + conditions_;
    return sql;
}
