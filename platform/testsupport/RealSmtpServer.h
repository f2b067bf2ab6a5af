#pragma once
// A real SMTP server for the tests: Debian's aiosmtpd (python3-aiosmtpd), started as a
// child process on 127.0.0.1 and a free port, through real_smtp_server.py beside this file.
// It can offer STARTTLS with a throw-away certificate (CaFile() names it), take AUTH with
// one account (inside TLS only unless allowPlainAuth), refuse chosen recipients with 550,
// or accept connections and never answer. Each mail accepted and each EHLO, STARTTLS,
// AUTH and RCPT is recorded.
//
//   if (const QString why = testsupport::RealSmtpServer::Unavailable(); !why.isEmpty())
//       GTEST_SKIP() << why.toStdString();
//   testsupport::RealSmtpServer smtp({.startTls = true, .user = "conta", .password = "x"});

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

struct RealSmtpOptions {
    bool startTls = false;
    QString user;      // empty: AUTH is never accepted
    QString password;
    bool allowPlainAuth = false;  // AUTH accepted outside TLS too
    QStringList refuse;           // recipients answered with 550
    bool silent = false;          // accept the connection, never answer
};

struct RealSmtpMail {
    QString from;
    QStringList recipients;
    QString data;
    bool tls = false;
    QString user;  // the account that authenticated (empty: none)
};

struct RealSmtpEvent {
    QString event;  // "EHLO", "HELO", "STARTTLS", "AUTH", "RCPT"
    bool tls = false;
    QString address;  // RCPT
    int reply = 0;    // RCPT
};

class RealSmtpServer {
public:
    // Empty when the server can run here; else why not (for GTEST_SKIP).
    static QString Unavailable();

    explicit RealSmtpServer(RealSmtpOptions options = {});
    ~RealSmtpServer();
    RealSmtpServer(const RealSmtpServer&) = delete;
    RealSmtpServer& operator=(const RealSmtpServer&) = delete;

    bool Started() const { return port_ > 0; }
    QString Address() const;  // "127.0.0.1:<port>"
    QString CaFile() const;   // the STARTTLS certificate (PEM); empty without STARTTLS
    QList<RealSmtpMail> Mails() const;
    QList<RealSmtpEvent> Events() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    bool startTls_ = false;
};

} // namespace testsupport
