#include "Regional.h"

#include "Dates.h"

#include <QLocale>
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
    const QLocale sys = QLocale::system();
    RegionalSettings r;
    r.shortDateFormat = SystemShortDate();
    r.decimalSeparator = sys.decimalPoint().isEmpty() ? QChar('.') : sys.decimalPoint().at(0);
    r.thousandsSeparator = sys.groupSeparator().isEmpty() ? QChar(',') : sys.groupSeparator().at(0);
    return r;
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
