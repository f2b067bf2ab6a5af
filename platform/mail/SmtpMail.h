#pragma once
// One plain-text mail through an SMTP server (libcurl): user-name and password
// authentication when a user is given (the mechanism the server offers), STARTTLS
// whenever the server offers it (or TLS from the first byte), a connect time-out and an
// overall time-out over the whole attempt (connect, dialogue, data) so that a silent server
// cannot hold the caller. The mail goes to every recipient the server accepts; the refused
// ones are reported, and the mail counts as sent when one recipient took it. The text goes
// out as UTF-8.

#include <QString>
#include <QStringList>

namespace platform {

struct SmtpServer {
    // "host" (port 25) or "host:port".
    QString address;
    QString user;      // empty: no authentication
    QString password;
    int connectTimeoutMs = 30000;
    int totalTimeoutMs = 120000;
    // A file of certificates to trust for STARTTLS besides the system's (tests).
    QString caFile;
    // TLS from the first byte on the server's port, in place of STARTTLS.
    bool implicitTls = false;
    // The user name and password go inside TLS only: a server that offers no STARTTLS
    // fails the mail rather than hear them in the clear.
    bool requireTlsForAuth = false;
};

struct MailMessage {
    QString from;
    QStringList to;  // empty entries are dropped
    QString subject;
    QString body;
};

struct MailResult {
    bool ok = false;
    QString error;  // libcurl's reason when the mail did not go out
    bool tls = false;            // the dialogue went inside TLS (STARTTLS or from the first byte)
    bool authenticated = false;  // an AUTH command was sent
    // The recipients the server refused, each as "<address> (<reply>)".
    QStringList refused;
};

// Host and port of an address text ("host:port", else port 25).
struct HostPort {
    QString host;
    int port = 25;
};
HostPort SplitSmtpAddress(const QString& address);

// The whole message as it goes after DATA (headers, an empty line, the body; CR LF).
QByteArray MailPayload(const MailMessage& message);

MailResult SendMail(const SmtpServer& server, const MailMessage& message);

} // namespace platform
