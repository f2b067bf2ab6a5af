// The receiving side's failures: a download that does not match its checksum, a journal
// or a part file that cannot be written, a full disk, a store that cannot be renamed, a
// report that cannot be written, a refused or lost reception. Each run fails without
// taking anything half-received for a whole file, and the next run, once the obstacle is
// gone, finishes the transfer and reports it once.
#include "JexFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

QByteArray Payload(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>((i * 37 + 11) % 253);
    return b;
}

const int kSize = 150000;

int DataLines(const QStringList& report) {
    int n = 0;
    for (const QString& l : report) n += l.size() > 65 && l.left(8).trimmed() != "ORIGEM";
    return n;
}

bool Chattr(const QString& flag, const QString& path) { return QProcess::execute("chattr", {flag, path}) == 0; }

// What a test puts in the way of the first run, and takes away before the next. Set()
// returns an empty text, or why the obstacle cannot be made here (the case is skipped).
struct Obstacle {
    std::function<QString()> set;
    std::function<void()> clear;
};

class ReceiveFailures : public JexFixture {
protected:
    void SetUp() override {
        JexFixture::SetUp();
        service_.Deliver(kMailbox.toStdString(), kPartner.toStdString(), "R.ZIP", Payload(kSize).toStdString(), "D");
    }
    void TearDown() override {
        if (mounted_) QProcess::execute("umount", {PathOf("INBOX")});
    }

    // Nothing of the item under a name the scheduler would take: no R.ZIP (or R~n.ZIP)
    // unless whole, no report line, and the item still waiting at the service.
    void NothingTakenForWhole() {
        for (const QString& f : Files("INBOX")) {
            if (f.compare("rel_in.ok", Qt::CaseInsensitive) == 0) continue;
            EXPECT_EQ(Read("INBOX/" + f), Payload(kSize)) << f.toStdString() << " is not the whole file";
        }
        EXPECT_EQ(DataLines(Lines("INBOX/rel_in.ok")), 0);
        EXPECT_EQ(service_.WaitingItems(kMailbox.toStdString()).size(), 1u);
        EXPECT_EQ(Lines("JexStatus.log").value(0), "STATUS=202");
    }
    void NextRunFinishes() {
        QFile::remove(PathOf("jexnet.log"));
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(Files("INBOX"), (QStringList{"R.ZIP", "rel_in.ok"}));
        EXPECT_EQ(Read("INBOX/R.ZIP"), Payload(kSize));
        EXPECT_EQ(DataLines(Lines("INBOX/rel_in.ok")), 1);
        EXPECT_TRUE(service_.WaitingItems(kMailbox.toStdString()).empty());
        EXPECT_FALSE(QFileInfo::exists(PathOf("INBOX/.R.ZIP.part")));
        EXPECT_EQ(Lines("JexStatus.log").value(0), "STATUS=000");
    }
    bool HasLine(const QString& start) const {
        for (const QString& l : NetLines())
            if (l.startsWith(start)) return true;
        return false;
    }
    QString NetText() const { return NetLines().join('\n'); }
    // A run receiving slowly, once its part file is there.
    std::unique_ptr<QProcess> StartReceivingSlowly() {
        service_.Faults({{"throttle", "40000"}});
        std::unique_ptr<QProcess> p(Start());
        const QString part = PathOf("INBOX/.R.ZIP.part");
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(part); }, 20000));
        return p;
    }

    bool mounted_ = false;
};

TEST_F(ReceiveFailures, EachFailureLeavesNoFalseWholeFileAndTheNextRunFinishes) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        Obstacle obstacle;
        QString line;  // the start of the network log's line that names the failure
    };
    const QString part = PathOf("INBOX/.R.ZIP.part");
    const QList<Case> cases{
        {"a chunk corrupted on the way",
         {[&] { return service_.Faults({{"corrupt", "1"}}), QString(); }, [] {}},
         "202 ERROR: Soma de verificação não confere em R.ZIP"},
        {"the list announcing another checksum",
         {[&] { return service_.Faults({{"lie_sha256", "1"}}), QString(); }, [&] { service_.Faults({}); }},
         "202 ERROR: Soma de verificação não confere em R.ZIP"},
        {"the receiving journal cannot be written (its name taken by a folder)",
         {[&] {
              QFile::remove(PathOf(".jex3-recebimento"));
              return QDir().mkdir(PathOf(".jex3-recebimento")) ? QString() : QString("mkdir");
          },
          [&] { QDir().rmdir(PathOf(".jex3-recebimento")); }},
         "202 ERROR: Sem nome livre na INBOX para R.ZIP"},
        {"the part file cannot be opened (its name taken by a folder)",
         {[&] { return QDir().mkdir(part) ? QString() : QString("mkdir"); }, [&] { QDir().rmdir(part); }},
         "202 ERROR: Não foi possível gravar " + part},
        {"the disk fills up",
         {[&] {
              if (!root) return QString("mounting a small file system needs root");
              if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", PathOf("INBOX")}) != 0)
                  return QString("no tmpfs can be mounted here");
              mounted_ = true;
              return QString();
          },
          [&] { QProcess::execute("mount", {"-o", "remount,size=4m", PathOf("INBOX")}); }},
         "202 ERROR: Falha de gravação em " + part},
        {"the report cannot be written (rel_in.ok immutable)",
         {[&] {
              Write("INBOX/rel_in.ok", "");
              if (!root) return QFile::setPermissions(PathOf("INBOX/rel_in.ok"), QFile::ReadOwner) ? QString() : "chmod";
              return Chattr("+i", PathOf("INBOX/rel_in.ok")) ? QString() : QString("no immutable files here");
          },
          [&] {
              if (root) Chattr("-i", PathOf("INBOX/rel_in.ok"));
              QFile::setPermissions(PathOf("INBOX/rel_in.ok"), QFile::ReadOwner | QFile::WriteOwner);
          }},
         "202 ERROR: Não foi possível escrever no relatório " + PathOf("INBOX/rel_in.ok")},
        {"the reception refused",
         {[&] { return service_.Faults({{"refuse", "baixar"}}), QString(); }, [&] { service_.Faults({}); }},
         "202 ERROR: Recepção recusada de R.ZIP: (115) "},
        {"the connection lost while receiving",
         {[&] { return service_.Faults({{"drop", "baixar"}}), QString(); }, [&] { service_.Faults({}); }},
         "202 ERROR: Conexão perdida recebendo R.ZIP: "},
        {"the connection lost while listing",
         {[&] { return service_.Faults({{"drop", "listar"}}), QString(); }, [&] { service_.Faults({}); }},
         "202 ERROR: Conexão perdida listando a caixa postal: "},
    };
    QStringList notHere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (const QString why = c.obstacle.set(); !why.isEmpty()) {
            notHere << QString::fromLatin1(c.what) + ": " + why;
            continue;
        }
        QFile::remove(PathOf("jexnet.log"));
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(HasLine(c.line)) << NetText().toStdString();
        c.obstacle.clear();
        NothingTakenForWhole();
        NextRunFinishes();
        // The next case starts from an empty inbox and a fresh item.
        if (mounted_) {
            QProcess::execute("umount", {PathOf("INBOX")});
            mounted_ = false;
        }
        for (const QString& f : QDir(PathOf("INBOX")).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(PathOf("INBOX/" + f));
        service_.Deliver(kMailbox.toStdString(), kPartner.toStdString(), "R.ZIP", Payload(kSize).toStdString(), "D");
    }
    if (!notHere.isEmpty()) GTEST_SKIP() << "cases not run here: " << notHere.join("; ").toStdString();
}

// A store that cannot be renamed: the inbox stops taking new names while the part file is
// being written (immutable for root, read-only for a user). The part stays a part, and the
// next run renames it without downloading again.
TEST_F(ReceiveFailures, AStoreThatCannotBeRenamedStaysAPartAndTheNextRunStoresIt) {
    const bool root = ::geteuid() == 0;
    const QString inbox = PathOf("INBOX");
    const QString part = PathOf("INBOX/.R.ZIP.part");
    std::unique_ptr<QProcess> p(StartReceivingSlowly());
    ASSERT_TRUE(QFileInfo::exists(part));
    if (root) {
        if (!Chattr("+i", inbox)) {
            p->kill();
            p->waitForFinished();
            GTEST_SKIP() << "no immutable folders here";
        }
    } else {
        QFile::setPermissions(inbox, QFile::ReadOwner | QFile::ExeOwner);
    }
    const bool finished = p->waitForFinished(60000);
    if (root) Chattr("-i", inbox);
    else QFile::setPermissions(inbox, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(HasLine("202 ERROR: Não foi possível guardar R.ZIP")) << NetText().toStdString();
    EXPECT_EQ(Files("INBOX"), QStringList{});
    EXPECT_EQ(QFileInfo(part).size(), kSize);
    EXPECT_EQ(service_.WaitingItems(kMailbox.toStdString()).size(), 1u);

    service_.Faults({});
    NextRunFinishes();
    EXPECT_TRUE(HasLine("200 Retomando R.ZIP a partir do byte 150000")) << NetText().toStdString();
}

// The item's name taken in the inbox while it is received: the file found there is kept
// as it is, and the item is stored and reported under the next free name.
TEST_F(ReceiveFailures, ANameTakenWhileReceivingIsNeverOverwritten) {
    std::unique_ptr<QProcess> p(StartReceivingSlowly());
    Write("INBOX/R.ZIP", "another file");
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(Read("INBOX/R.ZIP"), "another file");
    EXPECT_EQ(Read("INBOX/R~1.ZIP"), Payload(kSize));
    EXPECT_EQ(Files("INBOX").size(), 3) << Files("INBOX").join(' ').toStdString();  // and rel_in.ok
    const QStringList report = Lines("INBOX/rel_in.ok");
    EXPECT_EQ(DataLines(report), 1);
    EXPECT_EQ(report.filter(QRegularExpression("^.{53}R~1\\.ZIP")).size(), 1) << report.join('\n').toStdString();
    EXPECT_TRUE(service_.WaitingItems(kMailbox.toStdString()).empty());
}

// The receipt's confirmation lost: the file is stored and reported; the next run confirms
// it without storing or reporting it again.
TEST_F(ReceiveFailures, ALostConfirmationIsConfirmedByTheNextRunWithoutASecondReport) {
    service_.Faults({{"drop", "confirmar"}});
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(HasLine("202 ERROR: Conexão perdida confirmando R.ZIP: ")) << NetText().toStdString();
    EXPECT_EQ(Read("INBOX/R.ZIP"), Payload(kSize));
    EXPECT_EQ(DataLines(Lines("INBOX/rel_in.ok")), 1);
    EXPECT_EQ(service_.WaitingItems(kMailbox.toStdString()).size(), 1u);
    service_.Faults({});
    NextRunFinishes();
}

} // namespace
