#pragma once
// The loosely typed value of the suite: what a database field, a grid cell or a control
// gives. It is a text, a number (integer, floating or exact decimal), a date, a boolean,
// Null (the database's null) or Empty (no value at all). Each routine that takes a Value
// says how it treats Null and Empty; the conversions here never throw.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <variant>

namespace platform {

class Value {
public:
    enum class Kind { Empty, Null, Text, Integer, Double, Decimal, Date, Boolean };

    Value() = default;                          // Empty
    Value(const QString& text) : v_(text) {}
    Value(const char* text) : v_(QString::fromUtf8(text)) {}
    Value(int n) : v_(static_cast<qint64>(n)) {}
    Value(qint64 n) : v_(n) {}
    Value(double d) : v_(d) {}
    Value(bool b) : v_(b) {}
    Value(const QDateTime& dt) : v_(dt) {}
    Value(const QDate& d) : v_(d.startOfDay()) {}

    static Value Null() { Value v; v.v_ = NullTag{}; return v; }
    static Value Empty() { return Value(); }
    // An exact decimal as the database gives it ("1234.50", "-0.5"); kept as text so that
    // amounts come out digit for digit.
    static Value Decimal(const QString& canonical);

    Kind kind() const;
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsEmpty() const { return kind() == Kind::Empty; }
    bool IsNumber() const;
    bool IsDate() const { return kind() == Kind::Date; }
    bool IsText() const { return kind() == Kind::Text; }

    // Text of the value with "." as the decimal separator and dates as
    // "yyyy-MM-dd hh:mm:ss" ("yyyy-MM-dd" for a date at midnight); Null and Empty give "".
    QString ToString() const;
    // The number the value holds or reads as (a numeric text, "," or "." decimal); 0 and
    // *ok false when it is none.
    double ToDouble(bool* ok = nullptr) const;
    qint64 ToInt64(bool* ok = nullptr) const;
    // The date-time the value holds; a text is read as "dd/MM/yyyy[ hh:mm[:ss]]" or ISO.
    QDateTime ToDateTime() const;
    bool ToBool() const;

    QVariant ToVariant() const;
    static Value FromVariant(const QVariant& v);

    bool operator==(const Value& other) const;
    // The same kind and the same content, so that every conversion of the two gives the
    // same result: unlike ==, a double is compared bit for bit and a date by its time
    // spec and its local date and time as well. Texts that share their data compare at once.
    bool Identical(const Value& other) const;

private:
    struct NullTag { bool operator==(const NullTag&) const { return true; } };
    struct DecimalText { QString text; bool operator==(const DecimalText& o) const { return text == o.text; } };
    std::variant<std::monostate, NullTag, QString, qint64, double, DecimalText, QDateTime, bool> v_;
};

} // namespace platform
