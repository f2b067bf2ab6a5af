// The monitor's pieces that need no database: the command line, the date format, the
// terminal id, the tray messages, the other-computer rule, the upkeep of the folders and
// the services' defaults.
#include "Entry.h"
#include "Monitor.h"
#include "OperationSteps.h"
#include "PagedLog.h"
#include "SchedulerFixture.h"
#include "Services.h"
#include "Tray.h"
#include "Upkeep.h"

#include <QDir>
#include <QFile>

namespace {

// Adds nothing to SchedulerTest but a suite name of its own for these tests.
class MonitorTest : public SchedulerTest {};

// Only -auto is accepted in any letter case; the other options must be written exactly. The
// arguments are joined before parsing, so an extra one makes the option invalid even when it is
// empty.
TEST_F(MonitorTest, CommandLineOptions) {
    const struct { QStringList args; CommandOption option; } cases[] = {
        {{}, CommandOption::Normal},
        {{"-install"}, CommandOption::Install},
        {{"-uninstall"}, CommandOption::Uninstall},
        {{"-debug"}, CommandOption::Debug},
        {{"-AUTO"}, CommandOption::Auto},
        {{"-auto"}, CommandOption::Auto},
        {{"-Auto"}, CommandOption::Auto},
        {{"-INSTALL"}, CommandOption::Invalid},
        {{"-Debug"}, CommandOption::Invalid},
        {{"-install", ""}, CommandOption::Invalid},  // "-install " with a trailing blank
        {{"-install", "x"}, CommandOption::Invalid},
        {{"x"}, CommandOption::Invalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(CommandLineText(c.args)), c.option) << c.args.join('|').toStdString();
}

TEST_F(MonitorTest, DateFormatAcceptedOrTheProgramEnds) {
    // Letter case does not matter, but the day and the month need two letters, the separator must
    // be a slash, and years of three or seven letters are refused.
    const struct { const char* format; bool ok; } cases[] = {
        {"dd/MM/yyyy", true}, {"DD/MM/YY", true}, {"dd/mm/yyyy", true}, {"d/M/yyyy", false},
        {"dd-MM-yyyy", false}, {"yyyy/MM/dd", false}, {"dd/MM/yyy", false}, {"dd/MM/yyyyyyy", false},
    };
    for (const auto& c : cases) {
        // The regional settings and the message boxes are replaced for one round only, and ended_
        // is cleared so that the count belongs to this format.
        testsupport::RegionalScope regional({c.format, ',', '.'});
        testsupport::ScriptedMsgBoxes boxes;
        ended_ = 0;
        CheckDateFormat();
        EXPECT_EQ(ended_, c.ok ? 0 : 1) << c.format;
        EXPECT_EQ(boxes.Shown().size(), c.ok ? 0 : 1) << c.format;
        if (!c.ok) { EXPECT_TRUE(boxes.Texts().value(0).startsWith(QString::fromUtf8("Formato de data inválido."))) << c.format; }
    }
}

TEST_F(MonitorTest, TerminalIdFromTheDialUpFile) {
    MailboxId = "KEPT";
    ReadTerminalFromConfig();
    EXPECT_EQ(MailboxId, "KEPT");  // no file
    // The value is trimmed and the first terminal line wins, so "other" is not taken.
    Home().Write("jexwcli.cnf", "set modem x\r\nset terminal   40001234   \r\nset terminal other\r\n");
    ReadTerminalFromConfig();
    EXPECT_EQ(MailboxId, "40001234");
    // A file without a terminal line clears the id, whereas a missing file left it alone.
    Home().Write("jexwcli.cnf", "set modem x\r\n");
    ReadTerminalFromConfig();
    EXPECT_EQ(MailboxId, "");
}

TEST_F(MonitorTest, TrayMouseMessages) {
    // The position is divided by 15 to get the message number. 513 * 15 + 7 is 7702, which gives
    // 513.47 and still counts as 513.
    const struct { double twips; int message; } cases[] = {
        {513 * 15, 1}, {515 * 15, 3}, {516 * 15, 2}, {512 * 15, 0}, {514 * 15, 0}, {513 * 15 + 7, 1}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(TrayMouseMessage(c.twips), c.message) << c.twips;
    // The divisor can be passed in: 6156 / 12 is again 513.
    EXPECT_EQ(TrayMouseMessage(513 * 12, 12), 1);
}

TEST_F(MonitorTest, AnotherComputersSchedulerAliveOrNot) {
    const QDateTime now(QDate(2026, 3, 7), QTime(14, 5, 9));
    // Twenty minutes before this is 23:50 of the previous day. Comparing times without their dates
    // would get these cases wrong.
    const QDateTime justAfterMidnight(QDate(2026, 3, 8), QTime(0, 10, 0));
    auto beat = [](const QDateTime& t) { return t.toString("dd/MM/yyyy HH:mm:ss"); };
    // Another computer counts as active only with a name that differs from this one, a status
    // other than INATIVO or PARALISADO, and a heartbeat at most 30 minutes old. A heartbeat that
    // cannot be read gives not active, but sets the extra flag so the caller can tell the
    // difference.
    const struct { const char* ex; const char* status; QString heartbeat; QDateTime now; bool alive; bool unreadable; } cases[] = {
        {"", "AGUARDANDO", beat(now), now, false, false},
        {"  ESTE  ", "AGUARDANDO", beat(now), now, false, false},  // this computer, after trimming
        {"OUTRO", "INATIVO", beat(now), now, false, false},
        {"OUTRO", "PARALISADO", beat(now), now, false, false},
        {"OUTRO", "AGUARDANDO", beat(now.addSecs(-29 * 60)), now, true, false},
        {"OUTRO", "PROCESSANDO", beat(now.addSecs(-30 * 60)), now, true, false},  // exactly 30 minutes still refuses
        {"OUTRO", "PROCESSANDO", beat(now.addSecs(-31 * 60)), now, false, false},
        {"OUTRO", "AGUARDANDO", beat(justAfterMidnight.addSecs(-20 * 60)), justAfterMidnight, true, false},
        {"OUTRO", "AGUARDANDO", beat(justAfterMidnight.addSecs(-40 * 60)), justAfterMidnight, false, false},
        {"OUTRO", "AGUARDANDO", "", now, false, true},
        {"OUTRO", "AGUARDANDO", "ontem", now, false, true},
    };
    for (const auto& c : cases) {
        // Reset for each case, so a flag set by an earlier one cannot carry over.
        bool unreadable = false;
        EXPECT_EQ(OtherComputerActive(c.ex, c.status, c.heartbeat, "ESTE", c.now, &unreadable), c.alive)
            << c.ex << " " << c.status << " " << c.heartbeat.toStdString();
        EXPECT_EQ(unreadable, c.unreadable) << c.heartbeat.toStdString();
    }
}

TEST_F(MonitorTest, WorkFoldersKeepWhatIsThere) {
    // A folder that differs only in letter case must be used as it is, with no second LOG made
    // beside it.
    QDir(Home().Path()).mkdir("log");
    // A plain file already has the name of a work folder; it must be neither replaced nor removed.
    Home().Write("ENVIA", "a file");
    CreateSchedulerWorkFolders();
    // The listing gives the names as they are on disk, so log and LOG can be told apart.
    const QStringList entries = QDir(Home().Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(entries.contains("log"));
    EXPECT_FALSE(entries.contains("LOG"));
    EXPECT_TRUE(QFileInfo(Home().File("ENVIA")).isFile());
    for (const char* name : {"TEMP", "OUTBOX", "INBOX", "RECEBE", "RecAV", "ErrRecAV", "RecApolices", "DADOS", "APOINFOS"})
        EXPECT_TRUE(QFileInfo(Home().File(name)).isDir()) << name;
    EXPECT_EQ(RecAvPath, Home().Path() + "/RecAV");  // the folder as it was made
}

// erro.txt lists moves from TEMP to RecAv that were not completed. VerificaTemp carries them out,
// then deletes the list so they are not repeated.
TEST_F(MonitorTest, LeftoverMovesCompletedInsideTheirFolders) {
    for (const char* d : {"TEMP", "RecAv", "RecApolices"}) QDir(Home().Path()).mkdir(d);
    Home().Write("RecApolices/old.txt", "x");
    Home().Write("TEMP/a.txt", "A");
    Home().Write("TEMP/b.txt", "B");
    Home().Write("TEMP/c.txt", "C");
    // The target name is already in use, so a.txt must become t.txt1 and b.txt, with the same
    // target, t.txt2.
    Home().Write("RecAv/t.txt", "taken");
    Home().Write("secret", "S");
    // An entry is a 0, then the source and the target, each padded to 30 characters, followed by a
    // line of blanks.
    auto line = [](const QString& s, const QString& t) { return "0" + s.leftJustified(30) + t.leftJustified(30) + "\r\n   \r\n"; };
    // Besides the two good moves there is a source that does not exist, a source outside TEMP and
    // a target outside RecAv. The last line starts with 1 and is passed over.
    Home().Write("erro.txt", (line("a.txt", "t.txt") + line("b.txt", "t.txt") + line("gone.txt", "g.txt") +
                              line("../secret", "s.txt") + line("c.txt", "../../c.txt") + "1ignored\r\n")
                                 .toLatin1());
    RenameFailureCount = 7;
    VerificaTemp();
    EXPECT_EQ(Home().Read("RecAv/t.txt"), "taken");
    EXPECT_EQ(Home().Read("RecAv/t.txt1"), "A");
    EXPECT_EQ(Home().Read("RecAv/t.txt2"), "B");
    // The entries that point outside their folders leave their files where they were.
    EXPECT_TRUE(QFile::exists(Home().File("secret")));
    EXPECT_TRUE(QFile::exists(Home().File("TEMP/c.txt")));
    EXPECT_FALSE(QFile::exists(Home().File("erro.txt")));
    EXPECT_FALSE(QFile::exists(Home().File("RecApolices/old.txt")));
    // The earlier 7 is not added to: the count starts afresh with the call.
    EXPECT_EQ(RenameFailureCount, 1);
}

// The defaults are the programme send and receive operations themselves.
TEST_F(MonitorTest, ServicesDefaultsAreTheProgrammeOperations) {
    OpenProcessLog("");
    LogMirrorModel mirror;
    // The mirror is a local object, so it is detached again below before it goes out of scope.
    AttachLogMirror(&mirror);
    db::Recordset none;
    // Without a database the send operation reports under its own name and refuses.
    EXPECT_FALSE(Services().PreparaEnvioProg(0, "a.txt", "010", "", none, "", ""));
    OperationRow op;
    // A folder that does not exist gives the receive side a message of its own, which shows that
    // the real routine was reached.
    op.folder = "nao-existe";
    Services().TrataRecebidosProg(none, op);
    AttachLogMirror(nullptr);
    const QString lines = mirror.Lines().join('\n');
    EXPECT_TRUE(lines.contains("ERRO: PreparaEnvioProg-")) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QString::fromUtf8("Pasta definida pelo usuário não existe : nao-existe")));
}

} // namespace
