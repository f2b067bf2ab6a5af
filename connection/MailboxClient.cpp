/*
 * Speaks the mailbox service's protocol over HTTP: a request names its operation in the query, and
 * the answer starts with a line holding a three-character code and a text. Open, Call and Upload
 * build requests, and Send performs them and turns the response into an Answer. Open must succeed
 * first, because it stores the session token that Send adds to later requests until Close. The
 * parsers turn an answer's remaining lines into items and notices.
 */
#include "MailboxClient.h"

#include <QUrl>

namespace jex {

MailboxClient::MailboxClient(Options options, std::function<void(qint64)> moved)
    : options_(std::move(options)), moved_(std::move(moved)) {}

Answer MailboxClient::Send(platform::HttpRequest request, const DataSink& data) {
    request.caFile = options_.caFile;
    request.proxy = options_.proxy;
    request.stallTimeoutS = options_.stallTimeoutS;
    if (!token_.isEmpty()) request.headers.append(qMakePair(QByteArray("X-Sessao"), token_));
    // The callback's counts are added to the total from before this request, not to total_ itself,
    // which would count the same bytes again at each call.
    const qint64 before = total_;
    request.progress = [&](qint64 down, qint64 up) {
        total_ = before + down + up;
        if (moved_) moved_(total_);
        return true;
    };
    // The first line is kept; after a success, what follows goes to the data sink.
    QByteArray head;
    bool inData = false, toSink = false;
    if (data) {
        request.sink = [&](const char* bytes, qint64 size) {
            // Once the first line has ended, pieces go to the caller's sink after "000"; after any
            // other code they are accepted and dropped.
            if (inData) return !toSink || data(bytes, size);
            const QByteArray piece(bytes, static_cast<qsizetype>(size));
            const qsizetype nl = piece.indexOf('\n');
            if (nl < 0) {
                head += piece;
                // A first line that reaches 4096 bytes without a newline makes the sink return
                // false, which bounds the memory it can take.
                return head.size() < 4096;
            }
            head += piece.left(nl + 1);
            inData = true;
            toSink = head.startsWith("000");
            if (!toSink) head += piece.mid(nl + 1);
            // For the piece "000 OK\nAB", nl is 6, so head gets the first 7 bytes and the sink
            // "AB". When nothing follows the newline, the sink is not called with zero bytes.
            return !toSink || nl + 1 == piece.size() || data(bytes + nl + 1, size - nl - 1);
        };
    }
    platform::HttpResponse r = http_.Perform(request);
    // Puts the collected first line where an unsunk body would be, so the parsing below serves
    // both cases.
    if (data && r.ok) r.body = head;
    Answer a;
    if (!r.ok) {
        a.failure = r.error;
        return a;
    }
    a.reached = true;
    if (r.status != 200) {
        a.code = QByteArray::number(r.status);
        a.text = QString::fromLatin1(r.reason);
        // Tells an HTTP status such as 503 from a service code with the same digits.
        a.refusedByHttp = true;
        return a;
    }
    const qsizetype nl = r.body.indexOf('\n');
    const QByteArray first = nl < 0 ? r.body : r.body.left(nl);
    a.code = first.left(3);
    // Skips the code and one separator: "000 abc" gives code "000" and text "abc".
    a.text = QString::fromUtf8(first.mid(4)).trimmed();
    a.rest = nl < 0 ? QByteArray() : r.body.mid(nl + 1);
    // Only a first line shorter than three characters, an empty body included, gets here.
    if (a.code.size() != 3) {
        a.code = "999";
        a.text = QStringLiteral("Resposta sem status");
    }
    return a;
}

Answer MailboxClient::Open(const QString& mailbox, const QString& client, const QString& password) {
    platform::HttpRequest request;
    request.method = "POST";
    request.url = options_.url + QStringLiteral("?operacao=abrir");
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    request.body = "caixa=" + platform::UrlEncode(mailbox) + "&cliente=" + platform::UrlEncode(client) +
                   "&senha=" + platform::UrlEncode(password);
    // Cleared before sending, so that the opening request carries no earlier session's token and a
    // failed opening leaves none behind.
    token_.clear();
    Answer a = Send(request);
    if (a.Ok()) token_ = a.text.toLatin1();
    return a;
}

Answer MailboxClient::Call(const QByteArray& operation, const QList<QPair<QString, QString>>& query, const QByteArray& body,
                           const DataSink& data) {
    platform::HttpRequest request;
    QByteArray url = options_.url.toUtf8() + "?operacao=" + operation;
    for (const auto& [k, v] : query) url += '&' + platform::UrlEncode(k) + '=' + platform::UrlEncode(v);
    request.url = QString::fromUtf8(url);
    // "enviar" is sent as a POST even with an empty body, so an empty block still goes out as an
    // upload.
    if (!body.isEmpty() || operation == "enviar") {
        request.method = "POST";
        request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
        request.body = body;
    }
    return Send(request, data);
}

Answer MailboxClient::Upload(const QByteArray& operation, const QList<QPair<QString, QString>>& query, qint64 size,
                             std::function<qint64(char*, qint64)> source, std::function<bool(qint64)> seek) {
    platform::HttpRequest request;
    QByteArray url = options_.url.toUtf8() + "?operacao=" + operation;
    for (const auto& [k, v] : query) url += '&' + platform::UrlEncode(k) + '=' + platform::UrlEncode(v);
    request.url = QString::fromUtf8(url);
    request.method = "POST";
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
    // Send returns only when the request is over, so whatever source and seek refer to must live
    // until then.
    request.source = std::move(source);
    request.sourceSize = size;
    request.sourceSeek = std::move(seek);
    return Send(request);
}

void MailboxClient::Close() {
    if (token_.isEmpty()) return;
    // The token must still be set here, since Send puts it in the header. The answer is ignored
    // and the token dropped in any case, so a second Close does nothing.
    Call("fechar", {});
    token_.clear();
}

namespace {
// Percent-encoding lets a name or description hold tabs and newlines without breaking the line
// format; a "+" stays a plus.
QString Decoded(const QByteArray& field) { return QUrl::fromPercentEncoding(field); }
QDateTime Stamp(const QByteArray& field) {
    // A text in another form gives an invalid QDateTime, not an error; a valid one is taken as
    // local time.
    return QDateTime::fromString(QString::fromLatin1(field), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

QList<WaitingItem> MailboxClient::ParseItems(const QByteArray& rest) {
    QList<WaitingItem> items;
    for (const QByteArray& line : rest.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        // Also skips the empty piece after the last newline; fields beyond the seventh are
        // ignored.
        if (f.size() < 7) continue;
        WaitingItem i;
        i.id = QString::fromLatin1(f[0]);
        i.from = QString::fromUtf8(f[1]);
        i.sent = Stamp(f[2]);
        i.size = f[3].toLongLong();
        // Lower case gives the hexadecimal digits one form, so that checksums can be compared as
        // text.
        i.sha256 = QString::fromLatin1(f[4]).toLower();
        i.name = Decoded(f[5]);
        i.description = Decoded(f[6]);
        items << i;
    }
    return items;
}

QList<PickUpNotice> MailboxClient::ParseNotices(const QByteArray& rest) {
    QList<PickUpNotice> notices;
    for (const QByteArray& line : rest.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 5) continue;
        // The time is the third field of the line but the last member filled, so f[2] stands out
        // of order here.
        notices << PickUpNotice{QString::fromLatin1(f[0]), QString::fromUtf8(f[1]), Decoded(f[3]), Decoded(f[4]), Stamp(f[2])};
    }
    return notices;
}

} // namespace jex
