#pragma once
// A small SMTP server for the tests of every folder (mail alerts, the SMTP client
// windows): it listens on 127.0.0.1 on a free port in a thread of its own (the client
// under test may block its caller's thread), speaks enough ESMTP for one client at a
// time, offers or withholds AUTH LOGIN/PLAIN and STARTTLS (with a self-signed
// certificate made at start, for 127.0.0.1, whose file CaFile() names) or TLS from the
// first byte, can refuse a chosen command or stall at it, and records the dialogue, the
// raw bytes received and every mail accepted.
//
// With a script it speaks no SMTP of its own: turn 0 is written when a client connects and
// turn n after the client's n-th line (the whole message after a reply beginning "354"
// counts as one line, ended by "." alone), so a test gives the replies byte for byte: a
// reply split over several writes, two replies in one write, silence, or a close.
//
//   testsupport::SmtpTestServer smtp({.user = "alerta", .password = "s3nha"});
//   ... send to smtp.Address() ("127.0.0.1:<port>") ...
//   ASSERT_EQ(smtp.Mails().size(), 1);
//   EXPECT_EQ(smtp.Mails()[0].recipients, QStringList{"a@b.c"});

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace testsupport {

// One scripted answer: each chunk goes in a write of its own, gapMs after the one before
// (no chunk: the server stays silent); close ends the connection after the last one.
struct SmtpScriptTurn {
    QList<QByteArray> chunks;
    bool close = false;
};

struct SmtpTestOptions {
    QString auth = QStringLiteral("LOGIN PLAIN");  // the mechanisms offered; empty: no AUTH
    bool offerStartTls = false;  // "250-STARTTLS", then TLS on the same connection
    // Accepted credentials; with user empty any AUTH succeeds.
    QString user;
    QString password;
    // A command verb ("MAIL", "RCPT", "DATA", "AUTH", "EHLO", ...) answered with a refusal
    // (535 for AUTH, 554 otherwise).
    QString refuse = {};
    // A command verb at which the server stops answering ("GREETING": before the greeting).
    QString stallAt = {};
    bool implicitTls = false;  // TLS from the first byte (the greeting comes inside it)
    // When not empty the server answers from this script alone (see above); past its end
    // it stays silent.
    QList<SmtpScriptTurn> script = {};
    int gapMs = 150;
};

struct SmtpTestMail {
    QString from;            // of MAIL FROM, without the brackets
    QStringList recipients;  // of RCPT TO, without the brackets
    QByteArray data;         // what came after DATA, dots unstuffed, without the final "."
    QString user;            // the account that authenticated (empty: none)
    bool tls = false;        // sent over TLS
    // The data's headers and body, for checks.
    QString Header(const QString& name) const;
    QString Body() const;
};

class SmtpTestServer {
public:
    explicit SmtpTestServer(SmtpTestOptions options = {});
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    quint16 Port() const;
    QString Address() const;  // "127.0.0.1:<port>"
    QString CaFile() const;   // the certificate of STARTTLS, PEM

    // "C: <line>" for each client line, "S: <line>" for each server line, in order.
    QStringList Dialogue() const;
    // The client's command lines only.
    QStringList Commands() const;
    QList<SmtpTestMail> Mails() const;
    // Every byte the clients sent (after TLS), in order.
    QByteArray Received() const;
    int Connections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace testsupport
