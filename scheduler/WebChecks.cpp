/*
 * Sends two kinds of query to the configured web server and turns the answers into short
 * Portuguese messages. Each query builds its address with WebCheckUrl, lets pending events run,
 * fetches, and has Accepted look for the "OK". FilesWaitingAtService reuses CountFilesToReceive
 * and keeps only the number.
 */
#include "WebChecks.h"

#include "Clock.h"
#include "Globals.h"
#include "Http.h"
#include "InstallSettings.h"
#include "PagedLog.h"
#include "SchedulerState.h"
#include "WebFetchText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Characters 1-2 or 2-3 of the answer are "OK".
bool Accepted(const QString& answer) { return answer.mid(0, 2) == "OK" || answer.mid(1, 2) == "OK"; }

// The value of the text's leading digits (after blanks); no digits count as 0.
qint64 LeadingValue(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = digits.match(text);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    // Eighteen characters, sign included, fit in a qint64, so a longer run of digits is cut
    // instead of overflowing.
    const qint64 value = m.captured(1).left(18).toLongLong(&ok);
    return ok ? value : 0;
}

// Handlers of pending events run inside this call, so shared state may have changed when it
// returns.
void PumpOnce() { QCoreApplication::processEvents(); }

} // namespace

QString WebCheckUrl(const QString& path, const QList<QPair<QString, QString>>& query) {
    QString host = WebServerHost();
    if (host.isEmpty()) return {};
    if (!host.contains(QLatin1String("://"))) host = "http://" + host;
    while (host.endsWith('/')) host.chop(1);
    QString url = host + path;
    for (qsizetype i = 0; i < query.size(); ++i)
        url += (i == 0 ? '?' : '&') + query[i].first + '=' + QString::fromLatin1(platform::UrlEncode(query[i].second));
    return url;
}

// Changes every second, so that a cached answer to an earlier query is not reused.
QString CacheBreaker() { return platform::Now().toString(QStringLiteral("ddMMyyhhmmss")); }

QString SchedulerVersionDigits() {
    const QStringList parts = SchedulerVersionText().split('.');
    QString digits;
    // Each part goes through a number, which drops leading zeros: "1.02.3" gives "123".
    for (const QString& part : parts) digits += QString::number(part.toInt());
    return digits;
}

QString CountFilesToReceive(QString& count) {
    const QString url = WebCheckUrl(QStringLiteral("/lib/TemArqsCxPostal.php"),
                                    {{QStringLiteral("terminal"), MailboxId}, {QStringLiteral("antecach"), CacheBreaker()}});
    PumpOnce();
    QString answer;
    if (!url.isEmpty()) answer = DirectFetch ? WebFetchText(url) : WaitingFetch(url);
    // Emptied before the checks, so a failure leaves count empty beside a message, while "OK0"
    // gives count "0" and no message.
    count.clear();
    if (answer.isEmpty()) return QString::fromUtf8("Erro na verificação...");
    if (!Accepted(answer)) return QString::fromUtf8("WebServer KV&L não localizado.");
    count = answer.mid(answer.indexOf(QLatin1String("OK")) + 2).trimmed();
    const qint64 value = LeadingValue(count);
    if (value == 0) return {};
    return "Você tem " + count + (value > 1 ? " arquivos para receber." : " arquivo para receber.");
}

QString ReportVersions() {
    const QString url = WebCheckUrl(QStringLiteral("/lib/versaomervan.php"),
                                    {{QStringLiteral("terminal"), MailboxId},
                                     {QStringLiteral("versaomervan"), MainProgramVersion},
                                     {QStringLiteral("versaosched"), SchedulerVersionDigits()},
                                     {QStringLiteral("antecach"), CacheBreaker()}});
    PumpOnce();
    const QString answer = url.isEmpty() ? QString() : WaitingFetch(url);
    // An unset host ends here too, like an empty answer; an accepted answer gives an empty text.
    if (answer.isEmpty()) return QString::fromUtf8("Versão verificada.");
    if (!Accepted(answer)) return QString::fromUtf8("WebServer KV&L não localizado.");
    return {};
}

bool FilesWaitingAtService(int& count) {
    QString text;
    CountFilesToReceive(text);
    // On a failed query count keeps its old value; an answer of zero sets it to 0 and also returns
    // false.
    if (text.isEmpty()) return false;
    count = static_cast<int>(LeadingValue(text));
    return count > 0;
}
