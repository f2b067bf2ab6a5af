// The send selection window offscreen: the right "S", the folder listing, adding from the
// list (button, double-click, drop) and by typing, the save of both modes through the
// window, and the programme hand-over.

#include "Clicks.h"
#include "FileLists.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "MontarPacotesFrm.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using mainwin::ResetProgramState;
using mainwin::UserRights;

using schedules::MontarPacotesFrm;

using dbtest::InstalledDb;

namespace {

class SendSelectionWindow : public ::testing::TestWithParam<InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        ResetProgramState();
        db_ = std::make_unique<InstalledDb>(GetParam());
        // The window works through the global MainConnection, while the test seeds and counts
        // through its own connection to the same database. The database therefore has to exist
        // before this line.
        MainConnection.Open(db_->ConnectionString());
        // Grants the right "S" that the window asks for, along with "A". The refusal test takes
        // the "S" away again.
        UserRights = "AS";
        MailboxId = "00345678";
        for (const auto& [box, name] : {std::pair{"11111111", "ALFA"}, std::pair{"22222222", "BETA"}})
            db_->Connection().ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, 'AMBOS')",
                                              {box, name});
        // Two files of three bytes each: this is the source of the 2 listed rows and the size "3"
        // that the tests expect.
        for (const char* n : {"a.txt", "b.txt"}) {
            QFile f(dir_.filePath(n));
            // A fatal failure in SetUp keeps the test body from running, so no test starts with an
            // incomplete folder.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("abc");
        }
    }
    // The global connection is closed before the database behind it is destroyed, and the
    // program's globals are reset last.
    void TearDown() override {
        MainConnection.Close();
        db_.reset();
        ResetProgramState();
    }
    // Reads the first column of the first row, so it fits queries that always return a row, such
    // as count(*).
    int Count(const QString& sql) { return int(db_->Connection().Execute(sql)[0].ToInt64()); }
    // The folder is set before the form loads, so the listing checked after loading is that of the
    // temporary folder and not of wherever the process was started.
    void Open(MontarPacotesFrm& w) {
        w.Dir1->SetPath(dir_.path());
        w.LoadForm();
    }
    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    QTemporaryDir dir_;
    std::unique_ptr<InstalledDb> db_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, SendSelectionWindow,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

TEST_P(SendSelectionWindow, WithoutRightSRefused) {
    // Set after SetUp gave "AS", so the missing "S" is the only difference from the tests in which
    // the window opens.
    UserRights = "A";
    MontarPacotesFrm w;
    Open(w);
    // The refusal happens inside LoadForm. The window object still exists afterwards but does not
    // count as loaded.
    EXPECT_FALSE(w.IsLoaded());
    ASSERT_FALSE(boxes_.Texts().isEmpty());
    EXPECT_TRUE(boxes_.Texts().last().startsWith("Usuário não autorizado"));
}

// With no partner to send to, the user is told how destinations come, and the window opens
// all the same with its folder listed.
TEST_P(SendSelectionWindow, NoDestinationSaysWhatToDoAndOpens) {
    // Removes the two partners that SetUp added, before the window is created and reads them.
    db_->Connection().ExecuteNonQuery("delete from destinos");
    MontarPacotesFrm w;
    Open(w);
    ASSERT_EQ(boxes_.Texts().size(), 1) << boxes_.Texts().join("|").toStdString();
    EXPECT_TRUE(boxes_.Texts()[0].startsWith("Não existem destinos para envio !\n\n"));
    EXPECT_TRUE(boxes_.Texts()[0].contains("administrador do serviço")) << boxes_.Texts()[0].toStdString();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.vsDestinatariosToSelect->MaxRows(), 0);
    EXPECT_EQ(w.vsArquivosToSelect->MaxRows(), 2);
}

// The document box keeps what is typed: "NOT" and Enter neither becomes the preset NOTFIS
// nor copies it into the established value.
TEST_P(SendSelectionWindow, TheDocumentBoxKeepsWhatIsTyped) {
    MontarPacotesFrm w;
    Open(w);
    ASSERT_TRUE(w.IsLoaded());
    testsupport::TypeInto(w.cmbSubject, "NOT");
    // The key goes to the combo's inner line edit, the widget that has the text, as it would with
    // a real keyboard.
    QTest::keyClick(w.cmbSubject->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.cmbSubject->currentText(), "NOT");
    EXPECT_EQ(w.txtSubject->text(), "");
    // An editable combo can add typed text to its list on Enter. The count shows that "NOT" was
    // not added.
    EXPECT_EQ(w.cmbSubject->count(), 5);
    w.Unload();
}

TEST_P(SendSelectionWindow, ListAddByButtonDoubleClickDropAndTypingThenSave) {
    MontarPacotesFrm w;
    Open(w);
    EXPECT_EQ(w.Text1->text(), dir_.path() + "/*.*");
    ASSERT_EQ(w.vsArquivosToSelect->MaxRows(), 2);
    // CellText takes the column first and then the row: this is the size column of the first file.
    EXPECT_EQ(w.vsArquivosToSelect->CellText(2, 1), "3");
    EXPECT_EQ(w.vsDestinatariosToSelect->MaxRows(), 2);

    w.vsArquivosToSelect->SetRowSelected(1, true);
    w.AddFilesFromList();
    w.vsArquivosToSelect->SetRowSelected(1, true);
    emit w.vsArquivosToSelect->DblClick(1, 1);  // the same file again: still one row
    EXPECT_EQ(w.CtFilesSelecteds, 1);
    w.vsArquivosToSelect->SetRowSelected(2, true);
    // The drop is made by emitting the signal with the source grid as its argument, so no real
    // mouse drag is needed offscreen.
    emit w.vsArquivosSelecionados->DragDrop(w.vsArquivosToSelect, 5, 5);
    EXPECT_EQ(w.CtFilesSelecteds, 2);

    // typing is upper-cased; the initial mask is added as it stands
    w.Text1->clear();
    QTest::keyClicks(w.Text1, "semseparador");
    EXPECT_EQ(w.Text1->text(), "SEMSEPARADOR");
    testsupport::Click(w.BtAddToList);
    EXPECT_EQ(boxes_.Texts().last(), "Formato inválido da informação !");
    // Set from code and not typed, because typing is upper-cased and would change the path of the
    // temporary folder.
    w.Text1->setText(dir_.path() + "/*.*");
    testsupport::Click(w.BtAddToList);
    // The mask counts as a selected entry of its own, beside a.txt and b.txt.
    EXPECT_EQ(w.CtFilesSelecteds, 3);

    // no destination, then one through the picker, then the document
    w.txtSubject->setText("notfis");
    // Files and a document are present at this point, so the missing destination is the only thing
    // left to refuse.
    testsupport::Click(w.cmdGravar);
    EXPECT_EQ(boxes_.Texts().last(), "Destinatario não selecionado!");
    // Row 2 is BETA, whose mailbox 22222222 is looked for in the saved destination rows.
    w.vsDestinatariosToSelect->SetRowSelected(2, true);
    w.cmdAddDests->click();
    testsupport::Click(w.cmdGravar);
    EXPECT_EQ(boxes_.Texts().last(), "Arquivos selecionados com sucesso !");
    EXPECT_EQ(Count("select count(*) from selecionados where sl_cod_prog is null and sl_status = 'PRONTOS'"), 3);
    // The mask is the row without a size, as it names no single file. The two real files have
    // theirs.
    EXPECT_EQ(Count("select count(*) from selecionados where sl_tamanho is null"), 1);
    // One destination for each of the three entries gives three rows.
    EXPECT_EQ(Count("select count(*) from destinos_selecionados where se_cxpostal = '22222222'"), 3);
    EXPECT_TRUE(w.isVisible() || w.IsLoaded());  // send mode stays open
    // A successful save in send mode clears both the grid and its counter, which makes the window
    // ready for another selection.
    EXPECT_EQ(w.vsArquivosSelecionados->MaxRows(), 0);
    EXPECT_EQ(w.CtFilesSelecteds, 0);
}

TEST_P(SendSelectionWindow, ProgrammeModeHandOverResaveAndEmptyQuestion) {
    {
        MontarPacotesFrm w;
        Open(w);
        w.vsArquivosToSelect->SetRowSelected(1, true);
        w.AddFilesFromList();
        w.vsDestinatariosToSelect->SetRowSelected(1, true);
        w.cmdAddDests->click();
        // Programme mode is set up by hand here: the check box, the caption and the programme
        // code. The second window reaches it through OpenForProgramme.
        w.chkProg->setChecked(true);
        w.SetCaption(schedules::kModeProgramme);
        w.lblCod_Prog->setText("000042");
        w.txtSubject->setText("DOCCOB");
        testsupport::Click(w.cmdGravar);
    }
    EXPECT_EQ(Count("select count(*) from selecionados where sl_cod_prog = '000042'"), 1);
    MontarPacotesFrm w;
    // Set before opening, as the Open helper does. The helper itself can't be used, since it loads
    // the form without a programme.
    w.Dir1->SetPath(dir_.path());
    w.OpenForProgramme("000042");
    EXPECT_EQ(w.Caption(), schedules::kModeProgramme);
    EXPECT_EQ(w.CtFilesSelecteds, 1);
    EXPECT_EQ(w.vsArquivosSelecionados->CellText(1, 1), "a.txt");
    // The saved full path comes back split in two, the file name in column 1 and its folder in
    // column 2.
    EXPECT_EQ(w.vsArquivosSelecionados->CellText(2, 1), dir_.path());
    EXPECT_EQ(w.vsDestinatariosSelecionados->CellText(1, 1), "ALFA");
    // every file removed: No keeps the rows, Yes deletes them with their destinations
    w.vsArquivosSelecionados->SetRowSelected(1, true);
    testsupport::Click(w.cmdDelFiles);
    // The document is filled in again before saving, so the empty file list is what the save has
    // to deal with.
    w.txtSubject->setText("DOCCOB");
    // The scripted reply has to be set before the click, because the question is asked and
    // answered while the click is handled.
    boxes_.Answer(platform::vbNo);
    testsupport::Click(w.cmdGravar);
    EXPECT_EQ(Count("select count(*) from selecionados"), 1);
    boxes_.Answer(platform::vbYes);
    // The same click with the other answer. The No above left the window open with its list still
    // empty, so nothing needs setting up again.
    testsupport::Click(w.cmdGravar);
    EXPECT_EQ(Count("select count(*) from selecionados"), 0);
    EXPECT_EQ(Count("select count(*) from destinos_selecionados"), 0);
    // Unlike send mode, a programme's window closes once its selection has been dealt with.
    EXPECT_FALSE(w.IsLoaded());
}
