#include "AdminBulletin.h"
#include "Clock.h"
#include "Cp1252.h"
#include "DbTestSupport.h"
#include "Globals.h"
#include "AppError.h"
#include "MailPassword.h"
#include "ReceivedSql.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray Lines(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) out += platform::ToCp1252(l) + "\r\n";
    return out;
}

const QString kRule = "-------- -------------------------------------------------------------";

class BulletinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        previousClock_ = platform::SetClock([this] { return now_; });
        QDir(home_.Path()).mkdir("Envia");
    }
    void TearDown() override {
        platform::SetClock(previousClock_);
        ResetGlobals();
    }
    QStringList Bulletin() { return platform::SplitLines(platform::FromCp1252(home_.Read("Envia/ADM0315.TXT"))); }
    testsupport::TempAppFolder home_;
    QDateTime now_{QDate(2026, 3, 15), QTime(8, 1, 2)};
    std::function<QDateTime()> previousClock_;
};

TEST_F(BulletinTest, EachOpeningAppendsAHeaderItsEventsAndTheFooter) {
    OpenAdminBulletin();  // before the mailbox id is known
    WriteAdminBulletin("primeiro");
    CloseAdminBulletin();
    MailboxId = "4ABCDEFG";
    now_ = now_.addSecs(61);
    OpenAdminBulletin();
    WriteAdminBulletin("");
    WriteAdminBulletin(QString::fromUtf8("ação\r\nsegunda"));
    CloseAdminBulletin();
    const QString title = " - MERVAN - KV&L Kavelin Sistemas Integrados - 15/03/2026 - Boletim para o Administrador ";
    EXPECT_EQ(home_.Read("Envia/ADM0315.TXT"),
              Lines({title, "", "Hora      Evento", kRule, "08:01:02 primeiro", kRule, "",
                     "4ABCDEFG" + title, "", "Hora      Evento", kRule, "", QString::fromUtf8("08:02:03 ação  segunda"),
                     kRule, ""}));
}

// Received SQL files on both kinds of database: a file runs only when a trusted key signed
// it under its name and the one unused delivery that stored it came from the
// administrator's mailbox; that delivery is then used up.
class ReceivedSqlTest : public BulletinTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) MERVAN_REQUIRE_PG();
        BulletinTest::SetUp();
        db_ = std::make_unique<dbtest::AnyTestDatabase>(GetParam());
        db_->Connection().ExecuteNonQuery(
            "create table recebidos (re_referencia varchar(50), re_redisp char(3), re_arquivo varchar(100), "
            "re_arq_gerado varchar(100), re_cxpostal_remetente varchar(8), re_sql_pendente char(1))");
        db_->Connection().ExecuteNonQuery("create table t (a integer)");
        MainConnection.Open(db_->ConnectionString());
        QDir(home_.Path()).mkdir("Recebe");
        QDir(home_.Path()).mkdir("INBOX");
        trusted_ = testsupport::NewEd25519KeyPem();
        home_.Write("instalacao.ini", "ADMINMAILBOX = 4ADMIN01\r\nTRUSTEDKEYS = " +
                                          testsupport::TrustedKeyOf(trusted_).toLatin1() + "\r\n");
    }
    void TearDown() override {
        MainConnection.Close();
        db_.reset();
        BulletinTest::TearDown();
    }
    // A delivery's row, as the received-files pass stores it.
    void Received(const QString& name, const QString& sender, const char* pending = "S") {
        db_->Connection().ExecuteNonQuery("insert into recebidos values (?, ?, ?, ?, ?, ?)",
                                          {QString("REF%1").arg(++deliveries_), QString("000"), name, name, sender,
                                           QString::fromLatin1(pending)});
    }
    // The file and its manifest signed by `key` (the trusted one by default) as `signedAs`.
    void Place(const QString& path, const QByteArray& sql, const QByteArray* key = nullptr, QString signedAs = {}) {
        home_.Write(path, sql);
        if (signedAs.isEmpty()) signedAs = QFileInfo(path).fileName();
        home_.Write(path + ".sig", testsupport::SignedManifestOf(key ? *key : trusted_, signedAs, sql));
    }
    QList<qint64> Rows() {
        QList<qint64> out;
        for (db::Recordset rs = db_->Connection().Execute("select a from t order by a"); !rs.Eof(); rs.MoveNext())
            out << rs[0].ToInt64();
        return out;
    }
    qint64 Pending() {
        db::Recordset rs = db_->Connection().Execute("select count(*) from recebidos where re_sql_pendente = 'S'");
        return rs[0].ToInt64();
    }
    QStringList Listed(const char* folder) { return QDir(home_.File(folder)).entryList(QDir::Files, QDir::Name); }
    struct Recorded : platform::Progress {
        QStringList status;
        void Status(const QString& text) override { status << text; }
        void Step(long long, long long) override {}
    };
    void Run(bool enabled = true) {
        Recorded progress;
        RunReceivedSql(progress);
        EXPECT_EQ(progress.status, enabled ? QStringList({"Aguarde Processando SQLS...", ""}) : QStringList());
    }
    std::unique_ptr<dbtest::AnyTestDatabase> db_;
    QByteArray trusted_;
    int deliveries_ = 0;
};

TEST_P(ReceivedSqlTest, OnlySignedFilesOfAnUnusedAdministratorDeliveryRun) {
    const QByteArray stranger = testsupport::NewEd25519KeyPem();
    Place("Recebe/a.sql", "insert into t values (1); insert into t values (2)");
    Place("Recebe/b.SQL", "insert into t values (3)");
    Place("Recebe/c.sql", "insert into t values (4)");
    Place("Recebe/d.sql", "insert into t values (5)");
    home_.Write("Recebe/e.sql", "insert into t values (6)");  // no signature
    Place("Recebe/f.sql", "insert into t values (7)", &stranger);
    Place("Recebe/g.sql", "insert into t values (8)", nullptr, "outro.sql");  // signed under another name
    Place("Recebe/h.sql", "insert into t values (9)");
    Place("INBOX/i.sql", "insert into t values (10)");  // never stored by a delivery
    Place("Recebe/k.sql", "insert into t values (12)");
    home_.Write("Recebe/j.txt", "insert into t values (11)");
    Received("a.sql", "4ADMIN01");
    Received("b.SQL", "4ADMIN01");
    Received("c.sql", "40005678");  // a partner's delivery
    Received("D.SQL", "4ADMIN01");  // not exactly its name
    for (const char* name : {"e.sql", "f.sql", "g.sql", "i.sql"}) Received(name, "4ADMIN01");
    Received("h.sql", "4ADMIN01", "N");  // already used
    // The administrator's delivery whose file went, and a partner's delivery of that name.
    Received("k.sql", "4ADMIN01");
    Received("k.sql", "40005678");
    Run();
    EXPECT_EQ(Rows(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(Listed("Recebe"), QStringList{"j.txt"});
    EXPECT_TRUE(Listed("INBOX").isEmpty());
    // Every refused file is kept out of the folders that run, with its manifest.
    EXPECT_EQ(Listed("ERRLOG"), (QStringList{"c.sql", "c.sql.sig", "d.sql", "d.sql.sig", "e.sql", "f.sql", "f.sql.sig",
                                             "g.sql", "g.sql.sig", "h.sql", "h.sql.sig", "i.sql", "i.sql.sig", "k.sql",
                                             "k.sql.sig"}));
    const QString bulletin = Bulletin().join('\n');
    for (const char* name : {"c.sql", "d.sql", "e.sql", "f.sql", "g.sql", "h.sql", "i.sql", "k.sql"})
        EXPECT_TRUE(bulletin.contains(QString("SQL recebido recusado: ")) && bulletin.contains(QString("Arquivo=") + name))
            << name;
    EXPECT_TRUE(bulletin.contains("40005678"));
    EXPECT_EQ(Pending(), 1);  // D.SQL's row names no file that ran or was refused
    Run();  // nothing is left to try again
    EXPECT_EQ(Rows(), (QList<qint64>{1, 2, 3}));
}

TEST_P(ReceivedSqlTest, AnAuthorisationIsUsedOnceAndAReplayedFileIsRefused) {
    // The administrator's FIX01.SQL runs once.
    const QByteArray fix = "update t set a = a + 100";
    db_->Connection().ExecuteNonQuery("insert into t values (1)");
    Place("Recebe/FIX01.SQL", fix);
    Received("FIX01.SQL", "4ADMIN01");
    Run();
    EXPECT_EQ(Rows(), QList<qint64>{101});
    EXPECT_EQ(Pending(), 0);
    // Its signed bytes come back: in Recebe with no delivery of their own, in Recebe by a
    // partner's delivery, in inbox.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const char* path = attempt == 2 ? "INBOX/FIX01.SQL" : "Recebe/FIX01.SQL";
        Place(path, fix);
        if (attempt == 1) Received("FIX01.SQL", "40005678");
        Run();
        EXPECT_EQ(Rows(), QList<qint64>{101});
        EXPECT_FALSE(QFile::exists(home_.File(path)));
    }
    // A new delivery of that name by the administrator, with its own signature, runs.
    Place("Recebe/FIX01.SQL", "update t set a = a + 1");
    Received("FIX01.SQL", "4ADMIN01");
    Run();
    EXPECT_EQ(Rows(), QList<qint64>{102});
    EXPECT_EQ(Pending(), 0);
}

TEST_P(ReceivedSqlTest, AFailingFileIsRolledBackAndNamedInTheBulletin) {
    Place("Recebe/a.sql", "insert into t values (1);\r\ninsert into naoexiste values (2)");
    Place("Recebe/b.sql", "insert into t values (3)");
    Received("a.sql", "4ADMIN01");
    Received("b.sql", "4ADMIN01");
    Run();
    EXPECT_EQ(Rows(), QList<qint64>{3});
    EXPECT_TRUE(Listed("Recebe").isEmpty());
    EXPECT_EQ(Pending(), 0);  // the failed file's delivery is used up too
    const QStringList bulletin = Bulletin();
    ASSERT_EQ(bulletin.size(), 7);
    EXPECT_TRUE(bulletin[4].startsWith("08:01:02 ERRO. Executando SQL. Erro:")) << qPrintable(bulletin[4]);
    EXPECT_TRUE(bulletin[4].contains("naoexiste"));
    EXPECT_TRUE(bulletin[4].endsWith(". SQL=insert into t values (1);  insert into naoexiste values (2)"))
        << qPrintable(bulletin[4]);
}

TEST_P(ReceivedSqlTest, NothingRunsWithoutTheAdministratorsMailboxOrWithTheFeatureOff) {
    const QByteArray keys = "TRUSTEDKEYS = " + testsupport::TrustedKeyOf(trusted_).toLatin1() + "\r\n";
    for (const bool enabled : {true, false}) {
        home_.Write("instalacao.ini", (enabled ? QByteArray("ADMINMAILBOX = \r\n")
                                               : QByteArray("ADMINMAILBOX = 4ADMIN01\r\nRECEIVEDSQL = n\r\n")) +
                                          keys);
        Place("Recebe/a.sql", "insert into t values (1)");
        // An empty sender never matches an empty setting.
        Received("a.sql", enabled ? "" : "4ADMIN01");
        Run(enabled);
    }
    EXPECT_TRUE(Rows().isEmpty());
    // With the setting empty the file went unrun, into ERRLOG; with the feature off it stays.
    EXPECT_TRUE(QFile::exists(home_.File("Recebe/a.sql")));
    EXPECT_EQ(Listed("ERRLOG"), (QStringList{"a.sql", "a.sql.sig"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReceivedSqlTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PostgreSql" : "Access"; });

TEST(MailPassword, SealedWithTheKeyFileAndOpenedAgain) {
    testsupport::TempAppFolder home;
    const QString sealed = ProtectMailPassword(QString::fromUtf8("s3nhä;x"));
    EXPECT_TRUE(sealed.startsWith(kMailPasswordMarker));
    EXPECT_FALSE(sealed.contains("s3nh"));
    EXPECT_NE(ProtectMailPassword("s3nh"), ProtectMailPassword("s3nh"));  // a nonce of its own
    EXPECT_EQ(RecoverMailPassword(sealed), QString::fromUtf8("s3nhä;x"));
    EXPECT_EQ(RecoverMailPassword("antiga"), QString("antiga"));  // as earlier versions stored it
    EXPECT_EQ(ProtectMailPassword(""), "");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.File("mervan_email.key")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    QString error;
    QString damaged = sealed;
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(RecoverMailPassword(damaged, &error));
    EXPECT_FALSE(error.isEmpty());
    // A key that others can read, or reached through a link, is refused with the chmod
    // that mends it.
    const QString keyFile = home.File("mervan_email.key");
    ASSERT_TRUE(QFile::setPermissions(keyFile, QFile::Permissions(0x6644)));
    EXPECT_FALSE(RecoverMailPassword(sealed, &error));
    EXPECT_TRUE(error.contains("chmod 600 " + keyFile)) << qPrintable(error);
    EXPECT_THROW(ProtectMailPassword("x"), AppError);
    ASSERT_TRUE(QFile::setPermissions(keyFile, QFile::Permissions(0x6600)));
    ASSERT_TRUE(QFile::link(keyFile, home.File("link.key")));
    home.Write("instalacao.ini", "MAILKEYFILE = link.key\r\n");
    EXPECT_FALSE(RecoverMailPassword(sealed, &error));
    EXPECT_TRUE(error.contains("link")) << qPrintable(error);
    home.Write("instalacao.ini", "");
    EXPECT_EQ(RecoverMailPassword(sealed), QString::fromUtf8("s3nhä;x"));
    home.Write("instalacao.ini", "MAILKEYFILE = outra.key\r\n");
    EXPECT_FALSE(RecoverMailPassword(sealed, &error));
    ProtectMailPassword("x");  // makes the other key
    EXPECT_FALSE(RecoverMailPassword(sealed));
}

} // namespace
