/*
 * Drives two SMTP dialogues, one sending plain text and one sending MIME with attachments, and
 * checks what reaches the server, the log and the error text. Most cases script the server's
 * answers: a list of short texts becomes a list of turns, a local test server plays them back, and
 * Run feeds the dialogue fixed input and waits for its Ended signal. The recorded commands and
 * received bytes are then compared with exact expectations. Dates, log names and boundaries depend
 * on the fixture's fixed clock, and month names are checked under a Brazilian default locale. The
 * text routines are also tested alone, and one test uses a real SMTP server for STARTTLS.
 */
#include "Cp1252.h"
#include "HostInfo.h"
#include "SchedulerFixture.h"
#include "SmtpDialogue.h"
#include "RealSmtpServer.h"
#include "SmtpTestServer.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTcpServer>

namespace {

using testsupport::SmtpScriptTurn;
using testsupport::SmtpTestOptions;
using testsupport::SmtpTestServer;

// One scripted answer written as text: CR LF is added at its end, "\n" separates two
// replies of one write, "|" separates writes, a leading "!" closes the connection after
// it, and an empty text is silence.
SmtpScriptTurn Turn(QString text) {
    SmtpScriptTurn turn;
    // The mark is taken off first, so "!" alone leaves an empty text and closes without sending,
    // while "!250 fila" sends its reply and then closes.
    if (text.startsWith('!')) {
        turn.close = true;
        text.remove(0, 1);
    }
    // Returning before the line end is added keeps silence silent; otherwise an empty text would
    // send a blank line.
    if (text.isEmpty()) return turn;
    // This must come before the final CR LF is added, or that line end would itself turn into CR
    // CR LF.
    text.replace("\n", "\r\n");
    text += "\r\n";
    // Splitting comes last, so the line end travels with the final write: "22|0 ola" becomes "22"
    // and then "0 ola" with CR LF.
    for (const QString& chunk : text.split('|')) turn.chunks << chunk.toLatin1();
    return turn;
}

// The first text answers the connection itself and each later one the client's next step, so a
// script normally opens with a 220 greeting.
SmtpTestOptions Script(const QStringList& turns, bool tls = false) {
    SmtpTestOptions o;
    for (const QString& t : turns) o.script << Turn(t);
    o.implicitTls = tls;
    return o;
}

class SmtpDialogueTest : public SchedulerTest {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        // A Brazilian default locale makes a date routine that follows the locale differ from one
        // that must keep English names.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        host_ = platform::ComputerName();
    }
    void TearDown() override {
        // The default locale belongs to the whole process, so it is put back before other tests
        // run.
        QLocale::setDefault(QLocale::c());
        SchedulerTest::TearDown();
    }
    // Runs the dialogue to its end (or gives up after a few seconds).
    void Run(SmtpDialogue& d, const QString& server, const QStringList& to) {
        // The message's second line begins with a dot, so a run that reaches the body also
        // exercises dot-stuffing.
        d.input.smtp = server;
        d.input.from = "eu@x.com";
        d.input.subject = "Assunto";
        d.input.destinations = to;
        d.input.message = "linha 1\n.ponto";
        // A short limit keeps the silent-server cases well inside the 5000 ms wait below. The
        // expected error text still says 15 seconds, because it does not follow this value.
        d.timeoutMs = 700;
        // The spy has to exist before the start. Its wait counts signals that arrive while it runs
        // the event loop, not earlier ones.
        QSignalSpy ended(&d, &SmtpDialogue::Ended);
        d.StartConnection();
        // A failed ASSERT leaves this helper and not the calling test, so the caller's own checks
        // still run after it.
        ASSERT_TRUE(ended.wait(5000));
        EXPECT_EQ(ended.count(), 1);
    }
    // The suffix is the fixture clock's date, 7 March 2026, as yyMMdd. The file holds Windows-1252
    // bytes, so they are decoded before accented lines are compared.
    QStringList LogLines(const QString& stem) {
        QStringList out;
        for (const QString& l : platform::SplitLines(platform::FromCp1252(Home().Read(stem + "260307.LOG"))))
            out << l;
        return out;
    }
    // The name the dialogues announce in EHLO and HELO; it differs between machines, so expected
    // commands are built from it.
    QString host_;
};

TEST_F(SmtpDialogueTest, TextRoutines) {
    // The rows show a slash taking precedence while one remains: "a;b/c" splits only at the slash,
    // but "a/b;c" gives "a" and then, with no slash left, splits "b;c". A trailing separator adds
    // no item, an inner empty item is kept, and empty text still gives one empty item.
    const struct { const char* text; QStringList items; } splits[] = {
        {"a;b/c", {"a;b", "c"}}, {"a/b;c", {"a", "b", "c"}}, {"a/", {"a"}},   {"a//b", {"a", "", "b"}},
        {"", {""}},              {" x ; y ", {"x", "y"}},    {";", {""}}};
    for (const auto& c : splits) EXPECT_EQ(smtptext::FillDestinations(c.text), c.items) << c.text;
    // Paths contain slashes, so here the semicolon alone separates. The blank after it is trimmed
    // and the trailing one adds nothing.
    EXPECT_EQ(smtptext::FillAttachments("/srv/a.zip; /srv/b.zip;"), (QStringList{"/srv/a.zip", "/srv/b.zip"}));
    EXPECT_EQ(smtptext::FillAttachments(""), QStringList{""});

    // The accented row fixes the byte encoding: "usuário" is 7 bytes in Windows-1252, two whole
    // groups and one byte over, hence "==". In UTF-8 it would be 8 bytes and end in a single "=".
    const struct { const char* text; const char* b64; } strings[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"usuário", "dXN14XJpbw=="}};
    for (const auto& c : strings) EXPECT_EQ(smtptext::EncodeBase64String(QString::fromUtf8(c.text)), c.b64) << c.text;
    EXPECT_EQ(smtptext::CharCodeOrZero(""), 0);
    EXPECT_EQ(smtptext::CharCodeOrZero("A"), 65);
    EXPECT_EQ(smtptext::CharCodeOrZero(QString::fromUtf8("é")), 233);
    // The euro sign separates Windows-1252 from Unicode: its byte is 128, while its Unicode number
    // is 8364.
    EXPECT_EQ(smtptext::CharCodeOrZero(QString::fromUtf8("€")), 128);

    // Both kinds of slash end a folder, even mixed in one path. In the last row the folder goes,
    // leaving "d:e:f", then one prefix up to a colon, so the later colon stays in the name.
    const struct { const char* path; const char* name; } names[] = {
        {"C:\\Envia\\ARQ001.zip", "ARQ001.zip"}, {"C:ARQ001.zip", "ARQ001.zip"}, {"/srv/envia/a.txt", "a.txt"},
        {"plain", "plain"},                      {"C:\\a/b\\c.z", "c.z"},         {"/x/d:e:f", "e:f"}};
    for (const auto& c : names) EXPECT_EQ(smtptext::ExtractFileName(c.path), c.name) << c.path;

    const QByteArray line68 = QByteArray(51, 'x').toBase64();
    // The leading CR LF is there even for an empty file; it becomes the blank line between a MIME
    // part's headers and its content. 51 bytes are 17 whole groups, 68 characters. With 52 or 53
    // the padded rest stays on that line, but 54 adds a whole group, which opens a new one.
    const struct { int size; QByteArray encoded; } files[] = {
        {0, "\r\n"},
        {4, "\r\neHh4eA==\r\n"},
        {51, "\r\n" + line68 + "\r\n"},
        {52, "\r\n" + line68 + "AA==\r\n"},  // the short group goes on the full line: 72
        {53, "\r\n" + line68 + "AAA=\r\n"},
        {54, "\r\n" + line68 + "\r\nAAAA\r\n"}};
    for (const auto& c : files) {
        QByteArray bytes(c.size, '\0');
        // Bytes past the 51st stay zero, so whatever follows the full line encodes as the letter A
        // and is easy to tell from the x part.
        for (int i = 0; i < qMin(c.size, 51); ++i) bytes[i] = 'x';
        EXPECT_EQ(smtptext::EncodeBase64(bytes), c.encoded) << c.size;
    }
    // The fourth byte alone: its two low bits and four zero bits make the second character.
    EXPECT_EQ(smtptext::EncodeBase64("abc\x03"), "\r\nYWJj" "Aw==\r\n");

    // December and August are spelled differently in the two languages, so a routine using the
    // wrong names fails: the mail form must stay English and the plain form Portuguese, under the
    // same default locale.
    const struct { QDateTime when; const char* mail; const char* plain; } dates[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 33)), "Tue, 05 Mar 2024 14:07:33 -0000", "05 mar 24 14:07:33"},
        {QDateTime(QDate(2026, 12, 27), QTime(0, 0, 1)), "Sun, 27 Dec 2026 00:00:01 -0000", "27 dez 26 00:00:01"},
        {QDateTime(QDate(2025, 8, 9), QTime(23, 59, 0)), "Sat, 09 Aug 2025 23:59:00 -0000", "09 ago 25 23:59:00"}};
    for (const auto& c : dates) {
        EXPECT_EQ(smtptext::DateTimeForEmail(c.when), c.mail);
        EXPECT_EQ(smtptext::PlainMailDate(c.when), c.plain);
    }

    // Accents are escaped from their Windows-1252 bytes. A blank is escaped at the end of the
    // text, where transport might strip it, but not inside a line. A bare LF becomes CR LF, and an
    // existing CR LF is not doubled.
    const struct { const char* text; const char* qp; } qps[] = {
        {"abc", "abc"},
        {"a=b", "a=3Db"},
        {"ação", "a=E7=E3o"},
        {"fim ", "fim=20"},
        {"um\ndois\r\n", "um\r\ndois\r\n"},
        {"meio \tfim", "meio \tfim"}};
    for (const auto& c : qps) EXPECT_EQ(smtptext::QuotedPrintable(QString::fromUtf8(c.text)), c.qp) << c.text;
    // A soft break spends one character on "=", so 75 characters plus that sign make the 76
    // allowed: 80 become 75 and 5.
    EXPECT_EQ(smtptext::QuotedPrintable(QString(80, 'x')), QString(75, 'x') + "=\r\n" + QString(5, 'x'));
    // Only a dot at the start of a line gets another one; the dot after "b" is left alone. Without
    // this, a line holding a single dot would end the message early.
    EXPECT_EQ(smtptext::DotStuff(".a\r\nb.\r\n..c"), "..a\r\nb.\r\n...c");
}

// The number after the time stamp is what tells two boundaries of the same second apart, as nested
// multiparts need. It belongs to the object, so another dialogue starts again at 1.
TEST_F(SmtpDialogueTest, BoundariesCountOnWhileTheDialogueLives) {
    now_ = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 33));
    EnviaEmailAnexoDialogue d;
    EXPECT_EQ(d.GenerateBoundary(), "------=_ZIDUDOD_202403051407331");
    EXPECT_EQ(d.GenerateBoundary(), "------=_ZIDUDOD_202403051407332");
    EnviaEmailAnexoDialogue other;
    EXPECT_EQ(other.GenerateBoundary(), "------=_ZIDUDOD_202403051407331");
}

// The plain-text dialogue against scripted servers: the commands it sends and how it ends.
TEST_F(SmtpDialogueTest, PlainDialogueFollowsTheReplies) {
    const QString timeout = "Erro de Timeout (15 segundos sem atividade)";
    const QString helo = "EHLO " + host_;
    // Commands must match exactly and in order. In the LOGIN case the two base64 lines are the
    // user name and password set below, and MAIL FROM is sent again before the next recipient. In
    // the last case QUIT gets no answer, yet there is no error: the 250 after the body has already
    // decided success.
    const struct {
        const char* name;
        QStringList script;
        QStringList to;
        QStringList commands;
        QString error;
        bool plainAuth = true;
    } cases[] = {
        {"sent", {"220 ola", "250 oi", "250 ok", "250 ok", "250 ok", "354 vai", "250 fila", "221 tchau"},
         {"a@x.com", "b@x.com"},
         {helo, "MAIL FROM: <eu@x.com>", "RCPT TO: <a@x.com>", "RCPT TO: <b@x.com>", "DATA", "QUIT"}, ""},
        {"251 sends DATA at once", {"220 ola", "250 oi", "250 ok", "251 repassa", "354 vai", "250 fila", "221 tchau"},
         {"a@x.com", "b@x.com"}, {helo, "MAIL FROM: <eu@x.com>", "RCPT TO: <a@x.com>", "DATA", "QUIT"}, ""},
        {"550 then LOGIN, resumes after the refused recipient",
         {"220 ola", "250 oi", "250 ok", "550 autentique", "334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6", "235 ok", "250 ok",
          "250 ok", "354 vai", "250 fila", "221 tchau"},
         {"a@x.com", "b@x.com"},
         {helo, "MAIL FROM: <eu@x.com>", "RCPT TO: <a@x.com>", "AUTH LOGIN", "Y29udGE=", "czNuaGE=",
          "MAIL FROM: <eu@x.com>", "RCPT TO: <b@x.com>", "DATA", "QUIT"},
         ""},
        {"no LOGIN over a plain connection unless allowed", {"220 ola", "250 oi", "250 ok", "550 autentique"},
         {"a@x.com"}, {helo, "MAIL FROM: <eu@x.com>", "RCPT TO: <a@x.com>"}, timeout, false},
        {"replies split and multi-line are taken whole",
         {"22|0 ola", "250-oi|\n250-SIZE|\n250 HELP", "2|5|0 ok", "250 ok", "354 vai", "250 fila", "221 tchau"},
         {"a@x.com"}, {helo, "MAIL FROM: <eu@x.com>", "RCPT TO: <a@x.com>", "DATA", "QUIT"}, ""},
        {"an error reply leaves it to the time-out", {"220 ola", "421 ocupado"}, {"a@x.com"}, {helo}, timeout},
        {"an unnamed code below 400 does nothing", {"220 ola", "211 estado"}, {"a@x.com"}, {helo}, timeout},
        {"a silent server", {""}, {"a@x.com"}, {}, timeout},
        {"an old server refuses EHLO: HELO", {"220 ola", "502 comando", "250 oi", "250 ok", "250 ok", "354 vai",
                                              "250 fila", "221 tchau"},
         {"a@x.com"}, {helo, "HELO " + host_, "MAIL FROM: <eu@x.com>", "RCPT TO: <a@x.com>", "DATA", "QUIT"}, ""},
        {"the server closes", {"220 ola", "!"}, {"a@x.com"}, {helo}, QString::fromUtf8("Conexão encerrada pelo servidor")},
        {"closed after the message was taken", {"220 ola", "250 oi", "250 ok", "250 ok", "354 vai", "!250 fila"},
         {"a@x.com"}, {helo, "MAIL FROM: <eu@x.com>", "RCPT TO: <a@x.com>", "DATA", "QUIT"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer smtp(Script(c.script));
        EnviaEmailDialogue d;
        d.userName = "conta";
        d.password = "s3nha";
        // With this off, a 550 on an unencrypted connection starts no LOGIN, and the dialogue runs
        // into its time-out.
        d.transport.plainAuthAllowed = c.plainAuth;
        Run(d, smtp.Address(), c.to);
        EXPECT_EQ(d.errorMsg, c.error);
        EXPECT_EQ(smtp.Commands(), c.commands);
    }
}

TEST_F(SmtpDialogueTest, PlainDialogueBodyLogAndErrorLines) {
    SmtpTestServer smtp(Script({"220 ola", "250 oi", "250 ok", "550 autentique", "334 VXNlcm5hbWU6",
                                "334 UGFzc3dvcmQ6", "235 ok", "250 ok", "250 ok", "354 vai", "250 fila", "221 tchau"}));
    EnviaEmailDialogue d;
    d.userName = "conta";
    d.password = "s3nha";
    d.transport.plainAuthAllowed = true;  // a plain connection: the setting allows the LOGIN
    QStringList status;
    // Connected before the run, so that the earliest status lines are collected too.
    QObject::connect(&d, &SmtpDialogue::Status, [&](const QString& s) { status << s; });
    Run(d, smtp.Address(), {"a@x.com", "b@x.com"});
    EXPECT_EQ(d.errorMsg, "");
    // The headers list both recipients although the server refused the first, since they come from
    // the input and not from the accepted addresses. ".ponto" gains a dot, and the lone dot closes
    // the message.
    const QByteArray body = "DATE: 07 mar 26 14:05:09\r\nFROM: eu@x.com\r\nTO: <a@x.com>,\r\n    <b@x.com>\r\n"
                            "SUBJECT: Assunto\r\n\r\nlinha 1\r\n..ponto\r\n.\r\n";
    // Comparing the tail from DATA to QUIT proves that nothing was sent before, between or after
    // the expected body lines.
    EXPECT_TRUE(smtp.Received().endsWith("DATA\r\n" + body + "QUIT\r\n")) << smtp.Received().toStdString();

    const QStringList log = LogLines("ZidUdod_");
    // After the time, ">" marks what was sent, "<" what was received and a blank a note. The body
    // is one entry, so its later lines have no time. "Enviando Senha" is followed directly by the
    // server's answer: the password line is left out, while the user name is logged.
    const QStringList expected = {
        "14:05:09  Conectando " + smtp.Address(),
        "14:05:09  Conectado ao servidor",
        "14:05:09 <220 ola",
        "14:05:09 >" + QString("EHLO ") + host_,
        "14:05:09 <250 oi",
        QString::fromUtf8("14:05:09  Conexão sem TLS (o servidor não ofereceu STARTTLS)"),
        "14:05:09  Enviando email do remetente",
        "14:05:09 >MAIL FROM: <eu@x.com>",
        "14:05:09 <250 ok",
        QString::fromUtf8("14:05:09  Enviando o endereco do destinatário: a@x.com"),
        "14:05:09 >RCPT TO: <a@x.com>",
        "14:05:09 <550 autentique",
        "14:05:09  Autenticando",
        "14:05:09 >AUTH LOGIN",
        "14:05:09 <334 VXNlcm5hbWU6",
        "14:05:09  Enviando Login",
        "14:05:09 >Y29udGE=",
        "14:05:09 <334 UGFzc3dvcmQ6",
        "14:05:09  Enviando Senha",
        "14:05:09 <235 ok",
        "14:05:09  Enviando email do remetente",
        "14:05:09 >MAIL FROM: <eu@x.com>",
        "14:05:09 <250 ok",
        QString::fromUtf8("14:05:09  Enviando o endereco do destinatário: b@x.com"),
        "14:05:09 >RCPT TO: <b@x.com>",
        "14:05:09 <250 ok",
        "14:05:09  Preparando para enviar a mensagem",
        "14:05:09 >DATA",
        "14:05:09 <354 vai",
        "14:05:09  Enviando o corpo da mensagem",
        "14:05:09 >DATE: 07 mar 26 14:05:09",
        "FROM: eu@x.com",
        "TO: <a@x.com>,",
        "    <b@x.com>",
        "SUBJECT: Assunto",
        "",
        "linha 1",
        "..ponto",
        ".",
        "14:05:09 <250 fila",
        "14:05:09  Fechando conexao",
        "14:05:09 >QUIT",
        "14:05:09 <221 tchau",
        "14:05:09  E-mail enviado corretamente"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(Home().Read("ZidUdod_260307.LOG").contains("czNuaGE="));
    EXPECT_FALSE(status.join('\n').contains("s3nha"));
    EXPECT_EQ(status.last(), "E-mail enviado corretamente");

    // An error reply stays in ErrorMsg until the time-out replaces it.
    SmtpTestServer busy(Script({"220 ola", "421 ocupado"}));
    EnviaEmailDialogue e;
    QStringList errors;
    QObject::connect(&e, &SmtpDialogue::Status, [&](const QString& s) { errors << s; });
    Run(e, busy.Address(), {"a@x.com"});
    // The last two status lines are compared because errorMsg keeps just the final text, and the
    // server's reply would be lost there.
    EXPECT_EQ(errors.mid(errors.size() - 2),
              (QStringList{QString::fromUtf8("Erro na transação do email: 421 ocupado"),
                           "Erro de Timeout (15 segundos sem atividade)"}));

    // A refused connection.
    QTcpServer closed;
    // Port 0 lets the system choose a free port; once closed, nothing listens on it and a
    // connection is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    EnviaEmailDialogue f;
    Run(f, "127.0.0.1:" + QString::number(port), {"a@x.com"});
    // Zero is Qt's code for a refused connection. The text after the colon varies with the
    // platform, so just the prefix is compared.
    EXPECT_TRUE(f.errorMsg.startsWith("Ocorreu um erro [0] : ")) << f.errorMsg.toStdString();
}

TEST_F(SmtpDialogueTest, LoginGoesInsideTlsFromTheStart) {
    // The 550 answers MAIL FROM here and not a recipient; the LOGIN still follows, and MAIL FROM
    // is then repeated.
    SmtpTestServer smtp(Script({"220 ola", "250 oi", "550 autentique", "334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6",
                                "235 ok", "250 ok", "250 ok", "354 vai", "250 fila", "221 tchau"},
                               true));
    EnviaEmailDialogue d;
    d.userName = "conta";
    d.password = "s3nha";
    d.transport = {true, false, smtp.CaFile()};
    Run(d, smtp.Address(), {"a@x.com"});
    EXPECT_EQ(d.errorMsg, "");
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_TRUE(smtp.Mails()[0].tls);
    // The password must really reach the server, the counterpart of the log check that it is not
    // written down.
    EXPECT_TRUE(smtp.Commands().contains("czNuaGE="));

    // A certificate the client does not trust ends it as a socket error.
    SmtpTestServer untrusted(Script({"220 ola"}, true));
    EnviaEmailDialogue e;
    // No CA file is given, so the server's certificate cannot be verified and the handshake fails
    // before the first command.
    e.transport.tls = true;
    Run(e, untrusted.Address(), {"a@x.com"});
    EXPECT_TRUE(e.errorMsg.startsWith("Ocorreu um erro [")) << e.errorMsg.toStdString();
    EXPECT_TRUE(untrusted.Commands().isEmpty());
}

// Both windows' dialogues against a real SMTP server (aiosmtpd): STARTTLS whenever it is
// offered, the dialogue again inside TLS, and the dialogue log saying which was used.
TEST_F(SmtpDialogueTest, BothDialoguesTakeStartTlsWhenARealServerOffersIt) {
    if (const QString why = testsupport::RealSmtpServer::Unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    for (const bool startTls : {true, false}) {
        for (const bool attachments : {false, true}) {
            SCOPED_TRACE(std::string(startTls ? "STARTTLS" : "plain") + (attachments ? ", attachments" : ", plain text"));
            testsupport::RealSmtpServer smtp({.startTls = startTls, .user = {}, .password = {}, .allowPlainAuth = false,
                                              .refuse = {}, .silent = false});
            ASSERT_TRUE(smtp.Started());
            std::unique_ptr<SmtpDialogue> d;
            if (attachments) d = std::make_unique<EnviaEmailAnexoDialogue>();
            else d = std::make_unique<EnviaEmailDialogue>();
            // The client needs the server's own CA to accept its certificate once STARTTLS begins.
            d->transport.caFile = smtp.CaFile();
            Run(*d, smtp.Address(), {"a@x.com"});
            EXPECT_EQ(d->errorMsg, "");
            ASSERT_EQ(smtp.Mails().size(), 1);
            EXPECT_EQ(smtp.Mails()[0].tls, startTls);
            EXPECT_EQ(smtp.Mails()[0].recipients, QStringList{"a@x.com"});
            // What was learnt before the handshake must be dropped, so a second EHLO is expected
            // inside TLS. Recipients are left out because they are checked above.
            QStringList events;
            for (const auto& e : smtp.Events())
                if (e.event != "RCPT") events << e.event + (e.tls ? "/tls" : "");
            const QStringList expected = startTls ? QStringList{"EHLO", "STARTTLS", "EHLO/tls"} : QStringList{"EHLO"};
            EXPECT_EQ(events, expected);
            const QString line = startTls ? QString::fromUtf8("Conexão protegida por STARTTLS")
                                          : QString::fromUtf8("Conexão sem TLS (o servidor não ofereceu STARTTLS)");
            EXPECT_EQ(LogLines(attachments ? "EnviaEmailAnexo_" : "ZidUdod_").filter(line).size(), 1);
            // The log's name depends on the dialogue and the day, so both values of startTls would
            // share one file; removing it gives each pass its own.
            QFile::remove(d->LogFile());
        }
    }
}

// The dialogue of the window with attachments: one reply line per arrival.
TEST_F(SmtpDialogueTest, AttachmentDialogueFollowsTheReplies) {
    const QString timeout = "Erro de Timeout (15 segundos sem atividade)";
    const QString helo = "EHLO " + host_;
    // This dialogue sends the sender without angle brackets, unlike the plain-text one.
    const QStringList sent = {helo, "MAIL FROM: eu@x.com", "RCPT TO: <a@x.com>", "DATA", "QUIT"};
    // A 550 or 235 ends this dialogue at once with the reply as its error, with no LOGIN attempt.
    // Where two replies arrive together, the 250 behind the greeting is not acted on, so no MAIL
    // FROM follows and the time-out ends the case.
    const struct {
        const char* name;
        QStringList script;
        QStringList commands;
        QString error;
    } cases[] = {
        {"sent", {"220 ola", "250 oi", "250 ok", "250 ok", "354 vai", "250 fila", "221 tchau"}, sent, ""},
        {"a reply split over two arrivals", {"220 ola", "25|0 oi", "250 ok", "250 ok", "354 vai", "250 fila", "221 tchau"},
         sent, ""},
        {"two replies at once: the second waits", {"220 ola\n250 extra", ""}, {helo}, timeout},
        {"550 ends it at once", {"220 ola", "250 oi", "550 recusado"}, {helo, "MAIL FROM: eu@x.com"},
         QString::fromUtf8("Erro na transação do email: 550 recusado")},
        {"235 is no answer here", {"220 ola", "235 ok"}, {helo}, QString::fromUtf8("Erro na transação do email: 235 ok")},
        {"251 sends DATA", {"220 ola", "250 oi", "250 ok", "251 repassa", "354 vai", "250 fila", "221 tchau"},
         sent, ""},
        {"a silent server", {"220 ola", ""}, {helo}, timeout},
        {"the server closes", {"220 ola", "250 oi", "!"}, {helo, "MAIL FROM: eu@x.com"},
         QString::fromUtf8("Conexão encerrada pelo servidor")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer smtp(Script(c.script));
        EnviaEmailAnexoDialogue d;
        Run(d, smtp.Address(), {"a@x.com"});
        EXPECT_EQ(d.errorMsg, c.error);
        EXPECT_EQ(smtp.Commands(), c.commands);
    }
    // The split reply logs "<" alone for its first part.
    EXPECT_TRUE(LogLines("EnviaEmailAnexo_").contains("14:05:09 <"));
}

TEST_F(SmtpDialogueTest, AttachmentBodyIsByteExact) {
    // Four bytes leave a padded group at the end, and the empty file checks that a part without
    // content still gets its headers and blank line.
    Home().Write("ARQ001.zip", "abc\x03");
    Home().Write("vazio.txt", "");
    for (const bool withFiles : {true, false}) {
        SCOPED_TRACE(withFiles);
        SmtpTestServer smtp(Script({"220 ola", "250 oi", "250 ok", "250 ok", "250 ok", "354 vai", "250 fila", "221 tchau"}));
        EnviaEmailAnexoDialogue d;
        if (withFiles) d.input.attachments = {Home().File("ARQ001.zip"), Home().File("vazio.txt")};
        Run(d, smtp.Address(), {"a@x.com", "b@x.com"});
        ASSERT_EQ(d.errorMsg, "");
        // The fixed clock and a new dialogue make both boundaries predictable: 1 encloses the
        // whole message, 2 the plain and HTML copies of the text.
        const QByteArray b1 = "------=_ZIDUDOD_202603071405091", b2 = "------=_ZIDUDOD_202603071405092";
        const QByteArray text = "linha 1\r\n..ponto";
        QByteArray body = "Date: Sat, 07 Mar 2026 14:05:09 -0000\r\nFrom: eu@x.com\r\nTo: <a@x.com>,\r\n    <b@x.com>\r\n"
                          "Subject: Assunto\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n\tboundary=\"" +
                          b1 + "\"\r\nX-Priority: 3\r\nX-MSMail-Priority: Normal\r\n\r\n"
                               "This is a multi-part message in MIME format.\r\n\r\n--" +
                          b1 + "\r\nContent-Type: multipart/alternative;\r\n\tboundary=\"" + b2 + "\"\r\n\r\n\r\n--" + b2 +
                          "\r\nContent-Type: text/plain;\r\n\tcharset=\"iso-8859-1\"\r\n"
                          "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                          text + "\r\n\r\n--" + b2 +
                          "\r\nContent-Type: text/html;\r\n\tcharset=\"iso-8859-1\"\r\n"
                          "Content-Transfer-Encoding: quoted-printable\r\n\r\n<HTML>\r\n<BODY>\r\n<PRE>\r\n" +
                          text + "\r\n</PRE>\r\n</BODY>\r\n</HTML>\r\n\r\n--" + b2 + "--\r\n\r\n";
        if (withFiles) {
            // Parts follow the order of the input list and carry the bare file name, without its
            // folder.
            for (const auto& [name, b64] : {std::pair<QByteArray, QByteArray>{"ARQ001.zip", "\r\nYWJjAw==\r\n"},
                                            std::pair<QByteArray, QByteArray>{"vazio.txt", "\r\n"}})
                body += "--" + b1 + "\r\nContent-Type: application/x-msdownload;\r\n\tname=\"" + name +
                        "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n\tfilename=\"" +
                        name + "\"\r\n" + b64 + "\r\n";
        }
        // The outer boundary is closed even without attachments, and the message still ends with a
        // lone dot.
        body += "--" + b1 + "--\r\n\r\n\r\n.\r\n";
        EXPECT_TRUE(smtp.Received().endsWith("DATA\r\n" + body + "QUIT\r\n")) << smtp.Received().toStdString();
    }
    // The message text goes quoted-printable in both copies, dot-stuffed after the encoding.
    SmtpTestServer smtp(Script({"220 ola", "250 oi", "250 ok", "250 ok", "354 vai", "250 fila", "221 tchau"}));
    EnviaEmailAnexoDialogue d;
    // Run would overwrite the message, so this dialogue is filled and started by hand.
    d.input.message = QString::fromUtf8("ação = 1\n.fim");
    d.input.attachments = {Home().File("sumiu.zip")};
    d.timeoutMs = 700;
    d.input.smtp = smtp.Address();
    d.input.destinations = {"a@x.com"};
    QSignalSpy ended(&d, &SmtpDialogue::Ended);
    d.StartConnection();
    ASSERT_TRUE(ended.wait(5000));
    // The file went away before the body: nothing after DATA, and the reason.
    EXPECT_EQ(d.errorMsg, "Erro ao ler o anexo: " + Home().File("sumiu.zip"));
    // Not even the closing dot was sent, so the server cannot take an incomplete message for a
    // finished one.
    EXPECT_TRUE(smtp.Received().endsWith("DATA\r\n"));
    // With the missing file still listed there would be no body to dereference below.
    d.input.attachments.clear();
    QString unreadable;
    const QByteArray body = platform::ToCp1252(*d.MimeBody(&unreadable));
    // Two matches mean that both copies were encoded. The "=" of the text becomes "=3D", and the
    // dot is doubled after the encoding.
    EXPECT_EQ(body.count("\r\na=E7=E3o =3D 1\r\n..fim\r\n"), 2);
}

} // namespace
