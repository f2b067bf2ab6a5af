// The four windows offscreen, their message boxes answered by the script: the export
// window's discovery, checks, runs (stand-ins recording their argument vector, and the
// real document and report converters), settings and CFG run; the risk-management
// window's run and summary; the request query's search; the clean-up's refusal and
// deletes; and the side buttons that open them.
#include "Clicks.h"
#include "EndorsementBrowser.h"
#include "ExportWindows.h"
#include "Globals.h"
#include "ProgramState.h"
#include "ReportsFixture.h"
#include "frmAvExport2.h"
#include "frmAvExportTarvine.h"
#include "frmAvLimpeza2.h"
#include "frmConsultaExportacao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using endorsements::OpenSideWindow;
using endorsements::ResetEndorsementBrowser;
using endorsements::SideWindow;

using mainwin::UserRights;

using reports::ExportSettings;
using reports::LoadExportSettings;
using reports::PlugExportWindows;
using reports::SaveExportSettings;
using reports::frmAvExport2;
using reports::frmAvExportTarvine;
using reports::frmAvLimpeza2;
using reports::frmConsultaExportacao;

using namespace reportstest;
using platform::Value;

namespace {

// Separates the fields for the converters that take their whole request as one tab-separated
// argument; P_CnvKVLSEG.exe gets semicolons instead.
const QString T = "\t";

class WindowsTest : public ReportsTest {
protected:
    QString StandIn(const QString& name) {
        testsupport::WriteArgumentRecorder(Home().File(name));
        return Home().File(name);
    }
    // A program of the build, linked into the program folder under its own name.
    void RealProgram(const QString& name) {
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(QFile::link(dbtest::ProgramFile(name), Home().File(name))) << name.toStdString();
    }
    // Creates the folder as well as naming it, because the export window refuses a destination
    // that does not exist. Calling it again is harmless, since mkpath also succeeds on an existing
    // folder.
    QString Output() {
        QDir(Home().Path()).mkpath("saida");
        return Home().File("saida");
    }
};

TEST_P(WindowsTest, WithoutConvertersTheWindowSaysSoAndCloses) {
    frmAvExport2 w;
    w.LoadForm();
    EXPECT_EQ(boxes_.Texts(), QStringList{"Nenhum arquivo de conversão encontrado.Contate o suporte."});
    EXPECT_FALSE(w.OpeningComplete());
    w.ShowForm();
    // A few rounds of the event loop let a queued close or show take effect before the window is
    // checked.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
}

TEST_P(WindowsTest, ExportsThroughTheChosenConverterAndKeepsFolderAndConverter) {
    StandIn("P_Cnv-MERVAN-03");
    const QString bridge = StandIn("P_CnvKVLSEG.exe");
    const QString converter = "P_CnvKVLSEG.exe";
    // Saved before LoadForm so that the window opens with these values. The folder does not exist,
    // which the first click below relies on.
    SaveExportSettings(Db(), "/nao/existe", &converter);
    frmAvExport2 w;
    // Fixes the current day before the form loads. From 15/04/2024 the window proposes the whole
    // previous month, 01/03 to 31/03.
    w.SetToday(QDate(2024, 4, 15));
    w.LoadForm();
    w.ShowForm();
    ASSERT_TRUE(w.OpeningComplete());
    EXPECT_EQ(w.cbConv->count(), 2);
    EXPECT_EQ(w.cbConv->currentText(), converter);
    EXPECT_EQ(w.txDest->text(), "/nao/existe");
    EXPECT_EQ(w.txDtIni->Text(), "01/03/2024");
    EXPECT_EQ(w.txDtFin->Text(), "31/03/2024");
    EXPECT_TRUE(w.optNExp->isChecked());  // the activation's choice
    EXPECT_EQ(w.cbCli->count(), 3);
    EXPECT_EQ(w.cbxCGC->item(0)->text().count('\t'), 1);
    // isVisibleTo tells whether the control itself is hidden, apart from whether its window is on
    // the screen.
    EXPECT_FALSE(w.ssConsulta->isVisibleTo(&w));

    testsupport::Click(w.cLimpar);  // the saved folder no longer exists
    EXPECT_EQ(boxes_.Texts(), QStringList{"Pasta /nao/existe não encontrada."});
    EXPECT_FALSE(testsupport::StandInArguments(bridge));

    w.txDest->setText(Output());
    w.optSelecionar->setChecked(true);
    // In Qt setChecked does not emit clicked, so the button is clicked too, to run what the window
    // ties to a click.
    testsupport::Click(w.optSelecionar);
    // The index found in the list of parties is used for the box as it is, so both must keep the
    // same order.
    w.cbCli->setCurrentIndex(static_cast<int>(w.Lists().parties.indexOf({"Bravo", "40022222", "22222222000122", ""})));
    testsupport::Click(w.cLimpar);
    // This converter gets two arguments: the request with semicolons and day-first dates, and a
    // separate "9". The party's label is its name padded to 15 characters, a hyphen and the
    // mailbox, so "Bravo" is followed by ten blanks.
    EXPECT_EQ(testsupport::StandInArguments(bridge).value_or(QStringList{}),
              (QStringList{"1;01/03/2024;31/03/2024;Bravo          -40022222;" + Output() +
                               ";40022222;22222222000122;0;1",
                           "9"}));
    // The window must be usable again and the waiting panel gone once the converter has ended.
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(w.pnlAguarde->isVisible());

    w.cbConv->setCurrentIndex(w.cbConv->findText("P_Cnv-MERVAN-03"));
    w.optDtInclusao->setChecked(true);
    w.optGrupo->setChecked(true);
    testsupport::Click(w.optGrupo);
    w.cbxGrupo->setCurrentIndex(w.cbxGrupo->findText("SO BRAVO"));
    testsupport::Click(w.cLimpar);
    // The same window now sends one argument with tabs and year-first dates, and the closing 9 is
    // its last field. The group's code stands where the party's label stood, followed by the
    // mailbox and company of its member.
    EXPECT_EQ(testsupport::StandInArguments(Home().File("P_Cnv-MERVAN-03")).value_or(QStringList{}),
              QStringList{"1" + T + "2024/03/01" + T + "2024/03/31" + T + "GRUPO00000001" + T + Output() + T +
                          "40022222" + T + "22222222000122" + T + "0" + T + "0" + T + "2" + T + "9"});
    const ExportSettings saved = LoadExportSettings(Db());
    EXPECT_EQ(saved.folder, Output());
    EXPECT_EQ(saved.converter, "P_Cnv-MERVAN-03");
    // The one message is still that of the missing folder, so neither run added another.
    EXPECT_EQ(boxes_.Texts().size(), 1);

    // An empty folder runs and keeps nothing.
    SaveExportSettings(Db(), "/x", &converter);
    w.txDest->clear();
    testsupport::Click(w.cLimpar);
    // The run used P_Cnv-MERVAN-03, yet the converter saved just before is still there: with an
    // empty folder the converter is not stored either.
    EXPECT_EQ(LoadExportSettings(Db()).converter, converter);
}

// The chosen converter decides. With another one selected the button reports error 53 and starts
// nothing, although P_CNVDBLINK.EXE is in the folder; once that is selected, it runs with the
// single argument CFG.
TEST_P(WindowsTest, TheDatabaseSetUpRunsOnlyItsProgram) {
    StandIn("P_Cnv-MERVAN-03");
    const QString link = StandIn("P_CNVDBLINK.EXE");
    frmAvExport2 w;
    w.LoadForm();
    w.cbConv->setCurrentIndex(w.cbConv->findText("P_Cnv-MERVAN-03"));
    testsupport::Click(w.cmdCnfBanco);
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith("Erro ao tentar executar o programa:. Erro:53/")) << boxes_.Texts()[0].toStdString();
    EXPECT_FALSE(testsupport::StandInArguments(link));
    w.cbConv->setCurrentIndex(w.cbConv->findText("P_CNVDBLINK.EXE"));
    testsupport::Click(w.cmdCnfBanco);
    EXPECT_EQ(testsupport::StandInArguments(link).value_or(QStringList{}), QStringList{"CFG"});
    EXPECT_EQ(boxes_.Texts().size(), 1);
}

TEST_P(WindowsTest, ARestrictedUserExportsOnlyHisPartyThroughTheRealConverters) {
    if (GetParam() == Kind::Access) GTEST_SKIP() << "the converters' run is checked on PostgreSQL";
    RealProgram("P_Cnv-MERVAN-03");
    RealProgram("P_Cnv_RptNW");
    // One document for each party, both inside the proposed month, so only the user's rights can
    // keep the first one out of the export.
    InsertDocument("40011111", "11111111000111", "000000000001", {2024, 3, 10}, QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    InsertDocument("40022222", "22222222000122", "000000000002", {2024, 3, 11}, QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    // The log-on comes before the window is made, because the choices it offers depend on the
    // user.
    LogOn("ana");
    frmAvExport2 w;
    w.SetToday(QDate(2024, 4, 15));
    w.LoadForm();
    w.ShowForm();
    EXPECT_FALSE(w.optTodos->isVisibleTo(&w));
    EXPECT_TRUE(w.optSelecionar->isChecked());
    EXPECT_EQ(w.cbCli->count(), 1);
    EXPECT_EQ(w.cbxGrupo->count(), 1);  // the group that also holds Agro is not offered
    w.txDest->setText(Output());
    w.optDtEmissao->setChecked(true);
    w.cbConv->setCurrentIndex(w.cbConv->findText("P_Cnv-MERVAN-03"));
    testsupport::Click(w.cLimpar);
    EXPECT_EQ(boxes_.Texts(), QStringList{});
    // Reads the status by number and takes the first result, so the document must exist. The
    // export turns "N" into "S" for the exported document and leaves the other alone.
    auto status = [this](const char* number) {
        return Db().Execute("select av_status from averbacao where av_numero = ?", {number})[0].ToString();
    };
    EXPECT_EQ(status("000000000002"), "S");
    EXPECT_EQ(status("000000000001"), "N");
    const QStringList files = QDir(Output()).entryList(QDir::Files);
    // Without this check an empty folder would let the loop below pass without looking at
    // anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        QFile file(Output() + "/" + f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains("40022222")) << f.toStdString();
        EXPECT_FALSE(bytes.contains("40011111")) << f.toStdString();
        EXPECT_FALSE(bytes.contains("11111111000111")) << f.toStdString();
    }

    // The report converter, interactive: its lines tell the one party it reported.
    w.cbConv->setCurrentIndex(w.cbConv->findText("P_Cnv_RptNW"));
    w.Option2->setChecked(true);
    testsupport::Click(w.cLimpar);
    QFile ok(Home().File("ok_exp.txt"));
    ASSERT_TRUE(ok.open(QIODevice::ReadOnly));
    const QString lines = QString::fromLatin1(ok.readAll());
    EXPECT_TRUE(lines.contains("Exportando dados para : Bravo .")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("Agro")) << lines.toStdString();
    EXPECT_FALSE(QFile::exists(Home().File("err_exp.txt")));
}

TEST_P(WindowsTest, TheRiskExportRunsItsConverterAndReadsTheSummaryAgain) {
    // All three share the emission day but were included on 2 March, 4 March and 4 March. The
    // summary goes by inclusion, so it must show two days, with 1 and 2 documents.
    InsertDocument("40022222", "22222222000122", "1", {2024, 3, 1}, QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    InsertDocument("40011111", "11111111000111", "2", {2024, 3, 1}, QDateTime(QDate(2024, 3, 4), QTime(8, 0)));
    InsertDocument("40011111", "11111111000111", "3", {2024, 3, 1}, QDateTime(QDate(2024, 3, 4), QTime(9, 0)));
    frmAvExportTarvine w;
    w.SetToday(QDate(2024, 4, 15));
    w.LoadForm();
    // With the timer stopped, the summary is read only when the test asks for it, and the first
    // date can be checked before RefreshResumo moves it.
    w.Timer1->stop();
    // Until the summary is read the period starts 30 days before today: 15 April back to 16 March.
    EXPECT_EQ(w.txDtIni->Text(), "16/03/2024");
    w.RefreshResumo();
    EXPECT_EQ(w.txDtIni->Text(), "02/03/2024");  // the oldest waiting day
    EXPECT_EQ(w.txDtFin->Text(), "15/04/2024");
    EXPECT_EQ(w.txtUltimaExportacao->text(), "Útima 'Data de Inclusão' exportada inexistente.");
    EXPECT_EQ(w.Label3->text(), "Não EXPORTADOS por Data de Inclusão. 3 doctos.");
    ASSERT_EQ(w.vsDt->MaxRows(), 2);
    // CellText takes the column first and then the row, and the data rows count from 1.
    EXPECT_EQ(w.vsDt->CellText(1, 2), "04/03/2024");
    EXPECT_EQ(w.vsDt->CellText(2, 2), "2");
    EXPECT_EQ(w.Label5->text(), "Não EXPORTADOS por Segurado em 02/03/2024.");
    ASSERT_EQ(w.vsSegurados->MaxRows(), 1);
    EXPECT_EQ(w.vsSegurados->CellText(1, 1), "Bravo");
    // Here the 14 digits are filled to 15 with a zero, not a blank.
    EXPECT_EQ(w.vsSegurados->CellText(3, 1), "022.222.222/0001-22");
    // Column 2, row 2: the click on 4 March replaces the parties of 2 March with those of that
    // day.
    w.vsDt_Click(2, 2);
    EXPECT_EQ(w.vsSegurados->CellText(1, 1), "Agro");
    EXPECT_EQ(w.vsSegurados->CellText(2, 1), "2");

    // The converter missing: the message, nothing saved.
    w.txDest->setText(Output());
    testsupport::Click(w.cExecutar);
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith("Erro ao exportar. Erro número: 53 .")) << boxes_.Texts()[0].toStdString();
    EXPECT_EQ(LoadExportSettings(Db()).folder, "");

    // The converter is added while the window is open and the next click finds it, so it is looked
    // up at each run and not just at loading.
    const QString risk = StandIn("P_CnvTarvine.exe");
    w.cbCli->setCurrentIndex(0);
    testsupport::Click(w.cExecutar);
    // The fourth field is empty, and the mailbox and company follow each other in one field with
    // no tab between them.
    EXPECT_EQ(testsupport::StandInArguments(risk).value_or(QStringList{}),
              QStringList{"1" + T + "2024/03/02" + T + "2024/04/15" + T + T + Output() + T +
                          w.Lists().parties[0].mailbox + w.Lists().parties[0].company + T + "0" + T + "0" + T + "2" +
                          T + "6"});
    EXPECT_EQ(LoadExportSettings(Db()).folder, Output());

    // A restricted user's summary holds only his parties.
    LogOn("ana");
    // The user changes while the window stays open, so the list of parties and the summary are
    // both read again by hand. Of the three waiting documents one belongs to this user's party.
    w.RefreshListaDeTransp();
    w.RefreshResumo();
    EXPECT_EQ(w.Label3->text(), "Não EXPORTADOS por Data de Inclusão. 1 doctos.");
    EXPECT_EQ(w.vsDt->MaxRows(), 1);
}

TEST_P(WindowsTest, TheCleanUpIsForBaseAloneAndAsksBeforeDeletingEveryParty) {
    LogOn("ana", false);
    {
        frmAvLimpeza2 w;
        w.LoadForm();
        w.ShowForm();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(boxes_.Texts(), QStringList{"Usuário não autorizado. Contate o seu administrador do sistema, caso "
                                              "queira executar esta opção."});
    }
    boxes_.Clear();
    LogOn("BASE");
    InsertDocument("40011111", "11111111000111", "1", {2024, 3, 1}, QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    InsertDocument("40033333", "33333333000133", "2", {2024, 3, 1}, QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    frmAvLimpeza2 w;
    // The proposed start is 31 days back: 20 March to 18 February, as February 2024 has 29 days.
    w.SetToday(QDate(2024, 3, 20));
    w.LoadForm();
    EXPECT_EQ(w.txtDe->Text(), "18/02/2024");
    EXPECT_EQ(w.cbCli->count(), 4);  // the blank entry first
    EXPECT_EQ(w.cbCli->itemText(0), "");
    // This is not a date. If the dates were checked first, a message about them would appear in
    // place of the question.
    w.txtDe->SetText("xx");
    // The answer is set before the click, because the box is answered while the click is still
    // being handled.
    boxes_.Answer(platform::vbNo);
    testsupport::Click(w.btnLimpar);  // the question comes before the dates
    EXPECT_EQ(boxes_.Texts(), QStringList{"O campo segurado está em branco. O movimento de todos os segurados será "
                                          "limpo de acordo com o período selecionado. Você concorda?"});
    // Answering no leaves both documents in place.
    EXPECT_EQ(Count("select count(*) from averbacao"), 2);

    // The party without a trade name is one party, and can be deleted.
    boxes_.Clear();
    // An empty trade name is still padded to 15 characters, so the entry starts with 15 blanks
    // before the hyphen.
    w.cmbSegurado->setCurrentIndex(w.cmbSegurado->findText("               -40033333"));
    boxes_.Answer(platform::vbYes);
    testsupport::Click(w.cmdLimpaSegurado);
    EXPECT_EQ(boxes_.Texts(), (QStringList{"Confirma a deleção do Segurado/CxPostal:               -40033333 e TODOS OS "
                                           "SEUS DOCUMENTOS?",
                                           "Registros deletados ."}));
    EXPECT_EQ(Count("select count(*) from averbacao"), 1);
    EXPECT_EQ(w.cmbSegurado->count(), 3);
    // After the deletion nothing is selected, so another click cannot delete the next party and
    // only asks for a choice.
    EXPECT_EQ(w.cmbSegurado->currentIndex(), -1);
    boxes_.Clear();
    testsupport::Click(w.cmdLimpaSegurado);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Escolha um segurado para ser deletado."});
}

TEST_P(WindowsTest, TheSideButtonsOpenTheWindowsForTheRightUsers) {
    // Connects the export windows to the side buttons first; OpenSideWindow goes through that
    // connection.
    PlugExportWindows();
    UserRights = "CST";
    // True does not mean that a window was opened: both calls return it although the user was
    // refused with a message.
    EXPECT_TRUE(OpenSideWindow(SideWindow::Export, nullptr));
    EXPECT_TRUE(OpenSideWindow(SideWindow::RiskExport, nullptr));
    EXPECT_EQ(boxes_.Texts().size(), 2);  // both refused without the right "I"
    ResetEndorsementBrowser();
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowsTest, ::testing::ValuesIn(BothKinds()), KindParamName);

// GoogleTest instantiates a whole suite at a time, so these tests have a suite of their own to run
// on PostgreSQL only, while WindowsTest runs on both kinds.
class RequestWindowTest : public WindowsTest {};

TEST_P(RequestWindowTest, SearchesTheListedRequests) {
    const QDateTime t = QDateTime::currentDateTime().addDays(-1);
    // The fourth field is the party's name. It is empty in the first request and "Bravo" in the
    // second, and the searches below depend on that difference.
    for (const char* a : {"1;;;;x;40011111;11111111000111;0;1", "1;;;Bravo;x;40022222;22222222000122;0;0"})
        Db().ExecuteNonQuery("insert into tabsemaforocnvbramo (tsc_parametro, tsc_dt_inc) values (?, ?)", {a, t});
    frmConsultaExportacao w;
    w.LoadForm();
    ASSERT_EQ(w.vaSegurado->MaxRows(), 2);
    // Row 0 holds the column titles, so a found row is at least 1 and 0 can stand for nothing
    // found.
    EXPECT_EQ(w.vaSegurado->CellText(1, 0), "Nome segurado");
    EXPECT_EQ(w.vaSegurado->CellText(1, 2), "Bravo");
    EXPECT_EQ(w.cmbFind->count(), 5);
    testsupport::Click(w.btnProximo);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Os campos de pesquisa devem ser preenchidos."});
    // Typed key by key, the column box keeps its text: "Nome" is not completed to a title.
    testsupport::TypeInto(w.cmbFind, "Nome");
    EXPECT_EQ(w.cmbFind->currentText(), "Nome");
    w.cmbFind->setCurrentText("Nome segurado");
    w.txtFind->setText("bravo");
    testsupport::Click(w.btnPrimeira);
    // The search text is put in capitals but the cells are compared as they stand, which is why
    // the mixed-case name is missed.
    EXPECT_EQ(w.txtFind->text(), "BRAVO");
    EXPECT_EQ(boxes_.Texts().size(), 2);  // "Bravo" holds no "BRAVO"
    EXPECT_EQ(w.LastFoundRow(), 0);
    w.txtFind->setText("TODOS");
    testsupport::Click(w.btnProximo);
    EXPECT_EQ(w.LastFoundRow(), 1);
    testsupport::Click(w.btnProximo);
    // The search goes on from the row after the last hit and does not wrap round at the end, so
    // the second click finds nothing and resets the row to 0.
    EXPECT_EQ(w.LastFoundRow(), 0);
    EXPECT_EQ(boxes_.Texts().last(), "Registro não encontrado.");
    testsupport::Click(w.btnProximo);  // after a miss, from row 1 again
    EXPECT_EQ(w.LastFoundRow(), 1);
    w.optSim->setChecked(true);
    // With optSim checked, reading the list again leaves out both requests.
    w.LoadExportRequests();
    EXPECT_EQ(w.vaSegurado->MaxRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RequestWindowTest, ::testing::Values(Kind::PostgreSql), KindParamName);

} // namespace
