// The registry windows through their controls, offscreen, on both kinds.
#include "PartiesFixture.h"

#include "Globals.h"
#include "GridTools.h"
#include "EndorsementBrowser.h"
#include "Entries.h"
#include "PartyWindows.h"
#include "Screens.h"
#include "frmCadGrupo.h"
#include "frmCadSeg.h"
#include "frmGrupo.h"
#include "frmMenuCad.h"
#include "frmSegurados.h"
#include "frmUsuSeg.h"
#include "UsuariosFrm.h"

#include <QTest>
#include <QTimer>

using endorsements::OpenSideWindow;
using endorsements::SetSideWindowOpener;
using endorsements::SideWindow;

using mainwin::EntryPlugged;
using mainwin::PlugEntry;
using mainwin::ScreenNames;
using mainwin::SetInsuredPartiesOpener;
using mainwin::UsuariosFrm;

using parties::PlugPartyWindows;
using parties::frmCadGrupo;
using parties::frmCadSeg;
using parties::frmGrupo;
using parties::frmMenuCad;
using parties::frmSegurados;
using parties::frmUsuSeg;

using browser::EditAlteracao;
using browser::EditConsulta;
using browser::EditInclusao;
using browser::EditMode;
using browser::GridBrowser;
using browser::SelectedKey;

using platform::Grid;

namespace {

// Adds the shared rows that the registry window tests count on: four insured parties, one right
// and two groups. The literal row numbers, names and counts in the tests below follow from these
// rows, so a change to one of them moves many expectations.
class WindowsTest : public PartiesTest {
protected:
    void SetUp() override {
        PartiesTest::SetUp();
        // A fatal assertion or a skip in the base SetUp leaves only that function, so it has to be
        // tested here before rows go into a database that may not be there.
        if (HasFailure() || IsSkipped()) return;
        // Parties 111 and 112 share the mailbox 40000001 and the name ALFA and differ in CNPJ and
        // in their KVL name. Code that matched on the mailbox or on that name alone would mix them
        // up, which the group editor and insured editor tests rely on.
        AddParty("40000001", "111", "ALFA", "ALFA-KVL", "ALFA LTDA");
        AddParty("40000001", "112", "ALFA", "ALFA-2");
        AddParty("40000002", "222", "BETA", "BETA-KVL");
        AddParty("40000003", "333", "GAMA", "GAMA-KVL");
        // ANA is granted 222 only, yet her group SUL also holds 111, so the tests can tell her
        // granted parties from the members of her group.
        Grant("ANA", "40000002", "222");
        AddGroup("00000001", "SUL", "ANA", {{"40000001", "111"}, {"40000002", "222"}});
        AddGroup("00000002", "NORTE", "BASE", {{"40000003", "333"}});
    }
    // Reads the texts from row 1 on, since row 0 holds the headers. An empty grid gives an empty
    // list.
    static QStringList Column(const Grid& g, int col) {
        QStringList out;
        for (int r = 1; r <= g.MaxRows(); ++r) out << g.CellText(col, r);
        return out;
    }
    // Calls the toolbar handler directly with the button found by its key. No mouse click takes
    // place, so a button's pressed state has to be set by hand beforehand where the handler
    // depends on it.
    static void Press(GridBrowser& b, const QString& key) { b.GridBrowserToolbar(b.Toolbar1->Button(key)); }
    // The ASSERT leaves only this helper when the window is not exposed; the calling test is
    // marked as failed but carries on.
    template <class W> void Show(W& w) {
        w.ShowForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

} // namespace

TEST_P(WindowsTest, GroupBrowserListsTheUsersOwnGroupsAndDeletesOnTheSecondConnection) {
    // With restriction S a user sees his own groups and BASE sees both. The lower-case "base" gets
    // none, so the user name is compared with its case. With N, ANA sees both groups too, in name
    // order and not in the order they were added.
    const struct { const char* user; const char* restriction; QStringList groups; } cases[] = {
        {"ANA", "S", {"SUL"}}, {"base", "S", {}}, {"BASE", "S", {"NORTE", "SUL"}}, {"ANA", "N", {"NORTE", "SUL"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + c.restriction);
        LogOn(c.user, c.restriction);
        frmGrupo w;
        Show(w);
        EXPECT_EQ(Column(*w.VS, 1), c.groups);
        EXPECT_EQ(w.VS->CellText(4, 0), QString::fromUtf8("Código KV&L"));
        w.Unload();
    }
    LogOn("BASE", "N");
    frmGrupo w;
    QList<QPair<int, QString>> opened;
    // Stands in for the editor window and records the two globals at the moment the browser would
    // open it, so the test has no second window to drive.
    w.showEditor = [&](QWidget*) { opened.append({EditMode, SelectedKey}); };
    int opens = 0;
    w.openSecondConnection = [&] { ++opens; return false; };  // it has shown its own message
    Show(w);
    // Row 2 is SUL because NORTE sorts first. The add button still hands over the key of the
    // active row, which is why 00000001 is expected along with EditInclusao.
    w.VS->SetActiveCell(1, 2);  // SUL
    Press(w, QString::fromUtf8("Inclusão"));
    EXPECT_EQ(opened, (QList<QPair<int, QString>>{{EditInclusao, "00000001"}}));
    boxes_.Clear();
    // Column -1 selects whole rows, here 1 to 2. The single Yes covers both groups, but the second
    // connection is asked for once per row, hence two openings after one question. As both
    // openings fail, neither group is deleted.
    w.VS->SetSelection(-1, 1, -1, 2);
    boxes_.Answer(platform::vbYes);
    Press(w, "Delete");
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(boxes_.Texts().size(), 1);  // the question only: no second error
    EXPECT_EQ(Count("select count(*) from grupo"), 2);
    // Now the opening succeeds, so the browser deletes through SecondConnection. It must be closed
    // again afterwards, and the group's rows in grupo_item must be gone along with the group
    // itself.
    w.openSecondConnection = [&] { SecondConnection.Open(db_->ConnectionString()); return true; };
    w.VS->SetSelection(-1, 1, -1, 1);  // NORTE
    boxes_.Answer(platform::vbYes);
    Press(w, "Delete");
    EXPECT_FALSE(SecondConnection.IsOpen());
    EXPECT_EQ(Strings("select gr_nome from grupo"), QStringList{"SUL"});
    EXPECT_EQ(Count("select count(*) from grupo_item where gi_cd_grupo = '00000002'"), 0);
    EXPECT_EQ(Column(*w.VS, 1), QStringList{"SUL"});
    w.Unload();
}

// Runs the editor twice on group 00000001, first as a restricted user who has nothing left to add,
// then as BASE, who moves members in both directions and saves.
TEST_P(WindowsTest, GroupEditorMovesByThePairAndSavesTheMembership) {
    LogOn("ANA", "S");
    // The editor takes its mode and its group from these globals, so they are set before it is
    // shown.
    EditMode = EditAlteracao;
    SelectedKey = "00000001";
    frmCadGrupo w;
    Show(w);
    // Left holds the parties that can still be added, right holds the members.
    Grid& left = *w.vsDestinatariosToSelect;
    Grid& right = *w.vsDestinatariosSelecionados;
    // A restricted user is offered his granted parties outside the group, and sees every member.
    EXPECT_EQ(Column(left, 2), QStringList{});
    EXPECT_EQ(Column(right, 1), (QStringList{"ALFA", "BETA"}));
    EXPECT_EQ(w.CtDestSelecteds, 2);
    EXPECT_EQ(w.txtGrupo->text(), "SUL");
    // The name of an existing group cannot be edited; a new group's box is enabled, as the next
    // test checks.
    EXPECT_FALSE(w.txtGrupo->isEnabled());
    EXPECT_EQ(right.MaxCols(), 4);
    EXPECT_EQ(right.CellText(4, 0), "Se esta deletado");
    // ANA's only granted party, 222, is already a member, so the left grid is empty and the editor
    // says so in a message box.
    EXPECT_TRUE(boxes_.Texts().contains(QString::fromUtf8("Não existem segurados cadastrados !")));
    w.Unload();

    LogOn("BASE", "N");
    boxes_.Clear();
    // EditMode and SelectedKey are not set again, so this second editor opens the same group
    // 00000001.
    frmCadGrupo all;
    Show(all);
    Grid& l = *all.vsDestinatariosToSelect;
    Grid& r = *all.vsDestinatariosSelecionados;
    // Column 3 holds the CNPJ, which tells the two ALFA parties apart where the name cannot.
    // Members 111 and 222 are left out of the four, so 112 and 333 remain.
    EXPECT_EQ(Column(l, 3), (QStringList{"112", "333"}));
    // ALFA/112 shares the fantasy name of a member, and is still added.
    l.SetRowSelected(1, true);
    l.SetRowSelected(2, true);
    QTest::mouseClick(all.cmdAddDests, Qt::LeftButton);
    // Moved rows go to the end in their left-hand order: 111, 222 and then 112, 333.
    // CtDestSelecteds follows the right grid, from 2 to 4 and back to 3 after one row is taken
    // out.
    EXPECT_EQ(Column(r, 3), (QStringList{"111", "222", "112", "333"}));
    EXPECT_EQ(l.MaxRows(), 0);
    EXPECT_EQ(all.CtDestSelecteds, 4);
    // Back to the left, appended at its end; then saved in the right grid's order.
    r.SetRowSelected(1, true);
    QTest::mouseClick(all.cmdDelDests, Qt::LeftButton);
    EXPECT_EQ(Column(l, 3), QStringList{"111"});
    EXPECT_EQ(all.CtDestSelecteds, 3);
    // The row that has just come back, 111, must not arrive selected, or this click would move it
    // to the right again.
    QTest::mouseClick(all.cmdAddDests, Qt::LeftButton);  // nothing selected: nothing moves
    EXPECT_EQ(l.MaxRows(), 1);
    QTest::mouseClick(all.cmdGravar, Qt::LeftButton);
    EXPECT_EQ(boxes_.Texts().last(), "Dados do grupo gravado");
    EXPECT_FALSE(all.isVisible());
    // Party 111 was a member before the save and is not one now, so saving has to remove old rows
    // as well as add new ones. The expected list follows the query's own order by.
    EXPECT_EQ(Strings("select gi_cgc_averba from grupo_item where gi_cd_grupo = '00000001' order by gi_cgc_averba"),
              (QStringList{"112", "222", "333"}));
}

// Follows a new group through two refusals to a save.
TEST_P(WindowsTest, NewGroupIsRefusedWithoutNameOrMembersThenSaved) {
    EditMode = EditInclusao;
    // A key is left set on purpose, as the browser passes one even when adding. The editor must
    // ignore it: the left grid offers all 4 parties, including the two that belong to group
    // 00000001.
    SelectedKey = "00000001";
    frmCadGrupo w;
    Show(w);
    Grid& left = *w.vsDestinatariosToSelect;
    EXPECT_EQ(left.MaxRows(), 4);
    EXPECT_TRUE(w.txtGrupo->isEnabled());
    EXPECT_EQ(w.txtGrupo->maxLength(), 50);
    // The first click finds no name and reports only that, although there are no members either.
    // The second click, with a name typed, gets as far as the check for members. Neither may write
    // a group, so the count stays at 2.
    QTest::mouseClick(w.cmdGravar, Qt::LeftButton);
    QTest::keyClicks(w.txtGrupo, "leste");
    QTest::mouseClick(w.cmdGravar, Qt::LeftButton);
    EXPECT_EQ(boxes_.Texts(), (QStringList{QString::fromUtf8("Erro. Nome do grupo não informado."),
                                           QString::fromUtf8("Erro.Nenhum segurado selecionado para o grupo.")}));
    EXPECT_EQ(Count("select count(*) from grupo"), 2);
    // Row 4 is GAMA-KVL, the party with mailbox 40000003.
    left.SetRowSelected(4, true);
    QTest::mouseClick(w.cmdAddDests, Qt::LeftButton);
    QTest::mouseClick(w.cmdGravar, Qt::LeftButton);
    // The group is looked up by name, so the test need not know which code it was given. The typed
    // "leste" must have been stored in capitals for the row to be found.
    EXPECT_EQ(Strings("select gi_cxpostal from grupo_item, grupo where gi_cd_grupo = gr_cd_grupo and gr_nome = 'LESTE'"),
              QStringList{"40000003"});
}

TEST_P(WindowsTest, InsuredBrowserKindsShowTheirCaptionColumnsAndToolbar) {
    // ZETA gets two rows that differ in value, status and tom_historico, yet the Tomador list is
    // expected to show the name once.
    Db().ExecuteNonQuery("insert into TabTomador (tom_fantasia, tom_cnpj_cpf, tom_campo, tom_valor, tom_status, "
                         "tom_historico) values ('ZETA', '1', 'AV_SERIE', '5', 'S', 0), ('ZETA', '1', 'AV_SERIE', '4', 'N', 1)");
    // The consulta flag is the expectation for three buttons, Consulta, Delete and button 2, which
    // are shown or hidden together. The inclusao flag covers the add button alone.
    struct Case { const char* kind; const char* caption; QStringList headers; bool consulta, inclusao; QStringList col1; };
    QList<Case> cases = {
        {"nacional", "Segurados", {"Nome-KVL", "Nome-Seguradora", "CNPJ", QString::fromUtf8("Código"), "CxPostal", "Ult.Atz.",
          "Apto Averbar", QString::fromUtf8("Razão Social"), QString::fromUtf8("CNPJ (Para localização da Apólice)"),
          QString::fromUtf8("Extensão (Para localização da Apólice)")}, true, false,
         {"ALFA-KVL", "ALFA-2", "BETA-KVL", "GAMA-KVL"}},
        {"Tomador", "Tomador", {"Nome", "CNPJ", QString::fromUtf8("Inf. da Averbação"), "Valor"}, true, true, {"ZETA"}},
    };
    // The importer and forwarder lists are filled and checked on this database kind only. IMP B
    // goes in before IMP A and the list is expected the other way round, which shows that it is
    // sorted by name.
    if (OnPg()) {
        Db().ExecuteNonQuery("insert into avi_importador (imp_nome, imp_cnpj_cpf) values ('IMP B', '2'), ('IMP A', '1')");
        Db().ExecuteNonQuery("insert into avi_despachante (des_fantasia, des_razao, des_cnpj_cpf, des_terminal) "
                             "values ('DESP', 'DESP SA', '3', 'T1')");
        cases.append({"internacionalIMP", "Importador", {"Nome", "CNPJ"}, false, false, {"IMP A", "IMP B"}});
        cases.append({"internacionalDESP", "Despachante", {"Fantasia", QString::fromUtf8("Razão"), "CNPJ", "Terminal"},
                      false, false, {"DESP"}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        frmSegurados w;
        // The kind is chosen before the window is shown; caption, columns, rows and visible
        // buttons are then all checked against it.
        w.sTipoAverba = c.kind;
        Show(w);
        EXPECT_EQ(w.Caption(), c.caption);
        QStringList headers;
        for (int col = 1; col <= w.VS->MaxCols(); ++col) headers << w.VS->CellText(col, 0);
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(Column(*w.VS, 1), c.col1);
        EXPECT_EQ(w.Toolbar1->Button("Consulta")->Visible(), c.consulta);
        EXPECT_EQ(w.Toolbar1->Button("Delete")->Visible(), c.consulta);
        EXPECT_EQ(w.Toolbar1->Button(2)->Visible(), c.consulta);
        EXPECT_EQ(w.Toolbar1->Button(QString::fromUtf8("Inclusão"))->Visible(), c.inclusao);
        EXPECT_FALSE(w.Toolbar1->Button(QString::fromUtf8("Alteração"))->Visible());
        EXPECT_TRUE(w.Toolbar1->Button("Print")->Visible());
        EXPECT_EQ(w.Toolbar1->Button("Print")->Caption(), "Relatorio");
        // The fixed lists take no filter.
        w.VS->SetActiveCell(1, 1);
        // The filter button is a toggle, and Press does not click it, so its pressed state is set
        // first.
        w.Toolbar1->Button("Filtro")->SetValue(platform::tbrPressed);
        Press(w, "Filtro");
        // Filtering on the cell ALFA-KVL leaves 1 of the 4 national rows. The other kinds keep
        // their full list, for example both importers.
        EXPECT_EQ(w.VS->MaxRows(), QString(c.kind) == "nacional" ? 1 : c.col1.size());
        w.Unload();
    }
}

TEST_P(WindowsTest, InsuredBrowserRestrictsFiltersAndReloadsOnlyOnRequest) {
    LogOn("ANA", "S");
    frmSegurados w;
    Show(w);
    EXPECT_EQ(Column(*w.VS, 1), QStringList{"BETA-KVL"});
    // Column 5 is the mailbox, so the filter is made from 40000002. ANA's single row matches it
    // and has to survive the filter on top of her restriction.
    w.VS->SetActiveCell(5, 1);
    w.Toolbar1->Button("Filtro")->SetValue(platform::tbrPressed);
    Press(w, "Filtro");
    EXPECT_EQ(Column(*w.VS, 1), QStringList{"BETA-KVL"});
    w.Unload();

    // BASE sees all four parties even with restriction S, as in the group browser.
    LogOn("BASE", "S");
    frmSegurados all;
    Show(all);
    EXPECT_EQ(all.VS->MaxRows(), 4);
    // The row is deleted behind the window's back, so the grid's row count tells whether a reload
    // took place: 4 means the old rows are still shown, 3 means they were read again.
    Db().ExecuteNonQuery("delete from segurados where sg_cgc_averbacao = '333'");
    all.Reactivate();  // as after the find dialog: no reload
    // Lets a reload that was merely queued run, so that the unchanged count really means none was
    // asked for.
    QApplication::processEvents();
    EXPECT_EQ(all.VS->MaxRows(), 4);
    all.bAlimComp = true;  // as the rule editor leaves it
    all.Reactivate();
    // The reload need not be finished when Reactivate returns, so the test waits up to two seconds
    // for the third row count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return all.VS->MaxRows() == 3; }, 2000));
    all.Unload();
}

TEST_P(WindowsTest, InsuredDeleteAsksPerRowAndRemovesOnlyWhatWasDeleted) {
    LogOn("ANA", "N");
    frmSegurados w;
    Show(w);
    w.VS->SetSelection(-1, 1, -1, 3);  // ALFA-KVL, ALFA-2, BETA-KVL
    // The answers are used up in the order the boxes appear, so they must follow the exact
    // sequence: the general question, then one per row, with the error box of the second row in
    // between where that delete is made to fail.
    boxes_.Answer(platform::vbYes);  // the question
    boxes_.Answer(platform::vbYes);  // ALFA-KVL
    boxes_.Answer(platform::vbYes);  // ALFA-2
    if (OnPg()) boxes_.Answer(platform::vbOK);  // the second row's failure
    boxes_.Answer(platform::vbNo);  // BETA-KVL
    // Makes the delete of party 112 fail inside the database, to show that one row's failure
    // neither stops the rows after it nor undoes the row before it.
    if (OnPg()) FailOn("segurados", "delete", "sg_cgc_averbacao", "112");
    Press(w, "Delete");
    const QStringList texts = boxes_.Texts();
    ASSERT_GE(texts.size(), 4) << texts.join("|").toStdString();
    // Text 0 is the general question, so the one for the first row is text 1. With the forced
    // failure its message is text 3 and the question for BETA-KVL is text 4, five in all; without
    // it there are four.
    EXPECT_EQ(texts[1], QString::fromUtf8("Deletando o segurado todos os documentos e dados de apólice do mesmo serão "
                                          "eliminados. Confirma a deleção do segurado ALFA-KVL ."));
    EXPECT_EQ(boxes_.Shown()[1].title, "ALERTA");
    if (OnPg()) {
        // The second row's delete failed and its row stays; the third was answered No.
        ASSERT_EQ(texts.size(), 5);
        EXPECT_TRUE(texts[3].startsWith("Erro ao tentar deletar o segurado.Erro ")) << texts[3].toStdString();
        EXPECT_TRUE(texts[3].contains("falha de teste"));
        EXPECT_EQ(Column(*w.VS, 1), (QStringList{"ALFA-2", "BETA-KVL", "GAMA-KVL"}));
        EXPECT_EQ(Strings("select sg_cgc_averbacao from segurados order by 1"), (QStringList{"112", "222", "333"}));
        // Only ALFA-KVL was really deleted, so only one audit row may exist; the failed delete
        // must not leave one behind.
        EXPECT_EQ(Count("select count(*) from logdelecao"), 1);
    } else {
        EXPECT_EQ(Column(*w.VS, 1), (QStringList{"BETA-KVL", "GAMA-KVL"}));
        EXPECT_EQ(Strings("select sg_cgc_averbacao from segurados order by 1"), (QStringList{"222", "333"}));
    }
    w.Unload();
}

TEST_P(WindowsTest, InsuredEditorLoadsChecksSavesAndRewritesTheBrowsersRow) {
    Db().ExecuteNonQuery("insert into TabSeguradora (seg_fantasia) values ('SEG B'), ('SEG A')");
    // The type X matches none of the three option buttons, so none starts checked, and the save is
    // later expected to store S instead. The code C1 is there to be set to null while the editor
    // is open.
    Db().ExecuteNonQuery("update segurados set sg_seguradora = 'SEG B', sg_dest_tipo = 'X', sg_codigo = 'C1', "
                         "sg_apo_54 = '54-RCTRC/000.123' where sg_cgc_averbacao = '111'");
    frmSegurados w;
    int edits = 0;
    // Takes the place of the browser's own way of opening the editor. The whole body runs inside
    // the double click below, so the browser goes on to rewrite its row only after this function
    // returns.
    w.insuredEditor = [&](frmSegurados* browser) {
        ++edits;
        frmCadSeg e;
        // Ties the editor to the browser that opened it, whose row is checked after the editor
        // closes.
        e.browser = browser;
        Show(e);
        EXPECT_EQ(e.txtFantasiaKVL->text(), "ALFA-KVL");
        EXPECT_EQ(e.txtCxPostal->text(), "40000001");
        EXPECT_FALSE(e.txtCGCKVL->isEnabled());
        EXPECT_EQ(e.cmbSeguradora->currentText(), "SEG B");
        // A policy number shows as it is stored, letters, dashes and points alike.
        EXPECT_EQ(e.txtApo[3]->displayText(), "54-RCTRC/000.123");
        // The combo has one entry more than the table has insurers.
        EXPECT_EQ(e.cmbSeguradora->count(), 1 + Count("select count(*) from TabSeguradora"));
        EXPECT_FALSE(e.optSegurado->isChecked() || e.optCorretor->isChecked() || e.optMervan->isChecked());
        // Typed letters become capitals; the extension box keeps digits and completes them.
        e.txtRazao->clear();
        // The apostrophe is deliberate: the name must pass through the save and back into the grid
        // unchanged.
        QTest::keyClicks(e.txtRazao, "d'avila");
        EXPECT_EQ(e.txtRazao->text(), "D'AVILA");
        // A letter empties the box, including the 1 typed before it.
        QTest::keyClicks(e.txtCGCExt, "1a");
        EXPECT_EQ(e.txtCGCExt->text(), "");
        QTest::keyClicks(e.txtCGCExt, "7");
        // Focus events are delivered only in an active window. Leaving the extension box is what
        // pads 7 to 007, so without this step the padding would not happen.
        e.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
        e.txtCGCExt->setFocus();
        e.txtCGC->setFocus();
        EXPECT_EQ(e.txtCGCExt->text(), "007");
        // Refused: both boxes, nothing written.
        e.txtFantasiaSeg->setText("BETA");
        e.txtCGC->setText("123");
        boxes_.Clear();
        QTest::mouseClick(e.cmdGravar, Qt::LeftButton);
        EXPECT_EQ(boxes_.Texts().size(), 2);
        EXPECT_EQ(Strings("select sg_razao from segurados where sg_cgc_averbacao = '111'"), QStringList{"ALFA LTDA"});
        e.txtFantasiaSeg->setText("NOVA");
        // An empty CNPJ box is accepted; the party's own number 111 is then expected in
        // sg_cgc_seguradora.
        e.txtCGC->setText("");
        QTest::mouseClick(e.cmdGravar, Qt::LeftButton);
        // The second save meets the row that the first one wrote and must not be refused because
        // of it.
        QTest::mouseClick(e.cmdGravar, Qt::LeftButton);
        EXPECT_EQ(boxes_.Texts().mid(2), (QStringList{"Dados gravados.", "Dados gravados."}));
        // Changes the row after the last save, so the browser's handling of a null column can be
        // seen once the editor is closed.
        MainConnection.ExecuteNonQuery("update segurados set sg_codigo = null where sg_cgc_averbacao = '111'");
        QTest::mouseClick(e.cmdVoltar, Qt::LeftButton);
        EXPECT_FALSE(e.isVisible());
    };
    Show(w);
    // This index counts from 0, as the model does, while CellText counts data rows from 1; hence
    // row for the click and row + 1 for the texts.
    const int row = int(Column(*w.VS, 1).indexOf("ALFA-KVL"));
    ASSERT_GE(row, 0);
    QTest::mouseDClick(w.VS->viewport(), Qt::LeftButton, {}, w.VS->visualRect(w.VS->model()->index(row, 0)).center());
    ASSERT_EQ(edits, 1) << boxes_.Texts().join("|").toStdString();
    // Two refusals and two saves, counted from the Clear inside the editor.
    EXPECT_TRUE(boxes_.Texts().size() == 4) << boxes_.Texts().join("|").toStdString();
    EXPECT_EQ(EditMode, EditConsulta);
    EXPECT_EQ(w.VS->CellText(2, row + 1), "NOVA");
    EXPECT_EQ(w.VS->CellText(8, row + 1), "D'AVILA");
    EXPECT_EQ(w.VS->CellText(4, row + 1), "C1");  // became null: keeps its old text
    // The two ALFA parties take the first two rows, so 2 - row is the grid row of the other one:
    // index 0 gives row 2, index 1 gives row 1.
    EXPECT_EQ(w.VS->CellText(2, 2 - row), "ALFA");  // other rows untouched
    db::Recordset rs = Db().Execute("select * from segurados where sg_cgc_averbacao = '111'");
    EXPECT_EQ(rs["sg_cgc_seguradora"].ToString(), "111");
    EXPECT_EQ(rs["sg_cgc_seguradora_ext"].ToString(), "007");
    EXPECT_EQ(rs["sg_seguradora"].ToString(), "SEG B");
    EXPECT_EQ(rs["sg_dest_tipo"].ToString(), "S");
    w.Unload();
}

// A TEST_P suite runs nothing until it is instantiated, so a new suite in this file needs such a
// line too.
PARTIES_KINDS(WindowsTest);

namespace {

// Uses the plain fixture without the parties and groups above, since these tests look only at
// which window opens.
class MenuOpensTest : public PartiesTest {};

// What is active a moment after a click of the menu: the window the button opened (closed
// again at once).
QString OpenedBy(QPushButton* button) {
    QString seen;
    // The timer is armed before the click because seen is read right after it: the click has to
    // keep handling events until the opened window is closed, and this function runs during that
    // time. With neither window active, the result stays empty.
    QTimer::singleShot(50, [&] {
        if (auto* b = qobject_cast<frmSegurados*>(platform::Form::ActiveForm())) {
            // Joins kind and caption, as in "nacional:Segurados", so that a button opening the
            // right window with the wrong kind is caught.
            seen = b->sTipoAverba + ":" + b->Caption();
            b->Unload();
        } else if (auto* g = qobject_cast<frmGrupo*>(platform::Form::ActiveForm())) {
            seen = g->Caption();
            g->Unload();
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return seen;
}

} // namespace

TEST_P(MenuOpensTest, EachButtonOpensItsKindAndTheMenuStaysOpen) {
    frmMenuCad menu;
    menu.ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(OpenedBy(menu.cmd_despachante), "internacionalDESP:Despachante");
    EXPECT_EQ(OpenedBy(menu.cmd_cadastroseg), "nacional:Segurados");
    EXPECT_EQ(OpenedBy(menu.cmd_importador), "internacionalIMP:Importador");
    EXPECT_EQ(OpenedBy(menu.cmdTomador), "Tomador:Tomador");
    // The group window has no kind, so its caption stands alone.
    EXPECT_EQ(OpenedBy(menu.cmd_grupoSeg), "Grupo de Segurados");
    EXPECT_TRUE(menu.isVisible());
    // Each opened window has been closed by now, and the menu must be the active form again.
    EXPECT_EQ(platform::Form::ActiveForm(), &menu);
    menu.Unload();
}

TEST_P(MenuOpensTest, PluggingOpensTheEntriesTheSearchButtonAndAddsThePictures) {
    PlugPartyWindows();
    EXPECT_TRUE(EntryPlugged(mainwin::entrykey::kInsuredParties));
    EXPECT_TRUE(EntryPlugged(mainwin::entrykey::kInsuredGroups));
    for (const char* name : {"frmGrupo", "frmCadGrupo", "frmSegurados_nacional", "frmSegurados_despachante",
                             "frmSegurados_importador", "frmSegurados_tomador", "frmCadSeg", "frmMenuCad",
                             "rpt_Segurados", "frmUsuSeg", "frmConvTomador1", "frmCadEstipulacaoAtz"})
        EXPECT_TRUE(ScreenNames().contains(name)) << name;
    QString seen;
    // Closes the menu from within, since OpenSideWindow is expected to return only after the menu
    // has gone.
    QTimer::singleShot(50, [&] {
        if (auto* m = qobject_cast<frmMenuCad*>(platform::Form::ActiveForm())) {
            seen = "menu";
            m->cmd_sair_Click();
        }
    });
    EXPECT_TRUE(OpenSideWindow(SideWindow::RegistryMenu, nullptr));
    EXPECT_EQ(seen, "menu");
    // The users window's "&Segurados" opens the rights window.
    LogOn("BASE", "S");
    UsuariosFrm users;
    users.ShowForm();
    QTimer::singleShot(50, [&] {
        if (auto* r = qobject_cast<frmUsuSeg*>(platform::Form::ActiveForm())) {
            // Overwrites the "menu" left by the first half; if the rights window did not open, the
            // old text would remain and the comparison would fail.
            seen = "rights";
            r->cmdBot_Click(1);
        }
    });
    QTest::mouseClick(users.cmdSegurados, Qt::LeftButton);
    EXPECT_EQ(seen, "rights");
    users.Unload();
    // The openers and entries are shared by the whole process, so they are emptied again for the
    // tests that follow.
    SetInsuredPartiesOpener({});
    PlugEntry(mainwin::entrykey::kInsuredParties, {});
    PlugEntry(mainwin::entrykey::kInsuredGroups, {});
    SetSideWindowOpener(SideWindow::RegistryMenu, {});
}

PARTIES_KINDS(MenuOpensTest);
