#include "IniFile.h"
#include "InstallSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

struct IniFileTest : ::testing::Test {
    testsupport::TempAppFolder home;
    testsupport::ScriptedMsgBoxes boxes;
};

} // namespace

TEST_F(IniFileTest, MissingFileReadsEmptyAndTheFirstWriteCreatesIt) {
    EXPECT_EQ(ReadIniValue("SERVER"), "");
    ASSERT_TRUE(WriteIniValue("SERVER", "dbhost"));
    EXPECT_EQ(home.Read("mervan.ini"), "SERVER = dbhost\r\n");
    EXPECT_EQ(ReadIniValue("SERVER"), "dbhost");
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(IniFileTest, ReaderAcceptsAnySpacingAndCaseAndReadsTheFirstOccurrence) {
    home.Write("mervan.ini",
               "\r\n  tipoServer=SQL2005  \r\nServer   =   first  \r\nDSN = a=b = c\r\nSERVER = second\n"
               "DATABASE =\r\n");
    struct Case { const char* key; const char* value; } cases[] = {
        {"TIPOSERVER", "SQL2005"}, {"SERVER", "first"}, {"DSN", "a=b = c"}, {"DATABASE", ""}, {"PASS", ""}};
    for (const auto& c : cases) EXPECT_EQ(ReadIniValue(c.key), c.value) << c.key;
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(IniFileTest, RewriteMovesTheKeyToTheEndAndTidiesEveryLine) {
    home.Write("mervan.ini", "SERVER = one\r\n\r\n   USER = abc  \r\nserver= two\r\n  \r\nPASS =x=y\r\n");
    ASSERT_TRUE(WriteIniValue("SERVER", " new value "));
    EXPECT_EQ(home.Read("mervan.ini"), "USER = abc\r\nPASS =x=y\r\nSERVER =  new value \r\n");
    EXPECT_FALSE(QFileInfo::exists(home.File("mervan.tmp")));
}

TEST_F(IniFileTest, EmptyFileIsRewrittenLikeAMissingOne) {
    home.Write("mervan.ini", "");
    EXPECT_EQ(ReadIniValue("SERVER"), "");
    ASSERT_TRUE(WriteIniValue("DATABASE", "mervan"));
    EXPECT_EQ(home.Read("mervan.ini"), "DATABASE = mervan\r\n");
}

TEST_F(IniFileTest, FileIsReadableOnlyByItsOwnerAndAnOldTmpIsReplaced) {
    home.Write("mervan.tmp", "left over");
    home.Write("mervan.ini", "SERVER = a\r\n");
    ::chmod(QFile::encodeName(home.File("mervan.ini")).constData(), 0644);
    ASSERT_TRUE(WriteIniValue("PASS", "qtuu"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.File("mervan.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFileInfo::exists(home.File("mervan.tmp")));
    EXPECT_EQ(home.Read("mervan.ini"), "SERVER = a\r\nPASS = qtuu\r\n");
}

TEST_F(IniFileTest, FileInAnotherLetterCaseIsTheOneReadAndRewritten) {
    home.Write("MERVAN.INI", "SERVER = a\r\n");
    EXPECT_EQ(ReadIniValue("SERVER"), "a");
    ASSERT_TRUE(WriteIniValue("DSN", "x"));
    EXPECT_EQ(home.Read("MERVAN.INI"), "SERVER = a\r\nDSN = x\r\n");
    EXPECT_FALSE(QFileInfo::exists(home.File("mervan.ini")));
}

TEST_F(IniFileTest, ValuesAreWindows1252) {
    ASSERT_TRUE(WriteIniValue("PASTAZIBA", QString::fromUtf8("C:\\Ação\u20ac")));
    EXPECT_EQ(home.Read("mervan.ini"), "PASTAZIBA = C:\\A\xe7\xe3o\x80\r\n");
    EXPECT_EQ(ReadIniValue("PASTAZIBA"), QString::fromUtf8("C:\\Ação\u20ac"));
}

TEST_F(IniFileTest, LineWithoutSeparatorIsAReadErrorOnlyBeforeTheKey) {
    home.Write("mervan.ini", "SERVER = a\r\ngarbage\r\nPASS = b\r\n");
    EXPECT_EQ(ReadIniValue("SERVER"), "a");
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_EQ(ReadIniValue("PASS"), "");
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].text,
              QString::fromUtf8("Erro na leitura do mervan.ini. Erro: 5-Chamada de procedimento ou argumento inválido"));
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::MsgButtons::OK);
    EXPECT_TRUE(boxes.Shown()[0].title.isEmpty());
}

TEST_F(IniFileTest, FailedWriteReportsAndLeavesTheFileAsItWas) {
    const QByteArray before = "SERVER = a\r\njunk\r\n";
    home.Write("mervan.ini", before);
    EXPECT_FALSE(WriteIniValue("SERVER", "b"));
    EXPECT_EQ(home.Read("mervan.ini"), before);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QString::fromUtf8("Erro na gravação do mervan.ini. Erro: 5-")));

    // A mervan.tmp that cannot be deleted (a folder) is a system error with its number.
    boxes.Clear();
    home.Write("mervan.ini", "SERVER = a\r\n");
    ASSERT_TRUE(QDir(home.Path()).mkdir("mervan.tmp"));
    EXPECT_FALSE(WriteIniValue("SERVER", "b"));
    EXPECT_EQ(home.Read("mervan.ini"), "SERVER = a\r\n");
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], QString::fromUtf8("Erro na gravação do mervan.ini. Erro: %1-%2")
                                    .arg(EISDIR)
                                    .arg(QString::fromLocal8Bit(std::strerror(EISDIR))));
}

TEST_F(IniFileTest, UnreadableFileIsAReadError) {
    ASSERT_TRUE(QDir(home.Path()).mkdir("mervan.ini"));
    EXPECT_EQ(ReadIniValue("SERVER"), "");
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QString("Erro na leitura do mervan.ini. Erro: %1-").arg(EISDIR)));
}

TEST(IniLineParsing, SharedWithTheInstallationSettings) {
    struct Case { const char* line; IniLine::Kind kind; const char* key; const char* value; } cases[] = {
        {"   ", IniLine::Blank, "", ""},
        {" no separator ", IniLine::NoSeparator, "", ""},
        {" dbPassword =  a = b ", IniLine::Entry, "DBPASSWORD", "a = b"},
        {"=x", IniLine::Entry, "", "x"},
    };
    for (const auto& c : cases) {
        const IniLine l = ParseIniLine(c.line);
        EXPECT_EQ(l.kind, c.kind) << c.line;
        EXPECT_EQ(l.key, c.key) << c.line;
        EXPECT_EQ(l.value, c.value) << c.line;
    }
    // instalacao.ini skips lines without "=" where mervan.ini reports them.
    testsupport::TempAppFolder home;
    home.Write("instalacao.ini", "junk\r\nDBPASSWORD = s\r\n");
    EXPECT_EQ(DefaultDbPassword(), "s");
}
