#include "AlertMail.h"
#include "Cp1252.h"
#include "ErrorFiles.h"
#include "ErrorReport.h"
#include "InstalledDb.h"
#include "MailPassword.h"
#include "SchedulerDb.h"
#include "SchedulerFixture.h"
#include "RealSmtpServer.h"
#include "SmtpTestServer.h"

namespace {

using testsupport::SmtpTestServer;

class AlertMailTest : public SchedulerTest {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        db_ = std::make_unique<dbtest::InstalledDb>(dbtest::InstalledDb::Kind::Access, dbtest::InstalledDb::Stage::Upgraded,
                                                     Home().Path());
        Home().Write("mervan.ini", "TIPOSERVER = ACCESS\r\nSERVER = SRVDB\r\n");
        Home().Write("instalacao.ini", "ALERTCOPYRECIPIENT = copia@x.com\r\nALERTSENDER = padrao@x.com\r\n"
                                       "ALERTSENDERPASSWORD = senhapadrao\r\n");
        ASSERT_TRUE(ReadDatabaseSettings());
        MainConnection.ExecuteNonQuery("update parametros set pa_email_usu = 'conta', pa_email_senha = ?",
                                       {ProtectMailPassword("s3nha")});
        OpenSchedulerLog();
        OpenErrorLog();
        OpenProcessLog("");
        MailboxId = "4ABCDEFG";
        AlertMailConnectTimeoutMs = 1000;
        AlertMailTotalTimeoutMs = 1500;
    }
    void TearDown() override {
        MainConnection.Close();
        db_.reset();
        SchedulerTest::TearDown();
    }
    // A server that offers STARTTLS, so that the account may go (inside TLS).
    static testsupport::SmtpTestOptions Tls(testsupport::SmtpTestOptions o = {}) {
        o.offerStartTls = true;
        return o;
    }
    void Config(const SmtpTestServer& smtp, const QString& from = "alerta@x.com", const QString& extra = {}) {
        AlertMailCaFile = smtp.CaFile();
        Home().Write("ZidUdod.cfg", platform::ToCp1252("SMTP=" + smtp.Address() + "\r\nFROM=" + from +
                                                        "\r\nSUBJECT=Erro no Mervan Remoto \r\n" + extra));
    }
    QStringList ProcessLines() {
        QStringList out;
        for (const QString& l : platform::SplitLines(platform::FromCp1252(Home().Read("log/LOG_OK_03_07.PRN"))))
            if (l.size() > 9 && l[2] == ':') out << l.mid(9).trimmed();
        return out;
    }
    std::unique_ptr<dbtest::InstalledDb> db_;
};

TEST_F(AlertMailTest, ReadMailConfigTakesItsKeysInAnyCaseWithTheDefaults) {
    Home().Write("instalacao.ini", "ALERTSMTPSERVER = smtp.padrao\r\nALERTSENDER = padrao@x.com\r\n");
    const struct { const char* file; const char* smtp; const char* from; const char* subject; } cases[] = {
        {"smtp= mail.x.com \r\nfrom=eu@x.com\r\n", "mail.x.com", "eu@x.com", ""},
        {"SMTP=\r\nFROM=\r\nSUBJECT=\r\nSUBJECT=segundo\r\nSUBJECT=terceiro\r\n", "smtp.padrao", "padrao@x.com", "segundo"},
        {"SMTP=a\r\nSMTP=b\r\nOUTRA=c\r\n", "b", "padrao@x.com", ""}};
    for (const auto& c : cases) {
        Home().Write("ZidUdod.cfg", c.file);
        MailSubject.clear();
        EXPECT_TRUE(ReadMailConfig());
        EXPECT_EQ(MailSmtpServer, c.smtp) << c.file;
        EXPECT_EQ(MailSender, c.from) << c.file;
        EXPECT_EQ(MailSubject, c.subject) << c.file;
    }
    MailSubject = "do chamador";
    EXPECT_TRUE(ReadMailConfig());
    EXPECT_EQ(MailSubject, "do chamador");
    QFile::remove(Home().File("ZidUdod.cfg"));
    EXPECT_FALSE(ReadMailConfig());
    EXPECT_TRUE(ProcessLines().contains(QString::fromUtf8("ERRO: arquivo ZIDUDOD.CFG não localizado.")));
}

TEST_F(AlertMailTest, OneAlertPerOperationToTheCopyAddressAndTheRecipients) {
    SmtpTestServer smtp(Tls());
    Config(smtp);
    AlertRecipients = {{"a@x.com", ""}, {"", ""}, {"b@x.com", "R"}};
    for (const char* off : {"N", "s", ""}) {
        AlertSwitch = off;
        ReportError("nada");
    }
    EXPECT_EQ(smtp.Connections(), 0);
    EXPECT_TRUE(ProcessLines().filter("Enviando eMail.").isEmpty());

    AlertSwitch = "S";
    CurrentRoutineName = "Exporta";
    ReportError("Erro exportando");
    ReportError("Erro de novo");
    ASSERT_EQ(smtp.Mails().size(), 1);
    const auto mail = smtp.Mails()[0];
    EXPECT_EQ(mail.recipients, (QStringList{"copia@x.com", "a@x.com", "b@x.com"}));
    EXPECT_EQ(mail.from, "alerta@x.com");
    EXPECT_EQ(mail.user, "conta");
    EXPECT_EQ(mail.Header("Subject"), "Erro no Mervan Remoto - CxPostal:4ABCDEFG");
    EXPECT_EQ(mail.Body(), "07/03/2026 14:05 - SRVDB/Mervannew  - Erro exportando\r\n");
    EXPECT_EQ(AlertSwitch, "N");
    const QStringList lines = ProcessLines();
    EXPECT_EQ(lines.filter("Enviando eMail.").size(), 1);
    EXPECT_EQ(lines.filter("Email enviado com SUCESSO.").size(), 1);
}

TEST_F(AlertMailTest, TheDefaultSenderUsesTheDefaultAccount) {
    // The server takes only the default account's password.
    testsupport::SmtpTestOptions o;
    o.user = "padrao@x.com";
    o.password = "senhapadrao";
    SmtpTestServer smtp(Tls(o));
    Config(smtp, "padrao@x.com");
    AlertSwitch = "S";
    ReportError("falha");
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_EQ(smtp.Mails()[0].user, "padrao@x.com");
}

TEST_F(AlertMailTest, TheTransportSettingsKeepTheAccountInsideTls) {
    const QByteArray base = "ALERTCOPYRECIPIENT = copia@x.com\r\n";
    const struct { const char* settings; bool implicitTls; bool sent; } cases[] = {
        {"SMTPTLS = S\r\n", true, true},          // TLS from the first byte
        {"", false, false},  // no STARTTLS offered: the account stays home
        {"SMTPALLOWPLAINAUTH = S\r\n", false, true}};
    for (const auto& c : cases) {
        testsupport::SmtpTestOptions o;
        o.implicitTls = c.implicitTls;
        SmtpTestServer smtp(o);
        AlertMailCaFile = smtp.CaFile();
        Home().Write("instalacao.ini", base + c.settings);
        Config(smtp);
        AlertSwitch = "S";
        ReportError("falha");
        ASSERT_EQ(smtp.Mails().size(), c.sent ? 1 : 0) << c.settings;
        if (c.sent) {
            EXPECT_EQ(smtp.Mails()[0].tls, c.implicitTls) << c.settings;
        } else {
            EXPECT_TRUE(smtp.Commands().filter("AUTH").isEmpty()) << c.settings;
        }
    }
}

TEST_F(AlertMailTest, AfterAFailedOpenEveryAlertIsForcedToTheCopyAddressAlone) {
    SmtpTestServer smtp(Tls());
    Config(smtp);
    AlertRecipients = {{"a@x.com", ""}};
    DatabaseFailureCode = "Z01";
    AlertSwitch = "N";
    ReportError("banco fora");
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_EQ(smtp.Mails()[0].recipients, QStringList{"copia@x.com"});
    EXPECT_FALSE(ForcedAlert);
}

TEST_F(AlertMailTest, ARefusedMailIsTriedTwiceThenTheFailureLine) {
    for (const char* refuse : {"RCPT", "AUTH"}) {
        SmtpTestServer smtp([&] {
            testsupport::SmtpTestOptions o;
            o.refuse = refuse;
            return Tls(o);
        }());
        Config(smtp);
        AlertSwitch = "S";
        waits_.clear();
        ReportError("falha");
        EXPECT_EQ(smtp.Connections(), 2);
        EXPECT_EQ(waits_, QList<int>(6, 1000));
        // The attempts' lines, without the transport and refused-recipient notes of each.
        QStringList lines;
        for (const QString& l : ProcessLines())
            if (!l.startsWith("Email: ") && !l.startsWith(QString::fromUtf8("Destinatário recusado: "))) lines << l;
        EXPECT_FALSE(ProcessLines().filter(QString::fromUtf8("Email: conexão protegida por STARTTLS")).isEmpty());
        ASSERT_GE(lines.size(), 5);
        const QStringList last = lines.mid(lines.size() - 5);
        const QString failed = QString::fromUtf8("Email NÃO foi enviado. Motivo: ");
        ASSERT_TRUE(last[4].startsWith(failed)) << qPrintable(last[4]);
        const QString reason = last[4].mid(failed.size());
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(last[0], "ERRO: na rotina de envio de Email :" + reason);
        EXPECT_EQ(last[1], "Tentativa 1 (" + reason + ")");
        EXPECT_EQ(last[3], "Tentativa 2 (" + reason + ")");
        EXPECT_EQ(AlertSwitch, "N");
    }
}

TEST_F(AlertMailTest, NoRecipientAtAllFailsWithAReasonAndNothingIsSent) {
    SmtpTestServer smtp;
    Config(smtp);
    Home().Write("instalacao.ini", "");
    AlertSwitch = "S";
    ReportError("falha");
    EXPECT_EQ(smtp.Connections(), 0);
    EXPECT_FALSE(ProcessLines().filter(QString::fromUtf8("Email NÃO foi enviado. Motivo: nenhum destinatário")).isEmpty());
}

TEST_F(AlertMailTest, TheActiveRecipientsAreLoadedAndTheComputerIsReleased) {
    MainConnection.ExecuteNonQuery("insert into tabbip (bp_nome, bp_email, bp_ativo, bp_rotinas) values "
                                   "('A', 'a@x.com', 'S', 'R'), ('B', 'b@x.com', 'N', ''), ('C', 'c@x.com', 'S', null)");
    AlertRecipients = {{"velho@x.com", ""}};
    LoadAlertRecipients();
    ASSERT_EQ(AlertRecipients.size(), 2);
    EXPECT_EQ(AlertRecipients[0].address, "a@x.com");
    EXPECT_EQ(AlertRecipients[0].routines, "R");
    EXPECT_EQ(AlertRecipients[1].address, "c@x.com");
    EXPECT_EQ(AlertRecipients[1].routines, "");

    MainConnection.ExecuteNonQuery("update parametros set pa_ex_sched = 'ESTE'");
    ClearSchedulerComputer();
    EXPECT_EQ(MainConnection.Execute("select pa_ex_sched from parametros")[0].ToString(), "");
    EXPECT_TRUE(LastSqlText.isEmpty());
    MainConnection.Close();
    ClearSchedulerComputer();  // an error is ignored
}

// The same against a real SMTP server (aiosmtpd).
class AlertMailRealServerTest : public AlertMailTest {
protected:
    void SetUp() override {
        if (const QString why = testsupport::RealSmtpServer::Unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        AlertMailTest::SetUp();
    }
    void Config(const testsupport::RealSmtpServer& smtp) {
        ASSERT_TRUE(smtp.Started());
        AlertMailCaFile = smtp.CaFile();
        Home().Write("ZidUdod.cfg", platform::ToCp1252("SMTP=" + smtp.Address() +
                                                        "\r\nFROM=alerta@x.com\r\nSUBJECT=Erro no Mervan Remoto \r\n"));
    }
    static QStringList Auths(const testsupport::RealSmtpServer& smtp) {
        QStringList out;
        for (const auto& e : smtp.Events())
            if (e.event == "AUTH") out << (e.tls ? "tls" : "plain");
        return out;
    }
};

TEST_F(AlertMailRealServerTest, StartTlsWhenOfferedAndTheAccountNeverOutsideTlsUnlessTheSettingSaysSo) {
    const QByteArray base = "ALERTCOPYRECIPIENT = copia@x.com\r\n";
    const struct {
        bool startTls;
        const char* settings;
        bool sent;
        QStringList auths;
        const char* logged;
    } cases[] = {
        {true, "", true, {"tls"}, "Email: conexão protegida por STARTTLS, autenticação dentro do TLS."},
        {true, "SMTPALLOWPLAINAUTH = S\r\n", true, {"tls"}, "Email: conexão protegida por STARTTLS, autenticação dentro do TLS."},
        {false, "", false, {}, "Email: conexão sem TLS (o servidor não ofereceu STARTTLS), sem autenticação."},
        {false, "SMTPALLOWPLAINAUTH = N\r\n", false, {}, "Email: conexão sem TLS (o servidor não ofereceu STARTTLS), sem autenticação."},
        {false, "SMTPALLOWPLAINAUTH = S\r\n", true, {"plain"},
         "Email: conexão sem TLS (o servidor não ofereceu STARTTLS), autenticação sem TLS (SMTPALLOWPLAINAUTH = S)."},
    };
    for (const auto& c : cases) {
        testsupport::RealSmtpServer smtp({.startTls = c.startTls, .user = "conta", .password = "s3nha",
                                          .allowPlainAuth = true, .refuse = {}, .silent = false});
        Config(smtp);
        Home().Write("instalacao.ini", base + c.settings);
        AlertSwitch = "S";
        ReportError("falha");
        const QString which = QString::number(c.startTls) + c.settings;
        ASSERT_EQ(smtp.Mails().size(), c.sent ? 1 : 0) << qPrintable(which);
        if (c.sent) {
            EXPECT_EQ(smtp.Mails()[0].tls, c.startTls) << qPrintable(which);
            EXPECT_EQ(smtp.Mails()[0].user, "conta") << qPrintable(which);
        }
        EXPECT_EQ(Auths(smtp), c.auths) << qPrintable(which);
        EXPECT_TRUE(ProcessLines().contains(QString::fromUtf8(c.logged))) << qPrintable(which);
    }
}

TEST_F(AlertMailRealServerTest, ARefusedRecipientLeavesTheMailToTheOthers) {
    testsupport::RealSmtpServer smtp({.startTls = true, .user = "conta", .password = "s3nha", .allowPlainAuth = false,
                                      .refuse = {"b@x.com"}, .silent = false});
    Config(smtp);
    AlertRecipients = {{"a@x.com", ""}, {"b@x.com", ""}, {"c@x.com", ""}};
    AlertSwitch = "S";
    waits_.clear();
    ReportError("falha");
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_EQ(smtp.Mails()[0].recipients, (QStringList{"copia@x.com", "a@x.com", "c@x.com"}));
    EXPECT_TRUE(waits_.isEmpty());  // one attempt
    const QStringList lines = ProcessLines();
    EXPECT_EQ(lines.filter(QString::fromUtf8("Destinatário recusado: b@x.com (550")).size(), 1);
    EXPECT_EQ(lines.filter("Email enviado com SUCESSO.").size(), 1);
    EXPECT_TRUE(lines.filter("Tentativa").isEmpty());

    // Nobody accepts it: two attempts, then the failure line.
    testsupport::RealSmtpServer none({.startTls = true, .user = "conta", .password = "s3nha", .allowPlainAuth = false,
                                      .refuse = {"copia@x.com", "a@x.com"}, .silent = false});
    Config(none);
    AlertRecipients = {{"a@x.com", ""}};
    AlertSwitch = "S";
    ReportError("falha");
    EXPECT_TRUE(none.Mails().isEmpty());
    EXPECT_EQ(waits_, QList<int>(6, 1000));
    EXPECT_EQ(ProcessLines().filter(QString::fromUtf8("Email NÃO foi enviado. Motivo: ")).size(), 1);
}

TEST_F(AlertMailRealServerTest, ASilentServerEndsEachOfTheTwoAttemptsAtTheTimeOut) {
    testsupport::RealSmtpServer smtp({.startTls = false, .user = {}, .password = {}, .allowPlainAuth = false,
                                      .refuse = {}, .silent = true});
    Config(smtp);
    AlertMailConnectTimeoutMs = 60000;  // the whole attempt is bounded, not only its connection
    AlertMailTotalTimeoutMs = 1500;
    AlertSwitch = "S";
    waits_.clear();
    ReportError("falha");
    EXPECT_EQ(waits_, QList<int>(6, 1000));
    const QStringList lines = ProcessLines();
    EXPECT_EQ(lines.filter("Tentativa 1 (").size(), 1);
    EXPECT_EQ(lines.filter("Tentativa 2 (").size(), 1);
    const QStringList failed = lines.filter(QString::fromUtf8("Email NÃO foi enviado. Motivo: "));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].contains("Timeout", Qt::CaseInsensitive)) << qPrintable(failed[0]);
}

TEST_F(AlertMailRealServerTest, WithTheDatabaseDownTheForcedAlertTakesTheSettingsFileAccount) {
    testsupport::RealSmtpServer smtp;
    Config(smtp);
    AlertRecipients = {{"a@x.com", ""}};
    MainConnection.Close();
    DatabaseFailureCode = "Z01";
    AlertSwitch = "N";
    ReportError("Z01");
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_EQ(smtp.Mails()[0].recipients, QStringList{"copia@x.com"});
    EXPECT_EQ(smtp.Mails()[0].from, "alerta@x.com");
    EXPECT_TRUE(Auths(smtp).isEmpty());
    const QStringList lines = ProcessLines();
    EXPECT_EQ(lines.filter("Email enviado com SUCESSO.").size(), 1);
    EXPECT_EQ(lines.filter(QString::fromUtf8("conexão está fechada")).size(), 0);
}

} // namespace
