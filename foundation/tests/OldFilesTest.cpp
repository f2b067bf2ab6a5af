/*
 * Runs DeleteFilesOlderThan on real files and checks by name what is left in the folder. The
 * fixture replaces the platform's clock with one fixed at nine in the morning of a set day, and
 * the files' modification times are counted back from that same day, so the limit falls in the
 * same place whenever the tests run.
 */
#include "AppError.h"
#include "Clock.h"
#include "OldFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

// googletest finds PrintTo through the namespace of its argument. QString is in the global one, so
// this stays outside the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class OldFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::SetClock([this] { return QDateTime(today_, QTime(9, 0)); });
    }
    // The clock set in SetUp holds a pointer to this fixture, so it must be gone before the
    // fixture is destroyed.
    void TearDown() override { platform::SetClock(previous_); }

    static void Make(const QString& path, const QDateTime& when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("x");
        // The byte has to reach the disk before the time is set; written later, at close, it would
        // set the time to now.
        f.flush();
        f.setFileTime(when, QFileDevice::FileModificationTime);
    }
    // The last minute of the day is the hardest case for a file that should go.
    void MakeDaysBack(const QString& path, int daysBack) { Make(path, QDateTime(today_.addDays(-daysBack), QTime(23, 59))); }
    // System makes QDir list broken links too, and Hidden the names with a leading dot. Sorting by
    // name gives a fixed text to compare.
    static QString Names(const QString& dir) {
        return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name).join(' ');
    }

    QDate today_{2024, 3, 15};
    std::function<QDateTime()> previous_;
};

TEST_F(OldFilesTest, DeletesOnlyMatchingFilesBeforeTheLimitDay) {
    QTemporaryDir dir;
    MakeDaysBack(dir.path() + "/20240312_101010.tmp", 3);
    MakeDaysBack(dir.path() + "/20240313_101010.tmp", 2);  // on the limit day: stays
    Make(dir.path() + "/20240313_000000.TMP", QDateTime(today_.addDays(-2), QTime(0, 0)));  // limit day 00:00: stays
    MakeDaysBack(dir.path() + "/20240312_101010.dat", 3);
    MakeDaysBack(dir.path() + "/notes.tmp", 3);
    MakeDaysBack(dir.path() + "/.20240312_101010.tmp", 3);  // hidden: never listed
    // The day decides, not the hours: 23:59 three days back goes, while 00:00 two days back, one
    // minute later, stays although it is 57 hours old. Spaces around the folder are ignored.
    DeleteFilesOlderThan(2, "  " + dir.path() + "  ", "????????_??????.tmp");
    EXPECT_EQ(Names(dir.path()), QString(".20240312_101010.tmp 20240312_101010.dat 20240313_000000.TMP 20240313_101010.tmp notes.tmp"));
    DeleteFilesOlderThan(2, dir.path() + "/missing", "*.*");  // no folder: nothing
    // A file to keep stays whatever its age; every other old one goes, names without a dot too.
    MakeDaysBack(dir.path() + "/semponto", 9);
    // The function returns true for a file to keep, which here saves the old .dat file.
    DeleteFilesOlderThan(2, dir.path(), "*.*", [](const QString& path) { return path.endsWith(".dat"); });
    EXPECT_EQ(Names(dir.path()), QString(".20240312_101010.tmp 20240312_101010.dat 20240313_000000.TMP 20240313_101010.tmp"));
}

TEST_F(OldFilesTest, RelativeFoldersAreUnderTheProgramFolderWhateverTheirCase) {
    testsupport::TempAppFolder home;
    ASSERT_TRUE(QDir(home.Path()).mkdir("RECEBE"));
    MakeDaysBack(home.File("RECEBE/velho.txt"), 61);
    MakeDaysBack(home.File("RECEBE/novo.txt"), 60);
    // The trailing backslash and the other letter case still lead to RECEBE. A file 61 days old
    // goes and one of exactly 60 stays.
    DeleteFilesOlderThan(60, "Recebe\\", "*.*");
    EXPECT_EQ(Names(home.File("RECEBE")), QString("novo.txt"));
}

TEST_F(OldFilesTest, LinksSubFoldersAndTheirFilesAreNeverTouched) {
    QTemporaryDir outside, work;
    MakeDaysBack(outside.path() + "/alvo.txt", 90);
    const QString folder = work.path() + "/RECEBE";
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    MakeDaysBack(folder + "/sub/interno.txt", 90);
    MakeDaysBack(folder + "/velho.txt", 90);
    // The target is 90 days old, so judging the link by its target's age would make it look due
    // for deletion.
    ASSERT_TRUE(QFile::link(outside.path() + "/alvo.txt", folder + "/link.txt"));
    ASSERT_TRUE(QFile::link(outside.path(), folder + "/pasta"));
    // The folder given as a link is followed once, to the folder the installation set up.
    ASSERT_TRUE(QFile::link(folder, work.path() + "/atalho"));
    DeleteFilesOlderThan(60, work.path() + "/atalho", "*.*");
    EXPECT_EQ(Names(folder), QString("link.txt pasta sub"));
    EXPECT_TRUE(QFile::exists(outside.path() + "/alvo.txt"));
    EXPECT_TRUE(QFile::exists(folder + "/sub/interno.txt"));
}

TEST_F(OldFilesTest, AFileThatCannotBeDeletedIsTheCallersError) {
    QTemporaryDir dir;
    MakeDaysBack(dir.path() + "/velho.txt", 9);
    // A folder that refuses deletions: read-only for a user, immutable for root (who
    // deletes from a read-only folder).
    const bool root = ::geteuid() == 0;
    // chattr fails where the file system or the account's rights do not allow the flag; the test
    // is then skipped.
    if (root && QProcess::execute("chattr", {"+i", dir.path()}) != 0) GTEST_SKIP() << "no immutable folders here";
    if (!root) QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(DeleteFilesOlderThan(2, dir.path(), "*.*"), AppError);
    // Deletion is allowed again before the temporary folder is cleaned up, which would otherwise
    // fail. EXPECT_THROW does not leave the test when it fails, so this step still runs.
    if (root) QProcess::execute("chattr", {"-i", dir.path()});
    else QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QFile::exists(dir.path() + "/velho.txt"));
}

} // namespace
