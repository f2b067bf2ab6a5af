// The report converter's whole run on PostgreSQL and on the Access kind's file database:
// the report it delivers, its ok_exp.txt lines and its failures; and each program started
// as the scheduler starts it, its file read by a standard CSV reader.
#include "Clock.h"
#include "CnvConfig.h"
#include "CnvState.h"
#include "ConverterHome.h"
#include "FileDialog.h"
#include "ReportFixture.h"
#include "ReportRun.h"
#include "modMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace cnvtest;
using rpttest::PlainDocument;
using platform::Value;

namespace {

// Each party is known by the pair of mailbox code and 14-digit CNPJ, and both parts go into its
// segurados row, its documents and the run's fields.
const char* const kA = "ABCD1234";
const char* const kCgcA = "12345678000195";
const char* const kB = "WXYZ9876";
const char* const kCgcB = "98765432000110";

// Each test runs once for each Kind listed at the end, on a home and database made anew in SetUp,
// so no test sees another's documents or reports.
class ReportRunTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        home = std::make_unique<ConverterHome>(GetParam());
    }
    // The save handler is program-wide, and the interactive test's handler refers to that test's
    // local variables, so it must be gone before the next test runs.
    void TearDown() override { platform::SetSaveFileHandler({}); }

    // SetUp does not make this folder. A test that needs a file in it before the run must create
    // it first.
    QString Out() const { return home->Home().Path() + "/saida/mes"; }
    QString Temp() const { return home->Home().Path() + "/TEMP"; }
    void Insert(const QMap<QString, Value>& columns) { home->InsertRow("averbacao", columns); }

    // Two parties; A with two documents, B with one; and documents the report leaves out.
    void TwoClients() {
        // A has a further number and B has none: A's header prints that number, while B's falls
        // back on its own CNPJ.
        home->InsertParty(kA, kCgcA, "TRANSP A", "11222333000144");
        home->InsertParty(kB, kCgcB, "TRANSP B");
        // Number 2 goes in before number 1, so details that come out as 1, 2 show that the report
        // sorts. The amounts differ to tell the totals apart: 10.00 + 5.25 = 15,25 for the client.
        // The fifth argument decides the goods total: 1 counts under Geral, 2 under Específica.
        Insert(PlainDocument(kA, kCgcA, "2", "21", "1", "10.00"));
        Insert(PlainDocument(kA, kCgcA, "1", "54", "2", "5.25"));
        Insert(PlainDocument(kB, kCgcB, "7", "58", "1", "1.00"));
        auto test = PlainDocument(kA, kCgcA, "8");
        test["av_tipo_movto"] = "5";  // a test movement
        Insert(test);
        auto none = PlainDocument(kA, kCgcA, "9");
        none["av_tipo_movto"] = Value::Null();  // no movement: left out as well
        Insert(none);
        auto late = PlainDocument(kB, kCgcB, "10");
        // One day past the period in Fields, which ends on 31/03/2024.
        late["av_dt_emb"] = QDate(2024, 4, 1);  // the run selects by shipment date
        Insert(late);
    }

    // The run's eleven fields, party A in 5 and 6 counting from 0. An empty selection still
    // reports both parties. Silent is "1"; the tests use "0" and "2" for interactive runs.
    QStringList Fields(const QString& selection = QString(), const QString& silent = "1") const {
        return {"1", "01/03/2024", "31/03/2024", selection, Out(), kA, kCgcA, silent, "AUTO", " ", "6"};
    }
    // Runs the converter inside the test process. State and connection are reset first, so a
    // second run in the same test starts as a new program would, and the state is reset again so
    // nothing of it reaches the next test.
    void Run(const QStringList& fields, cnvrpt::Build build = cnvrpt::Build::Current) {
        cnv::ResetCnvState();
        cnv::ResetCnvConnection();
        cnvrpt::Main({fields.join('\t')}, build);
        cnv::ResetCnvState();
    }
    // A folder that does not exist gives an empty list, so checks for no files hold whether or not
    // the run created it.
    QStringList Files(const QString& folder, const QString& pattern) const {
        return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    }
    // Expects exactly one report and returns its lines. With none it records the failure and
    // returns an empty list, so callers must check the size before they index.
    QStringList Report(const QString& folder, const QString& pattern = "Relat_*.csv") const {
        const QStringList names = Files(folder, pattern);
        EXPECT_EQ(names.size(), 1) << names.join(' ').toStdString();
        return names.isEmpty() ? QStringList() : ConverterHome::CrLfLines(folder + '/' + names.first());
    }

    // Members are destroyed in reverse order: the home goes first, while the regional settings and
    // the scripted boxes are still in place.
    testsupport::RegionalScope regional;
    testsupport::ScriptedMsgBoxes boxes;
    std::unique_ptr<ConverterHome> home;
};

} // namespace

TEST_P(ReportRunTest, ClientsInTurnWithTheirHeaderLinesAndTotals) {
    TwoClients();
    // The Excel build's header takes 7 lines; the default build's takes 8, as the sums in the
    // other tests show.
    Run(Fields(), cnvrpt::Build::Excel);

    EXPECT_EQ(home->ErrLine(), "");
    // Three records are A's two and B's one: the test movement, the one without movement and the
    // April shipment are not counted.
    EXPECT_EQ(home->OkLines(), (QStringList{"Exportando dados para : TRANSP A .", "Exportando dados para : TRANSP B .",
                                            "Encontrados 3 registros para exportar. Exportados sem erro"}));
    EXPECT_TRUE(Files(Temp(), "*.tmp").isEmpty());
    const QStringList lines = Report(Out());  // two missing levels of the folder created
    // Header (7 lines), details, totals block between empty lines, for each client.
    ASSERT_EQ(lines.size(), 7 + 2 + 7 + 7 + 1 + 5);
    // A takes indexes 0 to 15 (header 0-6, details 7-8, totals 9-15) and B 16 to 28, so B's name
    // is at 16 + 3 = 19.
    EXPECT_EQ(lines[3], "\"Cliente:\" ;\"TRANSP A\"");
    // The 14 digits are padded to 15 before the mask: 11222333000144 becomes 011.222.333/0001-44.
    EXPECT_EQ(lines[4], "\"CNPJ:\" ;011.222.333/0001-44; ");
    EXPECT_TRUE(lines[6].isEmpty());
    EXPECT_TRUE(lines[7].startsWith("\"1\";\"000001\";")) << lines[7].toStdString();  // series, then number
    EXPECT_TRUE(lines[8].startsWith("\"1\";\"000002\";"));
    // Spacing is compared exactly: the last branch line and the goods totals have a space after
    // each semicolon that follows an amount, the client total and the earlier branch line have
    // none.
    EXPECT_EQ(lines.mid(9, 5), (QStringList{"", "\"Total do Cliente:\";;;;;;;;;;15,25;0,00;0,00;",
                                             "\"Total do Ramo 21:\";;;;;;;;;;10,00;0,00;0,00;",
                                             "\"Total do Ramo 54:\";;;;;;;;;;5,25; 0,00; 0,00; ",
                                             "\"Total de Merc. Geral:\";;;;;;;;;;10,00; 0,00; 0,00; "}));
    EXPECT_EQ(lines[14], QString::fromUtf8("\"Total de Merc. Específica:\";;;;;;;;;;5,25; 0,00; 0,00; "));
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[19], "\"Cliente:\" ;\"TRANSP B\"");
    EXPECT_EQ(lines[20], "\"CNPJ:\" ;098.765.432/0001-10; ");  // no insurer number: the party's own
    EXPECT_TRUE(lines[23].startsWith("\"1\";\"000007\";"));
    // B has one branch and only general goods, and no line is written for Específica, so its
    // totals block is 5 lines against A's 7.
    EXPECT_EQ(lines.mid(24), (QStringList{"", "\"Total do Cliente:\";;;;;;;;;;1,00;0,00;0,00;",
                                           "\"Total do Ramo 58:\";;;;;;;;;;1,00; 0,00; 0,00; ",
                                           "\"Total de Merc. Geral:\";;;;;;;;;;1,00; 0,00; 0,00; ", ""}));
}

// A party with two segurados rows: its documents are counted once and written once.
TEST_P(ReportRunTest, APartyOfTwoRowsCountsItsDocumentsOnce) {
    TwoClients();
    home->InsertParty(kA, kCgcA, "TRANSP A", "11222333000144");
    Run(Fields());
    EXPECT_EQ(home->ErrLine(), "");
    EXPECT_EQ(home->OkLines().last(), "Encontrados 3 registros para exportar. Exportados sem erro");
    // The sum is 31 lines; A's documents written twice would add two more.
    EXPECT_EQ(Report(Out()).size(), 8 + 2 + 7 + 8 + 1 + 5);  // header, details and totals of A, then of B
}

TEST_P(ReportRunTest, GroupsOnePartyAndEmptySelections) {
    TwoClients();
    home->InsertGroupMember("G1", kB, kCgcB);
    // The group decides although fields 5 and 6 name A: only B, its one member, is reported.
    Run(Fields("GRUPO G1"));
    QStringList lines = Report(Out());
    EXPECT_EQ(lines.size(), 8 + 1 + 5);
    EXPECT_TRUE(lines[8].startsWith("\"WXYZ9876\";"));
    // The report is removed so that the next check finds only files of its own run.
    QFile::remove(Out() + '/' + Files(Out(), "*.csv").first());

    Run(Fields("grupo G1"));  // small letters: the one party of fields 5 and 6
    EXPECT_EQ(home->OkLines().last(), "Encontrados 2 registros para exportar. Exportados sem erro");
    QFile::remove(Out() + '/' + Files(Out(), "*.csv").first());

    Run(Fields("GRUPO SEM"));  // a group without members selects nothing
    EXPECT_EQ(home->ErrLine(), "");
    EXPECT_EQ(home->OkLines(), (QStringList{"Não encontrados registros para exportar .",
                                            "Encontrados 0 registros para exportar. Exportados sem erro"}));
    // An empty selection leaves no file at all, not even one with a header.
    EXPECT_TRUE(Files(Out(), "*").isEmpty());

    Run(Fields("GRUPO SEM", "0"));  // interactive: the box instead of the line
    EXPECT_EQ(boxes.Texts().last(), "Não existem registros para essa seleção.");
    EXPECT_EQ(boxes.Shown().last().title, "CnvZiba");
    EXPECT_EQ(home->OkLines(), QStringList{"Encontrados 0 registros para exportar. Exportados sem erro"});
}

TEST_P(ReportRunTest, FailuresNameTheirRoutineAndKeepTheReportInTemp) {
    TwoClients();
    home->InsertRow("averbacao", PlainDocument("NOPARTY1", "1", "3"));  // sorts first, has no segurados row
    Run(Fields());
    // Only the routine and the number are compared; the message after the dash is left free.
    EXPECT_TRUE(home->ErrLine().startsWith("Erro na exportação. Rotina:CarregaCamposBasicos . 3021-"))
        << home->ErrLine().toStdString();
    EXPECT_FALSE(home->OkLines().join('|').contains("Exportados sem erro"));
    // The report begun before the failure stays in TEMP under its .tmp name.
    EXPECT_EQ(Files(Temp(), "Relat_*.tmp").size(), 1);

    // The silent move never replaces a report of the same name: the run fails under
    // Principal and its own report stays in TEMP.
    home->Db().ExecuteNonQuery("DELETE FROM averbacao WHERE av_cxpostal = 'NOPARTY1'");
    QDir().mkpath(Out());
    // Without this the file left by the first failure would make the last count 2 instead of 1.
    for (const QString& f : Files(Temp(), "*.tmp")) QFile::remove(Temp() + '/' + f);
    // The report is named after the clock, so a fixed one lets the test occupy that name
    // beforehand: 2 April 2024, 09:15:30 gives Relat_20240402_091530.csv.
    const auto previous = platform::SetClock([] { return QDateTime(QDate(2024, 4, 2), QTime(9, 15, 30)); });
    QFile taken(Out() + "/Relat_20240402_091530.csv");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's");
    taken.close();
    Run(Fields());
    platform::SetClock(previous);
    EXPECT_TRUE(home->ErrLine().startsWith("Erro na exportação. Rotina:Principal . 58-")) << home->ErrLine().toStdString();
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "someone else's");
    EXPECT_EQ(Files(Temp(), "Relat_*.tmp").size(), 1);
}

TEST_P(ReportRunTest, AnInteractiveRunSavesWhereTheDialogSaysOrKeepsItsReport) {
    TwoClients();
    QList<platform::SaveFileRequest> asked;
    // The handler captures this by reference, so changing it later changes the reply of the same
    // handler; an empty value stands for a cancelled dialog.
    std::optional<QString> answer = home->Home().File("escolhido.csv");
    platform::SetSaveFileHandler([&](const platform::SaveFileRequest& r) {
        asked << r;
        return answer;
    });
    Run(Fields(QString(), "0"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Salvar Arquivo Html do Relatório");
    EXPECT_EQ(asked[0].fileName, "Relatório Analitico.csv");
    EXPECT_EQ(ConverterHome::CrLfLines(*answer).size(), 8 + 2 + 7 + 8 + 1 + 5);
    EXPECT_TRUE(Files(Temp(), "*.tmp").isEmpty());
    EXPECT_EQ(home->OkLines().last(), "Encontrados 3 registros para exportar. Exportados sem erro");

    answer.reset();  // cancelled: nothing copied, the report kept, the run not reported done
    Run(Fields(QString(), "2"));
    EXPECT_EQ(asked.size(), 2);
    // Cancelling is not an error: no error line is written, only the success line is missing.
    EXPECT_EQ(home->ErrLine(), "");
    EXPECT_EQ(Files(Temp(), "Relat_*.tmp").size(), 1);
    EXPECT_FALSE(home->OkLines().join('|').contains("Exportados sem erro"));
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_P(ReportRunTest, EachProgramWritesAFileThatACsvReaderReads) {
    TwoClients();
    // Each program with the number of columns in its detail lines.
    const std::pair<const char*, int> programs[] = {{"P_Cnv_RptNW", 71}, {"P_Cnv_RptNovo", 69}, {"P_Cnv_RptXls", 38}};
    for (const auto& [program, columns] : programs) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child process finds the test's home and database through this variable.
        env.insert("MERVAN_HOME", home->Home().Path());
        p.setProcessEnvironment(env);
        p.start(dbtest::ProgramFile(program), {Fields().join('\t')});  // one argument, as the scheduler passes it
        ASSERT_TRUE(p.waitForFinished(60000)) << program;
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(home->ErrLine(), "") << program;
        const QStringList csv = Files(Out(), "*.csv");
        ASSERT_EQ(csv.size(), 1) << program;
        const QString path = Out() + '/' + csv.first();
        QProcess reader;
        // A detail line ends in a semicolon, so the reader sees one empty field more than there
        // are columns: 71 columns give 72 fields. Header and total lines have other lengths and
        // are not counted.
        reader.start("python3", {"-c",
                                 "import csv,sys\n"
                                 "rows=list(csv.reader(open(sys.argv[1],encoding='cp1252',newline=''),delimiter=';'))\n"
                                 "print(sum(1 for r in rows if len(r)==int(sys.argv[2])+1 and r[-1]==''))\n",
                                 path, QString::number(columns)});
        ASSERT_TRUE(reader.waitForFinished(30000));
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        EXPECT_EQ(reader.readAllStandardOutput().trimmed(), "3") << program;  // the three detail lines
        // The next program must find the folder without a csv, since exactly one is expected after
        // each.
        QFile::remove(path);
    }
}

// The kind's name becomes part of the test's name, so it must be made of characters gtest accepts
// there.
INSTANTIATE_TEST_SUITE_P(Kinds, ReportRunTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });
