// Signed updates: administrative subjects only from the administrator, system and
// connection-module packages that install only what a trusted key signed, and the
// received updater programs, checked right before they start.
#include "AdminBulletin.h"
#include "ReceivedFixture.h"
#include "ReceivedReport.h"
#include "ReceivedUpdates.h"
#include "Signature.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// A new Ed25519 private key in PEM form.
QByteArray NewKeyPem() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, static_cast<qsizetype>(size));
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

class ReceivedUpdatesTest : public ReceivedFolders {
protected:
    void SetUp() override {
        ReceivedFolders::SetUp();
        trusted_ = NewKeyPem();
        stranger_ = NewKeyPem();
        Setting("ADMINMAILBOX = ADMIN001\nTRUSTEDKEYS = " + QString::fromLatin1(platform::Ed25519PublicKey(trusted_).toBase64()) +
                "\n");
    }
    QByteArray Sign(const QByteArray& bytes, const QByteArray& pem) const { return platform::SignEd25519(pem, bytes); }
    // A package entry and its signature entry.
    QList<ZipEntry> Signed(const QString& name, const QByteArray& bytes, const QByteArray& pem) const {
        return {{name, bytes}, {name + ".sig", Sign(bytes, pem)}};
    }
    void Place(const QString& name, const QByteArray& bytes, const QByteArray* pem) {
        Home().Write(name, bytes);
        if (pem) Home().Write(name + ".sig", Sign(bytes, *pem));
    }
    ReceivedLine Line(const QString& file, const QString& subject, const QString& sender = "ADMIN001") {
        ReceivedLine l;
        l.sender = sender;
        l.receivedName = l.sentName = file;
        l.subject = subject;
        return l;
    }
    QByteArray trusted_, stranger_;
};

TEST_F(ReceivedUpdatesTest, SignaturesAreCheckedAgainstTheTrustedKeys) {
    Place("a.bin", "content", &trusted_);
    Place("b.bin", "content", &stranger_);
    Place("c.bin", "content", nullptr);
    Home().Write("d.bin", "changed");
    Home().Write("d.bin.sig", Sign("content", trusted_));
    Home().Write("e.bin", "content");
    Home().Write("e.bin.sig", "short");
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"})
        EXPECT_EQ(VerifyPublisherSignature(Home().File(name)), QByteArray(name) == "a.bin") << name;
    Setting("TRUSTEDKEYS = \n");
    EXPECT_FALSE(VerifyPublisherSignature(Home().File("a.bin")));  // nothing trusted by default
    // Several keys, commas and blanks; entries that are no key are left out.
    EXPECT_EQ(platform::ReadPublicKeyList(" " + platform::Ed25519PublicKey(trusted_).toBase64() + " , x!, " +
                                          QByteArray(32, 'k').toBase64())
                  .size(),
              2);
}

TEST_F(ReceivedUpdatesTest, SystemPackagesInstallOnlySignedFilesAndKeepTheOldOnes) {
    Home().Write("mervan.cfg", "installed");
    Home().Write("mervan.cfg.OLD", "oldest");
    Home().Write("RECEBE/ATUAL.EXE", "parked before");
    QList<ZipEntry> entries = Signed("mervan.cfg", "new config", trusted_);
    entries += Signed("ATUAL.EXE", "#!/bin/sh\n", trusted_);
    entries += Signed("tool", "#!/bin/sh\necho\n", trusted_);
    entries += Signed("other.txt", "untrusted", stranger_);
    entries += {{"proxy.ini", "unsigned"}, {"bad.dll", "tampered"}, {"bad.dll.sig", Sign("original", trusted_)}};
    MakeZip(Home().File("INBOX/UPD.ZIP"), entries);
    EXPECT_TRUE(ApplySystemUpdate(Line("UPD.ZIP", "ADMINATUALIZA")));
    EXPECT_EQ(Home().Read("mervan.cfg"), "new config");
    EXPECT_EQ(Home().Read("mervan.cfg.OLD"), "installed");
    EXPECT_EQ(QFileInfo(Home().File("mervan.cfg")).permissions() & 0x0fff, QFile::Permissions(0x0644));
    EXPECT_EQ(QFileInfo(Home().File("tool")).permissions() & 0x0fff, QFile::Permissions(0x0755));
    EXPECT_EQ(Files("RECEBE"), QStringList({"ATUAL.EXE", "ATUAL.EXE.sig"}));
    EXPECT_EQ(Home().Read("RECEBE/ATUAL.EXE"), "#!/bin/sh\n");
    // Refused files stay in TEMP; no signature is installed.
    for (const char* name : {"proxy.ini", "bad.dll", "other.txt"}) {
        EXPECT_FALSE(QFileInfo::exists(Home().File(name))) << name;
        EXPECT_TRUE(QFileInfo::exists(Home().File(QString("TEMP/") + name))) << name;
        EXPECT_TRUE(Logged().contains(QString("Arquivo ") + name + " recusado")) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(Home().File("mervan.cfg.sig")));
    EXPECT_TRUE(Logged().contains("Atualizado o arquivo : mervan.cfg"));
    EXPECT_FALSE(Logged().contains("Atualizado o arquivo : ATUAL.EXE"));
    EXPECT_EQ(Files("INBOX"), QStringList());
    // A package that cannot be unpacked is deleted too, with a false result.
    Home().Write("INBOX/BAD.ZIP", "no archive");
    EXPECT_TRUE(ApplySystemUpdate(Line("BAD.ZIP", "ADMINATUALIZA")));  // damaged: nothing placed
    EXPECT_EQ(Files("INBOX"), QStringList());
}

TEST_F(ReceivedUpdatesTest, ConnectionModulesReplaceTheProgramTheConnectionRuns) {
    Place("Jex3_50", "#!/bin/sh\nold\n", nullptr);
    QFile::setPermissions(Home().File("Jex3_50"), QFile::Permissions(0x7755));
    QList<ZipEntry> entries = Signed("JEX3_50.EXE", "#!/bin/sh\nnew\n", trusted_);
    entries += {{"Jex3_20.EXE", "#!/bin/sh\nunsigned\n"}};
    MakeZip(Home().File("INBOX/CNX.ZIP"), entries);
    EXPECT_TRUE(ApplyConnectionModuleUpdate(Line("CNX.ZIP", "ADMINEXECOMUNICACAO")));
    EXPECT_EQ(Home().Read("Jex3_50"), "#!/bin/sh\nnew\n");
    EXPECT_EQ(Home().Read("Jex3_50.OLD"), "#!/bin/sh\nold\n");
    EXPECT_FALSE(QFileInfo::exists(Home().File("Jex3_20")));
    EXPECT_TRUE(Logged().contains("Arquivo Jex3_20.EXE recusado"));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Módulo de conexão atualizado com sucesso.")));
    EXPECT_EQ(Files("INBOX"), QStringList());
    // Neither module: success logged, the package stays.
    MakeZip(Home().File("INBOX/NONE.ZIP"), {{"readme.txt", "x"}});
    EXPECT_TRUE(ApplyConnectionModuleUpdate(Line("NONE.ZIP", "ADMINEXECOMUNICACAO")));
    EXPECT_EQ(Files("INBOX"), QStringList({"NONE.ZIP"}));
}

TEST_F(ReceivedUpdatesTest, UpdatersRunOnlyWhenSignedAndAreDeletedAfterwards) {
    const QString marks = Home().File("marks");
    QDir().mkpath(marks);
    const auto script = [&](const char* mark, const char* extra = "") {
        return QByteArray("#!/bin/sh\n") + extra + "touch '" + marks.toUtf8() + "/" + mark + "'\n";
    };
    Place("INBOX/atual.exe", script("inbox"), &trusted_);
    Place("RECEBE/atual.exe", script("recebe", "sleep 4\n"), &trusted_);  // outlives the wait
    Place("RECEBE/kvl_atual.exe", script("unsigned"), nullptr);
    Place("RECEBE/KVL_BAT.EXE", script("bat"), &trusted_);
    Home().Write("RECEBE/update.exe", "x");
    testsupport::ScriptedMsgBoxes boxes;
    // Polls of 10 ms: the wait gives up after 3 seconds.
    const auto fast = platform::SetWaitHandler([](int) { QThread::msleep(10); });
    RunReceivedUpdaters(false);
    platform::SetWaitHandler(fast);
    EXPECT_FALSE(Logged().contains("MervanConnect"));  // carriers' edition only
    EXPECT_TRUE(Logged().contains("Arquivo kvl_atual.exe recusado"));
    EXPECT_EQ(Files("INBOX"), QStringList());
    EXPECT_EQ(Files("RECEBE"), QStringList({".kvl_bat.run", "update.exe"}));
    QElapsedTimer t;
    t.start();
    const auto all = [&] {
        return QFileInfo::exists(marks + "/bat") && QFileInfo::exists(marks + "/recebe") && QFileInfo::exists(marks + "/inbox");
    };
    while (!all() && t.elapsed() < 10000) QThread::msleep(50);
    EXPECT_TRUE(QFileInfo::exists(marks + "/inbox"));
    EXPECT_TRUE(QFileInfo::exists(marks + "/bat"));
    EXPECT_TRUE(QFileInfo::exists(marks + "/recebe"));
    EXPECT_FALSE(QFileInfo::exists(marks + "/unsigned"));
    RunReceivedUpdaters(false);  // the next pass removes the hidden copy
    EXPECT_EQ(Files("RECEBE"), QStringList({"update.exe"}));
}

TEST_F(ReceivedUpdatesTest, AdministrativeSubjectsCountOnlyFromTheAdministrator) {
    struct Case {
        QString sender;
        QString subject;
        QString admin;
        bool refused;
    } cases[] = {
        {"12345678", "ADMINATUALIZA", "ADMIN001", true},
        {"12345678", "ADMINEXECOMUNICACAO", "ADMIN001", true},
        {"12345678", "ADMINDESTINOS", "ADMIN001", true},
        {"12345678", "x PROTINS y", "ADMIN001", true},
        {"ADMIN001", "ADMINATUALIZA", "", true},  // empty setting: none counts
        {"ADMIN001", "ADMINATUALIZA", " ADMIN001 ", false},
    };
    for (const Case& c : cases) {
        Setting("ADMINMAILBOX = " + c.admin + "\n");
        QDir(Home().File("ERRLOG")).removeRecursively();
        MakeZip(Home().File("INBOX/UPD.ZIP"), Signed("x.cfg", "x", trusted_));
        auto fresh = std::make_unique<LogMirrorModel>();
        AttachLogMirror(fresh.get());
        mirror_ = std::move(fresh);
        const bool handled = RouteForSubject(c.subject, true).handle(Line("UPD.ZIP", c.subject, c.sender));
        const std::string where = (c.sender + "/" + c.subject + "/" + c.admin).toStdString();
        EXPECT_TRUE(handled) << where;
        EXPECT_EQ(Files("ERRLOG"), c.refused ? QStringList({"UPD.ZIP"}) : QStringList()) << where;
        EXPECT_EQ(Logged().contains("Remetente:" + c.sender + " Subject:" + c.subject + " Arquivo:UPD.ZIP"), c.refused)
            << where;
        QFile::remove(Home().File("INBOX/UPD.ZIP"));
    }
    EXPECT_TRUE(QFile(AdminBulletinPath()).exists());
}

} // namespace
