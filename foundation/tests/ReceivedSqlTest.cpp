#include "AdminBulletin.h"
#include "Clock.h"
#include "Cp1252.h"
#include "DbTestSupport.h"
#include "Globals.h"
#include "MailPassword.h"
#include "ReceivedSql.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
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

// Received SQL files on both kinds of database: each file runs only when the
// administrator's mailbox sent it.
class ReceivedSqlTest : public BulletinTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) MERVAN_REQUIRE_PG();
        BulletinTest::SetUp();
        db_ = std::make_unique<dbtest::AnyTestDatabase>(GetParam());
        db_->Connection().ExecuteNonQuery(
            "create table recebidos (re_arquivo varchar(100), re_arq_gerado varchar(100), re_cxpostal_remetente varchar(8))");
        db_->Connection().ExecuteNonQuery("create table t (a integer)");
        MainConnection.Open(db_->ConnectionString());
        QDir(home_.Path()).mkdir("Recebe");
        QDir(home_.Path()).mkdir("INBOX");
        home_.Write("instalacao.ini", "ADMINMAILBOX = 4ADMIN01\r\n");
    }
    void TearDown() override {
        MainConnection.Close();
        db_.reset();
        BulletinTest::TearDown();
    }
    void Received(const QString& name, const QString& sender, bool generated = false) {
        db_->Connection().ExecuteNonQuery("insert into recebidos values (?, ?, ?)",
                                          {generated ? QString("X") : name, generated ? name : QString("X"), sender});
    }
    QList<qint64> Rows() {
        QList<qint64> out;
        for (db::Recordset rs = db_->Connection().Execute("select a from t order by a"); !rs.Eof(); rs.MoveNext())
            out << rs[0].ToInt64();
        return out;
    }
    struct Recorded : platform::Progress {
        QStringList status;
        void Status(const QString& text) override { status << text; }
        void Step(long long, long long) override {}
    };
    std::unique_ptr<dbtest::AnyTestDatabase> db_;
};

TEST_P(ReceivedSqlTest, OnlyTheAdministratorsFilesRunAndEveryFileIsDeleted) {
    home_.Write("Recebe/a.sql", "insert into t values (1); insert into t values (2)");
    home_.Write("Recebe/b.SQL", "insert into t values (3)");
    home_.Write("Recebe/c.sql", "insert into t values (4)");
    home_.Write("Recebe/d.sql", "insert into t values (5)");
    home_.Write("INBOX/e.sql", "insert into t values (6)");
    home_.Write("Recebe/f.txt", "insert into t values (7)");
    Received("a.sql", "4ADMIN01");
    Received("b.SQL", "4ADMIN01", true);
    Received("c.sql", "4OUTRO01");  // another sender
    Received("D.SQL", "4ADMIN01");  // not exactly its name
    Received("e.sql", "4ADMIN01");
    Recorded progress;
    RunReceivedSql(progress);
    EXPECT_EQ(Rows(), (QList<qint64>{1, 2, 3, 6}));
    EXPECT_EQ(QDir(home_.File("Recebe")).entryList(QDir::Files), QStringList{"f.txt"});
    EXPECT_TRUE(QDir(home_.File("INBOX")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(progress.status, (QStringList{"Aguarde Processando SQLS...", ""}));
    EXPECT_FALSE(QFile::exists(home_.File("Envia/ADM0315.TXT")));
}

TEST_P(ReceivedSqlTest, AFailingFileIsRolledBackAndNamedInTheBulletin) {
    home_.Write("Recebe/a.sql", "insert into t values (1);\r\ninsert into naoexiste values (2)");
    home_.Write("Recebe/b.sql", "insert into t values (3)");
    Received("a.sql", "4ADMIN01");
    Received("b.sql", "4ADMIN01");
    Recorded progress;
    RunReceivedSql(progress);
    EXPECT_EQ(Rows(), QList<qint64>{3});
    EXPECT_TRUE(QDir(home_.File("Recebe")).entryList(QDir::Files).isEmpty());
    const QStringList bulletin = Bulletin();
    ASSERT_EQ(bulletin.size(), 7);
    EXPECT_TRUE(bulletin[4].startsWith("08:01:02 ERRO. Executando SQL. Erro:")) << qPrintable(bulletin[4]);
    EXPECT_TRUE(bulletin[4].contains("naoexiste"));
    EXPECT_TRUE(bulletin[4].endsWith(". SQL=insert into t values (1);  insert into naoexiste values (2)"))
        << qPrintable(bulletin[4]);
}

TEST_P(ReceivedSqlTest, NothingRunsWithoutTheAdministratorsMailboxOrWithTheFeatureOff) {
    for (const char* ini : {"ADMINMAILBOX = \r\n", "ADMINMAILBOX = 4ADMIN01\r\nRECEIVEDSQL = n\r\n"}) {
        home_.Write("instalacao.ini", ini);
        home_.Write("Recebe/a.sql", "insert into t values (1)");
        Received("a.sql", "");
        Received("a.sql", "4ADMIN01");
        Recorded progress;
        RunReceivedSql(progress);
    }
    EXPECT_TRUE(Rows().isEmpty());
    // With the setting empty the file went unrun; with the feature off it stays.
    EXPECT_TRUE(QFile::exists(home_.File("Recebe/a.sql")));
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
    home.Write("instalacao.ini", "MAILKEYFILE = outra.key\r\n");
    EXPECT_FALSE(RecoverMailPassword(sealed, &error));
    ProtectMailPassword("x");  // makes the other key
    EXPECT_FALSE(RecoverMailPassword(sealed));
}

} // namespace
