// Title locks, durable writes and the proxy file's scramble.
#include "Http.h"
#include "SafeFiles.h"
#include "WindowTitles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(WindowTitles, OneHolderPerTitleAndFolder) {
    QTemporaryDir dir;
    const QString title = QStringLiteral("Programa de Conexão da Averbação Eletrônica");
    EXPECT_FALSE(platform::WindowExists(title, dir.path()));
    EXPECT_FALSE(platform::CloseWindowByTitle(title, dir.path()));
    {
        auto held = platform::TitleLock::Acquire(title, dir.path());
        ASSERT_TRUE(held);
        EXPECT_FALSE(platform::TitleLock::Acquire(title, dir.path()));
        EXPECT_TRUE(platform::WindowExists(title, dir.path()));
        EXPECT_FALSE(platform::WindowExists(QStringLiteral("Jex3"), dir.path()));
        EXPECT_TRUE(platform::TitleLockPath(title, dir.path()).endsWith("/.window-Programa%20de%20Conex%C3%A3o%20da%20Averba%C3%A7%C3%A3o%20Eletr%C3%B4nica.lock"));
    }
    EXPECT_FALSE(platform::WindowExists(title, dir.path()));
    EXPECT_TRUE(platform::TitleLock::Acquire(title, dir.path()));
}

TEST(SafeFiles, DurableWriteNeverReplacesWhenAskedNot) {
    QTemporaryDir dir;
    const QString path = dir.filePath("A.OUT");
    EXPECT_TRUE(platform::WriteFileDurably(path, "one", platform::DurableWrite::NoReplace));
    QString why;
    EXPECT_FALSE(platform::WriteFileDurably(path, "two", platform::DurableWrite::NoReplace, 0644, &why));
    EXPECT_FALSE(why.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "one");
    EXPECT_TRUE(platform::WriteFileDurably(path, "three", platform::DurableWrite::Replace, 0600));
    EXPECT_EQ(QFile(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"A.OUT"});  // no temporary left
}

TEST(ProxySettings, ScrambledCredentialsKeepTheLowEightBits) {
    struct Case {
        QByteArray stored;
        QString plain;
    };
    // Position i (from 1) adds i modulo 26; a code below its shift wraps around.
    const QList<Case> cases{{"bcd", "aaa"}, {QByteArray("\x00", 1), QString(QChar(0xFF))}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(platform::UnscrambleLow8(QString::fromLatin1(c.stored)), c.plain);

    QTemporaryDir dir;
    QFile f(dir.filePath("proxy.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("server=proxy.local\r\nPORT=3128\r\nUSER=vuhv\r\nPass=bcd\r\n");
    f.close();
    const platform::ProxySettings s = platform::ReadProxySettings(f.fileName());
    EXPECT_EQ(s.server, "proxy.local");
    EXPECT_EQ(s.port, "3128");
    EXPECT_EQ(s.user, "user");
    EXPECT_EQ(s.password, "aaa");
    EXPECT_FALSE(platform::ReadProxySettings(dir.filePath("none.ini")).Named());
}

} // namespace
