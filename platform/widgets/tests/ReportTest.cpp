/*
 * Runs the report code end to end and reads the result back: a layout and its rows go in, a PDF
 * comes out, and PdfText gives the text to check. One path is the control's, where a request names
 * a template and PrintReport reaches the function registered under that name. The other calls
 * WriteReportPdf directly with rows pushed through a callback. In between, a recorder takes the
 * place of drawing, so that the requests themselves can be compared. Expected totals follow from
 * the row loops, so a change in a loop's bounds or amounts has to be carried into the expected
 * texts.
 */
#include "Format.h"
#include "NumberedError.h"
#include "Report.h"
#include "ReportFormula.h"
#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {
using testsupport::PdfText;

// A report class as the windows' templates become: the policies by line, with totals, and
// the selection formula applied to its rows.
void PoliciesReport(const ReportRequest& r, ReportLayout& layout, ReportRows& rows) {
    layout.title = "Apólices vencidas";
    layout.headingLines = {"Emitido por " + r.formulas.value(0)};
    // The second item of a column is the name of a field in rows.fields, and groupField and
    // totalFields use the same names. The usuario field has no column: it is carried in the rows
    // but not laid out.
    layout.columns = {{"Ramo", "ramo", 1}, {"Apólice", "apolice", 2}, {"Vencimento", "venc", 2, 4, "dd/mm/yyyy"},
                      {"Limite", "limite", 2, 2, "#,##0.00"}};
    layout.groupField = "ramo";
    layout.groupCaption = "Ramo: ";
    layout.totalFields = {"limite"};
    rows.fields = {"ramo", "apolice", "venc", "limite", "usuario"};
    // Only the first parameter of the translated formula is used here, compared with the row's
    // user; the field named in the formula plays no part. With no parameters, all 130 rows stay.
    const SqlFragment where = TranslateSelectionFormula(r.selectionFormula);
    for (int i = 0; i < 130; ++i) {
        // Odd numbers belong to ANA and even ones to BIA, so a formula for ANA keeps 65 of the 130
        // rows: 30 in RCTRC (below 60) and 35 in RR.
        const QString user = i % 2 ? "ANA" : "BIA";
        // The formula of the test names one user: keep that user's rows.
        if (!where.params.isEmpty() && where.params[0].ToString() != user) continue;
        // For i = 1 this gives AP-0001, 02/01/2024 and 1000.5 x 2 = 2001, which the test looks for
        // as 2.001,00. The order of the values must be that of rows.fields.
        rows.rows.append({i < 60 ? "RCTRC" : "RR", QString("AP-%1").arg(i, 4, 10, QChar('0')),
                          QDate(2024, 1, 1).addDays(i), 1000.5 * (i + 1), user});
    }
}
} // namespace

TEST(Report, AReportClassDrawsItsRowsGroupsAndTotalsIntoAPdf) {
    // Stays in force to the end of the test, so the Format call that builds the expected sum runs
    // under the same settings as the report.
    testsupport::RegionalScope regional;
    RegisterReport("apolices.rpt", PoliciesReport);
    QTemporaryDir dir;
    ReportControl control;
    // The template is registered as a bare file name but asked for with a folder before it, so the
    // lookup has to work without the folder.
    control.request.reportFileName = "rpt\\" + ReportTemplateFor("apolices.rpt", true);
    control.request.selectionFormula = "{tmp_apol_vencidas.ve_usu_maquina} ='ANA'";
    control.request.formulas = {"ANA"};
    control.request.destination = crptToFile;
    control.request.printFileName = dir.filePath("apolices.pdf");
    control.PrintReport();
    EXPECT_EQ(control.LastPdf(), dir.filePath("apolices.pdf"));
    EXPECT_EQ(control.LastPageCount(), 2);
    const QString text = PdfText(control.LastPdf());
    for (const char* expected : {"Apólices vencidas", "Emitido por ANA", "Ramo: RCTRC", "AP-0001", "02/01/2024",
                                 "2.001,00", "Ramo: RR", "Total RCTRC", "Total geral", "65 registro(s)", "Página 2"})
        EXPECT_TRUE(text.contains(expected)) << expected;
    EXPECT_FALSE(text.contains("AP-0000"));  // BIA's row
    // The sum of ANA's limits: 1000.5 x (2 + 4 + ... + 130).
    EXPECT_TRUE(text.contains(Format(1000.5 * 65 * 66, "#,##0.00"))) << text.toStdString();
    // Another kind takes the "S_" template, which has no class here: the control's error.
    control.request.reportFileName = "rpt\\" + ReportTemplateFor("apolices.rpt", false);
    EXPECT_THROW(control.PrintReport(), NumberedError);
}

TEST(Report, TheRecordingStandInKeepsWhatWasAskedAndDrawsNothing) {
    // Lives through both PrintReport calls, and its list holds one entry for each, in order.
    RecordedReports recorded;
    ReportControl control;
    control.request.reportFileName = "rpt\\S_segurados.rpt";
    control.request.selectionFormula = "{ususegurado.ug_usuario} = 'ANA'";
    control.request.sortFields = {"+{Averbacao_Consulta.AV_Serie}"};
    control.request.connect = "DSN=mervan;UID=u;PWD=p";
    control.PrintReport();
    // Clears the request between the runs; the second sets only a file name, and its recorded
    // formula must be empty rather than the first one's.
    control.Reset();
    control.request.reportFileName = "porcentagem.rpt";
    control.PrintReport();
    ASSERT_EQ(recorded.Runs().size(), 2);
    EXPECT_EQ(recorded.Runs()[0].TemplateName(), "S_segurados.rpt");
    EXPECT_EQ(recorded.Runs()[0].selectionFormula, "{ususegurado.ug_usuario} = 'ANA'");
    EXPECT_EQ(recorded.Runs()[0].sortFields, QStringList{"+{Averbacao_Consulta.AV_Serie}"});
    EXPECT_TRUE(recorded.Runs()[1].selectionFormula.isEmpty());
    EXPECT_TRUE(control.LastPdf().isEmpty());
}

// Rows given one by one, in two group levels, with counts in the totals; the progress is
// told of every row and page. The totals-only form keeps the groups and drops the rows.
TEST(Report, StreamedRowsInTwoGroupLevelsWithCountsAndProgress) {
    testsupport::RegionalScope regional;
    struct Counting : Progress {
        long long rows = 0;
        QStringList pages;
        void Status(const QString& text) override { pages << text; }
        // Keeps the latest count instead of adding up, so 150 at the end means that the last call
        // had reached the full number of rows.
        void Step(long long done, long long) override { rows = done; }
    } progress;
    ReportLayout layout;
    layout.title = "Averbações";
    layout.columns = {{"Caixa", "box", 1}, {"Série", "serie", 1}, {"Número", "numero", 2}, {"Valor", "valor", 2, 2, "#,##0.00"}};
    layout.groupField = "box";
    layout.groupCaption = "Caixa Postal: ";
    layout.subGroupField = "serie";
    layout.subGroupCaption = "Série: ";
    layout.totalFields = {"valor"};
    layout.countInTotals = true;
    ReportRows rows;
    rows.fields = {"box", "serie", "numero", "valor"};
    int walks = 0;
    rows.stream = [&](const ReportRowSink& sink) {
        ++walks;
        // Rows arrive already in group order: 0-49 are box 40011111 series 1, 50-99 the same box
        // series 2, and 100-149 box 40022222 series 1. At 10.0 each, the totals are 500 for a
        // series, 1000 for the first box and 1500 overall.
        for (int i = 0; i < 150; ++i)
            sink({i < 100 ? "40011111" : "40022222", i % 100 < 50 ? "1" : "2", QString("DOC-%1").arg(i, 3, 10, QChar('0')),
                  Value(10.0)});
    };
    QTemporaryDir dir;
    EXPECT_GE(WriteReportPdf(dir.filePath("a.pdf"), layout, rows, &progress), 2);
    // The callback must run once for a whole report: totals, counts and page breaks have to come
    // out of a single pass over the rows.
    EXPECT_EQ(walks, 1);
    EXPECT_EQ(progress.rows, 150);
    EXPECT_EQ(progress.pages.first(), "Página 1");
    QString text = PdfText(dir.filePath("a.pdf"));
    for (const char* expected : {"Caixa Postal: 40011111", "Série: 2", "DOC-149", "Total 1 (50)", "500,00",
                                 "Total 40011111 (100)", "1.000,00", "Total geral (150)", "1.500,00", "150 registro(s)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << text.toStdString();
    // Same layout and rows with one switch changed. The stream is walked again for this second
    // file, so the callback must be able to start over from its first row.
    layout.totalsOnly = true;
    WriteReportPdf(dir.filePath("b.pdf"), layout, rows);
    text = PdfText(dir.filePath("b.pdf"));
    EXPECT_FALSE(text.contains("DOC-"));
    EXPECT_TRUE(text.contains("Total 40022222 (50)")) << text.toStdString();
}
