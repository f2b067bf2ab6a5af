// The two PDF summaries: their variable files byte for byte, the PDFs' lines, the shell's
// open, and the runs without rows.
#include "ReportRunFixture.h"
#include "AverbacaoRows.h"

#include "Cp1252.h"
#include "ShellOpen.h"
#include "SummaryReports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

using reports::CnpjMask;
using reports::PhpAssignment;

// The mask has 15 places in groups of 3, 3, 3, 4 and 2, and a shorter number is filled with blanks
// on the left. 14 digits therefore start with one blank, and an empty string gives the bare
// punctuation, still 19 characters wide.
TEST(SummaryValues, MaskQuotingAndAssignments) {
    EXPECT_EQ(CnpjMask("011111111000111"), "011.111.111/0001-11");
    EXPECT_EQ(CnpjMask("11111111000111"), " 11.111.111/0001-11");
    EXPECT_EQ(CnpjMask(""), "   .   .   /    -  ");
    // Inside a double-quoted PHP string a quote would end the text, a dollar sign would start a
    // variable and a backslash would escape what follows, so each is written with a backslash
    // before it. The NUL character is dropped: "d", NUL, "e" comes out as "de".
    EXPECT_EQ(PhpAssignment("cliente", QString("a\"b$c\\d") + QChar(0) + "e"), "$cliente           = \"a\\\"b\\$c\\\\de\";");
    // The name with its dollar sign is padded to 19 columns so that the equals signs line up.
    // "$arquivo_destino" takes 16 characters, three blanks follow, and the sign stands at index
    // 19.
    EXPECT_EQ(PhpAssignment("arquivo_destino", "x").indexOf('='), 19);
}

// Gives each test two parties in the same mailbox, an empty phprpt folder in the test's home and a
// recorder for the shell's open requests. With no script in that folder, a run falls back to the
// program's own drawing unless the test writes a script first.
class Summaries : public ReportRunTest {
protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function only, so without
        // this check the lines below would go on with a fixture that is not ready.
        if (HasFailure() || IsSkipped()) return;
        // This name holds a quote, a dollar sign and a backslash, so every comparison of a
        // variable file that names the party also checks the escaping.
        AddParty("40011111", "11111111000111", "Agro \"Sul\" $1\\");
        AddParty("40011111", "22222222000122", "Bela");
        QDir().mkpath(home_.File("phprpt"));
    }
    QString Php(const QString& name) const { return home_.File("phprpt/" + name); }
    // The files are compared as bytes: Windows-1252 text, CRLF between the lines and one more CRLF
    // after the last.
    QByteArray Lines(const QStringList& lines) const { return platform::ToCp1252(lines.join("\r\n") + "\r\n"); }
    // The whole of December by shipment date, for a user without limits. Tests that need the
    // emission date or a limited user change a copy of this.
    reports::SummaryInput December() const { return {QDate(2026, 12, 1), QDate(2026, 12, 31), true, false, QString()}; }
    platform::ShellOpenRecorder shell_;
};

// Two documents of branch 01 lie on the first and last day of the period, which shows that both
// ends count: 10 + 5.5 gives "15,50". The grand total is 15.50 + 1200.50 + 0.00 = 1216.00 over 2 +
// 1 + 1 = 4 documents, so the test movement and the other company's document are in neither
// figure.
TEST_P(Summaries, ByBranchFileAndPdf) {
    Add({"40011111", "11111111000111", "1", "1", QDate(2026, 12, 1), 10});
    Add({"40011111", "11111111000111", "1", "2", QDate(2026, 12, 31), 5.5});
    Add({"40011111", "11111111000111", "1", "3", QDate(2026, 12, 9), 1200.5, "X", "02"});
    Add({"40011111", "11111111000111", "1", "4", QDate(2026, 12, 9), 7, "X", "02", "5"});  // a test movement
    Add({"40011111", "22222222000122", "1", "5", QDate(2026, 12, 9), 7});                  // another company
    // Inserted directly so that no value is given. Branch 03 must still get its line, with "0,00"
    // and a count of 1.
    dbtest::InsertEndorsement(Db(), {{"av_cxpostal", "40011111"},
                                     {"av_cgc", "11111111000111"},
                                     {"av_serie", "1"},
                                     {"av_numero", "6"},
                                     {"av_filial", "03"},
                                     {"av_dt_emb", QDate(2026, 12, 5)},
                                     {"av_tipo_movto", "1"}});
    // The last argument is the first nine digits of 11111111000111, which is enough to pick out
    // that company and leave out 22222222000122.
    ASSERT_TRUE(reports::CriaRelFi(Db(), December(), "111111110"));
    // No site script in phprpt: said, and the summary drawn by the program.
    EXPECT_EQ(boxes_.Texts(), QStringList{reports::kNoSummaryScript.arg(Php("gera_rel_fi.php"))});
    QFile vars(Php("vars.php"));
    ASSERT_TRUE(vars.open(QIODevice::ReadOnly));
    // The whole file is compared, so blanks at line ends count too, as after "global $cliente;"
    // and "Por Data de Embarque". The last entry of the array has no comma after it.
    EXPECT_EQ(vars.readAll(),
              Lines({"<?", "global $titulo;", "global $selecao;", "global $cliente; ", "global $arquivo_destino;",
                     "global $linhas;", "global $total;", "global $quant;", "", "",
                     QString::fromUtf8("$titulo            = \"Relatório de Resumo - por Filial\";"),
                     "$selecao           = \"Por Data de Embarque \";",
                     "$cliente           = \" 11.111.111/0001-11 - Agro \\\"Sul\\\" \\$1\\\\\";",
                     "$arquivo_destino   = \"RelatResuFilial.PDF\";", "$linhas = array (",
                     "          array (\"filial\" => \"01\", \"quant\" => \"2\", \"valor\" => \"15,50\"),",
                     "          array (\"filial\" => \"02\", \"quant\" => \"1\", \"valor\" => \"1.200,50\"),",
                     "          array (\"filial\" => \"03\", \"quant\" => \"1\", \"valor\" => \"0,00\")", ");",
                     "$total             = \"1.216,00\";", "$quant             = \"4\";", "?>"}));
    ASSERT_EQ(shell_.Requests().size(), 1);
    // The program's own drawing ends in ".pdf", while $arquivo_destino in the variable file says
    // ".PDF". On a file system that tells case apart these are two different files.
    EXPECT_EQ(shell_.Requests()[0].file, Php("RelatResuFilial.pdf"));
    EXPECT_EQ(shell_.Requests()[0].operation, "open");
    const QString text = testsupport::PdfText(Php("RelatResuFilial.pdf"));
    for (const char* s : {"por Filial", "1.200,50", "15,50", "Total geral", "1.216,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << text.toStdString();

    // The emission date reads as such in the selection line.
    reports::SummaryInput byEmission = December();
    byEmission.byShipment = false;
    ASSERT_TRUE(reports::CriaRelFi(Db(), byEmission, "111111110"));
    // The file was read to its end and has since been written again. QFile refuses to open while
    // it is already open, so it is closed first and then read from the start.
    vars.close();
    ASSERT_TRUE(vars.open(QIODevice::ReadOnly));
    EXPECT_TRUE(vars.readAll().contains(platform::ToCp1252(QString::fromUtf8("= \"Por Data de Emissão \";"))));
}

// The copies in averbacao2 are reported as REPETIDO and the matching row of averbacao as ORIGINAL.
// Number 000123 has both; 000124 and 0003A exist only as repeats, so a single ORIGINAL line is
// expected.
TEST_P(Summaries, RepeatedDocumentsBesideTheirFirstCopies) {
    Add({"40011111", "11111111000111", "1", "000123", QDate(2026, 12, 3), 10});
    Add({"40011111", "11111111000111", "1", "000123", QDate(2026, 12, 3), 10}, "averbacao2");
    Add({"40011111", "11111111000111", "1", "000123", QDate(2026, 12, 3), 11}, "averbacao2");
    Add({"40011111", "11111111000111", "1", "000124", QDate(2026, 12, 4), 12}, "averbacao2");
    Add({"40011111", "22222222000122", "2", "0003A", QDate(2026, 12, 5), 13}, "averbacao2");
    // An earlier PDF under the same name, so that the check further down can tell that the run
    // replaced it.
    home_.Write("phprpt/RelatResuRep.pdf", "old");
    ASSERT_TRUE(reports::CriaRelRep(Db(), December()));
    // Builds one array line as the variable file should hold it. Here the comma leads the line, so
    // the first entry passes an empty string. An empty docto makes a heading or spacer line, in
    // which the branch, origin and stamp fields are left empty as well.
    const auto row = [](const char* comma, const QString& docto, const QString& serie, const QString& numero,
                        const QString& dest, const QString& valor, const QString& day) {
        const bool doc = !docto.isEmpty();
        const auto pair = [](const char* k, const QString& v) { return QString("\"%1\" => \"%2\"").arg(k, v); };
        return QString(10, ' ') + comma + " array (" +
            QStringList{pair("docto", docto), pair("filial", doc ? "01" : ""), pair("serie", serie), pair("numero", numero),
                        pair("orig", doc ? "SP" : ""), pair("dest", dest), pair("valor", valor), pair("dtemis", day),
                        pair("chancela", doc ? "05/11/26 - 10:15" : "")}
                .join(", ") +
            ")";
    };
    const QString blank = row(",", "", "", "", "", "", "");
    // A heading line carries the party in the "dest" field. The two blanks before the number are
    // the separator's own and the blank that the mask puts in front of 14 digits.
    const QString agro = "Agro \\\"Sul\\\" \\$1\\\\ -  11.111.111/0001-11";
    // A number made of digits only loses its leading zeros, 000123 becoming 123, while 0003A keeps
    // them because of its letter.
    const QStringList docs = {row(",", "REPETIDO", "1", "123", "RJ", "10,00", "03/12/2026"),
                              row(",", "REPETIDO", "1", "123", "RJ", "11,00", "03/12/2026"),
                              row(",", "REPETIDO", "1", "124", "RJ", "12,00", "04/12/2026"),
                              row(",", "REPETIDO", "2", "0003A", "RJ", "13,00", "05/12/2026")};
    QStringList expected = {"<?", "global $titulo;", "global $selecao;", "global $arquivo_destino;", "global $linhas;", "", "",
                            QString::fromUtf8("$titulo            = \"Relatório de Resumo - Dctos Repetidos\";"),
                            "$selecao           = \"01/12/2026 a 31/12/2026\";",
                            "$arquivo_destino   = \"RelatResuRep.PDF\";", "$linhas = array (",
                            row("", "", "", "", agro, "", ""), blank, blank,
                            row(",", "ORIGINAL", "1", "123", "RJ", "10,00", "03/12/2026")};
    // For a user without limits each party's group lists all four repeated documents of the
    // period, whichever party they belong to. The ORIGINAL line stands in the first group only.
    expected << docs << blank << blank << row(",", "", "", "", "Bela -  22.222.222/0001-22", "", "") << blank << docs
             << blank << ");";
    QFile vars(Php("varsrep.php"));
    ASSERT_TRUE(vars.open(QIODevice::ReadOnly));
    const QByteArray got = vars.readAll();
    // Latin-1 maps each byte to one character, so this is still a byte comparison, but a mismatch
    // prints as readable text.
    EXPECT_EQ(QString::fromLatin1(got), QString::fromLatin1(Lines(expected)));
    EXPECT_NE(home_.Read("phprpt/RelatResuRep.pdf"), "old");
    const QString text = testsupport::PdfText(Php("RelatResuRep.pdf"));
    // Four repeated documents in each of two groups make 8.
    EXPECT_EQ(text.count("REPETIDO"), 8) << text.toStdString();
    EXPECT_EQ(text.count("ORIGINAL"), 1);
    EXPECT_TRUE(text.contains("0003A"));

    // A limited user sees his own insured party's group, with its own documents only.
    Grant("ANA", "40011111", "22222222000122");
    reports::SummaryInput mine = December();
    mine.limited = true;
    mine.user = "ANA";
    ASSERT_TRUE(reports::CriaRelRep(Db(), mine));
    vars.close();
    ASSERT_TRUE(vars.open(QIODevice::ReadOnly));
    const QString his = QString::fromLatin1(vars.readAll());
    EXPECT_TRUE(his.contains("Bela")) << his.toStdString();
    EXPECT_FALSE(his.contains("Agro"));
    // Of the four repeated documents only 0003A belongs to this user's party, hence one line in
    // place of eight.
    EXPECT_EQ(his.count("REPETIDO"), 1);
}

// With no rows, both reports return false after their message and before anything is written:
// vars.php keeps its content, varsrep.php is not created and nothing is opened.
TEST_P(Summaries, NoRowsShowTheirMessageAndLeaveTheEarlierFiles) {
    home_.Write("phprpt/vars.php", "earlier");
    EXPECT_FALSE(reports::CriaRelFi(Db(), December(), ""));
    EXPECT_FALSE(reports::CriaRelRep(Db(), December()));
    EXPECT_EQ(boxes_.Texts(), (QStringList{reports::kNoBranchRows, reports::kNoRepeatedRows}));
    EXPECT_EQ(home_.Read("phprpt/vars.php"), "earlier");
    EXPECT_FALSE(QFileInfo::exists(Php("varsrep.php")));
    EXPECT_TRUE(shell_.Requests().isEmpty());
}

// A site script of the test's own: it reads the variable file, writes a one-page PDF
// under $arquivo_destino with what it read, and notes its arguments and folder.
const char* kSiteScript = R"PHP(<?php
include "%1";
$text = "SCRIPT DO SITE " . count($linhas) . " linhas " . $titulo;
$content = "BT /F1 12 Tf 40 720 Td (" . $text . ") Tj ET";
$objs = array("<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
  "<< /Length " . strlen($content) . " >>
stream
" . $content . "
endstream",
  "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
$pdf = "%PDF-1.4
";
$offsets = array();
foreach ($objs as $i => $o) { $offsets[] = strlen($pdf); $pdf .= ($i + 1) . " 0 obj
" . $o . "
endobj
"; }
$xref = strlen($pdf);
$pdf .= "xref
0 " . (count($objs) + 1) . "
0000000000 65535 f 
";
foreach ($offsets as $o) $pdf .= sprintf("%010d 00000 n 
", $o);
$pdf .= "trailer
<< /Size " . (count($objs) + 1) . " /Root 1 0 R >>
startxref
" . $xref . "
%%EOF
";
file_put_contents($arquivo_destino, $pdf);
file_put_contents("ran.txt", implode("|", $argv) . "
" . getcwd());
)PHP";

TEST_P(Summaries, TheSitesScriptMakesThePdfThatIsOpened) {
    if (reports::PhpInterpreter().isEmpty()) GTEST_SKIP() << "no PHP interpreter (apt-get install php-cli)";
    Add({"40011111", "11111111000111", "1", "1", QDate(2026, 12, 1), 10});
    Add({"40011111", "11111111000111", "1", "2", QDate(2026, 12, 2), 10});
    Add({"40011111", "11111111000111", "1", "1", QDate(2026, 12, 1), 10}, "averbacao2");
    // Both documents are in branch 01, so the branch summary has 1 line. The repeated summary has
    // 11: a heading, two blanks, the original, the repeat and two blanks for the first party, then
    // a heading, a blank, the repeat and a blank for the second.
    const struct {
        const char* script;
        const char* vars;
        const char* made;  // the name the script writes ($arquivo_destino)
        std::function<bool()> run;
        const char* lines;
    } cases[] = {
        {"gera_rel_fi.php", "vars.php", "RelatResuFilial.PDF", [&] { return reports::CriaRelFi(Db(), December(), ""); },
         "SCRIPT DO SITE 1 linhas"},
        {"gera_rel_rep.php", "varsrep.php", "RelatResuRep.PDF", [&] { return reports::CriaRelRep(Db(), December()); },
         "SCRIPT DO SITE 11 linhas"},
    };
    for (const auto& c : cases) {
        home_.Write("phprpt/" + QString(c.script), QString::fromLatin1(kSiteScript).arg(c.vars).toUtf8());
        // The recorder keeps the requests of earlier cases, so each case checks that the count
        // grew by one.
        const qsizetype opened = shell_.Requests().size();
        boxes_.Clear();
        ASSERT_TRUE(c.run()) << c.script << boxes_.Texts().join("|").toStdString();
        EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();
        ASSERT_EQ(shell_.Requests().size(), opened + 1) << c.script;
        // When the script made the PDF, the file opened is the one it wrote under
        // $arquivo_destino, with the capital extension.
        EXPECT_EQ(shell_.Requests().last().file, Php(c.made));
        const QString text = testsupport::PdfText(Php(c.made));
        EXPECT_TRUE(text.contains(c.lines)) << text.toStdString();
        EXPECT_TRUE(text.contains("Resumo")) << text.toStdString();  // $titulo read from the variable file
        // One argument, the script's path, and phprpt as the script's folder.
        EXPECT_EQ(home_.Read("phprpt/ran.txt"), (Php(c.script) + "\n" + QDir(Php("")).canonicalPath()).toUtf8());
    }

    // A script that makes no PDF: an error, and no earlier PDF is shown in its place.
    home_.Write("phprpt/gera_rel_fi.php", "<?php\n");
    qsizetype opened = shell_.Requests().size();
    boxes_.Clear();
    EXPECT_FALSE(reports::CriaRelFi(Db(), December(), ""));
    EXPECT_EQ(shell_.Requests().size(), opened);
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].contains("RelatResuFilial")) << boxes_.Texts()[0].toStdString();

    // No interpreter: said, and the summary drawn by the program.
    const QByteArray path = qgetenv("PATH");
    // PATH now names only a folder without an interpreter. The site's script is still there, so
    // the missing interpreter is the one reason left for the fallback.
    qputenv("PATH", home_.File("phprpt").toUtf8());
    opened = shell_.Requests().size();
    boxes_.Clear();
    const bool drawn = reports::CriaRelFi(Db(), December(), "");
    // PATH belongs to the whole process. It is put back before any check, so that a failed one
    // cannot leave later tests without it; the result waits in a variable until then.
    qputenv("PATH", path);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(boxes_.Texts(), QStringList{reports::kNoPhpInterpreter});
    ASSERT_EQ(shell_.Requests().size(), opened + 1);
    EXPECT_TRUE(testsupport::PdfText(shell_.Requests().last().file).contains("por Filial"));
}

REPORT_RUN_KINDS(Summaries);

} // namespace
