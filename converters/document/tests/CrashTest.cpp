// Whatever stops a run — a kill at any moment, its database session terminated, the
// connection lost right after the server committed its marks, a full disk, a second run
// in the same folder — the interchange files and the export marks agree: every document
// of the selection is in exactly one final .dat and marked, or in none and claimable
// again; the next run settles what a dead one left and exports the rest.
#include "DropProxy.h"
#include "ConverterDb.h"
#include "ExclusiveFile.h"
#include "ExportLog.h"
#include "FaultPoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using namespace cnvtest;

namespace {

const QStringList kNumbers{"000000000001", "000000000002", "000000000003"};

class CrashTest : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        if (!db) return;
        db->InsertParty("ABCD1234", "12345678000195", "TRANSP A");
        Reset();
    }
    void TearDown() override { cnv::SetFaultHook({}); }
    void Reset() {
        db->Db().ExecuteNonQuery("DELETE FROM averbacao");
        QDir(db->OutFolder()).removeRecursively();
        QDir(db->Home().File("CNVJOURNAL")).removeRecursively();
        QFile::remove(cnvdoc::ExportLogPath());
        for (const QString& n : kNumbers) {
            Doc d;
            d.numero = n;
            db->Insert(d);
        }
    }
    QStringList Fields1(const QString& marker) { return Fields("1", db->OutFolder(), "", marker); }
    static QString Column(const QString& marker) { return marker == "AUTO" ? "av_status_auto" : "av_status"; }
    // The next run settles and exports what is left: then every document is in one file.
    void NextRunExportsTheRest(const QString& marker) {
        cnv::SetFaultHook({});
        db->Run(Fields1(marker));
        EXPECT_EQ(db->ErrLine(), "");
        EXPECT_EQ(db->EndStateFaults(kNumbers, Column(marker)), QStringList{});
        for (const QString& n : kNumbers) EXPECT_EQ(db->Status(n).left(1), "S") << n.toStdString();
        EXPECT_EQ(db->OutFiles().filter(".dat").size(), 1);
        EXPECT_TRUE(db->Journals().isEmpty());
    }
};

} // namespace

TEST_P(CrashTest, AKillAtAnyMomentIsSettledByTheNextRun) {
    for (const char* marker : {"0", "AUTO"}) {
        for (const char* point : {"claimed", "written", "marking", "committed", "renamed"}) {
            const std::string where = std::string(marker) + " killed at " + point;
            SCOPED_TRACE(where);
            Reset();
            ASSERT_TRUE(db->RunProgramDyingAt(point, Fields1(marker)));
            // Nothing under a final name that the marks do not back.
            for (const QString& dat : db->OutFiles().filter(".dat")) EXPECT_EQ(db->DatLines(dat).size(), 5);
            NextRunExportsTheRest(marker);
            const bool committed = QByteArray(point) == "committed" || QByteArray(point) == "renamed";
            EXPECT_EQ(db->LogLines().filter("Removido arquivo incompleto").size(), committed ? 0 : 1);
        }
    }
}

TEST_P(CrashTest, AFailureInsideTheRunLeavesNothingHalfDone) {
    // Each row: the marker, where it happens, what happens there, the error expected.
    struct Case {
        const char* marker;
        const char* point;
        const char* what;  // "terminate": the session is ended from outside; "full": the disk is full
        const char* error;
    } cases[] = {
        {"0", "claimed", "terminate", "Rotina:PegaDadosSegurado . "},
        {"0", "marking", "terminate", "Rotina:Principal . "},
        {"AUTO", "claimed", "terminate", "Rotina:PegaDadosSegurado . "},
        {"AUTO", "marking", "terminate", "Rotina:Principal . "},
        {"0", "write", "full", "Rotina:FechaArquivoDestino . 61-Disco cheio: No space left on device ("},
        {"AUTO", "write", "full", "Rotina:FechaArquivoDestino . 61-Disco cheio: No space left on device ("},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.marker) + " " + c.what + " at " + c.point;
        SCOPED_TRACE(where);
        if (QByteArray(c.what) == "terminate" && GetParam() != Kind::PostgreSql) continue;
        Reset();
        bool done = false;
        cnv::SetFaultHook([&](const QString& point) {
            if (done || point != c.point) return 0;
            done = true;
            if (QByteArray(c.what) == "full") return ENOSPC;
            db->Db().ExecuteNonQuery("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                                     "current_database() AND pid <> pg_backend_pid()");
            return 0;
        });
        db->Run(Fields1(c.marker));
        cnv::SetFaultHook({});
        EXPECT_TRUE(done);
        EXPECT_TRUE(db->ErrLine().contains(c.error)) << db->ErrLine().toStdString();
        EXPECT_NE(db->LogLines().last(), "Processo encerrado.");
        EXPECT_EQ(db->EndStateFaults(kNumbers, Column(c.marker)), QStringList{});
        EXPECT_TRUE(db->OutFiles().isEmpty()) << db->OutFiles().join(' ').toStdString();
        EXPECT_TRUE(db->Journals().isEmpty());
        NextRunExportsTheRest(c.marker);
    }
}

TEST_P(CrashTest, ALostAnswerToTheCommitIsSettledOnAFreshConnection) {
    if (GetParam() != Kind::PostgreSql) GTEST_SKIP() << "a file database has no connection to lose";
    for (const char* marker : {"0", "AUTO"}) {
        SCOPED_TRACE(marker);
        Reset();
        testsupport::DropProxy proxy(dbtest::PgHost().toStdString(), dbtest::PgPort());
        db->UsePort(proxy.Port());
        proxy.DropAfterAnswerTo("COMMIT", "= 'S'");  // the commit of the marks
        db->Run(Fields1(marker));
        EXPECT_TRUE(proxy.Dropped());
        // The server committed: the file is kept under its final name and the run goes on.
        EXPECT_EQ(db->ErrLine(), "");
        EXPECT_EQ(db->EndStateFaults(kNumbers, Column(marker)), QStringList{});
        EXPECT_EQ(db->OutFiles().filter(".dat").size(), 1);
        for (const QString& n : kNumbers) EXPECT_EQ(db->Status(n).left(1), "S");
        EXPECT_EQ(db->LogLines().last(), "Processo encerrado.");
    }
}

TEST_P(CrashTest, ClaimsThatCannotBeGivenBackAreReportedAndSettledLater) {
    if (GetParam() != Kind::PostgreSql) GTEST_SKIP() << "needs a server that refuses a new session";
    db::Connection super;
    super.Open(dbtest::PgSuperConnectionString());
    const QString role = db::Connection::QuoteName(db->Db().Execute("SELECT current_user")[0].ToString());
    cnv::SetFaultHook([&](const QString& point) {
        if (point != "marking") return 0;
        // The session goes, and no new one is let in to give the claims back.
        super.ExecuteNonQuery("ALTER ROLE " + role + " NOLOGIN");
        db->Db().ExecuteNonQuery("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                                 "current_database() AND pid <> pg_backend_pid()");
        return 0;
    });
    db->Run(Fields1("0"));
    cnv::SetFaultHook({});
    super.ExecuteNonQuery("ALTER ROLE " + role + " LOGIN");
    EXPECT_TRUE(db->ErrLine().contains("(os documentos reservados não foram liberados: ")) << db->ErrLine().toStdString();
    EXPECT_EQ(db->Journals().size(), 1);  // kept for the next run
    EXPECT_EQ(db->Status("000000000001"), "T/<null>");
    NextRunExportsTheRest("0");
    EXPECT_TRUE(db->TempFiles().isEmpty());
}

TEST_P(CrashTest, TwoRunsInOneFolderKeepToTheirOwnFiles) {
    // A second party's documents, for a second run at the same time.
    for (const char* n : {"000000000011", "000000000012"}) {
        Doc d;
        d.numero = n;
        d.cxpostal = "WXYZ9876";
        d.cgc = "98765432000110";
        db->Insert(d);
    }
    // An old temporary file that a live run holds, and one that a dead run left.
    QDir().mkpath(db->OutFolder());
    const QString held = db->OutFolder() + "/20200101_000000_1.tmp";
    const QString dead = db->OutFolder() + "/20200101_000000_2.tmp";
    cnv::ExclusiveFile live;
    live.Create(held);
    QFile(dead).open(QIODevice::WriteOnly);
    for (const QString& f : {held, dead}) {
        const utimbuf old{946684800, 946684800};
        ::utime(f.toLocal8Bit().constData(), &old);
    }

    QProcess a, b;
    auto start = [&](QProcess& p, const QString& mailbox, const QString& cgc) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MERVAN_HOME", db->Home().Path());
        env.insert("LC_ALL", "pt_BR.UTF-8");
        p.setProcessEnvironment(env);
        QStringList fields = Fields("1", db->OutFolder(), " ");
        fields[5] = mailbox;
        fields[6] = cgc;
        p.start(dbtest::ProgramFile("P_Cnv-MERVAN-03"), {fields.join('\t')});
    };
    start(a, "ABCD1234", "12345678000195");
    start(b, "WXYZ9876", "98765432000110");
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(db->ErrLine(), "");
    EXPECT_EQ(db->EndStateFaults(kNumbers + QStringList{"000000000011", "000000000012"}), QStringList{});
    EXPECT_EQ(db->OutFiles().filter(".dat").size(), 2);
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_FALSE(QFile::exists(dead));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrashTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(KindName(info.param)); });
