/*
 * Drives ReadIniValue and WriteIniValue on a mervan.ini in a temporary application folder and
 * checks the bytes left on disk, the value returned and the message boxes shown. Most tests lay a
 * file down with home.Write, read or rewrite it through the two functions, and compare the whole
 * result, so spacing, key order and line ends all count. One test runs writers in two child
 * processes and a thread while the main thread reads the file directly. The last test calls
 * ParseIniLine itself and shows where the reader of instalacao.ini treats a bad line differently.
 */
#include "IniFile.h"
#include "InstallSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// googletest builds a new fixture for each test. Members are constructed in the order declared, so
// the folder exists before the box recorder and outlives it.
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
    // The lines mix CRLF and bare LF ends. A line splits at its first "=" only, so "DSN = a=b = c"
    // gives the value "a=b = c".
    home.Write("mervan.ini",
               "\r\n  tipoServer=SQL2005  \r\nServer   =   first  \r\nDSN = a=b = c\r\nSERVER = second\n"
               "DATABASE =\r\n");
    // DATABASE is there with no value and PASS is not there at all; both read as "" without a box,
    // so a caller cannot tell them apart.
    struct Case { const char* key; const char* value; } cases[] = {
        {"TIPOSERVER", "SQL2005"}, {"SERVER", "first"}, {"DSN", "a=b = c"}, {"DATABASE", ""}, {"PASS", ""}};
    for (const auto& c : cases) EXPECT_EQ(ReadIniValue(c.key), c.value) << c.key;
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(IniFileTest, RewriteMovesTheKeyToTheEndAndTidiesEveryLine) {
    home.Write("mervan.ini", "SERVER = one\r\n\r\n   USER = abc  \r\nserver= two\r\n  \r\nPASS =x=y\r\n");
    ASSERT_TRUE(WriteIniValue("SERVER", " new value "));
    // Both SERVER lines go, whatever their case, and so do the blank ones. USER loses its outer
    // spaces, while "PASS =x=y" keeps its inner spacing. The new value is written untrimmed, hence
    // the two spaces after "=" and the one before the line end.
    EXPECT_EQ(home.Read("mervan.ini"), "USER = abc\r\nPASS =x=y\r\nSERVER =  new value \r\n");
    EXPECT_FALSE(QFileInfo::exists(home.File("mervan.tmp")));
}

TEST_F(IniFileTest, EmptyFileIsRewrittenLikeAMissingOne) {
    home.Write("mervan.ini", "");
    EXPECT_EQ(ReadIniValue("SERVER"), "");
    ASSERT_TRUE(WriteIniValue("DATABASE", "mervan"));
    EXPECT_EQ(home.Read("mervan.ini"), "DATABASE = mervan\r\n");
}

TEST_F(IniFileTest, NewFileIsOwnerOnlyAnExistingOneKeepsItsModeOwnerAndGroup) {
    const QByteArray path = QFile::encodeName(home.File("mervan.ini"));
    struct stat st {};
    ASSERT_TRUE(WriteIniValue("SERVER", "a"));
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Written by the desktop's account, read by the scheduler's through the group.
    home.Write("mervan.tmp", "left over");
    // The mode is changed after the file exists, so a rewrite that fell back to the 0600 of a new
    // file would be noticed. The mervan.tmp left over must not stop the write either.
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    // Only root may give a file to another account, so the owner and group are checked just in
    // that case. The two numbers differ so that a swap of owner and group would show.
    const bool root = ::geteuid() == 0;
    if (root) { ASSERT_EQ(::chown(path.constData(), 4321, 5432), 0); }
    ASSERT_TRUE(WriteIniValue("PASS", "qtuu"));
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    // This mask is wider than the one above: it takes in the setuid, setgid and sticky bits too.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 5432u);
    }
    EXPECT_FALSE(QFileInfo::exists(home.File("mervan.tmp")));
    EXPECT_EQ(home.Read("mervan.ini"), "SERVER = a\r\nPASS = qtuu\r\n");
    // Hidden files are listed as well, so a temporary file with a leading dot would also be found.
    EXPECT_EQ(QDir(home.Path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
}

// Two programs and a thread of a third write mervan.ini at once while it is read: every
// write succeeds, no key is lost, and no read finds the file missing, empty or cut.
TEST_F(IniFileTest, WritersAtOnceNeitherFailNorLoseKeysAndReadersSeeWholeFiles) {
    constexpr int kWrites = 150;
    // All three keys are in place before a writer starts, because the pattern below demands
    // exactly three lines from the first read on.
    ASSERT_TRUE(WriteIniValue("W0", "0"));
    ASSERT_TRUE(WriteIniValue("W1", "0"));
    ASSERT_TRUE(WriteIniValue("W2", "0"));
    // Stops at the first failed write, so a single failure among the 150 makes the whole writer
    // report false.
    const auto writeAll = [](const QString& key) {
        for (int i = 1; i <= kWrites; ++i)
            if (!WriteIniValue(key, QString::number(i))) return false;
        return true;
    };
    QList<pid_t> children;
    for (const char* key : {"W1", "W2"}) {
        // The processes are forked before the thread starts: a child gets only the thread that
        // called fork, and a lock held by another thread at that moment would stay locked in it.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // _exit ends the child at once, without the fixture's destructors or the rest of the test,
        // which belong to the parent.
        if (pid == 0) ::_exit(writeAll(key) ? 0 : 1);
        children << pid;
    }
    std::atomic<bool> threadOk{false}, threadDone{false};
    std::thread writer([&] {
        threadOk = writeAll("W0");
        threadDone = true;
    });

    // The keys may come in any order, since each rewrite moves its own key to the end. That none
    // was lost is settled by the reads after the loop.
    const QRegularExpression whole("^(W[012] = \\d+\r\n){3}$");
    int reads = 0, bad = 0;
    QByteArray badSample;
    QMap<pid_t, int> ended;
    // Reading goes on until the thread is done and both children have been collected, so the file
    // is watched for as long as anyone writes to it.
    while (!threadDone || ended.size() < children.size()) {
        for (pid_t pid : children) {
            int status = -1;
            // WNOHANG makes waitpid return 0 while the child still runs, so the loop is never held
            // up. A child already in the map is skipped, because it can be collected only once.
            if (!ended.contains(pid) && ::waitpid(pid, &status, WNOHANG) == pid) ended[pid] = status;
        }
        QFile f(home.File("mervan.ini"));
        // A failed open becomes a text that cannot match the pattern, so a missing file counts as
        // a bad read.
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        ++reads;
        if (!whole.match(QString::fromLatin1(bytes)).hasMatch()) {
            ++bad;
            badSample = bytes;
        }
    }
    writer.join();
    const QList<int> statuses = ended.values();
    // These are raw wait statuses: 0 means a normal exit with code 0, while _exit(1) would give
    // 256 and a signal its own nonzero value.
    EXPECT_EQ(statuses, (QList<int>{0, 0})) << "a writer process failed a write";
    EXPECT_TRUE(threadOk);
    EXPECT_EQ(bad, 0) << reads << " reads; one was: " << badSample.constData();
    for (const char* key : {"W0", "W1", "W2"}) EXPECT_EQ(ReadIniValue(key), QString::number(kWrites)) << key;
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(IniFileTest, FileInAnotherLetterCaseIsTheOneReadAndRewritten) {
    home.Write("MERVAN.INI", "SERVER = a\r\n");
    EXPECT_EQ(ReadIniValue("SERVER"), "a");
    ASSERT_TRUE(WriteIniValue("DSN", "x"));
    EXPECT_EQ(home.Read("MERVAN.INI"), "SERVER = a\r\nDSN = x\r\n");
    // Where file names are case-sensitive, a lookup by exact name would have made a second file
    // here.
    EXPECT_FALSE(QFileInfo::exists(home.File("mervan.ini")));
}

TEST_F(IniFileTest, ValuesAreWindows1252) {
    ASSERT_TRUE(WriteIniValue("PASTAZIBA", QString::fromUtf8("C:\\Ação\u20ac")));
    // In Windows-1252 "ç" is E7, "ã" is E3 and the euro sign is 80, a character that Latin-1
    // lacks.
    EXPECT_EQ(home.Read("mervan.ini"), "PASTAZIBA = C:\\A\xe7\xe3o\x80\r\n");
    EXPECT_EQ(ReadIniValue("PASTAZIBA"), QString::fromUtf8("C:\\Ação\u20ac"));
}

TEST_F(IniFileTest, AByteOrderMarkAtTheStartIsIgnored) {
    // Saved by an editor as UTF-8 with its mark: the first key is found, the text is UTF-8.
    home.Write("mervan.ini", "\xEF\xBB\xBFSERVER = a\r\nPASTAZIBA = C:\\A\xC3\xA7\xC3\xA3o\r\n");
    // The literal is split because "D" is a hex digit and would be taken into the \xBF escape; the
    // "S" of SERVER above is not one.
    home.Write("instalacao.ini", "\xEF\xBB\xBF" "DBPASSWORD = s\r\n");
    EXPECT_EQ(ReadIniValue("SERVER"), "a");
    EXPECT_EQ(ReadIniValue("PASTAZIBA"), QString::fromUtf8("C:\\Ação"));
    EXPECT_EQ(DefaultDbPassword(), "s");
    // A rewrite gives the suite's own form.
    ASSERT_TRUE(WriteIniValue("DSN", "x"));
    // The mark is gone and the two-byte C3 A7 has become the single byte E7, so the rewrite
    // changes the encoding of lines it was not asked to set.
    EXPECT_EQ(home.Read("mervan.ini"), "SERVER = a\r\nPASTAZIBA = C:\\A\xe7\xe3o\r\nDSN = x\r\n");
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(IniFileTest, LineWithoutSeparatorIsAReadErrorOnlyBeforeTheKey) {
    home.Write("mervan.ini", "SERVER = a\r\ngarbage\r\nPASS = b\r\n");
    // The read stops at the key it wants. SERVER comes before the bad line and is found quietly;
    // PASS comes after it, so that search meets the bad line, shows a box and returns "".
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
    // Unlike a read, a rewrite has to carry every line over, so a bad line fails it even after the
    // key.
    EXPECT_FALSE(WriteIniValue("SERVER", "b"));
    EXPECT_EQ(home.Read("mervan.ini"), before);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QString::fromUtf8("Erro na gravação do mervan.ini. Erro: 5-")));

    // A mervan.tmp that cannot be deleted (a folder) is a system error with its number.
    boxes.Clear();
    home.Write("mervan.ini", "SERVER = a\r\n");
    // Linux refuses to unlink a folder with EISDIR, whatever the account, so the number and text
    // expected below are fixed.
    ASSERT_TRUE(QDir(home.Path()).mkdir("mervan.tmp"));
    EXPECT_FALSE(WriteIniValue("SERVER", "b"));
    EXPECT_EQ(home.Read("mervan.ini"), "SERVER = a\r\n");
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], QString::fromUtf8("Erro na gravação do mervan.ini. Erro: %1-%2")
                                    .arg(EISDIR)
                                    .arg(QString::fromLocal8Bit(std::strerror(EISDIR))));
}

TEST_F(IniFileTest, UnreadableFileIsAReadError) {
    // A folder in the file's place fails to read even for root, whom a mode without read rights
    // would not stop.
    ASSERT_TRUE(QDir(home.Path()).mkdir("mervan.ini"));
    EXPECT_EQ(ReadIniValue("SERVER"), "");
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QString("Erro na leitura do mervan.ini. Erro: %1-").arg(EISDIR)));
}

TEST(IniLineParsing, SharedWithTheInstallationSettings) {
    // Keys come out trimmed and in upper case, and values trimmed outside but not inside. "=x" is
    // still an entry, with an empty key, and not a line without a separator.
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
