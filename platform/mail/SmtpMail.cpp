/*
 * Sends a plain-text mail over SMTP with libcurl and reports the outcome. SendMail cleans the
 * recipients, splits the server address and builds the whole payload in memory before curl starts.
 * During the transfer ReadPayload feeds that payload to curl, while WatchDialogue reads curl's
 * trace to learn whether TLS and AUTH were used and which recipients were refused. Both callbacks
 * work on locals of SendMail, which live through the blocking curl_easy_perform call.
 */
#include "SmtpMail.h"

#include "Clock.h"
#include "LineLog.h"

#include <curl/curl.h>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Text within ASCII goes out as it is; a single character above 0x7E turns the whole value into
// one base64 encoded-word. "Olá" becomes "=?UTF-8?B?T2zDoQ==?=".
QString HeaderText(const QString& text) {
    const QString clean = OneLine(text);
    for (QChar c : clean)
        if (c.unicode() > 0x7E) return "=?UTF-8?B?" + QString::fromLatin1(clean.toUtf8().toBase64()) + "?=";
    return clean;
}

// Drops entries that are blank after trimming and keeps order and duplicates. The envelope and the
// To header both use it, so they list the same recipients.
QStringList CleanRecipients(const QStringList& to) {
    QStringList out;
    for (const QString& r : to) {
        const QString a = OneLine(r).trimmed();
        if (!a.isEmpty()) out << a;
    }
    return out;
}

// The payload and the position of the next byte to send, which stays between 0 and the size of
// data.
struct Upload {
    QByteArray data;
    qsizetype at = 0;
};

// Copies what fits and moves the position on. With 100000 bytes and room for 65536, the calls
// return 65536, 34464 and then 0, which tells curl that the upload is complete.
size_t ReadPayload(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(up->data.size() - up->at);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, up->data.constData() + up->at, n);
    up->at += qsizetype(n);
    return n;
}

// What the dialogue showed: TLS in use, an AUTH sent, and the reply to each RCPT.
struct Watch {
    bool tls = false;
    bool auth = false;
    QString pendingRcpt;  // the address of the RCPT waiting for its reply
    QStringList refused;
    QByteArray in;        // reply text not yet taken whole
};

QString RcptAddress(const QByteArray& command) {
    QString a = QString::fromUtf8(command.mid(8)).trimmed();  // after "RCPT TO:"
    // For "<abc>" the closing bracket is at 4, so three characters from position 1 are taken.
    // Without a closing bracket the length is -1, meaning the rest of the text.
    if (a.startsWith('<')) a = a.mid(1, a.indexOf('>') > 0 ? a.indexOf('>') - 1 : -1);
    return a;
}

// The data is not null-terminated, so the size must bound it. curl requires a return value of 0.
int WatchDialogue(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* w = static_cast<Watch*>(user);
    const QByteArray chunk(data, qsizetype(size));
    switch (type) {
    case CURLINFO_SSL_DATA_IN:
    case CURLINFO_SSL_DATA_OUT:
        w->tls = true;
        break;
    case CURLINFO_HEADER_OUT:
        for (const QByteArray& line : chunk.split('\n')) {
            // The upper-case copy serves only for matching; the address is taken from the original
            // line to keep its case. One pending address is enough because curl waits for the
            // reply to a RCPT before sending the next.
            const QByteArray upper = line.trimmed().toUpper();
            if (upper.startsWith("AUTH")) w->auth = true;
            if (upper.startsWith("RCPT TO:")) w->pendingRcpt = RcptAddress(line.trimmed());
        }
        break;
    case CURLINFO_HEADER_IN:
        // A reply may arrive in pieces, so text is kept until its line feed comes.
        w->in += chunk;
        for (qsizetype nl; (nl = w->in.indexOf('\n')) >= 0;) {
            // "550-text" announces further lines and is skipped; "550 text" closes the reply.
            // Replies with no RCPT pending, such as the greeting, are passed over.
            const QByteArray line = w->in.left(nl).trimmed();
            w->in.remove(0, nl + 1);
            // The last line of a reply: three digits and a blank (or nothing).
            if (line.size() < 3 || (line.size() > 3 && line[3] == '-') || w->pendingRcpt.isEmpty()) continue;
            // Both temporary (4xx) and permanent (5xx) replies count as refusals.
            if (line[0] >= '4' && line[0] <= '5') w->refused << w->pendingRcpt + " (" + QString::fromUtf8(line) + ")";
            // Cleared after acceptance too, so that a later error, for instance to DATA, is not
            // blamed on this recipient.
            w->pendingRcpt.clear();
        }
        break;
    default:
        break;
    }
    return 0;
}

void InitCurlOnce() {
    // The static initialiser runs once, even when several threads send their first mail together.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

} // namespace

// "mail:587" gives host "mail" and port 587. When no port from 1 to 65535 follows the last colon,
// the whole text is the host and the port keeps the default of HostPort.
HostPort SplitSmtpAddress(const QString& address) {
    HostPort hp;
    const QString a = address.trimmed();
    const qsizetype colon = a.lastIndexOf(':');
    bool ok = false;
    const int port = colon > 0 ? a.mid(colon + 1).toInt(&ok) : 0;
    if (ok && port > 0 && port < 65536) {
        hp.host = a.left(colon);
        hp.port = port;
    } else {
        hp.host = a;
    }
    return hp;
}

QByteArray MailPayload(const MailMessage& message) {
    QByteArray out;
    out += "Date: " + Now().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + HeaderText(message.from).toUtf8() + "\r\n";
    out += "To: " + HeaderText(CleanRecipients(message.to).join(", ")).toUtf8() + "\r\n";
    out += "Subject: " + HeaderText(message.subject).toUtf8() + "\r\n";
    out += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    QString body = message.body;
    // Pairs are reduced before lone carriage returns, otherwise each CRLF would become two line
    // breaks. With only line feeds left, the next step can turn every one into CRLF.
    body.replace("\r\n", "\n").replace('\r', '\n');
    out += body.toUtf8().replace("\n", "\r\n");
    if (!out.endsWith("\r\n")) out += "\r\n";
    return out;
}

MailResult SendMail(const SmtpServer& server, const MailMessage& message) {
    MailResult result;
    const QStringList to = CleanRecipients(message.to);
    if (to.isEmpty()) {
        result.error = QStringLiteral("nenhum destinatário");
        return result;
    }
    const HostPort hp = SplitSmtpAddress(server.address);
    if (hp.host.isEmpty()) {
        result.error = QStringLiteral("servidor SMTP não informado");
        return result;
    }
    // Must come before curl_easy_init, which would otherwise do the global setup itself.
    InitCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = QStringLiteral("libcurl não iniciou");
        return result;
    }
    CURL* c = curl.get();
    char errors[CURL_ERROR_SIZE] = {0};
    // A host with colons, such as an IPv6 literal, needs brackets to set it apart from the port in
    // the URL.
    const QByteArray host = hp.host.contains(':') ? '[' + hp.host.toUtf8() + ']' : hp.host.toUtf8();
    const QByteArray url = (server.implicitTls ? "smtps://" : "smtp://") + host + ':' + QByteArray::number(hp.port);
    const QByteArray from = '<' + OneLine(message.from).trimmed().toUtf8() + '>';
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray ca = server.caFile.toLocal8Bit();
    curl_slist* rcpt = nullptr;
    // curl_slist_append copies the string, so the temporary may go. The list itself is not copied
    // by the handle and must last through the transfer, which the guard sees to.
    for (const QString& r : to) rcpt = curl_slist_append(rcpt, ('<' + r.toUtf8() + '>').constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcptGuard(rcpt, curl_slist_free_all);
    Upload upload{MailPayload(message), 0};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    // Keeps curl from using signals for timeouts, which matters in a program with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // With a user and requireTlsForAuth, the transfer fails if TLS cannot be had. Without a user,
    // and without implicit TLS, curl tries STARTTLS and carries on in clear text if the server
    // lacks it.
    const bool tlsOnly = server.implicitTls || (server.requireTlsForAuth && !user.isEmpty());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(tlsOnly ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(server.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(server.totalTimeoutMs));
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // A refused recipient does not stop the mail to the others.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
    Watch watch;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, WatchDialogue);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &watch);
    // curl calls the debug function only in verbose mode; without this, watch would stay empty.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode code = curl_easy_perform(c);
    // Copied before the result code is looked at, so a failed send also reports what the dialogue
    // showed.
    result.tls = watch.tls || server.implicitTls;
    result.authenticated = watch.auth;
    result.refused = watch.refused;
    // Success can come with a non-empty refused list, since some recipients may fail while others
    // are accepted.
    if (code == CURLE_OK) {
        result.ok = true;
        return result;
    }
    result.error = QString::fromUtf8(curl_easy_strerror(code));
    // The buffer often holds more detail than the general text for the code; it is added only when
    // it differs.
    if (errors[0] && QString::fromUtf8(errors) != result.error) result.error += ": " + QString::fromUtf8(errors).trimmed();
    return result;
}

} // namespace platform
