/*
 * Runs SendMail against an SmtpTestServer local to the test and compares the result with what the
 * server recorded: its commands, mails and connection count. Options sets what the server offers,
 * refuses or stalls at, At derives the client's settings from the running server, and Message is
 * the mail most tests share. The server has to exist before At is called, since its address and
 * certificate file come from it.
 */
#include "SmtpMail.h"
#include "SmtpTestServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::SmtpTestOptions;
using testsupport::SmtpTestServer;

namespace {

// The time-outs are far below the defaults of 30 s and 120 s, so a stalled dialogue ends within
// seconds. Without a user the mail goes unauthenticated.
SmtpServer At(const SmtpTestServer& smtp, const QString& user = {}, const QString& password = {}) {
    SmtpServer s;
    s.address = smtp.Address();
    s.user = user;
    s.password = password;
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = 3000;
    s.caFile = smtp.CaFile();
    return s;
}

// refuse and stallAt name a step of the dialogue, such as "RCPT" or "GREETING"; an empty text
// leaves the server cooperative at that point.
SmtpTestOptions Options(const char* refuse, const char* stallAt, const char* user = "", const char* password = "",
                        const char* auth = "LOGIN PLAIN", bool startTls = false) {
    SmtpTestOptions o;
    o.refuse = refuse;
    o.stallAt = stallAt;
    o.user = user;
    o.password = password;
    o.auth = auth;
    o.offerStartTls = startTls;
    return o;
}

// The data holds the edge cases: an empty recipient to drop, one with blanks to trim, accented
// letters, and a line with a lone dot, which SMTP reads as the end of the data unless the client
// doubles it.
MailMessage Message() {
    return {"alerta@empresa.com.br", {"a@x.com", "", " b@y.com "}, QString::fromUtf8("Erro no Mervan - CxPostal:4ABC"),
            QString::fromUtf8("primeira linha\n.\nação")};
}

TEST(SmtpMail, TheAddressNamesThePortOrTakes25) {
    // Text after the colon that is no number is not taken as a port: "smtp.x.com:abc" stays whole
    // as the host, with port 25.
    const struct { const char* text; const char* host; int port; } cases[] = {
        {"smtp.x.com", "smtp.x.com", 25}, {"smtp.x.com:587", "smtp.x.com", 587}, {" 10.0.0.1:2525 ", "10.0.0.1", 2525},
        {"smtp.x.com:abc", "smtp.x.com:abc", 25}};
    for (const auto& c : cases) {
        const HostPort hp = SplitSmtpAddress(c.text);
        EXPECT_EQ(hp.host, c.host) << c.text;
        EXPECT_EQ(hp.port, c.port) << c.text;
    }
}

TEST(SmtpMail, AMailGoesWithTheAccountTheRecipientsAndTheText) {
    for (const char* mechanism : {"PLAIN", "LOGIN"}) {
        SmtpTestServer smtp(Options("", "", "conta", "s3nh@", mechanism));
        const MailResult r = SendMail(At(smtp, "conta", "s3nh@"), Message());
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        // The command may be logged bare ("AUTH PLAIN") or with an initial response after a blank,
        // and either form proves the mechanism.
        EXPECT_TRUE(smtp.Commands().contains(QStringLiteral("AUTH ") + mechanism) ||
                    smtp.Commands().filter(QStringLiteral("AUTH ") + mechanism + ' ').size() == 1)
            << mechanism;
        ASSERT_EQ(smtp.Mails().size(), 1);
        const auto mail = smtp.Mails()[0];
        EXPECT_EQ(mail.user, "conta");
        EXPECT_EQ(mail.from, "alerta@empresa.com.br");
        EXPECT_EQ(mail.recipients, (QStringList{"a@x.com", "b@y.com"}));
        EXPECT_EQ(mail.Header("To"), "a@x.com, b@y.com");
        EXPECT_EQ(mail.Header("Subject"), "Erro no Mervan - CxPostal:4ABC");
        // Each "\n" of the message arrives as CR LF, the last line gains one, and the lone dot is
        // neither lost nor left doubled.
        EXPECT_EQ(mail.Body(), QString::fromUtf8("primeira linha\r\n.\r\nação\r\n"));
        EXPECT_FALSE(mail.tls);
    }
}

TEST(SmtpMail, StartTlsWheneverTheServerOffersItBeforeTheCredentials) {
    SmtpTestServer smtp(Options("", "", "conta", "x", "LOGIN PLAIN", true));
    const MailResult r = SendMail(At(smtp, "conta", "x"), Message());
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_TRUE(smtp.Mails()[0].tls);
    const QStringList commands = smtp.Commands();
    const qsizetype tls = commands.indexOf("STARTTLS");
    ASSERT_GE(tls, 0);
    // Only commands ahead of STARTTLS are examined; an AUTH after it is expected, because an
    // account was given.
    for (qsizetype i = 0; i < tls; ++i) EXPECT_FALSE(commands[i].startsWith("AUTH")) << qPrintable(commands[i]);
}

TEST(SmtpMail, TlsFromTheStartAndCredentialsOnlyInsideTls) {
    // The third case requires TLS from a server that offers none: the mail must fail with no AUTH
    // command recorded, so the credentials stay unsent.
    const struct { bool implicitTls, requireTls, offerStartTls, sent; } cases[] = {
        {true, false, false, true}, {false, true, true, true}, {false, true, false, false}};
    for (const auto& c : cases) {
        SmtpTestOptions o = Options("", "", "conta", "x", "LOGIN PLAIN", c.offerStartTls);
        o.implicitTls = c.implicitTls;
        SmtpTestServer smtp(o);
        SmtpServer server = At(smtp, "conta", "x");
        server.implicitTls = c.implicitTls;
        server.requireTlsForAuth = c.requireTls;
        const MailResult r = SendMail(server, Message());
        EXPECT_EQ(r.ok, c.sent) << qPrintable(r.error) << c.implicitTls << c.offerStartTls;
        ASSERT_EQ(smtp.Mails().size(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_TRUE(smtp.Mails()[0].tls);
        }
        EXPECT_TRUE(smtp.Commands().filter("AUTH").isEmpty() || c.sent);
    }
}

TEST(SmtpMail, FailuresGiveLibcurlsReasonAndNeverHang) {
    struct Case { SmtpTestOptions options; const char* user; };
    // The password "errada" is given in every case but matters only where a user is set; there the
    // server expects "certa".
    const Case cases[] = {
        {Options("RCPT", ""), ""}, {Options("MAIL", ""), ""}, {Options("DATA", ""), ""},
        {Options("", "", "conta", "certa"), "conta"},  // wrong password
        {Options("", "GREETING"), ""}, {Options("", "DATA"), ""}};
    for (const Case& c : cases) {
        SmtpTestServer smtp(c.options);
        QElapsedTimer clock;
        clock.start();
        SmtpServer server = At(smtp, c.user, "errada");
        server.totalTimeoutMs = 1500;
        const MailResult r = SendMail(server, Message());
        const QString which = c.options.refuse + c.options.stallAt + c.user;
        EXPECT_FALSE(r.ok) << qPrintable(which);
        EXPECT_FALSE(r.error.isEmpty()) << qPrintable(which);
        EXPECT_TRUE(smtp.Mails().isEmpty()) << qPrintable(which);
        // The bound leaves ample slack over the 1500 ms total time-out, so a slow machine passes
        // while a wait that ignores the time-out does not.
        EXPECT_LT(clock.elapsed(), 8000) << qPrintable(which);
    }
}

TEST(SmtpMail, NoRecipientLeftSendsNothing) {
    SmtpTestServer smtp;
    const MailResult r = SendMail(At(smtp), {"a@x.com", {"", "  "}, "s", "b"});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // Both entries are blank once trimmed, and zero connections show that the empty list is
    // noticed before the network is used.
    EXPECT_EQ(smtp.Connections(), 0);
}

} // namespace
