// The operation browsers on PostgreSQL and the SQLite file: their lists, filter, delete,
// sort, freeze and hide, the hand-over to the editors and the reload when an editor closes,
// and the refusal of a user without the right "A".
#include "BrowserGlobals.h"
#include "GridTools.h"
#include "OperationsFixture.h"
#include "ProgramState.h"
#include "frmCadExport.h"
#include "frmProgEnvio.h"
#include "frmProgRecebe.h"

#include <QTest>
#include <QTimer>

using mainwin::UserRights;

using operations::OperationBrowser;
using operations::frmCadExport;
using operations::frmProgEnvio;
using operations::frmProgRecebe;

using browser::EditAlteracao;
using browser::EditConsulta;
using browser::EditInclusao;
using browser::EditMode;
using browser::SelectedKey;
using browser::SharedRecordset;

using platform::Grid;

namespace {

class Browsers : public OperationsDb {
protected:
    void SetUp() override {
        OperationsDb::SetUp();
        if (IsSkipped()) return;
        const QString op = "insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo, oe_documento, "
                           "oe_usu_ult_atz, oe_exp, oe_exp_cd_grupo_cli) values (?, ?, ?, ?, ?, ?, ?, ?)";
        const QList<QList<platform::Value>> rows{
            {"002", "001", "ENVIO SUL", "E", "NOTFIS", "ANA", platform::Value::Null(), platform::Value::Null()},
            {"003", "001", "D'AGUA ENVIO", "E", "OCOREN", "BIA", platform::Value::Null(), platform::Value::Null()},
            {"004", "001", "ENVIO NORTE", "E", "NOTFIS", "ANA", platform::Value::Null(), platform::Value::Null()},
            {"005", "001", "RECEBE", "R", "CONEMB", "ANA", platform::Value::Null(), platform::Value::Null()},
            {"006", "001", "EXP GRUPOS", platform::Value::Null(), platform::Value::Null(), "ANA", "S", "G1"},
            {"006", "002", "EXP GRUPOS", platform::Value::Null(), platform::Value::Null(), "ANA", "S", "G2"},
            {"007", "001", "PROGRAMA ERP", "C", platform::Value::Null(), "ANA", "N", platform::Value::Null()},
            {"008", "001", "EXP TODOS", platform::Value::Null(), platform::Value::Null(), "BIA", "S", "TODOS"},
        };
        for (const auto& r : rows) Cn().ExecuteNonQuery(op, r);
        Cn().ExecuteNonQuery("insert into progdestino (pd_cd_operacao, pd_cxpostal) values ('002', '40011111')");
        Cn().ExecuteNonQuery("insert into progdestino (pd_cd_operacao, pd_cxpostal) values ('004', '40022222')");
        Cn().ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao) values "
                             "('000001', 'S', '2', '002')");
    }
    template <typename B>
    void Show(B& b) {
        b.resize(700, 420);
        b.ShowForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    }
    static QStringList Column(const Grid& g, int col) {
        QStringList out;
        for (int r = 1; r <= g.MaxRows(); ++r) out << g.CellText(col, r);
        return out;
    }
    static void Press(OperationBrowser& b, const QString& key) { b.GridBrowserToolbar(b.Toolbar1->Button(key)); }
    static void Toggle(OperationBrowser& b, const QString& key, bool down) {
        b.Toolbar1->Button(key)->SetValue(down ? platform::tbrPressed : platform::tbrUnpressed);
        Press(b, key);
    }
};

} // namespace

TEST_P(Browsers, SendBrowserListsFiltersSortsAndDeletesWithPartnersAndSchedules) {
    frmProgEnvio b;
    Show(b);
    Grid& vs = *b.VS;
    EXPECT_EQ(b.windowTitle(), QString::fromUtf8("Operações de Envio"));
    EXPECT_EQ(vs.MaxCols(), 4);
    EXPECT_EQ(vs.CellText(1, 0), QString::fromUtf8("Código KV&L"));
    EXPECT_EQ(Column(vs, 2), (QStringList{"D'AGUA ENVIO", "ENVIO NORTE", "ENVIO SUL"}));
    EXPECT_EQ(Column(vs, 3), (QStringList{"OCOREN", "NOTFIS", "NOTFIS"}));
    EXPECT_FALSE(b.Toolbar1->Button(QString::fromUtf8("Alteração"))->Visible());
    EXPECT_TRUE(b.Toolbar1->Button("Hide")->Visible());

    // A filter on a value holding a quote is a bound value like any other.
    vs.SetActiveCell(2, 1);
    Toggle(b, "Filtro", true);
    EXPECT_EQ(Column(vs, 1), QStringList{"003"});
    Toggle(b, "Filtro", false);
    EXPECT_EQ(vs.MaxRows(), 3);
    // Whole columns: the value of the active row; with no rows the toggle springs back.
    vs.SetActiveCell(3, 2);
    vs.SetSelection(3, -1, 3, -1);
    Toggle(b, "Filtro", true);
    EXPECT_EQ(Column(vs, 1), (QStringList{"004", "002"}));
    Toggle(b, "Filtro", false);

    // Sort by the clicked header; freeze it; hide a column and bring it back.
    b.VS_Click(1, 0);
    Press(b, "Desc");
    EXPECT_EQ(Column(vs, 1), (QStringList{"004", "003", "002"}));
    EXPECT_EQ(b.cboFields->currentText(), QString::fromUtf8("Código KV&L"));
    Toggle(b, "Frozzen", true);
    EXPECT_EQ(vs.ColsFrozen(), 1);
    Toggle(b, "Frozzen", false);
    EXPECT_EQ(vs.ColsFrozen(), 0);
    vs.SetSelection(3, 1, 3, 1);
    boxes_.Answer(platform::vbYes);
    Press(b, "Hide");
    EXPECT_TRUE(vs.ColHidden(3));
    boxes_.Answer(platform::vbYes);
    Press(b, "RetornaHide");
    EXPECT_FALSE(vs.ColHidden(3));

    // A whole sheet ignores every button, Close included.
    vs.SetSelection(-1, -1, -1, -1);
    Press(b, "Close");
    EXPECT_TRUE(b.isVisible());

    // Delete of two whole rows: the operations, their partners and their schedule rows.
    b.LoadGrid(false);
    vs.SetSelection(-1, 2, -1, 3);  // ENVIO NORTE, ENVIO SUL
    boxes_.Clear();
    boxes_.Answer(platform::vbYes);
    Press(b, "Delete");
    EXPECT_EQ(boxes_.Texts().value(0), "Deseja realmente apagar este(s) registro(s). Digite sim para confirmar ou não "
                                       "para cancelar.");
    EXPECT_EQ(Column(vs, 1), QStringList{"003"});
    EXPECT_EQ(Rows("select count(*) from progdestino"), QStringList{"0"});
    EXPECT_EQ(Rows("select count(*) from tabprogramacao"), QStringList{"0"});
    EXPECT_EQ(Rows("select count(*) from taboperacao where oe_tipo = 'R'"), QStringList{"1"});
    // A single cell: nothing asked, nothing deleted.
    vs.SetSelection(1, 1, 1, 1);
    boxes_.Clear();
    Press(b, "Delete");
    EXPECT_TRUE(boxes_.Shown().isEmpty());
    b.Unload();
}

TEST_P(Browsers, EnterConsultaAndInclusaoHandOverAndTheEditorsClosingReloads) {
    frmProgEnvio b;
    QList<QPair<int, QStringList>> opened;
    b.editorStandIn = [&] {
        QStringList rows;
        if (EditMode != EditInclusao)
            for (; !SharedRecordset.Eof(); SharedRecordset.MoveNext())
                rows << SelectedKey + ":" + SharedRecordset["oe_seq"].ToString();
        opened.append({EditMode, rows});
        Cn().ExecuteNonQuery("update taboperacao set oe_ds_operacao = 'ZULU' where oe_cd_operacao = '003'");
        // A window shown and closed, as the editor is: its closing activates the browser.
        platform::Form editor;
        QTimer::singleShot(0, &editor, [&] { editor.Unload(); });
        editor.ShowModal(&b);
    };
    Show(b);
    Grid& vs = *b.VS;
    vs.SetActiveCell(2, 1);  // 003
    vs.setFocus();
    QTest::keyClick(&vs, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], qMakePair(int(EditAlteracao), QStringList{"003:001"}));
    // The activation after the editor reloads the list in its order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Column(vs, 2).last() == "ZULU"; }, 3000));
    vs.SetActiveCell(1, 1);
    Press(b, "Consulta");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].first, int(EditConsulta));
    Press(b, QString::fromUtf8("Inclusão"));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2], qMakePair(int(EditInclusao), QStringList{}));
    // An operation deleted meanwhile opens nothing.
    Cn().ExecuteNonQuery("delete from taboperacao where oe_cd_operacao = '004'");
    vs.SetActiveCell(1, 1);
    Press(b, "Consulta");
    EXPECT_EQ(opened.size(), 3);
    b.Unload();
}

TEST_P(Browsers, ExportBrowserGivesOneLinePerCodeAndOnceUnlockedListsAndFiltersThePrograms) {
    frmCadExport b;
    Show(b);
    Grid& vs = *b.VS;
    EXPECT_EQ(b.windowTitle(), QString::fromUtf8("Operações de Exportação"));
    EXPECT_EQ(vs.MaxCols(), 3);
    EXPECT_EQ(Column(vs, 1), (QStringList{"006", "008"}));
    EXPECT_TRUE(b.sSenhaKVL.isEmpty());
    b.sSenhaKVL = "TRUE";
    b.LoadGrid(false);
    EXPECT_EQ(Column(vs, 2), (QStringList{"EXP GRUPOS", "EXP TODOS", "PROGRAMA ERP"}));
    // The filter narrows the export operations and the programs alike.
    vs.SetActiveCell(3, 1);  // ANA
    Toggle(b, "Filtro", true);
    EXPECT_EQ(Column(vs, 1), (QStringList{"006", "007"}));
    Toggle(b, "Filtro", false);
    // The export delete takes every row of the code and its schedule rows.
    Cn().ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao) values "
                         "('000002', 'S', '2', '006')");
    vs.SetSelection(-1, 1, -1, 1);
    boxes_.Answer(platform::vbYes);
    Press(b, "Delete");
    EXPECT_EQ(Rows("select count(*) from taboperacao where oe_cd_operacao = '006'"), QStringList{"0"});
    EXPECT_EQ(Rows("select pg_cd_operacao from tabprogramacao"), QStringList{"002"});
    b.Unload();
    // A new load is locked again.
    frmCadExport again;
    Show(again);
    EXPECT_EQ(Column(*again.VS, 1), QStringList{"008"});
    again.Unload();
}

TEST_P(Browsers, ReceiveBrowserHidesTheColumnButtonsAndAnEmptyListSaysSo) {
    frmProgRecebe b;
    Show(b);
    EXPECT_EQ(b.windowTitle(), QString::fromUtf8("Operações de Recebimento"));
    EXPECT_EQ(Column(*b.VS, 1), QStringList{"005"});
    for (const char* key : {"Frozzen", "Hide", "RetornaHide"}) EXPECT_FALSE(b.Toolbar1->Button(key)->Visible()) << key;
    EXPECT_FALSE(b.Toolbar1->Button(15)->Visible());
    EXPECT_TRUE(b.Toolbar1->Button(13)->Visible());
    Cn().ExecuteNonQuery("delete from taboperacao");
    boxes_.Clear();
    b.LoadGrid(false);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Nenhum registro encontrado."});
    int opened = 0;
    b.editorStandIn = [&] { ++opened; };
    QTest::keyClick(b.VS, Qt::Key_Return);
    Press(b, "Consulta");
    EXPECT_EQ(opened, 0);
    b.Unload();
}

TEST_P(Browsers, AUserWithoutTheRightIsRefusedByEveryBrowser) {
    UserRights = "CSTLMUI";
    frmProgEnvio send;
    frmProgRecebe receive;
    frmCadExport exports;
    for (OperationBrowser* b : std::initializer_list<OperationBrowser*>{&send, &receive, &exports}) {
        boxes_.Clear();
        b->ShowModal(nullptr);
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Usuário não autorizado. Contate o seu administrador do "
                                                                "sistema, caso queira executar esta opção.")});
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Browsers, kBothKinds, KindTestName);
