// Interrupted sessions: a lost connection or a program killed at a chosen point, then the
// next run; the close request and the debug log while bytes move or stall; refusals at start.
#include "JexFixture.h"

#include "WindowTitles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

namespace {

QByteArray Payload(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>((i * 131 + 7) % 251);
    return b;
}

qint64 ResumedAt(const QStringList& net) {
    static const QRegularExpression re("^200 Retomando .* a partir do byte (\\d+)$");
    for (const QString& l : net)
        if (const auto m = re.match(l); m.hasMatch()) return m.captured(1).toLongLong();
    return -1;
}

// Waits for the condition, at most ten seconds.
bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

int DataLines(const QStringList& report) {
    int n = 0;
    for (const QString& l : report) n += l.size() > 65 && l.left(8).trimmed() != "ORIGEM";
    return n;
}

TEST_F(JexFixture, LostConnectionResumesUploadAndDownload) {
    Write("ENVIA/BIG.KVL", Payload(400000));
    Envelope("BIG.OUT", "87654321,", "ENVIA/BIG.KVL", "REF");
    service_.Faults({{"drop_after", "200000"}});
    Run();
    EXPECT_EQ(Files("OUTBOX"), QStringList{"BIG.OUT"});
    EXPECT_EQ(Lines("JexStatus.log").value(0), "STATUS=202");
    service_.Faults({});  // the service, down for a while after the drop, is back
    QFile::remove(PathOf("jexnet.log"));
    Run();
    const qint64 resumed = ResumedAt(NetLines());
    EXPECT_GE(resumed, 200000 - 2 * 65536) << "more than one chunk sent again";
    EXPECT_TRUE(Files("OUTBOX").isEmpty());
    EXPECT_EQ(service_.WaitingItems(kPartner.toStdString()).size(), 1u);
    EXPECT_EQ(service_.DeliveredUploads(kMailbox.toStdString()).size(), 1u);

    service_.Deliver(kMailbox.toStdString(), kPartner.toStdString(), "IN.ZIP", Payload(300000).toStdString(), "R");
    service_.Faults({{"drop_after", "150000"}});
    QFile::remove(PathOf("jexnet.log"));
    Run();
    EXPECT_FALSE(QFile::exists(PathOf("INBOX/IN.ZIP")));
    service_.Faults({});
    QFile::remove(PathOf("jexnet.log"));
    Run();
    EXPECT_GE(ResumedAt(NetLines()), 150000 - 2 * 65536);
    EXPECT_EQ(Read("INBOX/IN.ZIP"), Payload(300000));
    EXPECT_EQ(DataLines(Lines("INBOX/rel_in.ok")), 1);
    EXPECT_FALSE(QFile::exists(PathOf("INBOX/.IN.ZIP.part")));
}

TEST_F(JexFixture, KilledAtAnyPointThenRerunDeliversAndReportsOnce) {
    for (const char* point : {"entregue", "arquivado", "baixando", "guardado", "relatado", "confirmado"}) {
        SCOPED_TRACE(point);
        const testsupport::MailboxDouble& service = service_;
        const size_t before = service.WaitingItems(kPartner.toStdString()).size();
        for (const QString folder : {"INBOX", "OUTLOG"})
            for (const QString& f : Files(folder)) QFile::remove(PathOf(folder + '/' + f));
        Write("ENVIA/S.KVL", Payload(100000));
        Envelope("S.OUT", "87654321,", "ENVIA/S.KVL", QStringLiteral("REF-") + point);
        service.Deliver(kMailbox.toStdString(), kPartner.toStdString(), "R.ZIP", Payload(150000).toStdString(), "D");

        ASSERT_TRUE(RunDyingAt(point));
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(Files("OUTBOX").isEmpty());
        EXPECT_EQ(Files("OUTLOG"), QStringList{"S.OUT"});
        EXPECT_EQ(service.WaitingItems(kPartner.toStdString()).size(), before + 1);
        EXPECT_EQ(Files("INBOX"), (QStringList{"R.ZIP", "rel_in.ok"}));
        EXPECT_EQ(DataLines(Lines("INBOX/rel_in.ok")), 1);
        EXPECT_EQ(Read("INBOX/R.ZIP"), Payload(150000));
        EXPECT_TRUE(service.WaitingItems(kMailbox.toStdString()).empty());
    }
}

TEST_F(JexFixture, CloseIsRefusedWhileWorkingAndTheDebugLogShowsBytesMoving) {
    Write("ENVIA/T.KVL", Payload(120000));
    Envelope("T.OUT", "87654321,", "ENVIA/T.KVL", "REF");
    service_.Faults({{"throttle", "20000"}});  // six seconds of bytes: pulses after the request too
    std::unique_ptr<QProcess> p(Start());
    const QString debug = PathOf("Jex3Conn-debug.log");
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(debug); }));
    EXPECT_TRUE(platform::WindowExists("Jex3", Home()));
    EXPECT_TRUE(platform::CloseWindowByTitle("Jex3", Home()));
    // Refused: the bytes go on moving after the request (the log pulses again) and the
    // program is still running then.
    const QDateTime first = QFileInfo(debug).lastModified();
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(debug).lastModified() > first; }));
    EXPECT_EQ(p->state(), QProcess::Running);
    ASSERT_TRUE(p->waitForFinished(30000));
    EXPECT_TRUE(NetLines().contains("200 Pedido de fechamento recusado: conexão em andamento."));
    EXPECT_TRUE(Files("OUTBOX").isEmpty());
    EXPECT_FALSE(platform::WindowExists("Jex3", Home()));

    // Stalled: no byte moves, the debug log ages although the program still runs.
    Write("ENVIA/T.KVL", Payload(120000) + "2");
    Envelope("T.OUT", "87654321,", "ENVIA/T.KVL", "REF2");
    service_.Faults({{"stall_after", "70000"}, {"stall_seconds", "8"}});
    const QString stallBegun = QString::fromStdString(service_.Root()) + "/stalled";
    QFile::remove(stallBegun);
    p.reset(Start());
    // Stalled once the service went silent: the log ages well past the debug log's pulse
    // (a line a second while bytes move, the socket's buffers filling) while the program
    // still runs, waiting for the service within its time limit.
    ASSERT_TRUE(WaitFor([&] {
        return QFile::exists(stallBegun) && QFile::exists(debug) &&
               QFileInfo(debug).lastModified().msecsTo(QDateTime::currentDateTime()) > 2500;
    }));
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_TRUE(p->waitForFinished(30000));
}

TEST_F(JexFixture, RefusedStarts) {
    struct Case {
        QStringList args;
        QString line;
    };
    const QList<Case> cases{
        {{}, "102 CONEXÃO NÃO AUTORIZADA"},
        {{"CLI00001"}, "102 CONEXÃO NÃO AUTORIZADA"},
        {{" ", kMailbox}, "102 CONEXÃO NÃO AUTORIZADA"},
        {{"CLI00001", "99999999"}, "102 CONEXÃO NÃO AUTORIZADA: jexwcli.cnf indica outra caixa postal (12345678)."},
    };
    Write("jexwcli.cnf", "set setup x\r\nset terminal 12345678 \r\n");
    Write("ENVIA/D.KVL", "x");
    Envelope("D.OUT", "87654321,", "ENVIA/D.KVL", "REF");
    for (const Case& c : cases) {
        QFile::remove(PathOf("jexnet.log"));
        Run(c.args);
        EXPECT_EQ(NetLines(), QStringList{c.line}) << c.args.join(',').toStdString();
        EXPECT_EQ(Lines("JexStatus.log").value(0), "STATUS=102");
        EXPECT_EQ(Files("OUTBOX"), QStringList{"D.OUT"});
    }
    // jex3.ini readable by others holds its secret badly: refused.
    QFile::setPermissions(PathOf("jex3.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::remove(PathOf("jexnet.log"));
    Run();
    EXPECT_EQ(NetLines(), QStringList{"102 Arquivo jex3.ini legível por outros usuários: use o modo 0600."});

    // A second instance in the folder leaves the first one's files alone.
    auto holder = platform::TitleLock::Acquire("Jex3", Home());
    ASSERT_TRUE(holder);
    Write("JexStatus.log", "STATUS=000\r\n");
    QFile::remove(PathOf("jexnet.log"));
    Run();
    EXPECT_EQ(NetLines(), QStringList{"102 Jex3_50 já está em execução nesta pasta; esta instância termina."});
    EXPECT_EQ(Read("JexStatus.log"), "STATUS=000\r\n");
}

} // namespace
