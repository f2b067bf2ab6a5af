/*
 * Turns the texts of the schedule boxes into checked values and into the forms the save stores,
 * with no access to windows or database. The readers of day, period and interval share one pattern
 * through LeadingNumber, which gives 0 both for a zero and for a text without digits, so callers
 * that must tell these apart ask HasLeadingDigits first. Refusals come back as an empty optional,
 * and the caller chooses the message. ScheduleKindAndDay chooses without validating, so its result
 * still has to be checked before it is written.
 */
#include "ScheduleRules.h"

#include <QRegularExpression>
#include <QTime>

namespace schedules {

namespace {

const QRegularExpression& LeadingPattern() {
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)\\s*(\\d+)"));
    return re;
}

// The fixed positions can be cut out because IsCompleteTime has already accepted the text as two
// digits, a colon and two digits.
std::optional<QTime> TimeOf(const QString& text) {
    if (!IsCompleteTime(text)) return std::nullopt;
    return QTime(text.left(2).toInt(), text.mid(3, 2).toInt());
}

} // namespace

int LeadingNumber(const QString& text) {
    const QRegularExpressionMatch m = LeadingPattern().match(text);
    if (!m.hasMatch()) return 0;
    // Nine digits at most are read, so the value fits an int: "1234567890" reads as 123456789.
    const int n = m.captured(2).left(9).toInt();
    return m.captured(1) == QLatin1String("-") ? -n : n;
}

bool HasLeadingDigits(const QString& text) { return LeadingPattern().match(text).hasMatch(); }

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

QString DayDigits(const std::array<bool, 7>& ticked) {
    QString digits;
    for (int i = 0; i < 7; ++i)
        if (ticked[i]) digits += QChar('1' + i);
    // Index 0 is Sunday, so ticks at 1, 3 and 5 give "246", Monday, Wednesday and Friday.
    return digits;
}

std::array<bool, 7> DaysOf(const QString& digits) {
    std::array<bool, 7> days{};
    for (int i = 0; i < 7; ++i) days[i] = digits.contains(QChar('1' + i));
    return days;
}

std::optional<QString> DayOfMonthLeft(const QString& text) {
    if (IsBlank(text)) return kBlankDay;
    if (!HasLeadingDigits(text)) return std::nullopt;
    const int n = LeadingNumber(text);
    if (n < 0 || n > 31) return std::nullopt;
    return QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
}

std::optional<QDate> ParseDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d\\d\\d)$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // The text has the day first while QDate takes the year first. The pattern checks digits
    // alone, so 31/02/2024 gets this far and isValid refuses it.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

bool IsCompleteTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    return re.match(text).hasMatch();
}

std::optional<QStringList> IntervalTimes(const QString& interval, const QString& from, const QString& to,
                                         IntervalEnd rule) {
    if (!HasLeadingDigits(interval)) return std::nullopt;
    const int step = LeadingNumber(interval);
    if (step == 0) return std::nullopt;
    // An untouched masked box still holds its colon, which is removed before the blank test. An
    // incomplete start also falls back to 00:00.
    const QTime start = IsBlank(QString(from).remove(':')) ? QTime(0, 0) : TimeOf(from).value_or(QTime(0, 0));
    QTime end(23, 58);
    if (!IsBlank(QString(to).remove(':')) && (rule == IntervalEnd::Carriers || to != QLatin1String("23:59")))
        end = TimeOf(to).value_or(end);
    // QTime wraps at midnight: an end of 23:58 gives 23:59, but 23:59 gives 00:00.
    const QTime bound = end.addSecs(60);
    QStringList times;
    QTime c = start;
    for (;;) {
        if (c > bound) break;
        times << c.toString(QStringLiteral("HH:mm"));
        const QTime n = c.addSecs(qint64(step) * 60);
        // A next time that reads earlier than this one ends the list. From 22:00 every 60 minutes,
        // 22:00 and 23:00 are added, then 00:00 stops it.
        if (c.toString(QStringLiteral("HH:mm")) > n.toString(QStringLiteral("HH:mm"))) break;
        c = n;
    }
    return times;
}

std::optional<QString> PeriodAfterChange(const QString& text) {
    QString cleaned = text;
    // The separators go before the number is read, so "1.2" becomes "12" and is accepted.
    cleaned.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    cleaned = cleaned.trimmed();
    bool ok = false;
    const int n = cleaned.toInt(&ok);
    if (!ok || n < 1 || n > 12) return std::nullopt;
    return cleaned;
}

QString CleanupPreview(const std::optional<QDate>& latest, int months) {
    QString text = QStringLiteral("Irá manter apenas 01/");
    // A month counts as 30 days here: 15/05/2024 with 2 months goes back 60 days to 16/03/2024 and
    // shows "01/03/2024".
    if (latest) text += latest->addDays(-30LL * months).toString(QStringLiteral("MM/yyyy"));
    return text + QStringLiteral(" em diante");
}

KindAndDay ScheduleKindAndDay(const QString& dayOfMonth, const QString& date, const QString& weekdayDigits) {
    // A filled day of the month hides any date and weekdays. "5 " becomes "05", and a text without
    // digits becomes "00", which the save checks refuse.
    if (!IsBlank(dayOfMonth))
        return {QStringLiteral("M"), QStringLiteral("%1").arg(LeadingNumber(dayOfMonth), 2, 10, QChar('0'))};
    if (date.trimmed() != QLatin1String("/  /") && !IsBlank(QString(date).remove('/')))
        return {QStringLiteral("E"), date};
    return {QStringLiteral("S"), weekdayDigits};
}

} // namespace schedules
