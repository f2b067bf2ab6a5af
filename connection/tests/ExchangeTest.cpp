// Jex3_50 against the mailbox-service double: envelopes sent and archived, refusals,
// received files stored and reported, the status file.
#include "JexFixture.h"

#include "LocalHttpServer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrl>

namespace {

QString Today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yy")); }

TEST_F(JexFixture, EnvelopesAreSentArchivedAndDeleted) {
    struct Case {
        QString envelope, to, archivedTo;
        QStringList reached;
    };
    const QList<Case> cases{
        {"ONE.OUT", "87654321,", "TO 87654321", {kPartner}},
        {"TWO.OUT", "87654321,12345678,", "TO 87654321,12345678", {kPartner, kMailbox}},
        {"UNK.OUT", "87654321,11112222,", "TO 87654321,?1112222", {kPartner}},
    };
    Write("ENVIA/DATA1.KVL", QByteArray(200000, 'x'));
    for (const Case& c : cases) Envelope(c.envelope, c.to, ".\\ENVIA\\DATA1.KVL", "REF@" + c.envelope);
    Run();
    EXPECT_TRUE(Files("OUTBOX").isEmpty());
    for (const Case& c : cases) {
        const QStringList archive = Lines("OUTLOG/" + c.envelope);
        ASSERT_GE(archive.size(), 4) << c.envelope.toStdString();
        EXPECT_EQ(archive[0], c.archivedTo);
        EXPECT_EQ(archive[1], "SUBJECT REF@" + c.envelope);
        EXPECT_EQ(archive[2], QString(80, '-'));
        EXPECT_EQ(archive[3].left(8), Today());
        EXPECT_EQ(archive[3].mid(17, 22), " HOST RECEBEU ARQ.    ");
        EXPECT_EQ(archive[3].mid(39), ".\\ENVIA\\DATA1.KVL");
    }
    EXPECT_EQ(service_.WaitingItems(kPartner.toStdString()).size(), 3u);
    // The copy to the installation's own mailbox comes back in the same session.
    EXPECT_TRUE(service_.WaitingItems(kMailbox.toStdString()).empty());
    EXPECT_EQ(Lines("JexStatus.log").mid(0, 5),
              (QStringList{"STATUS=000", "PARA_RECEBER=0", "PARA_ENVIAR=0", "RECEBIDOS=1", "ENVIADOS=3"}));
    EXPECT_TRUE(NetLines().first().startsWith("200 SYSINFO"));
}

TEST_F(JexFixture, MissingOrOutsideFilesStayInTheOutbox) {
    Envelope("MISS.OUT", "87654321,", ".\\ENVIA\\NADA.KVL", "REF1");
    Write("../fora.kvl", "x");
    Envelope("OUT.OUT", "87654321,", "../fora.kvl", "REF2");
    Run();
    EXPECT_EQ(Files("OUTBOX"), (QStringList{"MISS.OUT", "OUT.OUT"}));
    const QStringList net = NetLines();
    EXPECT_TRUE(net.contains("202        Erro:18 Lote:MISS.OUT Enviando: .\\ENVIA\\NADA.KVL, arquivo não existe."));
    EXPECT_TRUE(net.contains("202        Erro:18 Lote:OUT.OUT Enviando: ../fora.kvl, arquivo não existe."));
    EXPECT_TRUE(Files("OUTLOG").isEmpty());
    EXPECT_EQ(Lines("JexStatus.log").value(2), "PARA_ENVIAR=2");
}

TEST_F(JexFixture, ServiceAndProxyRefusalsReadAsTheScheduler) {
    Write("ENVIA/D.KVL", "dados");
    Envelope("R.OUT", "87654321,", "ENVIA/D.KVL", "REF");
    service_.Faults({{"refuse", "enviar"}});
    Run();
    QStringList net = NetLines();
    EXPECT_TRUE(net.contains("202        Erro:15 Lote:R.OUT Enviando: ENVIA/D.KVL"));
    EXPECT_TRUE(net.contains("202        Mensagem: (115) Operacao recusada pelo servidor"));
    EXPECT_EQ(Files("OUTBOX"), QStringList{"R.OUT"});

    service_.Faults({});
    testsupport::ForbiddingProxy proxy;
    Write("proxy.ini", QByteArray::fromStdString(proxy.ProxyIni()));
    QFile::remove(PathOf("jexnet.log"));
    Run();
    net = NetLines();
    EXPECT_TRUE(net.contains("202        Erro:15 Lote:R.OUT Enviando: ENVIA/D.KVL")) << net.join('\n').toStdString();
    EXPECT_TRUE(net.contains("202        Mensagem: (403) Forbidden"));
    EXPECT_EQ(Lines("JexStatus.log").value(0), "STATUS=202");
}

TEST_F(JexFixture, ReceivedFilesAreStoredUnderFittingNamesAndReported) {
    struct Case {
        std::string sent;
        QString stored;
    };
    Write("INBOX/TAKEN.ZIP", "already here");
    Write("INBOX/Rel_In.ok", "");  // the scheduler may create the report in its own letter case
    const QList<Case> cases{
        {"AVT0001.ZIP", "AVT0001.ZIP"},
        {"TAKEN.ZIP", "TAKEN~1.ZIP"},
        {"relatorio_mensal_2026.zip", "RELATO~1.ZIP"},
        {"rel_in.ok", "RELIN~1.OK"},
        {"REL0101.ERR", "FREL01~1.ERR"},
        {"a\tb\x01.txt", "AB~1.TXT"},
        {"../../etc/x.txt", "ETCX~1.TXT"},
        {"dadosCR.zip", "dadosCR.zip"},
        {"arquivo_cr_grande.zip", "CRARQU~1.ZIP"},
        {"occrrência.txt", "CRONCI~1.TXT"},
    };
    int n = 0;
    for (const Case& c : cases)
        service_.Deliver(kMailbox.toStdString(), kPartner.toStdString(), c.sent, "conteudo " + std::to_string(n++),
                         "\"Ref\r\n" + c.sent + "\"", "2026-12-20 14:03:11");
    Run();
    EXPECT_FALSE(QFile::exists(PathOf("INBOX/rel_in.ok")));
    const QStringList report = Lines("INBOX/Rel_In.ok");
    ASSERT_EQ(report.size(), cases.size() + 1) << report.join('\n').toStdString();
    EXPECT_EQ(report[0].left(8).trimmed(), "ORIGEM");
    for (int i = 0; i < cases.size(); ++i) {
        const QString line = report[i + 1];
        const QString sent = QString::fromStdString(cases[i].sent);
        EXPECT_EQ(line.left(9), "87654321 ");
        EXPECT_EQ(line.mid(9, 15), "20/12/26 14:03 ");
        EXPECT_EQ(line.mid(24, 8), Today());
        EXPECT_EQ(line.mid(53, 12).trimmed(), cases[i].stored) << cases[i].sent;
        EXPECT_FALSE(line.mid(39, 12).contains(QRegularExpression("[\\x00-\\x1f]")));
        EXPECT_EQ(line.mid(65, 2), "  ");
        EXPECT_EQ(line.mid(67), QString("Ref" + sent).remove(QRegularExpression("[\\x00-\\x1f]")).left(40).trimmed());
        EXPECT_EQ(cases[i].stored.contains("CR", Qt::CaseInsensitive), sent.contains("CR", Qt::CaseInsensitive));
        EXPECT_TRUE(QFile::exists(PathOf("INBOX/" + cases[i].stored)));
    }
    EXPECT_EQ(Read("INBOX/TAKEN.ZIP"), "already here");
    EXPECT_TRUE(service_.WaitingItems(kMailbox.toStdString()).empty());
    EXPECT_EQ(Lines("JexStatus.log").mid(0, 5),
              (QStringList{"STATUS=000", "PARA_RECEBER=0", "PARA_ENVIAR=0", "RECEBIDOS=10", "ENVIADOS=0"}));
}

TEST_F(JexFixture, PickUpNoticesGiveTheReportAndItsReceipt) {
    service_.Notice(kMailbox.toStdString(), kPartner.toStdString(), "DOC123@ABC", "ARQ007CP.KVL", "2026-12-21 09:30:00");
    Write("INBOX/Rel_In.ok", "");
    Run();
    const QStringList lines = Lines("INBOX/REL_OUT.OK");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].left(8).trimmed(), "FROM");
    EXPECT_EQ(lines[1].left(23), "87654321 21/12/26 09:30");
    EXPECT_EQ(lines[1].mid(39, 12), "ARQ007CP.KVL");
    EXPECT_EQ(lines[1].mid(53, 2), "  ");
    EXPECT_EQ(lines[1].mid(55), "DOC123@ABC               ");
    EXPECT_TRUE(QFile::exists(PathOf("INBOX/" + lines[1].mid(53, 12).trimmed())));
    EXPECT_EQ(Files("INBOX"), (QStringList{"DOC123@ABC", "REL_OUT.OK", "Rel_In.ok"}));
}

TEST_F(JexFixture, FullNetworkLogMovesIntoTheInbox) {
    Write("jexnet.log", QByteArray(102400, 'x'));
    Write("INBOX/JexNet_log.1", "older");
    Run();
    EXPECT_EQ(QFile(PathOf("INBOX/JexNet_log.2")).size(), 102400);
    EXPECT_LT(QFile(PathOf("jexnet.log")).size(), 102400);
}

} // namespace

namespace {

TEST_F(JexFixture, AServerNotSignedByTheTrustedAuthorityIsNeverTalkedTo) {
    WriteSettings({}, {}, PathOf("other-ca.pem"));
    Write("other-ca.pem", "");
    Write("ENVIA/D.KVL", "x");
    Envelope("D.OUT", "87654321,", "ENVIA/D.KVL", "REF");
    Run();
    EXPECT_EQ(Files("OUTBOX"), QStringList{"D.OUT"});
    EXPECT_TRUE(service_.WaitingItems(kPartner.toStdString()).empty());
    EXPECT_TRUE(NetLines().filter("202 ERROR: Falha ao abrir a sessão").size() == 1) << NetLines().join('\n').toStdString();
}

} // namespace

namespace {

TEST_F(JexFixture, ProxyCredentialsGoOnlyToAProxyThatAsks) {
    testsupport::LocalHttpServer proxy([](const testsupport::HttpRequest& r) {
        testsupport::HttpReply reply;
        if (r.Header("proxy-authorization").empty()) {
            reply.status = 407;
            reply.headers = {"Proxy-Authenticate: Basic realm=\"proxy\""};
        } else {
            reply.status = 403;
        }
        return reply;
    });
    Write("proxy.ini", ("SERVER=127.0.0.1\r\nPORT=" + QByteArray::number(proxy.Port()) + "\r\nUSER=" +
                        Scramble("joao").toLatin1() + "\r\nPASS=" + Scramble("s3gredo").toLatin1() + "\r\n"));
    Run();
    const auto requests = proxy.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("proxy-authorization"), "");
    EXPECT_EQ(requests[1].Header("proxy-authorization"), "Basic " + QByteArray("joao:s3gredo").toBase64().toStdString());
    EXPECT_FALSE(QString::fromLatin1(Read("jexnet.log")).contains("s3gredo"));
}

} // namespace

namespace {

// The password goes in every request: an address that is not https is refused and
// nothing is sent, not even to the addresses before it.
TEST_F(JexFixture, AnAddressThatIsNotHttpsIsRefusedAndNothingIsSent) {
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    const QString where = QString("127.0.0.1:%1/jex").arg(plain.serverPort());
    const QString https = QString::fromStdString(service_.Url());
    Write("ENVIA/D.KVL", "x");
    Envelope("D.OUT", "87654321,", "ENVIA/D.KVL", "REF");
    struct Case {
        QString url;
        QStringList extra;
        QString shown;
    };
    const QList<Case> cases{
        {"http://" + where, {}, "http://" + where},
        {where, {}, where},
        {"http://usuario:oculto@" + where, {}, "http://" + where},
        {https, {"URL=http://" + where}, "http://" + where},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        WriteSettings(c.extra, c.url);
        QFile::remove(PathOf("jexnet.log"));
        Run();
        EXPECT_EQ(NetLines(), QStringList{QString::fromUtf8("102 Endereço da caixa postal recusado em jex3.ini: ") + c.shown +
                                          QString::fromUtf8(" não começa com https://; nada foi enviado.")});
        EXPECT_FALSE(NetLines().join(QChar(10)).contains("oculto"));
        EXPECT_EQ(Files("OUTBOX"), QStringList{"D.OUT"});
        EXPECT_FALSE(plain.waitForNewConnection(100));
        EXPECT_TRUE(service_.WaitingItems(kPartner.toStdString()).empty());
    }
}

} // namespace

namespace {

// A user and password written into an address reach no log line, whether the address
// answers or not.
TEST_F(JexFixture, AnAddressIsLoggedWithoutTheUserAndPasswordWrittenIntoIt) {
    const QString https = QString::fromStdString(service_.Url());
    const QString withUser = QString(https).replace("https://", "https://usuario:oculto@");
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString dead = QString("https://usuario:oculto@127.0.0.1:%1/jex").arg(closed.serverPort());
    closed.close();
    WriteSettings({"URL=" + withUser}, dead);
    Run();
    const QStringList net = NetLines();
    EXPECT_TRUE(net.contains(QString("200 Conectando: https://127.0.0.1:%1/jex").arg(QUrl(dead).port())))
        << net.join('\n').toStdString();
    EXPECT_TRUE(net.contains("000 Conectado: " + https)) << net.join('\n').toStdString();
    for (const QString& file : QDir(Home()).entryList(QDir::Files)) {
        if (file == "jex3.ini") continue;
        EXPECT_FALSE(Read(file).contains("oculto")) << file.toStdString();
    }
}

} // namespace
