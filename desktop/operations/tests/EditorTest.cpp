// The three editors as windows, on PostgreSQL and the SQLite file: what they load, their
// folder buttons and picker, the access code, and their saves through the buttons.
#include "BrowserGlobals.h"
#include "FolderPicker.h"
#include "OperationsFixture.h"
#include "ProgramState.h"
#include "frmCadExpAtz.h"
#include "frmDuvida.h"
#include "frmProgEnvioAtz.h"
#include "frmProgRecebeAtz.h"
#include "OperationsLogic.h"

#include <QFile>
#include <QTest>

using mainwin::FullAccess;
using mainwin::HelpTopic;
using mainwin::UserRights;
using mainwin::frmDuvida;

using operations::frmCadExpAtz;
using operations::frmProgEnvioAtz;
using operations::frmProgRecebeAtz;

using browser::EditAlteracao;
using browser::EditInclusao;
using browser::EditMode;
using browser::SelectedKey;
using browser::SharedRecordset;

namespace {

// Every test calls Open before it builds a form, because the mode, the key and the stored rows
// travel in the browser's globals. A form built first would find what the last Open, or the
// fixture's reset, left there.
class Editors : public OperationsDb {
protected:
    // Hands the stored operation over as the browser does.
    void Open(const QString& code) {
        // An empty code stands for a new operation. The query still runs with it and finds no row,
        // so SharedRecordset is open but empty. A stored code brings all rows of the operation in
        // oe_seq order, which matters for exports, where each chosen group has its own row.
        EditMode = code.isEmpty() ? EditInclusao : EditAlteracao;
        SelectedKey = code;
        SharedRecordset = MainConnection.Execute("select * from taboperacao where oe_cd_operacao = ? order by oe_seq",
                                                 {code}, db::CursorKind::Static);
    }
    // Reads column 1 from row 1 down, leaving out the heading in row 0. The keys come in shown
    // order, so comparing the list also checks the sorting.
    static QStringList Keys(const platform::Grid& g) {
        QStringList k;
        for (int r = 1; r <= g.MaxRows(); ++r) k << g.CellText(1, r);
        return k;
    }
    // An empty file is enough where only its name is looked for. A failed ASSERT_TRUE leaves this
    // helper only; the calling test goes on.
    void Touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
    }
};

} // namespace

TEST_P(Editors, SendEditorCreatesAnOperationWithItsPartners) {
    Open("");
    {
        // Without FullAccess the folders stay the placeholder and the save stops there.
        frmProgEnvioAtz w;
        w.LoadForm();
        // A lone quotation mark is what the folder box shows while no folder is chosen. The same
        // mark is stored in oe_pasta_move further down, when the second folder stays unpicked.
        EXPECT_EQ(w.txDest_Arq_Enviar->text(), "\"");
        EXPECT_FALSE(w.txDest_Arq_Enviar->isEnabled());
        EXPECT_FALSE(w.Command2->isEnabled());
        EXPECT_TRUE(w.optMoverArq->isChecked());
        EXPECT_FALSE(w.chkAtivo->isChecked());
        EXPECT_EQ(w.cbConv->count(), 5);
        EXPECT_EQ(w.cbConv->currentIndex(), -1);
        // Partners are offered by name and not by key: CENTRO, NORTE, O'HARA, SUL gives 40033333,
        // 40011111, 4004'444, 40022222. The row numbers selected later count in this order.
        EXPECT_EQ(Keys(*w.partners.vsDestinatariosToSelect), (QStringList{"40033333", "40011111", "4004'444", "40022222"}));
        // With a description and a document type filled in, the folder is what the save still
        // misses, so exactly one message is expected.
        w.txtDescricao->setText("d");
        w.cbConv->setCurrentIndex(0);
        w.cmdGravar_Click();
        EXPECT_EQ(boxes_.Texts(), QStringList{"Escolha uma pasta para o arquivo de envio."});
    }
    // Must be set before the next form is built and shown, since the folder box and its buttons
    // are expected to be enabled right away. TearDown turns it off again.
    FullAccess = true;
    boxes_.Clear();
    frmProgEnvioAtz w;
    w.ShowForm();
    EXPECT_TRUE(w.txDest_Arq_Enviar->isEnabled());
    platform::ScriptedFolderPicker folders;
    // The scripted picker hands out its answers in the order queued: the first click gets the
    // folder, the second gets nullopt, which stands for a cancelled dialog.
    folders.Answer(Folder("envia"));
    folders.Answer(std::nullopt);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(w.txDest_Arq_Enviar->text(), operations::ShownFolder(Folder("envia")));
    QTest::mouseClick(w.Command1, Qt::LeftButton);  // cancelled: the box keeps its text
    EXPECT_EQ(w.txDest_Arq_Enviado->text(), "\"");
    w.optApagarArq->setChecked(true);
    w.chkAtivo->setChecked(true);
    QTest::keyClicks(w.txtDescricao, "envio sul");
    // Deselecting the list entry leaves the typed document as the one to save. It is typed as
    // "meudoc" and expected in the row as MEUDOC, just as the description turns into ENVIO SUL.
    w.cbConv->setCurrentIndex(-1);
    QTest::keyClicks(w.txtDocumento, "meudoc");
    QTest::keyClicks(w.txtExtensao, "*");
    // Two partners chosen through the picker, then one given back.
    w.partners.vsDestinatariosToSelect->SetRowSelected(2, true);
    // Rows 2 and 4 of the list sorted by name are 40011111 (NORTE) and 40022222 (SUL).
    w.partners.vsDestinatariosToSelect->SetRowSelected(4, true);
    QTest::mouseClick(w.partners.cmdAddDests, Qt::LeftButton);
    EXPECT_EQ(Keys(*w.partners.vsDestinatariosSelecionados), (QStringList{"40011111", "40022222"}));
    EXPECT_EQ(w.CtDestSelecteds(), 2);
    w.partners.vsDestinatariosSelecionados->SetRowSelected(1, true);
    QTest::mouseClick(w.partners.cmdDelDests, Qt::LeftButton);
    // A partner given back goes to the end of the left grid, not to its old place by name:
    // 40011111 stood second and now stands last.
    EXPECT_EQ(Keys(*w.partners.vsDestinatariosToSelect), (QStringList{"40033333", "4004'444", "40011111"}));
    QTest::mouseClick(w.cmdGravar, Qt::LeftButton);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Dados gravados"});
    EXPECT_FALSE(w.isVisible());
    // The first operation saved into an empty table gets code 002. The name was left blank, hence
    // nothing between the bars before "*", and the delete option is stored as A.
    EXPECT_EQ(Rows("select oe_cd_operacao, oe_ds_operacao, oe_documento, oe_ativo, oe_arq_nome, oe_arq_extensao, "
                   "oe_fazer_arq_enviado, oe_pasta_move from taboperacao"),
              QStringList{"002|ENVIO SUL|MEUDOC|S||*|A|\""});
    EXPECT_EQ(Rows("select pd_cxpostal from progdestino"), QStringList{"40022222"});
}

TEST_P(Editors, SendEditorLoadsAStoredOperationAndRewritesIt) {
    // The row holds values the editor itself would not write: a document with blanks around it and
    // 'X' as the action for sent files. Loading must cope with both, and the save must replace
    // them with PROPRIO and A.
    Cn().ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo, oe_arq_pasta, "
                         "oe_documento, oe_ativo, oe_arq_nome, oe_arq_extensao, oe_fazer_arq_enviado, oe_pasta_move) "
                         "values ('041', '001', 'ENVIO', 'E', ?, ' PROPRIO ', 'S', 'NF*', 'TXT', 'X', ?)",
                         {Folder("envia"), Folder("movidos")});
    Cn().ExecuteNonQuery("insert into progdestino (pd_cd_operacao, pd_cxpostal) values ('041', '40033333')");
    // No destination with the key 49999999 exists in the fixture, so this partner has no name to
    // be shown with.
    Cn().ExecuteNonQuery("insert into progdestino (pd_cd_operacao, pd_cxpostal) values ('041', '49999999')");
    Open("041");
    frmProgEnvioAtz w;
    w.LoadForm();
    EXPECT_EQ(w.txDest_Arq_Enviar->text(), operations::ShownFolder(Folder("envia")));
    EXPECT_EQ(w.txtNome->text(), "NF*");
    EXPECT_TRUE(w.chkAtivo->isChecked());
    EXPECT_TRUE(w.optApagarArq->isChecked());  // a value other than "M"
    EXPECT_EQ(w.cbConv->currentIndex(), -1);
    EXPECT_EQ(w.txtDocumento->text(), "PROPRIO");
    // A partner whose destination is gone is not shown, and the save drops it.
    EXPECT_EQ(Keys(*w.partners.vsDestinatariosSelecionados), QStringList{"40033333"});
    EXPECT_EQ(w.CtDestSelecteds(), 1);
    EXPECT_EQ(Keys(*w.partners.vsDestinatariosToSelect), (QStringList{"40011111", "4004'444", "40022222"}));
    w.cmdGravar_Click();
    EXPECT_EQ(boxes_.Texts(), QStringList{"Dados gravados"});
    // The save keeps code 041 instead of adding a second operation. The insert above gave no
    // oe_antes_cnx, and the saved row has S there.
    EXPECT_EQ(Rows("select oe_cd_operacao, oe_documento, oe_fazer_arq_enviado, oe_antes_cnx from taboperacao"),
              QStringList{"041|PROPRIO|A|S"});
    EXPECT_EQ(Rows("select pd_cxpostal from progdestino"), QStringList{"40033333"});
}

TEST_P(Editors, ReceiveEditorLoadsItsFlagsExactlyAndShowsTheNameHelp) {
    // The flags mix 'S', 'N', lower-case 's' and columns not given at all, so the test can tell an
    // exact comparison with "S" from a looser one.
    Cn().ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo, oe_arq_pasta, "
                         "oe_documento, oe_ativo, oe_arq_nome, oe_arq_extensao, oe_arq_dia, oe_arq_mes, oe_arq_separador, "
                         "oe_arq_ext_seq) values ('005', '001', 'RECEBE', 'R', ?, 'notfis', 's', 'NF', 'TXT', 'S', 'N', "
                         "'S', 's')",
                         {Folder("recebe")});
    Open("005");
    frmProgRecebeAtz w;
    w.LoadForm();
    EXPECT_TRUE(w.chkDia->isChecked());
    EXPECT_TRUE(w.chkSeparador->isChecked());
    EXPECT_FALSE(w.chkMes->isChecked());
    EXPECT_FALSE(w.chkSequencial->isChecked());  // "s" is not "S"
    EXPECT_FALSE(w.chkAtivo->isChecked());
    EXPECT_EQ(w.cbConv->currentIndex(), -1);     // the match is exact
    EXPECT_EQ(w.txtDocumento->text(), "notfis");
    // Without FullAccess the folder cannot be edited, yet the save below succeeds, because the
    // folder came with the stored row.
    EXPECT_FALSE(w.txDest->isEnabled());
    EXPECT_TRUE(w.txtNome->isEnabled());
    EXPECT_TRUE(Keys(*w.partners.vsDestinatariosSelecionados).isEmpty());
    w.cmdGravar_Click();
    EXPECT_EQ(boxes_.Texts(), QStringList{"Dados gravados"});
    // Flags that loaded as unchecked are written back as N, so the lower-case 's' in oe_ativo and
    // oe_arq_ext_seq is lost on saving. The document is stored in upper case even though the box
    // showed "notfis".
    EXPECT_EQ(Rows("select oe_documento, oe_ativo, oe_arq_ext_seq, oe_arq_hora from taboperacao"),
              QStringList{"NOTFIS|N|N|N"});

    HelpTopic = "NomeArquivo";
    {
        // Loaded before the help file exists, so it shows the fallback text. The next window is a
        // new one, loaded after nomearquivo.rtf is written, and finds it although the topic is
        // spelled NomeArquivo.
        frmDuvida missing;
        missing.LoadForm();
        EXPECT_EQ(missing.RichTextBox1->Text(), QString::fromUtf8("Ajuda nãolocalizada."));
    }
    home_.Write("nomearquivo.rtf", "{\\rtf1\\ansi Nome do arquivo recebido\\par}");
    frmDuvida help;
    help.LoadForm();
    EXPECT_TRUE(help.RichTextBox1->Text().contains("Nome do arquivo recebido"));
    HelpTopic = "Outro";
    frmDuvida other;
    other.LoadForm();
    EXPECT_EQ(other.RichTextBox1->Text(), QString::fromUtf8("Ajuda nãolocalizada."));
}

TEST_P(Editors, ExportEditorFindsItsConvertersChoosesGroupsAndAsksBeforeSixDigits) {
    Open("");
    {
        // The form reports its unlocking through this string, which it gets from the caller. The
        // string is declared first so that it outlives the form.
        QString noneUnlocked;
        frmCadExpAtz none(noneUnlocked);
        none.LoadForm();
        EXPECT_TRUE(boxes_.Texts().contains("Nenhum conversor encontrado."));
        EXPECT_FALSE(none.cbConv->isEnabled());
        EXPECT_FALSE(none.txDest->isEnabled());
    }
    // The converter files must be there before the next form loads, as loading is when the list is
    // filled and the "none found" message appears.
    Touch(home_.File("P_Cnv-MERVAN01.exe"));
    Touch(home_.File("P_Cnv-MERVAN-03.exe"));
    boxes_.Clear();
    QString unlocked;
    frmCadExpAtz w(unlocked);
    w.ShowForm();
    EXPECT_TRUE(boxes_.Shown().isEmpty());
    EXPECT_EQ(w.cbConv->count(), 2);
    EXPECT_EQ(w.cbConv->currentIndex(), -1);
    EXPECT_TRUE(w.optTodos->isChecked());
    EXPECT_TRUE(w.optTodosSeg->isChecked());
    EXPECT_EQ(w.txDest->text(), "\"");
    EXPECT_FALSE(w.Frame5->isVisible());
    // Groups are also listed by name: ALFA, BETA, GAMA gives G2, G1, G3.
    EXPECT_EQ(Keys(*w.vsDestinatariosToSelect), (QStringList{"G2", "G1", "G3"}));
    QTest::mouseClick(w.optGrupoSeg, Qt::LeftButton);
    EXPECT_TRUE(w.cmdAddDests->isEnabled());
    // Row 3 (G3) is selected before row 1 (G2), but the rows saved below start with G2: the grid's
    // order counts, not the order of selecting.
    w.vsDestinatariosToSelect->SetRowSelected(3, true);
    w.vsDestinatariosToSelect->SetRowSelected(1, true);
    QTest::mouseClick(w.cmdAddDests, Qt::LeftButton);
    EXPECT_EQ(w.CtDestSelecteds(), 2);
    w.txtDescricao->setText("exp");
    w.txDest->setText(Folder("saida"));
    w.cbConv->setCurrentIndex(w.cbConv->findText("P_Cnv-MERVAN01.exe"));
    // An empty description: its message, then still the 6-digit question; No writes nothing.
    w.txtDescricao->clear();
    boxes_.Answer(platform::vbNo);
    w.cmdGravar_Click();
    EXPECT_EQ(boxes_.Texts().size(), 2);
    EXPECT_TRUE(boxes_.Texts().value(1).startsWith(QString::fromUtf8("ATENÇÂO: GERAR DADOS")));
    EXPECT_TRUE(w.opt6pos->isChecked());
    EXPECT_EQ(Rows("select count(*) from taboperacao"), QStringList{"0"});
    w.txtDescricao->setText("exp");
    boxes_.Clear();
    boxes_.Answer(platform::vbYes);
    w.cmdGravar_Click();
    EXPECT_EQ(boxes_.Texts().last(), QString::fromUtf8("Dados da Exportação gravados"));
    // One row is saved per chosen group, numbered in oe_seq: two groups give 001 and 002, alike in
    // digits and folder.
    EXPECT_EQ(Rows("select oe_seq, oe_exp_cd_grupo_cli, oe_qte_pos_numero, oe_exp_dir_destino from taboperacao "
                   "order by oe_seq"),
              (QStringList{"001|G2|6|" + Folder("saida"), "002|G3|6|" + Folder("saida")}));

    // Opened again, it shows its groups and what is left to choose.
    Open("002");
    QString unlocked2;
    frmCadExpAtz again(unlocked2);
    again.LoadForm();
    EXPECT_TRUE(again.optGrupoSeg->isChecked());
    EXPECT_TRUE(again.opt6pos->isChecked());
    EXPECT_EQ(again.cbConv->currentText(), "P_Cnv-MERVAN01.exe");
    EXPECT_EQ(Keys(*again.vsDestinatariosSelecionados), (QStringList{"G2", "G3"}));  // by name
    EXPECT_EQ(Keys(*again.vsDestinatariosToSelect), QStringList{"G1"});
}

TEST_P(Editors, TheAccessCodeUnlocksTheProgramOfTheSiteAndAWrongTryStaysRefused) {
    // A converter is needed here as well, so that the list has an entry 0 to select before the
    // program is saved.
    Touch(home_.File("P_Cnv-MERVAN-03.exe"));
    const QString programs = Folder("programas");
    QFile stub(programs + "/Atualiza");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.close();
    stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
    Open("");
    {
        QString unlocked;
        frmCadExpAtz wrong(unlocked);
        // ShowForm is needed here because Qt reports a child widget as visible only while its
        // window is shown.
        wrong.ShowForm();
        QTest::mouseDClick(wrong.Frame1, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(wrong.Frame5->isVisible());
        QTest::keyClicks(wrong.txtSenha, "qvr583");
        QTest::mouseClick(wrong.cmdOkSenha, Qt::LeftButton);
        EXPECT_FALSE(wrong.txtNomeProg->isVisible());
        // The code accepted by a fresh form further down is refused here, after one wrong try on
        // the same form. The string stays empty, so the next form starts locked but can still be
        // unlocked.
        QTest::keyClicks(wrong.txtSenha, "qvr584");
        QTest::mouseClick(wrong.cmdOkSenha, Qt::LeftButton);
        EXPECT_FALSE(wrong.txtNomeProg->isVisible());
        EXPECT_TRUE(unlocked.isEmpty());
        EXPECT_FALSE(wrong.Unlocked());
    }
    QString unlocked;
    frmCadExpAtz w(unlocked);
    w.ShowForm();
    w.Frame1_DblClick();
    QTest::keyClicks(w.txtSenha, "qvr584");
    QTest::mouseClick(w.cmdOkSenha, Qt::LeftButton);
    EXPECT_TRUE(w.txtNomeProg->isVisible());
    EXPECT_EQ(unlocked, "TRUE");
    EXPECT_EQ(w.txtSenha->displayText(), "******");
    for (const auto& shown : boxes_.Texts()) EXPECT_FALSE(shown.contains("QVR584"));
    platform::ScriptedFolderPicker folders;
    folders.Answer(programs);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    // A single folder choice fills both boxes, the export's folder and the program's.
    EXPECT_EQ(w.txtDirProgExt->text(), w.txDest->text());
    w.txtDescricao->setText("erp");
    w.txtNomeProg->setText("naoexiste");
    w.cbConv->setCurrentIndex(0);
    w.cmdGravar_Click();
    EXPECT_EQ(boxes_.Texts().last(), QString::fromUtf8("Programa não localizado."));
    // The file on disk is Atualiza. The name is found despite the different case, and the row
    // keeps it as typed.
    w.txtNomeProg->setText("atualiza");
    w.cmdGravar_Click();
    EXPECT_EQ(boxes_.Texts().last(), QString::fromUtf8("Dados da Exportação gravados"));
    // Although a converter was selected too, an unlocked form saves a program row: kind C with
    // oe_exp N, the name and folder going into the oe_arq columns.
    EXPECT_EQ(Rows("select oe_tipo, oe_exp, oe_arq_nome, oe_arq_pasta from taboperacao"),
              QStringList{"C|N|atualiza|" + programs});
    // The browser stays unlocked: the next editor's saves are program rows from the start.
    Open("");
    // Passing on the string that now reads "TRUE" is what unlocks this form, without the code
    // being typed again.
    frmCadExpAtz next(unlocked);
    next.LoadForm();
    EXPECT_TRUE(next.Unlocked());
    EXPECT_FALSE(next.txtNomeProg->isVisible());
}

TEST_P(Editors, AUserWithoutTheRightIsRefusedByEveryEditor) {
    // The fixture sets "A" here. All three forms can still be built with "S"; the refusal comes on
    // showing them, with one message each, which is why the boxes are cleared on every round.
    UserRights = "S";
    Open("");
    QString unlocked;
    frmCadExpAtz exports(unlocked);
    frmProgEnvioAtz send;
    frmProgRecebeAtz receive;
    for (platform::Form* f : std::initializer_list<platform::Form*>{&exports, &send, &receive}) {
        boxes_.Clear();
        f->ShowModal(nullptr);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(boxes_.Texts().size(), 1);
        EXPECT_TRUE(boxes_.Texts().value(0).startsWith(QString::fromUtf8("Usuário não autorizado.")));
    }
}

// Esc in a box of each editor closes it as Fechar does, without saving; Enter in a box
// presses no button of an editor (it names no default button).
void EscClosesWithoutSaving(platform::Form& w, QLineEdit* box, testsupport::ScriptedMsgBoxes& boxes) {
    w.ShowForm();
    // The export editor reports on opening that no converter was found, as these tests put none in
    // the folder. Comparing with this list, not with an empty one, shows that Enter added no
    // message.
    const QStringList shown = boxes.Texts();  // what the editor tells as it opens
    QTest::keyClicks(box, "nova");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible()) << w.windowTitle().toStdString();
    EXPECT_EQ(boxes.Texts(), shown) << boxes.Texts().join("|").toStdString();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible()) << w.windowTitle().toStdString();
    // The three editors share one database within the test, so a row saved by an earlier one would
    // show up here too.
    EXPECT_EQ(MainConnection.Execute("select count(*) from taboperacao")[0].ToInt64(), 0);
}

TEST_P(Editors, EscClosesEachEditorWithoutSaving) {
    Open("");
    FullAccess = true;
    frmProgEnvioAtz send;
    EscClosesWithoutSaving(send, send.txtDescricao, boxes_);
    frmProgRecebeAtz receive;
    EscClosesWithoutSaving(receive, receive.txtDescricao, boxes_);
    QString unlocked;
    frmCadExpAtz exportEditor(unlocked);
    EscClosesWithoutSaving(exportEditor, exportEditor.txtDescricao, boxes_);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Editors, kBothKinds, KindTestName);
