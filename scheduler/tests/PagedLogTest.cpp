#include "AppError.h"
#include "Cp1252.h"
#include "ErrorFiles.h"
#include "PagedLog.h"
#include "SchedulerFixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>

namespace {

QString Blanks(int n) { return QString(n, ' '); }
QString Pad(const QString& s, int n) { return s + Blanks(n - int(s.size())); }
const QString kRule = "-------- " + QString(141, '-');
const QString kFormFeed = QChar(12) + Blanks(149);

QStringList Header(const QString& title, const QString& page) {
    return {Blanks(150), "Log do Mervan - Scheduler Versão: 13.0.1 LOG TIPO: " + title + " - 07/03/2026",
            Blanks(150), Pad(" Pg.: " + page, 150), Blanks(150), Pad("Hora     Evento", 150), kRule};
}

QByteArray Bytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) out += platform::ToCp1252(l) + "\r\n";
    return out;
}

class PagedLogTest : public SchedulerTest {
protected:
    QByteArray LogFile(const QString& name) { return Home().Read("log/" + name); }
};

TEST_F(PagedLogTest, AFileByteForByteWithHeaderPiecesAndClosingRule) {
    OpenSchedulerLog();
    ASSERT_TRUE(SchedulerLog.open);
    WriteSchedulerLog("");
    WriteSchedulerLog(QString(141, 'a'));
    now_ = now_.addSecs(3);
    WriteSchedulerLog(QString(141, 'b') + "c");
    WriteSchedulerLog(QString::fromUtf8("ação"));
    SchedulerLog.open = !LogClose(SchedulerLog);
    EXPECT_FALSE(SchedulerLog.open);

    QStringList expected = Header("SCHEDULER", "000");
    expected << Pad("14:05:09 ", 141) << "14:05:09 " + QString(141, 'a') << "14:05:12 " + QString(141, 'b')
             << Pad("14:05:12 c", 141) << Pad(QString::fromUtf8("14:05:12 ação"), 141) << kRule << kFormFeed;
    EXPECT_EQ(LogFile("LOG_SC_03_07.PRN"), Bytes(expected));
    EXPECT_TRUE(Home().Read("log/LOG_SC_03_07.PRN").contains("a\xe7\xe3o"));
}

TEST_F(PagedLogTest, FortySixLinesAPageThenTheFormFeedAndTheNextHeader) {
    OpenProcessLog("");  // also writes its first line to the (closed) error log's record
    for (int i = 2; i <= 47; ++i) WriteProcessLog(QString::number(i));
    const QStringList lines = platform::SplitLines(platform::FromCp1252(LogFile("LOG_OK_03_07.PRN")));
    ASSERT_EQ(lines.size(), 7 + 46 + 1 + 7 + 1);
    EXPECT_EQ(lines[7], Pad(QString::fromUtf8("14:05:09 Inicio do processo de monitoração."), 141));
    EXPECT_EQ(lines[52], Pad("14:05:09 46", 141));
    EXPECT_EQ(lines[53], kFormFeed);
    EXPECT_EQ(lines.mid(54, 7), Header("OK", "001"));
    EXPECT_EQ(lines[61], Pad("14:05:09 47", 141));
}

TEST_F(PagedLogTest, ASecondOpenTheSameDayAppendsAHeaderWithTheNextPageNumber) {
    OpenErrorLog();
    OpenErrorLog();  // closes and opens again
    QStringList expected = Header("ERRO", "000");
    expected << Pad("14:05:09 Log de Erro inicializada.", 141) << kRule << kFormFeed << Header("ERRO", "001")
             << Pad("14:05:09 Log de Erro inicializada.", 141);
    EXPECT_EQ(LogFile("LOG_ER_03_07.PRN"), Bytes(expected));
}

TEST_F(PagedLogTest, TheExecutableNamePrefixesTheFileNameUnlessItIsTheSchedulersOwn) {
    const QDate march7(2026, 3, 7);
    const struct { const char* exe; const char* file; } cases[] = {
        {"iniciar", "LOG_SC_03_07.PRN"}, {"INICIAR", "LOG_SC_03_07.PRN"}, {" Quorl ", "LOG_SC_03_07.PRN"},
        {"iniciar2", "INICIAR2_LOG_SC_03_07.PRN"}, {"Teste", "TESTE_LOG_SC_03_07.PRN"}};
    for (const auto& c : cases) {
        ExecutableName = c.exe;
        EXPECT_EQ(LogFileName("LOG_SC_", march7), c.file) << c.exe;
    }
    ExecutableName = "outro";
    OpenSchedulerLog();
    EXPECT_TRUE(QFile::exists(Home().File("log/OUTRO_LOG_SC_03_07.PRN")));
}

TEST_F(PagedLogTest, ClosedLogsWriteNothingThroughTheirWritersButLogWriteStillWrites) {
    LogMirrorModel mirror;
    QAbstractItemModelTester tester(&mirror);
    AttachLogMirror(&mirror);
    OpenErrorLog();
    OpenProcessLog("");
    ErrorLog.open = !LogClose(ErrorLog);
    ProcessLog.open = !LogClose(ProcessLog);
    const qsizetype before = mirror.rowCount();
    const QByteArray errorBytes = LogFile("LOG_ER_03_07.PRN");
    WriteErrorLog("nada");
    WriteProcessLog("nada");
    EXPECT_EQ(mirror.rowCount(), before);
    EXPECT_EQ(LogFile("LOG_ER_03_07.PRN"), errorBytes);
    LogWrite(ErrorLog, "direto");
    EXPECT_TRUE(LogFile("LOG_ER_03_07.PRN").endsWith(Bytes({Pad("14:05:09 direto", 141)})));
    EXPECT_EQ(mirror.Lines().last(), Pad("14:05:09 direto", 141));
    AttachLogMirror(nullptr);
}

TEST_F(PagedLogTest, TheMirrorKeepsTheLastLinesOnly) {
    LogMirrorModel mirror;
    QAbstractItemModelTester tester(&mirror);
    AttachLogMirror(&mirror);
    OpenSchedulerLog();
    for (int i = 0; i < 1100; ++i) WriteSchedulerLog(QString::number(i));
    AttachLogMirror(nullptr);
    EXPECT_EQ(mirror.rowCount(), 1001);
    EXPECT_EQ(mirror.Lines().last(), Pad("14:05:09 1099", 141));
}

TEST_F(PagedLogTest, ALogThatCannotBeOpenedEndsTheProgramUnlessSilent) {
    Home().Write("log", "a file where the folder should be");
    testsupport::ScriptedMsgBoxes boxes;
    EXPECT_FALSE(LogOpen(ConnectionLog, true));
    EXPECT_EQ(waitedMs_, 199 * 100);  // 200 tries, 100 ms apart
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_EQ(ended_, 0);

    OpenConnectionLog();
    EXPECT_FALSE(ConnectionLog.open);
    OpenSchedulerLog();
    EXPECT_FALSE(SchedulerLog.open);
    EXPECT_EQ(ended_, 1);
    ASSERT_EQ(boxes.Shown().size(), 2);
    EXPECT_EQ(boxes.Texts()[0], QString::fromUtf8("Não foi possivel abrir o arquivo de Log, o programa será encerrado."));
    EXPECT_EQ(boxes.Texts()[1],
              QString::fromUtf8("Não é possivel continuar, houve problemas na criação do arquivo Log de Scheduler."));
    EXPECT_EQ(boxes.Shown()[1].title, "Mensagem do Sistema");
    EXPECT_EQ(boxes.Shown()[1].icon, platform::MsgIcon::Critical);
}

TEST_F(PagedLogTest, ALineThatCannotBeWrittenIsGivenUpAfterBoundedTries) {
    OpenSchedulerLog();
    QDir(Home().File("log")).removeRecursively();
    Home().Write("log", "now a file");
    waitedMs_ = 0;
    WriteSchedulerLog("perdida");
    EXPECT_EQ(waitedMs_, 9 * 100);
    EXPECT_TRUE(SchedulerLog.open);
}

TEST_F(PagedLogTest, ConnectionProgramLogsAreCopied) {
    OpenProcessLog("");
    Home().Write("jexnet.log", "07/03/26 14:00:01 200 Conectando\r\n07/03/26 14:00:02 000 OK\r\n");
    Home().Write("jexstatus.log", "STATUS=OK\r\n");
    OpenConnectionLog();
    ASSERT_TRUE(ConnectionLog.open);
    CaptureConnectionLogs();
    ConnectionLog.open = !LogClose(ConnectionLog);
    const QStringList lines = platform::SplitLines(platform::FromCp1252(LogFile("JEX_LOG_03_07.PRN")));
    ASSERT_EQ(lines.size(), 7 + 4 + 2);
    EXPECT_EQ(lines[7], Pad("14:05:09  Hora Jex: 14:00:01 200 Conectando", 141));
    EXPECT_EQ(lines[8], Pad("14:05:09  Hora Jex: 14:00:02 000 OK", 141));
    EXPECT_EQ(lines[9], Pad(QString::fromUtf8("14:05:09 -------- Status da Conexão ------"), 141));
    EXPECT_EQ(lines[10], Pad("14:05:09 STATUS=OK", 141));
    EXPECT_TRUE(LogFile("LOG_OK_03_07.PRN").contains("Abriu log JEX."));
}

TEST_F(PagedLogTest, BoxesGoToTheErrorLogWhenItIsOpen) {
    OpenErrorLog();
    platform::SetUnattended(true);
    platform::SetUnattendedSink(BoxToErrorLog);
    platform::MsgBox("caixa", platform::MsgButtons::OK, platform::MsgIcon::None, "Aviso");
    platform::SetUnattendedSink(nullptr);
    platform::SetUnattended(false);
    EXPECT_TRUE(LogFile("LOG_ER_03_07.PRN").contains("14:05:09 Aviso: caixa"));
}

using ErrorFilesTest = SchedulerTest;

TEST_F(ErrorFilesTest, FailedMovesAreRecordedInBothFiles) {
    QDir(Home().Path()).mkdir("DADOS");
    CurrentReportLine = "linha 1";
    AppendErrorFiles("RECEBE\\A.TXT", "RECAV\\B.TXT");
    CurrentReportLine = "linha 2";
    const QString longName = QString(35, 'x');
    AppendErrorFiles(longName, "N");
    EXPECT_EQ(Home().Read("erro.txt"),
              Bytes({"0" + Pad("RECEBE\\A.TXT", 30) + Pad("RECAV\\B.TXT", 30), "   ",
                     "0" + longName + Pad("N", 30), "   "}));
    EXPECT_EQ(Home().Read("DADOS/rel_in.err"), Bytes({"linha 1", "linha 2"}));

    QDir(Home().File("DADOS")).removeRecursively();
    EXPECT_THROW(AppendErrorFiles("a", "b"), AppError);
}

TEST_F(ErrorFilesTest, ZeroFillAndPadWith) {
    const struct { const char* value; int n; const char* out; } cases[] = {
        {" 7", 3, "007"}, {"1234", 3, "234"}, {"", 3, "000"}, {"12", 32, "000000000000000000000000000000" "12"}};
    for (const auto& c : cases) EXPECT_EQ(ZeroFill(c.value, c.n), c.out) << c.value;
    EXPECT_EQ(PadWith("ab", 5, "-"), "ab---");
    EXPECT_EQ(PadWith("abcdef", 5, "-"), "abcdef");
}

TEST_F(ErrorFilesTest, ControlFilesAreRemovedAndNextRunForgotten) {
    Home().Write("phorario.cfg", "x");
    Home().Write("ANTTRAVA.CFG", "x");
    RemoveControlFiles();
    EXPECT_FALSE(QFile::exists(Home().File("phorario.cfg")));
    EXPECT_FALSE(QFile::exists(Home().File("ANTTRAVA.CFG")));
    EXPECT_EQ(waits_, (QList<int>{100, 100}));
    waits_.clear();
    RemoveControlFiles();
    EXPECT_TRUE(waits_.isEmpty());

    LastPublishedNextRun = "07/03/26 15:00:00 000001001";
    ResetNextRunState();
    EXPECT_TRUE(LastPublishedNextRun.isEmpty());
}

} // namespace
