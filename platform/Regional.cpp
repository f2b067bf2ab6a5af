#include "Regional.h"

#include "Dates.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::optional<RegionalSettings> g_override;

// Qt writes the month "MM" and the year "yyyy"; keep the system's text but normalise the
// single-letter forms so that the check reads it as the original platform would.
QString SystemShortDate() {
    QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
    return f;
}
} // namespace

RegionalSettings Regional() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_override) return *g_override;
    }
    // The system's settings are read once: a program's locale does not change while it runs,
    // and the question is asked for every number and date a report writes.
    static const RegionalSettings system = [] {
        const QLocale sys = QLocale::system();
        RegionalSettings r;
        r.shortDateFormat = SystemShortDate();
        r.decimalSeparator = sys.decimalPoint().isEmpty() ? QChar('.') : sys.decimalPoint().at(0);
        r.thousandsSeparator = sys.groupSeparator().isEmpty() ? QChar(',') : sys.groupSeparator().at(0);
        return r;
    }();
    return system;
}

void SetRegionalOverride(std::optional<RegionalSettings> settings) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = std::move(settings);
}

bool IsDayFirstSlashFormat(const QString& shortDateFormat) {
    const QString f = shortDateFormat.left(10).toUpper();
    if (f.size() < 8) return false;
    if (f.mid(0, 2) != "DD" || f.mid(3, 2) != "MM") return false;
    if (f[2] != '/' || f[5] != '/') return false;
    return f.mid(6, 4) == "YYYY" || f.mid(6, 2) == "YY";
}

QDate ParseRegionalDate(const QString& text) {
    const QString t = text.trimmed();
    const QString fmt = Regional().shortDateFormat;
    QDate d = ReadDate(t, fmt);
    if (d.isValid()) return d;
    // The same order with the other year width.
    QString other = fmt;
    if (other.contains("yyyy")) other.replace("yyyy", "yy");
    else other.replace("yy", "yyyy");
    return ReadDate(t, other);
}

QString FormatRegionalDate(const QDate& date) { return date.toString(Regional().shortDateFormat); }

} // namespace platform

namespace platform {

QString FormatGroupedNumber(double value, int decimals) {
    const RegionalSettings r = Regional();
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // The rounded magnitude in units of the last decimal: exact up to 2^53, far beyond any
    // amount of the suite; beyond that the fixed-point text of the value.
    const double scaled = std::round(std::abs(value) * scale);
    QString digits;
    if (scaled < 9e15) {
        digits = QString::number(static_cast<qint64>(scaled));
        if (decimals > 0) digits = digits.rightJustified(decimals + 1, '0');
    } else {
        digits = QString::number(std::abs(value), 'f', decimals).remove('.');
    }
    const bool negative = value < 0 && scaled != 0;
    const qsizetype wholeSize = digits.size() - decimals;
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 2);
    if (negative) out += '-';
    for (qsizetype i = 0; i < wholeSize; ++i) {
        if (i > 0 && (wholeSize - i) % 3 == 0) out += r.thousandsSeparator;
        out += digits[i];
    }
    if (decimals > 0) {
        out += r.decimalSeparator;
        out += QStringView(digits).mid(wholeSize);
    }
    return out;
}

} // namespace platform

namespace platform {

std::optional<double> ParseRegionalNumber(const QString& text) {
    const RegionalSettings r = Regional();
    const QString t = text.trimmed();
    const QString dec = QRegularExpression::escape(QString(r.decimalSeparator));
    const QString th = QRegularExpression::escape(QString(r.thousandsSeparator));
    const QRegularExpression re("^([-+]?)(\\d{1,3}(?:" + th + "\\d{3})+|\\d+)(?:" + dec + "(\\d+))?$");
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) return std::nullopt;
    QString plain = m.captured(1) + QString(m.captured(2)).remove(r.thousandsSeparator);
    if (!m.captured(3).isEmpty()) plain += '.' + m.captured(3);
    bool ok = false;
    const double d = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

} // namespace platform
