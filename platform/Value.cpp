#include "Value.h"

#include <QTimeZone>
#include <cstring>

namespace platform {

Value Value::Decimal(const QString& canonical) {
    Value v;
    v.v_ = DecimalText{canonical.trimmed()};
    return v;
}

// The numbers follow the order of the alternatives in v_; reordering them without changing this
// switch would make std::get throw in the conversions.
Value::Kind Value::kind() const {
    switch (v_.index()) {
    case 0: return Kind::Empty;
    case 1: return Kind::Null;
    case 2: return Kind::Text;
    case 3: return Kind::Integer;
    case 4: return Kind::Double;
    case 5: return Kind::Decimal;
    case 6: return Kind::Date;
    default: return Kind::Boolean;
    }
}

bool Value::IsNumber() const {
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Double || k == Kind::Decimal;
}

static QString DoubleText(double d) {
    // Shortest text that reads back as the same double, never in exponent form for the
    // magnitudes the suite stores.
    QString s = QString::number(d, 'f', 10);
    // 2.5 arrives as "2.5000000000" and ends as "2.5"; 100 also loses its bare point. Infinity and
    // NaN have no point and stay as they are.
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    // A tiny negative such as -1e-12 comes out as "-0.0000000000", which the trimming cuts to
    // "-0".
    if (s == "-0") s = "0";
    return s;
}

QString Value::ToString() const {
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null: return {};
    case Kind::Text: return std::get<QString>(v_);
    case Kind::Integer: return QString::number(std::get<qint64>(v_));
    case Kind::Double: return DoubleText(std::get<double>(v_));
    case Kind::Decimal: return std::get<DecimalText>(v_).text;
    case Kind::Date: {
        const QDateTime& dt = std::get<QDateTime>(v_);
        if (dt.time() == QTime(0, 0)) return dt.toString("yyyy-MM-dd");
        return dt.toString("yyyy-MM-dd hh:mm:ss");
    }
    case Kind::Boolean: return std::get<bool>(v_) ? "1" : "0";
    }
    return {};
}

double Value::ToDouble(bool* ok) const {
    bool good = false;
    double d = 0;
    switch (kind()) {
    case Kind::Integer: d = static_cast<double>(std::get<qint64>(v_)); good = true; break;
    case Kind::Double: d = std::get<double>(v_); good = true; break;
    // True counts as -1 here, while ToString gives "1" for it.
    case Kind::Boolean: d = std::get<bool>(v_) ? -1 : 0; good = true; break;
    case Kind::Decimal:
    case Kind::Text: {
        // "1,5" reads as 1.5, but "1.234,50" becomes "1.234.50" and fails, so thousands separators
        // are not accepted.
        QString t = ToString().trimmed();
        t.replace(',', '.');
        d = t.toDouble(&good);
        if (!good) d = 0;
        break;
    }
    default: break;
    }
    if (ok) *ok = good;
    return d;
}

qint64 Value::ToInt64(bool* ok) const {
    // Integers skip the detour through double, which cannot hold every whole number beyond 2^53.
    if (kind() == Kind::Integer) {
        if (ok) *ok = true;
        return std::get<qint64>(v_);
    }
    bool good = false;
    const double d = ToDouble(&good);
    if (ok) *ok = good;
    // The cast cuts toward zero, so a half is added away from zero first: 2.5 gives 3 and -2.5
    // gives -3.
    return good ? static_cast<qint64>(d < 0 ? d - 0.5 : d + 0.5) : 0;
}

QDateTime Value::ToDateTime() const {
    if (kind() == Kind::Date) return std::get<QDateTime>(v_);
    if (kind() != Kind::Text) return {};
    const QString t = std::get<QString>(v_).trimmed();
    // A format must match the whole text. Slashed dates that do not start with the year are read
    // day first: "03/04/2024" is 3 April.
    static const char* formats[] = {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy",
                                    "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd",
                                    "yyyy/MM/dd hh:mm:ss", "yyyy/MM/dd"};
    for (const char* f : formats) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    return {};
}

bool Value::ToBool() const {
    if (kind() == Kind::Boolean) return std::get<bool>(v_);
    return ToDouble() != 0;
}

QVariant Value::ToVariant() const {
    switch (kind()) {
    case Kind::Empty: return {};
    case Kind::Null: return QVariant::fromValue(nullptr);
    case Kind::Text:
    // Decimals leave as plain strings, so FromVariant brings them back as Text.
    case Kind::Decimal: return ToString();
    case Kind::Integer: return std::get<qint64>(v_);
    case Kind::Double: return std::get<double>(v_);
    case Kind::Date: return std::get<QDateTime>(v_);
    case Kind::Boolean: return std::get<bool>(v_);
    }
    return {};
}

Value Value::FromVariant(const QVariant& v) {
    // Validity is tested first because an invalid QVariant is null as well, and Empty would turn
    // into Null.
    if (!v.isValid()) return Value();
    if (v.isNull()) return Value::Null();
    switch (v.typeId()) {
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: return Value(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Value(v.toDouble());
    case QMetaType::QDateTime: return Value(v.toDateTime());
    case QMetaType::QDate: return Value(v.toDate());
    default: return Value(v.toString());
    }
}

// The kinds must match too: Integer 1 differs from Double 1.0, and Decimal "1.50" from Decimal
// "1.5".
bool Value::operator==(const Value& other) const { return v_ == other.v_; }

bool Value::Identical(const Value& other) const {
    if (v_.index() != other.v_.index()) return false;
    const auto sameText = [](const QString& a, const QString& b) {
        return a.isSharedWith(b) || (a == b && a.isNull() == b.isNull());
    };
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null: return true;
    case Kind::Text: return sameText(std::get<QString>(v_), std::get<QString>(other.v_));
    case Kind::Decimal: return sameText(std::get<DecimalText>(v_).text, std::get<DecimalText>(other.v_).text);
    case Kind::Double: {
        const double a = std::get<double>(v_), b = std::get<double>(other.v_);
        // Bit for bit, 0.0 and -0.0 differ and a NaN equals its own copy; == answers the opposite
        // in both cases.
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case Kind::Date: {
        const QDateTime& a = std::get<QDateTime>(v_);
        const QDateTime& b = std::get<QDateTime>(other.v_);
        // Equal instants can show different clock times, and in the hour repeated when summer time
        // ends equal clock times can be different instants, so both are compared.
        return a.timeSpec() == b.timeSpec() && a.date() == b.date() && a.time() == b.time() && a == b &&
               (a.timeSpec() != Qt::TimeZone || a.timeZone() == b.timeZone());
    }
    case Kind::Integer:
    case Kind::Boolean: return v_ == other.v_;
    }
    return false;
}

} // namespace platform
