// The connection operation of both editions end to end against the mailbox-service double
// and the real Jex3_50: the steps and their lines, the tries and what asks for another,
// the warning after three tries (once per half day, as alert mail), the files deleted.
// The full edition runs on PostgreSQL, the carriers' edition on the SQLite file.
#include "Conexao.h"
#include "ExchangeFixture.h"
#include "LocalHttpServer.h"
#include "ReceivedFixture.h"
#include "SmtpTestServer.h"
#include "WebFetchClient.h"

namespace {

using testsupport::HttpReply;
using testsupport::LocalHttpServer;
using testsupport::SmtpTestServer;

class ConexaoTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        if (IsSkipped()) return;
        // A copy, not a link: the library writes its debug buffer beside its real file.
        ASSERT_TRUE(QFile::copy(WEBFETCH2_LIBRARY_PATH, Path(webfetch::kLibraryFileName)));
        settings_ = Read("instalacao.ini");
        WebHost(service_.WebHost());
        SchedulerComputerName = "SRV01";
    }
    void WebHost(const std::string& host) {
        Write("instalacao.ini", settings_ + "WEBSERVERHOST = " + QByteArray::fromStdString(host) +
                                    "\r\nALERTCOPYRECIPIENT = copia@x.com\r\n");
    }
    // Alerts go to a mail server of the test's own.
    void MailTo(const SmtpTestServer& smtp) {
        Write("ZidUdod.cfg", platform::ToCp1252("SMTP=" + smtp.Address() + "\r\nFROM=alerta@x.com\r\n"));
    }
    // One selection for the partner, its file in dados/.
    void Queue(const QString& reference, const QString& file) {
        Write("dados/" + file, "conteudo\r\n");
        Select(reference, Path("dados/" + file), {kPartnerBox});
    }
    int Count(const QString& line) const { return LoggedLines().count(line); }
    // Reports of the text: each one is a line of the processing and of the error log.
    qsizetype Reports(const QString& text) const { return LoggedJoined().count("ERRO: Conexao-" + text) / 2; }
    // True when the lines come in this order among the logged ones.
    ::testing::AssertionResult InOrder(const QStringList& expected) const {
        const QStringList lines = LoggedLines();
        qsizetype at = 0;
        for (const QString& e : expected) {
            at = lines.indexOf(e, at);
            if (at < 0) return ::testing::AssertionFailure() << "missing or out of order: " << e.toStdString();
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
    QString Tries() const {
        QStringList out;
        for (const QString& l : LoggedLines())
            if (l.startsWith("Conectando com KV&L Server...")) out << l.mid(29);
        return out.join('|');
    }

    QByteArray settings_;
};

const QString kUnsent = QString::fromUtf8("Existem arquivos para enviar. Nova conexão será realizada.");
const QString kChecking = QString::fromUtf8("Verificando se todos os arquivos foram recebidos.Aguarde...");

class FullConexaoTest : public ConexaoTest {};

TEST_P(FullConexaoTest, OneTrySendsReceivesAndRunsEveryStepInOrder) {
    Queue("DOC1@A", "a.txt");
    folder_->InsertRow("destinos", {{"de_cxpostal", kPartnerBox}, {"de_nome", "PARCEIRO"}});
    const QByteArray package = ZipBytes({{"nota.txt", "note"}}, Path("s.zip"));
    service_.Deliver("12345678", kPartnerBox.toStdString(), "NOTA0001.ZIP", package.toStdString(), "NOTFIS0100");
    Write("JexCnx.Log", "fica");
    Write("Jex3Conn-debug.log", "velho");

    Conexao();

    EXPECT_EQ(Tries(), "");  // one try, no "Tentativa"
    EXPECT_TRUE(InOrder({QString::fromUtf8("Inicio da preparação de arquivos para envio."),
                         QString::fromUtf8("Fim da preparação de arquivos para envio."), "Conectando com KV&L Server...",
                         kChecking, QString::fromUtf8("Inicio do tratamento de arquivos enviados."),
                         QString::fromUtf8("Fim do tratamento de arquivos enviados."),
                         QString::fromUtf8("Inicio do tratamento de arquivos recebidos."),
                         QString::fromUtf8("Fim do tratamento de arquivos recebidos."), "Verificando pasta inbox...",
                         QString::fromUtf8("Fim da verificação da pasta inbox."),
                         "Verificando se todos os arquivos foram enviados.Aguarde...",
                         QString::fromUtf8("Fim do processo de verificação de arquivos enviados."),
                         "Inicio do processo de limpeza da arquivos antigos do sistema.Aguarde...", "Fim do processo.",
                         "Limpando log do jex.Aguarde...", "Fim do processo de limpeza da log do jex.",
                         QString::fromUtf8("Inicio do processo de Importação de documentos de averbação.Aguarde..."),
                         QString::fromUtf8("Fim do processo de Importação de documentos de averbação.Aguarde..."),
                         QString::fromUtf8("Verifcando dados de apólices recebidos.Aguarde..."),
                         QString::fromUtf8("Fim do processo de dados de apólices recebidos."),
                         "Executando processos na base de dados.Aguarde...",
                         "Fim do processo na base de dados. Aguarde...", QString::fromUtf8("Fim do processo de conexão.")}));
    EXPECT_EQ(Count(kUnsent), 0);
    EXPECT_FALSE(LoggedJoined().contains("ERRO:"));
    // Sent, archived and marked; received and filed; the status channel moved.
    EXPECT_EQ(Rows("DOC1@A").value(0).section('|', 0, 0), "ENVIADOS");
    EXPECT_EQ(service_.WaitingItems(kPartnerBox.toStdString()).size(), 1u);
    EXPECT_EQ(Read("RECEBE/nota.txt"), "note");
    EXPECT_TRUE(Names("OUTBOX").isEmpty());
    EXPECT_TRUE(Names("OUTLOG").isEmpty());
    EXPECT_TRUE(Names("INBOX").isEmpty());
    EXPECT_EQ(Column("pa_ex_sched").trimmed(), "SRV01");
    EXPECT_EQ(Column("pa_oper_sched"), "Importando arquivos recebidos...");
    EXPECT_FALSE(Column("pa_data_cnx").isEmpty());
    // The connection program's logs were copied, then its network log deleted; the
    // carriers' connection error log is not the full edition's to delete.
    EXPECT_FALSE(QFile::exists(Path("jexnet.log")));
    EXPECT_EQ(Read("JexCnx.Log"), "fica");
    const QStringList connectionLogs = QDir(Path("LOG")).entryList({"JEX_LOG_*"}, QDir::Files);
    ASSERT_EQ(connectionLogs.size(), 1) << QDir(Path("LOG")).entryList().join(' ').toStdString();
    EXPECT_TRUE(platform::FromCp1252(Read("LOG/" + connectionLogs[0])).contains(" Hora Jex:"));
    EXPECT_EQ(CurrentRoutineName, "");
}

// An envelope the service refuses stays in OUTBOX: three tries, the line after each, one
// warning as alert mail; a second operation in the same half day warns no more.
TEST_P(FullConexaoTest, AnEnvelopeLeftMakesThreeTriesAndOneWarning) {
    now_ = QDateTime::currentDateTime();  // the gate compares with the database's own time
    SmtpTestServer smtp;
    MailTo(smtp);
    Queue("R@1", "r.txt");
    service_.Faults({{"refuse", "enviar"}});

    Conexao();

    EXPECT_EQ(Tries(), "|Tentativa: 2|Tentativa: 3");
    EXPECT_EQ(Count(kUnsent), 3);
    const QString warning = QString::fromUtf8(
        "Erro nas 3 tentativas de conectar o servidor KV&L. Verifique se o seu servidor SRV01 tem acesso a internet, "
        "utilizando protocolo HTTP, métodos get e post file para ") +
                            QString::fromStdString(service_.WebHost()) + " .";
    EXPECT_EQ(Reports(warning), 1);
    ASSERT_EQ(smtp.Mails().size(), 1);
    // The warning alone: no statement of the tries, no earlier database error.
    EXPECT_TRUE(smtp.Mails()[0].Body().endsWith(" - " + warning + "\r\n")) << smtp.Mails()[0].Body().toStdString();
    EXPECT_TRUE(LoggedLines().contains(QString::fromUtf8("ERRO! Existem arquivos não enviados, conecte novamente.")));
    EXPECT_EQ(AlertSwitch, "N");
    EXPECT_TRUE(LoggedLines().contains(QString::fromUtf8("Fim do processo de conexão.")));

    Conexao();
    EXPECT_EQ(Count(kUnsent), 6);
    EXPECT_EQ(Reports(warning), 1);
    EXPECT_EQ(smtp.Mails().size(), 1);
}

// Files that keep waiting at the service make the tries go on; an answer of 0 or none ends
// them after the current one.
TEST_P(FullConexaoTest, TheFilesWaitingAnswerDecidesAnotherTry) {
    std::string answer = "OK 2";
    LocalHttpServer web([&](const testsupport::HttpRequest&) { return HttpReply{HttpReply::Kind::Answer, 200, answer, {}, 0}; });
    WebHost("127.0.0.1:" + std::to_string(web.Port()));
    Conexao();
    EXPECT_EQ(Tries(), "|Tentativa: 2|Tentativa: 3");
    EXPECT_EQ(Count(QString::fromUtf8("Existem 2 para receber. Nova conexão será realizada.")), 3);
    EXPECT_EQ(web.Requests().size(), 3u);
    EXPECT_FALSE(DirectFetch);

    for (const char* none : {"OK 0", "", "<html>proxy</html>"}) {
        answer = none;
        mirror_->Append(QString());
        const qsizetype before = LoggedLines().size();
        Conexao();
        const QStringList lines = LoggedLines().mid(before);
        EXPECT_EQ(lines.filter("Conectando com KV&L Server").size(), 1) << none;
        EXPECT_EQ(lines.filter("para receber. Nova").size(), 0) << none;
    }
}

class CarriersConexaoTest : public ConexaoTest {};

// The carriers' edition: the sent-file check decides first, the connection error log is
// deleted before the first try, and its warnings stand as they always were: an envelope
// still in OUTBOX gives the "recepção" text, files left waiting the "enviar" one.
TEST_P(CarriersConexaoTest, StepsTriesAndBothWarnings) {
    Write("JexCnx.Log", "velho");
    Write("jexnet.log", "velho");
    ConexaoTR();
    EXPECT_EQ(Tries(), "");
    EXPECT_TRUE(InOrder({QString::fromUtf8("Inicio da preparação de arquivos para envio."), "Conectando com KV&L Server...",
                         kChecking, QString::fromUtf8("Inicio do tratamento de arquivos enviados."),
                         QString::fromUtf8("Inicio do tratamento de arquivos recebidos."), "Verificando pasta inbox...",
                         "Inicio do processo de limpeza de Arquivos.Aguarde...", "Fim do processo de limpeza de Arquivos.",
                         "Limpando log do jex.Aguarde...", "Fim do processo na base de dados. Aguarde...",
                         QString::fromUtf8("Fim do processo de conexão.")}));
    EXPECT_FALSE(QFile::exists(Path("JexCnx.Log")));
    EXPECT_EQ(Column("pa_oper_sched"), "Eliminando dados antigos...");
    const QStringList once = LoggedLines().mid(LoggedLines().lastIndexOf("Conectando com KV&L Server..."));
    EXPECT_TRUE(once.filter("Importação de documentos").isEmpty());
    EXPECT_TRUE(once.filter("Verificando se todos os arquivos foram enviados").isEmpty());

    const QString advice = QString::fromUtf8(
        " Verifique se o seu servidor SRV01 tem acesso a internet, utilizando protocolo HTTP, métodos get e post file para ");
    // Envelopes refused every time.
    SmtpTestServer smtp;
    MailTo(smtp);
    Queue("R@1", "r.txt");
    service_.Faults({{"refuse", "enviar"}});
    mirror_->Append(QString());
    qsizetype before = LoggedLines().size();
    ConexaoTR();
    QStringList lines = LoggedLines().mid(before);
    EXPECT_EQ(lines.count(kUnsent), 3);
    EXPECT_EQ(lines.count(kChecking), 0);
    EXPECT_EQ(Reports(QString::fromUtf8("Erro de recepção ou excedeu o tempo de espera de resposta nas 3 tentativas de "
                                        "conexão.") +
                      advice),
              1);
    ASSERT_EQ(smtp.Mails().size(), 1);
    // The warning alone: no statement of the tries, no earlier database error.
    EXPECT_TRUE(smtp.Mails()[0].Body().endsWith(
        QString::fromUtf8(" - Erro de recepção ou excedeu o tempo de espera de resposta nas 3 tentativas de conexão.") +
        advice + QString::fromStdString(service_.WebHost()) + " .\r\n"))
        << smtp.Mails()[0].Body().toStdString();

    // Next half day: everything sent, but files keep waiting.
    service_.Faults({});
    Set("pa_dt_email_cnx=?", {QDateTime(QDate(2026, 3, 7), QTime(8, 0))});
    LocalHttpServer web([&](const testsupport::HttpRequest&) { return HttpReply{HttpReply::Kind::Answer, 200, "OK 1", {}, 0}; });
    WebHost("127.0.0.1:" + std::to_string(web.Port()));
    MailTo(smtp);
    before = LoggedLines().size();
    ConexaoTR();
    lines = LoggedLines().mid(before);
    EXPECT_EQ(lines.count(QString::fromUtf8("Existem 1 para receber. Nova conexão será realizada.")), 3);
    EXPECT_EQ(lines.count(kUnsent), 0);
    EXPECT_EQ(Reports(QString::fromUtf8("Não conseguiu enviar arquivos após as 3 tentativas de conexão.") + advice), 1);
    ASSERT_EQ(smtp.Mails().size(), 2);
    EXPECT_TRUE(smtp.Mails()[1].Body().endsWith(
        QString::fromUtf8(" - Não conseguiu enviar arquivos após as 3 tentativas de conexão.") + advice + "127.0.0.1:" +
        QString::number(web.Port()) + " .\r\n"))
        << smtp.Mails()[1].Body().toStdString();
}

INSTANTIATE_TEST_SUITE_P(PostgreSql, FullConexaoTest, ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });
INSTANTIATE_TEST_SUITE_P(Access, CarriersConexaoTest, ::testing::Values(dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
