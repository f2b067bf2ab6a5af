// Running the connection program: the real Jex3_50 against the mailbox-service double
// (the arguments and working folder it saw), the terminal-file cases, the older program as
// a stand-in, and neither present, on PostgreSQL and the SQLite file.
#include "ConnectionRun.h"
#include "ExchangeFixture.h"

#include <QDir>

namespace {

class ConnectionRunTest : public ExchangeTest {};

// The cut to eight comes before the removal: "AB C&DE12345" is cut to "AB C&DE1" and then gives
// "ABCDE1". Removing first would give "ABCDE123".
TEST(ConnectionRun, ClientIdDropsBlanksAndAmpersandsOfTheFirstEightCharacters) {
    EXPECT_EQ(ClientIdOf("AB C&DE12345"), "ABCDE1");
    EXPECT_EQ(ClientIdOf(""), "");
    EXPECT_EQ(ClientIdOf("  X  "), "X");
    EXPECT_EQ(ClientIdOf("ABCDEFGHIJ"), "ABCDEFGH");
}

TEST_P(ConnectionRunTest, RealProgramRunsInTheProgramFolderWithItsTwoArguments) {
    Write("ENVIA/D.KVL", "dados");
    Write("OUTBOX/D.OUT", "TO      87654321,\r\nFILE    .\\envia\\D.KVL\r\nSUBJECT REF@1\r\n");
    const QString before = QDir::currentPath();
    // The test leaves the program folder on purpose, otherwise the relative FILE path would
    // resolve even if the program were started in the caller's folder.
    QDir::setCurrent(QDir::tempPath());
    RunConnectionProgram("H");
    const QString after = QDir::currentPath();
    QDir::setCurrent(before);

    EXPECT_EQ(after, QDir::tempPath());  // the scheduler's own folder stays
    EXPECT_EQ(service_.OpenedSessions(), std::vector<std::string>{"12345678;ABCDE1"});
    // The relative FILE path was found: the program ran in the program folder.
    EXPECT_TRUE(Names("OUTBOX").isEmpty());
    EXPECT_EQ(Names("OUTLOG"), QStringList{"D.OUT"});
    const QStringList lines = LoggedLines();
    const qsizetype start = lines.indexOf("Inicio de conexão, utilizando JEX V5");
    ASSERT_GE(start, 0) << Logged().toStdString();
    // Nothing may be logged between the two lines. A missing end line fails as well, since indexOf
    // then gives -1.
    EXPECT_EQ(lines.indexOf("Fim de Conexão"), start + 1);
}

TEST_P(ConnectionRunTest, NoClientIdLeavesTheProgramOneArgumentAndItRefuses) {
    QFile::remove(Path("Jex3_50"));
    InstallProgram("JEX3_50.EXE");  // found whatever its case and extension
    Set("pa_serie=NULL");
    RunConnectionProgram();
    EXPECT_TRUE(service_.OpenedSessions().empty());
    const QStringList net = NetLines();
    EXPECT_TRUE(net.contains(QString::fromUtf8("102 CONEXÃO NÃO AUTORIZADA"))) << net.join('\n').toStdString();
    EXPECT_TRUE(LoggedLines().contains("Fim de Conexão"));
}

TEST_P(ConnectionRunTest, TerminalLineMustNameTheInstallationsMailbox) {
    struct Case {
        const char* file;  // nullptr: no file
        QByteArray text;
        bool expected;
    };
    // The fourth case holds the right line, but an earlier line with the word "terminal" makes the
    // check fail.
    const QList<Case> cases = {
        {"jexwcli.cnf", "set setup\r\nset terminal 12345678\r\n", true},
        {"JEXWCLI.CNF", "set terminal 12345678 \r\n", true},
        {"jexwcli.cnf", "set terminal 1234567\r\n", false},
        {"jexwcli.cnf", "# a linha terminal vem depois\r\nset terminal 12345678\r\n", false},
        {"jexwcli.cnf", "set setup\r\n", false},
        {nullptr, {}, false},
    };
    for (const Case& c : cases) {
        // Both spellings go, because a case-sensitive file system keeps them as two files and a
        // leftover would answer for the next case.
        QFile::remove(Path("jexwcli.cnf"));
        QFile::remove(Path("JEXWCLI.CNF"));
        if (c.file) Write(c.file, c.text);
        EXPECT_EQ(CheckTerminalConfig(), c.expected) << c.text.toStdString();
    }
    // Refused: nothing runs.
    QFile::remove(Path("Jex3_50"));
    StandIn("Jex3_50");
    RunConnectionProgram();
    EXPECT_TRUE(LoggedLines().contains("Caixa Postal inválida, contacte suporte."));
    EXPECT_FALSE(QFile::exists(Path("Jex3_50.args")));
}

TEST_P(ConnectionRunTest, OlderProgramStandsInOnlyWhenJex3_50IsMissing) {
    QFile::remove(Path("Jex3_50"));
    StandIn("Jex3_50");
    StandIn("Jex3_20.exe");
    RunConnectionProgram();
    EXPECT_TRUE(QFile::exists(Path("Jex3_50.args")));
    EXPECT_FALSE(QFile::exists(Path("Jex3_20.exe.args")));

    QFile::remove(Path("Jex3_50"));
    RunConnectionProgram();
    // canonicalFilePath resolves links, so the comparison holds even when the temporary folder is
    // reached through one.
    EXPECT_EQ(platform::SplitLines(QString::fromUtf8(Read("Jex3_20.exe.args"))),
              (QStringList{"KVLEDI", QFileInfo(Home().Path()).canonicalFilePath()}));
    QStringList lines = LoggedLines();
    const qsizetype start = lines.indexOf("Inicio de conexão");
    ASSERT_GE(start, 0);
    EXPECT_EQ(lines.value(start + 1), "Falta arquivo JEX KV&L para conexão.JEX3_50.EXE");

    QFile::remove(Path("Jex3_20.exe"));
    RunConnectionProgram();
    // With neither program present the last line carries no program name, unlike the one logged
    // before falling back to Jex3_20.
    EXPECT_EQ(LoggedLines().last(), "Falta arquivo JEX KV&L para conexão.");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConnectionRunTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
