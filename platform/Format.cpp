/*
 * Turns a Value into text by a pattern, choosing the route from the pattern and not from the
 * value's type. A pattern with semicolons is split into sections by sign, one made only of 0, #,
 * point and comma formats a number, and anything else is taken as a date pattern. When the value
 * cannot be read the way its route needs, its own text comes back unchanged. Point and comma in a
 * pattern only mark places; the characters written come from the regional settings.
 */
#include "Format.h"

#include "Regional.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace platform {

namespace {

bool IsNumberPattern(const QString& p) {
    for (QChar c : p)
        if (c != '0' && c != '#' && c != '.' && c != ',') return false;
    return !p.isEmpty();
}

QString FormatNumber(double v, const QString& pattern) {
    const int point = pattern.indexOf('.');
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool grouping = intPart.contains(',');
    int minInt = 0;
    for (QChar c : intPart) if (c == '0') ++minInt;
    int fracZeros = 0, fracPlaces = 0;
    // Zeros are places that are kept and # places that may vanish: "0.0##" rounds to three places
    // but keeps at least one, so 2.5 stays 2.5 and 2 becomes 2.0.
    for (QChar c : fracPart) {
        if (c == '0') { ++fracZeros; ++fracPlaces; }
        else if (c == '#') ++fracPlaces;
    }
    const bool negative = v < 0;
    const double scale = std::pow(10.0, fracPlaces);
    // Half away from zero, on the value as written (1.005 with two places is 1.01).
    const double rounded = std::floor(std::fabs(v) * scale + 0.5 + 1e-9) / scale;
    QString digits = QString::number(rounded, 'f', fracPlaces);
    QString whole = digits, frac;
    if (fracPlaces > 0) {
        whole = digits.section('.', 0, 0);
        frac = digits.section('.', 1, 1);
        while (frac.size() > fracZeros && frac.endsWith('0')) frac.chop(1);
    }
    // With no 0 before the point the lone zero goes, so 0.5 under "#.00" starts with the decimal
    // separator. The padding must come before the grouping, or separators would count as digits.
    if (whole == "0" && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend('0');
    const RegionalSettings r = Regional();
    // Going from right to left keeps the remaining positions valid: 1234567 gets separators at 4
    // and then at 1.
    if (grouping)
        for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, r.thousandsSeparator);
    QString out = whole;
    if (!frac.isEmpty()) out += r.decimalSeparator + frac;
    if (out.isEmpty()) out = "0";
    // The test is on the rounded value, so -0.001 under "0.00" gives 0.00 without a minus sign.
    const bool zero = rounded == 0;
    return (negative && !zero) ? "-" + out : out;
}

// Tries the readings in a fixed order: a real date, a regional date with an optional time, a time
// alone, and last the Value's own conversion. *ok is false only when all of them fail.
QDateTime DateOf(const Value& v, bool* ok) {
    *ok = true;
    if (v.IsDate()) return v.ToDateTime();
    const QString t = v.ToString().trimmed();
    const QDate regional = ParseRegionalDate(t.left(10));
    if (regional.isValid()) {
        // The date takes the first ten characters and the one at index 10 is skipped as the
        // separator. A missing or unreadable time counts as midnight.
        QTime time = QTime::fromString(t.mid(11), "hh:mm:ss");
        if (!time.isValid()) time = QTime::fromString(t.mid(11), "hh:mm");
        return QDateTime(regional, time.isValid() ? time : QTime(0, 0));
    }
    for (const char* f : {"hh:mm:ss", "hh:mm"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(f));
        if (time.isValid()) return QDateTime(QDate(1899, 12, 30), time);
    }
    const QDateTime dt = v.ToDateTime();
    if (dt.isValid()) return dt;
    *ok = false;
    return {};
}

QString FormatDate(const QDateTime& dt, const QString& pattern) {
    QString out;
    // Settles whether "m" is the month or the minute. In "dd/mm/yyyy hh:mm" the first "mm" comes
    // before any hour and is the month, the second follows "hh" and is the minute.
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int n = 1;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c) ++n;
        auto two = [](int x) { return QString::number(x).rightJustified(2, '0'); };
        switch (c.unicode()) {
        case 'd': out += n >= 2 ? two(dt.date().day()) : QString::number(dt.date().day()); break;
        case 'y': out += n >= 3 ? QString::number(dt.date().year()) : two(dt.date().year() % 100); break;
        case 'h': out += n >= 2 ? two(dt.time().hour()) : QString::number(dt.time().hour()); afterHour = true; break;
        case 'n': out += n >= 2 ? two(dt.time().minute()) : QString::number(dt.time().minute()); break;
        case 's': out += n >= 2 ? two(dt.time().second()) : QString::number(dt.time().second()); break;
        case 'm':
            if (afterHour) out += n >= 2 ? two(dt.time().minute()) : QString::number(dt.time().minute());
            else out += n >= 2 ? two(dt.date().month()) : QString::number(dt.date().month());
            break;
        default:
            // Separators leave through this continue, so they do not clear afterHour and the "mm"
            // in "hh:mm" still counts as minutes.
            out += QString(pattern[i]).repeated(n);
            i += n;
            continue;
        }
        // Any other field ends the hour's effect, so in "hh:mm dd/mm" the last "mm" is the month
        // again.
        if (c != 'h' && c != ':') afterHour = c == 'h';
        i += n;
    }
    return out;
}

// A section of a pattern of sections ("#,##0.00;(#,##0.00)"): the characters around its
// number pattern stand as they are.
bool SplitSection(const QString& section, QString& prefix, QString& core, QString& suffix) {
    const auto isPlace = [](QChar c) { return c == '0' || c == '#' || c == '.' || c == ','; };
    int first = 0;
    while (first < section.size() && !isPlace(section[first])) ++first;
    int last = section.size() - 1;
    while (last >= first && !isPlace(section[last])) --last;
    // "(#,##0.00)" splits into "(", "#,##0.00" and ")". Without a place character the core is
    // empty and the prefix is the whole section.
    prefix = section.left(first);
    core = section.mid(first, last - first + 1);
    suffix = section.mid(last + 1);
    return IsNumberPattern(core);
}

} // namespace

QString Format(const Value& value, const QString& pattern) {
    if (value.IsNull() || value.IsEmpty()) return QString();
    if (pattern.isEmpty()) return value.ToString();
    // Sections: positive;negative[;zero]. The negative section writes the number without
    // its sign.
    if (pattern.contains(';')) {
        const QStringList sections = pattern.split(';');
        bool ok = false;
        const double d = value.ToDouble(&ok);
        if (!ok) return value.ToString();
        // value() gives an empty string past the end of the list, so a missing section and an
        // empty one both fall back to the first. There the number keeps its sign: -5 under "0.00;"
        // has a minus, under "0.00;(0.00)" it has parentheses.
        const bool negative = d < 0 && !sections.value(1).isEmpty();
        const bool zero = d == 0 && !sections.value(2).isEmpty();
        const QString& section = negative ? sections[1] : zero ? sections[2] : sections[0];
        QString prefix, core, suffix;
        // A section without places is plain text to show, so 0 under "0.00;(0.00);zero" gives
        // "zero". A core with other characters among its places gives the value's own text.
        if (!SplitSection(section, prefix, core, suffix)) return core.isEmpty() ? section : value.ToString();
        return prefix + FormatNumber(negative ? -d : d, core) + suffix;
    }
    if (IsNumberPattern(pattern)) {
        bool ok = false;
        const double d = value.ToDouble(&ok);
        return ok ? FormatNumber(d, pattern) : value.ToString();
    }
    bool ok = false;
    const QDateTime dt = DateOf(value, &ok);
    return ok ? FormatDate(dt, pattern) : value.ToString();
}

} // namespace platform
