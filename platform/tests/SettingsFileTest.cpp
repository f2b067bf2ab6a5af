#include "SettingsFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <cerrno>
#include <stdexcept>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

TEST(SettingsFile, WritesWholeFilesAndTidiesWhatADeadWriterLeft) {
    testsupport::TempAppFolder home;
    // A temporary file of a writer that died (no such process) and one of a live one.
    home.Write(".proxy.ini.999999999.AbCdEf.tmp", "old");
    const QString live = QStringLiteral(".proxy.ini.%1.AbCdEf.tmp").arg(::getpid());
    home.Write(live, "mine");

    ASSERT_TRUE(WriteSettingsFile("proxy.ini", "SERVER=\r\n", {0644, 1000}).ok);  // relative: program folder
    EXPECT_EQ(home.Read("proxy.ini"), "SERVER=\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.File("proxy.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(QDir(home.Path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList{live});
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files), QStringList{"proxy.ini"});  // the rest hidden

    // The change sees the current content; one that throws leaves the file as it was.
    const FileResult r = UpdateSettingsFile(home.File("proxy.ini"), [](const std::optional<QByteArray>& now) {
        return now.value_or("none") + "PORT=8080\r\n";
    });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(home.Read("proxy.ini"), "SERVER=\r\nPORT=8080\r\n");
    EXPECT_THROW(UpdateSettingsFile(home.File("proxy.ini"),
                                    [](const std::optional<QByteArray>&) -> QByteArray { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_EQ(home.Read("proxy.ini"), "SERVER=\r\nPORT=8080\r\n");
    EXPECT_EQ(QDir(home.Path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList{live});

    // A writer waits for the one holding the lock, and gives up after its wait.
    {
        const int held = ::open(QFile::encodeName(home.File(".proxy.ini.lock")).constData(), O_RDONLY);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        const FileResult waited = WriteSettingsFile("proxy.ini", "y", {0600, 50});
        EXPECT_FALSE(waited.ok);
        EXPECT_EQ(waited.number, ETIMEDOUT);
        ::close(held);
        EXPECT_EQ(home.Read("proxy.ini"), "SERVER=\r\nPORT=8080\r\n");
    }

    // A failure gives the system's number and text.
    const FileResult missing = WriteSettingsFile(home.File("nada/proxy.ini"), "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.number, ENOENT);
    EXPECT_FALSE(missing.text.isEmpty());
    FileResult failure;
    EXPECT_FALSE(ReadSettingsFile("nada.ini", &failure).has_value());
    EXPECT_TRUE(failure.ok);  // missing is no failure
}
