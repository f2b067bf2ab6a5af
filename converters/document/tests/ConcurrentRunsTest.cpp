// Two converter runs over the same documents at once (a person's export and the
// scheduler's, two schedules): whatever their kinds, every document ends in exactly one
// file and is marked once. One run is held at a moment of its pass while the other runs
// whole, then let go.
#include "ConverterDb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace cnvtest;

namespace {

struct RunKind {
    const char* kind;
    const char* marker;
};
const RunKind kRuns[] = {{"1", "0"}, {"1", "AUTO"}, {"2", "0"}, {"2", "AUTO"}, {"3", "0"}};

class ConcurrentRunsTest : public KindTest {
protected:
    QStringList numbers;
    void SetUp() override {
        KindTest::SetUp();
        if (!db) return;
        db->InsertParty("ABCD1234", "12345678000195", "TRANSP A");
        for (int i = 1; i <= 20; ++i) numbers << QStringLiteral("%1").arg(i, 12, 10, QChar('0'));
    }
    void Reset() {
        db->Db().ExecuteNonQuery("DELETE FROM averbacao");
        QDir(db->OutFolder()).removeRecursively();
        for (const QString& n : numbers) {
            Doc d;
            d.numero = n;
            db->Insert(d);
        }
    }
    void Start(QProcess& p, const RunKind& run, const QString& pauseAt = {}, const QString& pauseFile = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MERVAN_HOME", db->Home().Path());
        env.insert("LC_ALL", "pt_BR.UTF-8");
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (!pauseAt.isEmpty()) {
            env.insert("MERVAN_TEST_PAUSE_AT", pauseAt);
            env.insert("MERVAN_TEST_PAUSE_FILE", pauseFile);
        }
        p.setProcessEnvironment(env);
        p.start(dbtest::ProgramFile("P_Cnv-MERVAN-03"), {Fields(run.kind, db->OutFolder(), "", run.marker).join('\t')});
    }
    static bool WaitForFile(const QString& path, QProcess& p) {
        const QDeadlineTimer limit(30000);
        while (!QFile::exists(path)) {
            if (limit.hasExpired() || p.state() == QProcess::NotRunning) return false;
            QThread::msleep(5);
        }
        return true;
    }
};

} // namespace

TEST_P(ConcurrentRunsTest, EveryDocumentInExactlyOneFile) {
    // The first run is held after its claim, or with its file written before its marks,
    // while the second runs whole. (On the file database a run reading its selection keeps
    // the write lock of any other claim waiting until it has read it: there the first is
    // held with its file written only.)
    QList<const char*> points{"written"};
    if (GetParam() == Kind::PostgreSql) points.prepend("claimed");
    for (const char* point : points) {
        for (const RunKind& first : kRuns) {
            for (const RunKind& second : kRuns) {
                const std::string where = std::string("first held at ") + point + ": kind " + first.kind + " " +
                                          first.marker + ", second kind " + second.kind + " " + second.marker;
                SCOPED_TRACE(where);
                Reset();
                const QString release = db->Home().Path() + "/release";
                QFile::remove(release);
                QFile::remove(release + ".reached");
                QProcess a, b;
                Start(a, first, point, release);
                ASSERT_TRUE(WaitForFile(release + ".reached", a)) << a.readAllStandardError().toStdString();
                Start(b, second);
                ASSERT_TRUE(b.waitForFinished(60000)) << b.readAllStandardError().toStdString();
                QFile(release).open(QIODevice::WriteOnly);
                ASSERT_TRUE(a.waitForFinished(60000)) << a.readAllStandardError().toStdString();
                EXPECT_EQ(db->ErrLine(), "");
                EXPECT_EQ(db->EndStateFaults(numbers), QStringList{});
                EXPECT_TRUE(db->Journals().isEmpty());
            }
        }
    }
}

TEST_P(ConcurrentRunsTest, TwoRunsWithClaimsSideBySideEachMarkTheirOwn) {
    // Half the documents not yet exported, half exported before: a kind 3 run claims the
    // first half and is held with its file written; a kind 2 run claims the other half and
    // runs whole, its marks finding the other run's claims among its conditions.
    Reset();
    db->Db().ExecuteNonQuery("UPDATE averbacao SET av_status = 'S' WHERE av_numero > ?", {numbers[9]});
    const QString release = db->Home().Path() + "/release";
    QFile::remove(release);
    QFile::remove(release + ".reached");
    QProcess a, b;
    Start(a, {"3", "0"}, "written", release);
    ASSERT_TRUE(WaitForFile(release + ".reached", a)) << a.readAllStandardError().toStdString();
    Start(b, {"2", "0"});
    ASSERT_TRUE(b.waitForFinished(60000)) << b.readAllStandardError().toStdString();
    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(a.waitForFinished(60000)) << a.readAllStandardError().toStdString();
    EXPECT_EQ(db->ErrLine(), "");
    EXPECT_EQ(db->EndStateFaults(numbers), QStringList{});
    EXPECT_EQ(db->OutFiles().filter(".dat").size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConcurrentRunsTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(KindName(info.param)); });
