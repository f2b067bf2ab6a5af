#pragma once
// A small SMTP server for the tests of every folder (mail alerts, the SMTP client
// windows): it listens on 127.0.0.1 on a free port in a thread of its own (the client
// under test may block its caller's thread), speaks enough ESMTP for one client at a
// time, offers or withholds AUTH LOGIN/PLAIN and STARTTLS (with a self-signed
// certificate made at start, for 127.0.0.1, whose file CaFile() names), can refuse a
// chosen command or stall at it, and records the dialogue and every mail accepted.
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

struct SmtpTestOptions {
    QString auth = QStringLiteral("LOGIN PLAIN");  // the mechanisms offered; empty: no AUTH
    bool offerStartTls = false;  // "250-STARTTLS", then TLS on the same connection
    // Accepted credentials; with user empty any AUTH succeeds.
    QString user;
    QString password;
    // A command verb ("MAIL", "RCPT", "DATA", "AUTH", "EHLO", ...) answered with a refusal
    // (535 for AUTH, 554 otherwise).
    QString refuse;
    // A command verb at which the server stops answering ("GREETING": before the greeting).
    QString stallAt;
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
    int Connections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace testsupport
