/*
 * Runs the plain and the attachment mail windows against a scripted SMTP test server and checks
 * what they show, send, log and report. SetUp prepares the database, the account in the parameters
 * row and the mailbox; Config then writes the mail settings with the address of the test's own
 * server, so it has to come before the Exec call. Exec returns when the sending has ended, so the
 * checks follow it directly and a close by the user must be queued on a timer beforehand.
 */
#include "Cp1252.h"
#include "InstalledDb.h"
#include "MailPassword.h"
#include "SchedulerDb.h"
#include "SchedulerFixture.h"
#include "SmtpTestServer.h"
#include "frmEnvia_eMail.h"
#include "frmEnvia_eMail_anexo.h"

#include <QFile>
#include <QTimer>

namespace {

using testsupport::SmtpScriptTurn;
using testsupport::SmtpTestOptions;
using testsupport::SmtpTestServer;

// Turns each reply into one server turn, in order, with the line ending added. An empty string
// gives a turn without chunks: the server says nothing and the client is left waiting.
SmtpTestOptions Replies(const QStringList& replies) {
    SmtpTestOptions o;
    for (const QString& r : replies) {
        SmtpScriptTurn t;
        if (!r.isEmpty()) t.chunks << (r + "\r\n").toLatin1();
        o.script << t;
    }
    return o;
}

class SmtpWindowsTest : public SchedulerTest {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        db_ = std::make_unique<dbtest::InstalledDb>(dbtest::InstalledDb::Kind::Access,
                                                     dbtest::InstalledDb::Stage::Upgraded, Home().Path());
        Home().Write("mervan.ini", "TIPOSERVER = ACCESS\r\nSERVER = SRVDB\r\n");
        ASSERT_TRUE(ReadDatabaseSettings());
        // The password is stored in its protected form, while the login test expects the plain one
        // in the commands, so the sending has to undo the protection.
        MainConnection.ExecuteNonQuery("update parametros set pa_email_usu = 'conta', pa_email_senha = ?",
                                       {ProtectMailPassword("s3nha")});
        MailboxId = "4ABCDEFG";
    }
    void TearDown() override {
        // The connection closes before its database is destroyed, and the base class goes last
        // because the database lives in its Home() folder.
        MainConnection.Close();
        db_.reset();
        SchedulerTest::TearDown();
    }
    void Config(const SmtpTestServer& smtp) {
        // The address exists once the server is built, so every test writes this file itself.
        // SUBJECT differs from the subjects the tests pass, which shows that the argument wins.
        Home().Write("ZidUdod.cfg", platform::ToCp1252("SMTP=" + smtp.Address() +
                                                        "\r\nFROM=eu@x.com\r\nSUBJECT=do arquivo\r\n"));
    }
    std::unique_ptr<dbtest::InstalledDb> db_;
};

TEST_F(SmtpWindowsTest, PlainWindowSendsWithTheAccountOfTheParametersRow) {
    // The fourth reply refuses with 550 before the two 334 prompts and the 235, so the login takes
    // place in the middle of the conversation.
    SmtpTestServer smtp(Replies({"220 ola", "250 oi", "250 ok", "550 autentique", "334 VXNlcm5hbWU6",
                                 "334 UGFzc3dvcmQ6", "235 ok", "250 ok", "250 ok", "354 vai", "250 fila", "221 tchau"}));
    Config(smtp);
    // A server without TLS: the LOGIN goes only because the setting says so.
    Home().Write("instalacao.ini", "SMTPALLOWPLAINAUTH = S\r\n");
    frmEnvia_eMail w;
    w.Smtp().timeoutMs = 1000;
    w.Envia_eMail_Exec("a@x.com/b@x.com", "texto", "Aviso");
    EXPECT_EQ(w.ErrorMsg(), "");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Caption(), "..\\Scheduler\\");
    // The plain window appends MailboxId, set in SetUp, to the subject; the attachment window
    // leaves its subject as passed.
    EXPECT_EQ(w.txSubject->text(), "Aviso - CxPostal:4ABCDEFG");
    EXPECT_EQ(w.txSituacao->text(), "E-mail enviado corretamente");
    EXPECT_EQ(w.lsDestinos->count(), 2);
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_TRUE(smtp.Mails()[0].data.contains("SUBJECT: Aviso - CxPostal:4ABCDEFG\r\n\r\ntexto\r\n"));
    const QStringList commands = smtp.Commands();
    EXPECT_TRUE(commands.contains(QString::fromLatin1(QByteArray("conta").toBase64())));
    EXPECT_TRUE(commands.contains(QString::fromLatin1(QByteArray("s3nha").toBase64())));
    const QByteArray log = Home().Read("ZidUdod_260307.LOG");
    EXPECT_TRUE(log.contains(">AUTH LOGIN"));
    // The log may name the AUTH command but must not hold the password, neither as sent in base64
    // nor in plain text.
    EXPECT_FALSE(log.contains(QByteArray("s3nha").toBase64()));
    EXPECT_FALSE(log.contains("s3nha"));
}

TEST_F(SmtpWindowsTest, PlainWindowEndings) {
    // No settings file: the window never shows and ErrorMsg keeps its value.
    {
        frmEnvia_eMail w;
        w.Smtp().errorMsg = "anterior";
        w.Envia_eMail_Exec("a@x.com", "texto", "Aviso");
        EXPECT_EQ(w.ErrorMsg(), "anterior");
        EXPECT_FALSE(w.isVisible());
    }
    // The user closes the window while the server says nothing.
    SmtpTestServer smtp(Replies({""}));
    Config(smtp);
    frmEnvia_eMail w;
    // The close at 300 ms falls well before this timeout, so the ending seen is the cancellation
    // and not an expired wait.
    w.Smtp().timeoutMs = 5000;
    QTimer::singleShot(300, &w, [&w] { w.close(); });
    w.Envia_eMail_Exec("a@x.com", "texto", "Aviso");
    EXPECT_EQ(w.ErrorMsg(), "Cancelado pelo usuario");
    EXPECT_FALSE(w.Smtp().Running());
}

TEST_F(SmtpWindowsTest, AttachmentWindowSendsTwoMailsAndChecksItsFiles) {
    Home().Write("ARQ001.zip", "abc\x03");
    const QStringList replies = {"220 ola", "250 oi", "250 ok", "250 ok", "354 vai", "250 fila", "221 tchau"};
    // Two complete conversations of seven replies, one per mail, each with its own greeting.
    SmtpTestServer smtp(Replies(replies + replies));
    Config(smtp);
    frmEnvia_eMail_anexo w;
    w.Smtp().timeoutMs = 1000;
    for (int mail = 0; mail < 2; ++mail) {
        w.Envia_eMail_anexo_Exec("Aviso", "a@x.com", "texto", Home().File("ARQ001.zip"));
        EXPECT_EQ(w.ErrorMsg(), "");
    }
    EXPECT_EQ(w.Caption(), "Enviando Email");
    EXPECT_EQ(w.txSubject->text(), "Aviso");
    ASSERT_EQ(smtp.Mails().size(), 2);
    // Each mail uses two boundaries. The last digit counts on from 1 and 2 to 3 and 4 in the
    // second mail, so mails with the same time still get different boundaries.
    EXPECT_TRUE(smtp.Mails()[0].data.contains("boundary=\"------=_ZIDUDOD_202603071405091\""));
    EXPECT_TRUE(smtp.Mails()[0].data.contains("boundary=\"------=_ZIDUDOD_202603071405092\""));
    EXPECT_TRUE(smtp.Mails()[1].data.contains("boundary=\"------=_ZIDUDOD_202603071405093\""));
    EXPECT_TRUE(smtp.Mails()[1].data.contains("boundary=\"------=_ZIDUDOD_202603071405094\""));
    // The base64 of the four bytes written above, the control character included: six characters
    // and two of padding.
    EXPECT_TRUE(smtp.Mails()[1].data.contains("filename=\"ARQ001.zip\"\r\n\r\nYWJjAw==\r\n"));
    EXPECT_TRUE(Home().Read("EnviaEmailAnexo_260307.LOG").contains(">MAIL FROM: eu@x.com"));

    // A file that cannot be read: nothing goes to the server.
    const int connections = smtp.Connections();
    const QString missing = Home().File("sumiu.zip");
    // The first file is readable and both get listed, yet one unreadable file stops the whole
    // mail.
    w.Envia_eMail_anexo_Exec("Aviso", "a@x.com", "texto", Home().File("ARQ001.zip") + ";" + missing);
    EXPECT_EQ(w.ErrorMsg(), "Erro ao ler o anexo: " + missing);
    EXPECT_EQ(w.lsAnexos->count(), 2);
    EXPECT_EQ(smtp.Connections(), connections);
    EXPECT_FALSE(w.isVisible());

    // Closed by the user: no text of its own.
    SmtpTestServer silent(Replies({""}));
    Config(silent);
    w.Smtp().timeoutMs = 5000;
    QTimer::singleShot(300, &w, [&w] { w.close(); });
    w.Envia_eMail_anexo_Exec("Aviso", "a@x.com", "texto", "");
    // The same window still held the read error from the previous call, so the empty text also
    // shows that a new call clears it.
    EXPECT_EQ(w.ErrorMsg(), "");
    EXPECT_FALSE(w.Smtp().Running());
}

} // namespace
