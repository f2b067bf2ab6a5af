// Signed updates: administrative subjects only from the administrator, system and
// connection-module packages that install only what a trusted key signed, and the
// received updater programs, checked right before they start.
#include "AdminBulletin.h"
#include "ConnectionChecks.h"
#include "Cp1252.h"
#include "ReceivedFixture.h"
#include "ReceivedReport.h"
#include "ReceivedUpdates.h"
#include "Signature.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QCoreApplication>

#include <QProcess>

namespace {

// Gives a test two fresh key pairs, one listed in the settings and one not, and helpers that build
// signed entries, files and received lines from them. A test places files in the temporary program
// folder, calls the update function itself, then judges it by the folder contents, the log and the
// recorded version. The return value says little, since refused packages also give true.
class ReceivedUpdatesTest : public ReceivedFolders {
protected:
    void SetUp() override {
        ReceivedFolders::SetUp();
        trusted_ = testsupport::NewEd25519KeyPem();
        stranger_ = testsupport::NewEd25519KeyPem();
        // Only the public part of trusted_ is listed. A signature by stranger_ is therefore well
        // formed and still refused, which separates an unknown key from a damaged signature.
        Setting("ADMINMAILBOX = ADMIN001\nTRUSTEDKEYS = " + testsupport::TrustedKeyOf(trusted_) + "\n");
    }
    // The name and version go into the signed manifest along with the bytes, so a test can sign
    // for one name and ship under another. A non-empty downgradeOf names the installed version
    // that this older one may replace.
    QByteArray Sign(const QString& name, const QByteArray& bytes, const QByteArray& pem, const QString& version = "1",
                    const QString& downgradeOf = {}) const {
        return testsupport::SignedManifestOf(pem, name, bytes, version, downgradeOf);
    }
    // A package entry and its manifest entry.
    QList<ZipEntry> Signed(const QString& name, const QByteArray& bytes, const QByteArray& pem, const QString& version = "1",
                           const QString& downgradeOf = {}) const {
        return {{name, bytes}, {name + ".sig", Sign(name, bytes, pem, version, downgradeOf)}};
    }
    // A null pem writes the file without a signature. The manifest takes the bare file name, so
    // RECEBE/atual.exe is signed as atual.exe and the folder plays no part in the check.
    void Place(const QString& name, const QByteArray& bytes, const QByteArray* pem, const QString& version = "1") {
        Home().Write(name, bytes);
        if (pem) Home().Write(name + ".sig", Sign(QFileInfo(name).fileName(), bytes, *pem, version));
    }
    // The sender defaults to the ADMINMAILBOX value of SetUp, so tests that are not about the
    // sender need not name one.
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
    // The signature covers "content" while the file holds "changed": right name and trusted key,
    // but other bytes.
    Home().Write("d.bin", "changed");
    Home().Write("d.bin.sig", Sign("d.bin", "content", trusted_));
    Home().Write("e.bin", "content");
    Home().Write("e.bin.sig", "short");
    Home().Write("f.bin", "content");
    Home().Write("f.bin.sig", Sign("a.bin", "content", trusted_));  // signed for another name
    Home().Write("g.bin", "content");
    Home().Write("g.bin.sig", platform::SignEd25519(trusted_, "content"));  // the form used before the manifest
    // One loop covers all seven files, and a.bin alone may pass. The name is wrapped in QByteArray
    // so that the text is compared and not the pointers.
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin", "f.bin", "g.bin"})
        EXPECT_EQ(VerifyPublisherSignature(Home().File(name)), QByteArray(name) == "a.bin") << name;
    // The refusal has to help the person who reads it: for a bare signature it names the signing
    // command to use, and for a renamed file it names the file the manifest was made for.
    EXPECT_TRUE(SignatureRefusal(Home().File("g.bin")).contains("mervan-sign --version"));
    EXPECT_TRUE(SignatureRefusal(Home().File("f.bin")).contains("a.bin"));
    Setting("TRUSTEDKEYS = \n");
    EXPECT_FALSE(VerifyPublisherSignature(Home().File("a.bin")));  // nothing trusted by default
    // Several keys, commas and blanks; entries that are no key are left out.
    EXPECT_EQ(platform::ReadPublicKeyList(" " + platform::Ed25519PublicKey(trusted_).toBase64() + " , x!, " +
                                          QByteArray(32, 'k').toBase64())
                  .size(),
              2);
}

TEST_F(ReceivedUpdatesTest, SystemPackagesInstallOnlySignedFilesAndKeepTheOldOnes) {
    // Both a current file and an older .OLD exist beforehand. The update must move "installed"
    // into .OLD, replacing "oldest", so one earlier generation is kept and not two.
    Home().Write("mervan.cfg", "installed");
    Home().Write("mervan.cfg.OLD", "oldest");
    Home().Write("RECEBE/ATUAL.EXE", "parked before");
    QList<ZipEntry> entries = Signed("mervan.cfg", "new config", trusted_);
    entries += Signed("ATUAL.EXE", "#!/bin/sh\n", trusted_);
    entries += Signed("tool", "#!/bin/sh\necho\n", trusted_);
    entries += Signed("other.txt", "untrusted", stranger_);
    // Two ways to fail beside the stranger's key: proxy.ini has no signature entry at all, and
    // bad.dll has a manifest made for other bytes.
    entries += {{"proxy.ini", "unsigned"}, {"bad.dll", "tampered"}, {"bad.dll.sig", Sign("bad.dll", "original", trusted_)}};
    MakeZip(Home().File("INBOX/UPD.ZIP"), entries);
    // The result is true although three of the files are refused. A bad file does not hold back
    // the good ones in the same package.
    EXPECT_TRUE(ApplySystemUpdate(Line("UPD.ZIP", "ADMINATUALIZA")));
    EXPECT_EQ(Home().Read("mervan.cfg"), "new config");
    EXPECT_EQ(Home().Read("mervan.cfg.OLD"), "installed");
    // Qt keeps one hex digit each for owner, user, group and other. The mask drops the owner
    // digit, leaving 0x0644 to read like the octal mode 644: the user may write, the rest may
    // read.
    EXPECT_EQ(QFileInfo(Home().File("mervan.cfg")).permissions() & 0x0fff, QFile::Permissions(0x0644));
    EXPECT_EQ(QFileInfo(Home().File("tool")).permissions() & 0x0fff, QFile::Permissions(0x0755));
    // ATUAL.EXE is parked in RECEBE instead of being installed, and its signature goes with it,
    // because the updater is verified again right before it starts. Without the .sig beside it
    // that later check would refuse it.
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
    // Parking is not installing, so the log must not claim that ATUAL.EXE was updated.
    EXPECT_FALSE(Logged().contains("Atualizado o arquivo : ATUAL.EXE"));
    EXPECT_EQ(Files("INBOX"), QStringList());
    // A package that cannot be unpacked is deleted too, with a false result.
    Home().Write("INBOX/BAD.ZIP", "no archive");
    EXPECT_TRUE(ApplySystemUpdate(Line("BAD.ZIP", "ADMINATUALIZA")));  // damaged: nothing placed
    EXPECT_EQ(Files("INBOX"), QStringList());
}

TEST_F(ReceivedUpdatesTest, ConnectionModulesReplaceTheProgramTheConnectionRuns) {
    // The installed module has no signature of its own; what is checked is the file that arrives.
    Place("Jex3_50", "#!/bin/sh\nold\n", nullptr);
    QFile::setPermissions(Home().File("Jex3_50"), QFile::Permissions(0x7755));
    // The entry is in capitals with .EXE, yet the file replaced is Jex3_50. Letter case and
    // extension are dropped on the way to the installed name.
    QList<ZipEntry> entries = Signed("JEX3_50.EXE", "#!/bin/sh\nnew\n", trusted_);
    entries += Signed("Jex3_20.EXE", "#!/bin/sh\nnew 20\n", trusted_);
    MakeZip(Home().File("INBOX/CNX.ZIP"), entries);
    EXPECT_TRUE(ApplyConnectionModuleUpdate(Line("CNX.ZIP", "ADMINEXECOMUNICACAO")));
    EXPECT_EQ(Home().Read("Jex3_50"), "#!/bin/sh\nnew\n");
    EXPECT_EQ(Home().Read("Jex3_50.OLD"), "#!/bin/sh\nold\n");
    EXPECT_EQ(Home().Read("Jex3_20"), "#!/bin/sh\nnew 20\n");
    // No Jex3_20 was there before, so there is nothing to keep and no .OLD may appear.
    EXPECT_FALSE(QFileInfo::exists(Home().File("Jex3_20.OLD")));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Módulo de conexão atualizado com sucesso.")));
    EXPECT_EQ(Files("INBOX"), QStringList());
    // The version comes from the manifest, "1" by default in Signed, and is found again under a
    // different letter case.
    EXPECT_EQ(InstalledVersion("jex3_50"), "1");
    // Neither module: success logged, the package stays.
    MakeZip(Home().File("INBOX/NONE.ZIP"), {{"readme.txt", "x"}});
    EXPECT_TRUE(ApplyConnectionModuleUpdate(Line("NONE.ZIP", "ADMINEXECOMUNICACAO")));
    EXPECT_EQ(Files("INBOX"), QStringList({"NONE.ZIP"}));
}

// A refused module is reported as refused, never as a success, and its package leaves
// INBOX for ERRLOG; the inbox check names every file left in INBOX.
TEST_F(ReceivedUpdatesTest, ARefusedConnectionModuleIsReportedAndItsPackageKeptOutOfTheInbox) {
    Place("Jex3_50", "#!/bin/sh\nold\n", nullptr);
    // The entry has no .sig beside it, which is enough for a refusal.
    MakeZip(Home().File("INBOX/CNX.ZIP"), {{"Jex3_50.EXE", "#!/bin/sh\nunsigned\n"}});
    // True here means that the package was dealt with, not that it was installed. The refusal
    // shows in the log, in the bulletin and in the package's move to ERRLOG.
    EXPECT_TRUE(ApplyConnectionModuleUpdate(Line("CNX.ZIP", "ADMINEXECOMUNICACAO")));
    EXPECT_EQ(Home().Read("Jex3_50"), "#!/bin/sh\nold\n");
    EXPECT_FALSE(Logged().contains(QString::fromUtf8("atualizado com sucesso")));
    EXPECT_TRUE(Logged().contains("Arquivo Jex3_50.EXE recusado"));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Atualização do módulo de conexão recusada: Jex3_50.EXE. Arquivo:CNX.ZIP")));
    EXPECT_EQ(Files("INBOX"), QStringList());
    EXPECT_EQ(Files("ERRLOG"), QStringList({"CNX.ZIP"}));
    QString bulletin;
    // The bulletin is stored in code page 1252, so it is converted before its accented text is
    // compared with the UTF-8 literal.
    platform::ReadCp1252File(AdminBulletinPath(), &bulletin);
    EXPECT_TRUE(bulletin.contains(QString::fromUtf8("Atualização do módulo de conexão recusada")));

    Home().Write("INBOX/LEFT.ZIP", "x");
    Home().Write("INBOX/REL_IN.OK", "x");
    Home().Write("INBOX/JexNet_log.1", "x");
    CheckInboxLeftovers();
    EXPECT_TRUE(Logged().contains("Arquivo: LEFT.ZIP"));
    EXPECT_TRUE(Logged().contains("Arquivo: REL_IN.OK"));
    EXPECT_FALSE(Logged().contains("Arquivo: JexNet_log.1"));  // deleted, not left
    EXPECT_EQ(Files("INBOX"), QStringList({"LEFT.ZIP", "REL_IN.OK"}));
}

// Bytes signed for one name and sent under another, an older version replayed, and the
// downgrade the administrator signs for exactly the installed version.
TEST_F(ReceivedUpdatesTest, RenamedAndOlderUpdatesAreRefusedUnlessASignedDowngrade) {
    // Packs the entries as UPD.ZIP and applies them. It expects true for refused packages too, so
    // callers must check the files and the log for the outcome.
    const auto apply = [&](const QList<ZipEntry>& entries) {
        MakeZip(Home().File("INBOX/UPD.ZIP"), entries);
        EXPECT_TRUE(ApplySystemUpdate(Line("UPD.ZIP", "ADMINATUALIZA")));
    };
    // This file was put there without a recorded version, so there is nothing to compare with and
    // the first signed update goes in.
    Home().Write("iniciar", "#!/bin/sh\nv1\n");
    apply(Signed("iniciar", "#!/bin/sh\nv3\n", trusted_, "13.00.0003"));
    EXPECT_EQ(Home().Read("iniciar"), "#!/bin/sh\nv3\n");
    EXPECT_EQ(InstalledVersion("INICIAR"), "13.00.0003");

    // One refused package and the text its refusal must log. None of the cases may change the
    // folder or the recorded version, so each starts from version 13.00.0003.
    struct Case {
        const char* what;
        QList<ZipEntry> entries;
        const char* refusal;
    } cases[] = {
        {"renamed", {{"iniciar", "#!/bin/sh\nother program\n"},
                     {"iniciar.sig", Sign("Jex3_50", "#!/bin/sh\nother program\n", trusted_, "13.00.0009")}},
         "o manifesto assinado é do arquivo Jex3_50, não de iniciar"},
        {"older", Signed("iniciar", "#!/bin/sh\nv2\n", trusted_, "13.00.0002"),
         "versão não é mais nova que a instalada (recebida 13.00.0002, instalada 13.00.0003)"},
        {"same version", Signed("iniciar", "#!/bin/sh\nv3 again\n", trusted_, "13.00.0003"),
         "versão não é mais nova que a instalada"},
        {"downgrade from another version", Signed("iniciar", "#!/bin/sh\nv2\n", trusted_, "13.00.0002", "13.00.0004"),
         "versão não é mais nova que a instalada"},
        {"old signature", {{"iniciar", "#!/bin/sh\nv9\n"}, {"iniciar.sig", platform::SignEd25519(trusted_, "#!/bin/sh\nv9\n")}},
         "assine de novo com \"mervan-sign --version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apply(c.entries);
        EXPECT_EQ(Home().Read("iniciar"), "#!/bin/sh\nv3\n");
        // .OLD must still hold v1. If a refused update had already moved the current file aside,
        // v3 would be here and the real previous version lost.
        EXPECT_EQ(Home().Read("iniciar.OLD"), "#!/bin/sh\nv1\n");
        EXPECT_TRUE(Logged().contains(QString::fromUtf8("Arquivo iniciar recusado: ")));
        EXPECT_TRUE(Logged().contains(QString::fromUtf8(c.refusal))) << qPrintable(Logged());
        EXPECT_EQ(InstalledVersion("iniciar"), "13.00.0003");
    }
    // The administrator signs the downgrade from the installed version.
    apply(Signed("iniciar", "#!/bin/sh\nv2\n", trusted_, "13.00.0002", "13.00.0003"));
    // The manifest names 13.00.0003 as the version it replaces, which is the installed one, so
    // 13.00.0002 goes in. The same step signed for 13.00.0004 was refused above.
    EXPECT_EQ(Home().Read("iniciar"), "#!/bin/sh\nv2\n");
    EXPECT_EQ(Home().Read("iniciar.OLD"), "#!/bin/sh\nv3\n");
    // The record goes down with the file. From here on, updates are compared with 13.00.0002.
    EXPECT_EQ(InstalledVersion("iniciar"), "13.00.0002");

    // The connection module keeps its version too.
    Home().Write("Jex3_50", "#!/bin/sh\nnew\n");
    // Sets the record directly, without an installation, so that the received version 6 is older
    // than the installed 7.
    RecordInstalledVersion("Jex3_50", "7");
    MakeZip(Home().File("INBOX/CNX.ZIP"), Signed("Jex3_50.EXE", "#!/bin/sh\nreplayed\n", trusted_, "6"));
    EXPECT_TRUE(ApplyConnectionModuleUpdate(Line("CNX.ZIP", "ADMINEXECOMUNICACAO")));
    EXPECT_EQ(Home().Read("Jex3_50"), "#!/bin/sh\nnew\n");
    EXPECT_EQ(Files("ERRLOG"), QStringList({"CNX.ZIP"}));
    // A system package cannot bring it back under another spelling of its name.
    for (const char* name : {"JEX3_50", "Jex3_50.exe"}) {
        SCOPED_TRACE(name);
        // Both spellings lead to the same version record as Jex3_50, so 6 is compared with 7 and
        // refused. A record kept per spelling would find no version and let the old program in.
        apply(Signed(name, "#!/bin/sh\nreplayed\n", trusted_, "6"));
        EXPECT_FALSE(QFileInfo::exists(Home().File("Jex3_50.exe")));
        EXPECT_EQ(Home().Read("Jex3_50"), "#!/bin/sh\nnew\n");
        EXPECT_TRUE(Logged().contains(QString("Arquivo ") + name +
                                      QString::fromUtf8(" recusado: versão não é mais nova que a instalada (recebida 6, "
                                                        "instalada 7)")))
            << qPrintable(Logged());
    }
    EXPECT_EQ(InstalledVersion("Jex3_50"), "7");
}

// The child process of the next test: applies the package the environment names in the
// program folder MERVAN_HOME names; the parent kills it at a crash point.
TEST(UpdateChild, AppliesThePackageOfTheEnvironment) {
    // In a normal run of the whole suite the variable is not set and the test ends here. The
    // parent sets it when it starts this binary again.
    if (qEnvironmentVariableIsEmpty("MERVAN_TEST_UPDATE_PACKAGE"))
        GTEST_SKIP() << "the child process of AnUpdateAppliedAgainAfterAKillChangesNothing; runs only when it starts it";
    // This is a plain TEST without the fixture, so it opens the logs itself before the update
    // functions write to them.
    OpenErrorLog();
    OpenProcessLog("");
    ReceivedLine line;
    line.sender = "ADMIN001";
    line.receivedName = line.sentName = qEnvironmentVariable("MERVAN_TEST_UPDATE_PACKAGE");
    line.subject = qEnvironmentVariable("MERVAN_TEST_UPDATE_SUBJECT");
    // The results are not checked, because the process is expected to die inside the call. The
    // parent judges by what is left on disk.
    if (line.subject == "ADMINATUALIZA") ApplySystemUpdate(line);
    else ApplyConnectionModuleUpdate(line);
}

// Killed between the installation and the package leaving INBOX, the update is applied
// again by the next pass: the .OLD keeps the file that was there before the first
// application, and nothing else changes.
TEST_F(ReceivedUpdatesTest, AnUpdateAppliedAgainAfterAKillChangesNothing) {
    // The entry and installed names differ for the connection module, since Jex3_50.EXE is
    // installed as Jex3_50.
    struct Case {
        const char* subject;
        const char* entry;
        const char* installed;
    } cases[] = {{"ADMINATUALIZA", "mervan.cfg", "mervan.cfg"}, {"ADMINEXECOMUNICACAO", "Jex3_50.EXE", "Jex3_50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        Home().Write(c.installed, "original");
        // Without an earlier .OLD, the one found after the kill can only come from the first
        // application.
        QFile::remove(Home().File(QString(c.installed) + ".OLD"));
        MakeZip(Home().File("INBOX/UPD.ZIP"), Signed(c.entry, "new", trusted_, "2"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MERVAN_HOME", Home().Path());
        // CrashAt gives one NAME=value text. The first section is the variable's name, and the
        // rest after the first '=' is its value, even if that contains another '='.
        const QString crashAt = testsupport::CrashAt("update-installed");
        env.insert(crashAt.section('=', 0, 0), crashAt.section('=', 1));
        env.insert("MERVAN_TEST_UPDATE_PACKAGE", "UPD.ZIP");
        env.insert("MERVAN_TEST_UPDATE_SUBJECT", c.subject);
        child.setProcessEnvironment(env);
        // The test binary starts itself with a filter for the child test, so the kill hits a real
        // process and the parent lives on to look at the folder.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=UpdateChild.AppliesThePackageOfTheEnvironment"});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_TRUE(testsupport::DiedAt(child, "update-installed"));
        // At the kill the new file is in place and the original is in .OLD, but the package is
        // still in INBOX. This is the state the next pass has to recognize.
        EXPECT_EQ(Home().Read(c.installed), "new");
        EXPECT_EQ(Home().Read(QString(c.installed) + ".OLD"), "original");
        EXPECT_EQ(Files("INBOX"), QStringList({"UPD.ZIP"}));

        // The next pass applies the package again.
        const ReceivedLine line = Line("UPD.ZIP", c.subject);
        // The crash variable was set for the child alone, so this second application runs to its
        // end.
        EXPECT_TRUE(QString(c.subject) == "ADMINATUALIZA" ? ApplySystemUpdate(line) : ApplyConnectionModuleUpdate(line));
        EXPECT_EQ(Home().Read(c.installed), "new");
        // A second pass that simply installed again would move "new" into .OLD and lose the
        // original.
        EXPECT_EQ(Home().Read(QString(c.installed) + ".OLD"), "original");
        EXPECT_EQ(Files("INBOX"), QStringList());
        // Same version and same bytes count as already installed. The same version with other
        // bytes is refused, as the "same version" case of the test above shows.
        EXPECT_TRUE(Logged().contains(QString::fromUtf8(" já instalado na versão 2.")));
        EXPECT_EQ(InstalledVersion(c.installed), "2");
    }
}

TEST_F(ReceivedUpdatesTest, UpdatersRunOnlyWhenSignedAndAreDeletedAfterwards) {
    const QString marks = Home().File("marks");
    QDir().mkpath(marks);
    // Each script leaves a mark file when it runs, which proves the start even after the script
    // itself is deleted. The extra lines come before the touch, so with "sleep 4" the mark appears
    // about four seconds later.
    const auto script = [&](const char* mark, const char* extra = "") {
        return QByteArray("#!/bin/sh\n") + extra + "touch '" + marks.toUtf8() + "/" + mark + "'\n";
    };
    Place("INBOX/atual.exe", script("inbox"), &trusted_, "1");
    Place("RECEBE/atual.exe", script("recebe", "sleep 4\n"), &trusted_, "2");  // outlives the wait
    Place("RECEBE/kvl_atual.exe", script("unsigned"), nullptr);
    Place("RECEBE/KVL_BAT.EXE", script("bat"), &trusted_);
    // This name is not one of the updaters, so the file must survive both passes.
    Home().Write("RECEBE/update.exe", "x");
    testsupport::ScriptedMsgBoxes boxes;
    // Polls of 10 ms: the wait gives up after 3 seconds.
    const auto fast = platform::SetWaitHandler([](int) { QThread::msleep(10); });
    RunReceivedUpdaters(false);
    platform::SetWaitHandler(fast);
    EXPECT_FALSE(Logged().contains("MervanConnect"));  // carriers' edition only
    EXPECT_TRUE(Logged().contains("Arquivo kvl_atual.exe recusado"));
    // The updater in INBOX is gone together with its signature.
    EXPECT_EQ(Files("INBOX"), QStringList());
    // The refused kvl_atual.exe is deleted like those that ran, and so is the atual.exe still
    // running when the wait gave up. KVL_BAT.EXE leaves .kvl_bat.run, the hidden copy, behind.
    EXPECT_EQ(Files("RECEBE"), QStringList({".kvl_bat.run", "update.exe"}));
    QElapsedTimer t;
    t.start();
    // The started programs go on by themselves after the pass returns, so the marks are awaited
    // for up to ten seconds. That leaves room for the one that sleeps four.
    const auto all = [&] {
        return QFileInfo::exists(marks + "/bat") && QFileInfo::exists(marks + "/recebe") && QFileInfo::exists(marks + "/inbox");
    };
    while (!all() && t.elapsed() < 10000) QThread::msleep(50);
    EXPECT_TRUE(QFileInfo::exists(marks + "/inbox"));
    EXPECT_TRUE(QFileInfo::exists(marks + "/bat"));
    EXPECT_TRUE(QFileInfo::exists(marks + "/recebe"));
    // Looked at after the wait for the others, so an unsigned script that had been started would
    // have had time to leave its mark.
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
        // Empties ERRLOG so that a package refused in one case is not counted in the next.
        QDir(Home().File("ERRLOG")).removeRecursively();
        MakeZip(Home().File("INBOX/UPD.ZIP"), Signed("x.cfg", "x", trusted_));
        auto fresh = std::make_unique<LogMirrorModel>();
        // The new mirror is attached before the assignment destroys the old one, so the log does
        // not point to a deleted model in between. A fresh mirror also limits Logged() to the
        // current case.
        AttachLogMirror(fresh.get());
        mirror_ = std::move(fresh);
        // Goes through the subject's route instead of calling the update function, because
        // ADMINDESTINOS and PROTINS have other handlers and the sender rule must hold for them as
        // well.
        const bool handled = RouteForSubject(c.subject, true).handle(Line("UPD.ZIP", c.subject, c.sender));
        const std::string where = (c.sender + "/" + c.subject + "/" + c.admin).toStdString();
        // A refused message still counts as handled. The refusal shows in the package's move to
        // ERRLOG and in the log line with sender, subject and file.
        EXPECT_TRUE(handled) << where;
        EXPECT_EQ(Files("ERRLOG"), c.refused ? QStringList({"UPD.ZIP"}) : QStringList()) << where;
        EXPECT_EQ(Logged().contains("Remetente:" + c.sender + " Subject:" + c.subject + " Arquivo:UPD.ZIP"), c.refused)
            << where;
        // Clears whatever the handler left, so the next case starts with just its own package.
        QFile::remove(Home().File("INBOX/UPD.ZIP"));
    }
    EXPECT_TRUE(QFile(AdminBulletinPath()).exists());
}

} // namespace
