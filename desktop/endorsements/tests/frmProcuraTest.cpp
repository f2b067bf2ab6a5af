// The search window offscreen, its message boxes answered by the script: loading, mode
// switches, the boxes, the selection list limited by user, its find, the search handed to
// the result window, the side buttons' rights.
#include "Clicks.h"
#include "EndorsementBrowser.h"
#include "InstalledDb.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "frmProcura.h"

#include <QTest>
#include <gtest/gtest.h>

using endorsements::BrowseRecordset;
using endorsements::GridQueryDone;
using endorsements::ResetEndorsementBrowser;
using endorsements::SearchCondition;
using endorsements::SetResultWindowOpener;
using endorsements::SetSideWindowOpener;
using endorsements::SideWindow;
using endorsements::frmProcura;

using mainwin::InsuredRestriction;
using mainwin::ResetProgramState;
using mainwin::UserRights;

using platform::Value;

namespace {

// Runs each test once per database kind listed at the end. The user, the rights, the search
// condition and the window openers are global program state, so they are reset before and after a
// test; otherwise one test's user or condition would leak into the next.
class frmProcuraTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        ResetProgramState();
        ResetEndorsementBrowser();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        // The window reads its lists through this same global connection, so the rows inserted
        // below are what the selection grid shows.
        MainConnection.Open(db_->ConnectionString());
        const char* const parties[][3] = {{"Agro", "11111111000111", "40011111"},
                                          {"Bravo", "22222222000122", "40022222"},
                                          {"Carga", "33333333000133", "40033333"}};
        for (const auto& p : parties)
            MainConnection.ExecuteNonQuery(
                "insert into segurados (sg_fantasia, sg_cgc_averbacao, sg_cxpostal) values (?, ?, ?)",
                {p[0], p[1], p[2]});
        // Both users are linked to Bravo alone, by the pair of mailbox and CNPJ. The lower-case
        // "base" is there to be told apart from the built-in "BASE".
        for (const char* user : {"ana", "base"})
            MainConnection.ExecuteNonQuery("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc) "
                                           "values (?, '40022222', '22222222000122')",
                                           {user});
        CurrentUser = "BASE";
        UserRights = "CSTLAMUI";
        // With the restriction on, "BASE" still gets all three insured parties, while other users
        // get their linked ones.
        InsuredRestriction = "S";
        // Copies the condition at the moment of the hand-over, so the list's size counts the
        // searches that got through and its entries stay as they were.
        SetResultWindowOpener([this](frmProcura&) { conditions_ << SearchCondition; });
    }
    void TearDown() override {
        // The window goes first, while its connection is still open and the program state is still
        // set.
        w_.reset();
        ResetEndorsementBrowser();
        MainConnection.Close();
        ResetProgramState();
    }
    // The date must be set before LoadForm, which derives the period from it. A second call
    // destroys the previous window, so a reference kept from an earlier Load must not be used
    // afterwards.
    frmProcura& Load(const QDate& today = QDate(2024, 3, 15)) {
        w_ = std::make_unique<frmProcura>();
        w_->SetToday(today);
        w_->LoadForm();
        return *w_;
    }
    QStringList Column(int col) const {
        QStringList out;
        // Grid rows count from 1; row 0 holds the titles and is left out.
        for (int r = 1; r <= w_->vaSegurado->MaxRows(); ++r) out << w_->vaSegurado->CellText(col, r);
        return out;
    }

    // Members are destroyed in reverse order, so the window goes before the database, the message
    // box script and the regional settings declared above it.
    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<dbtest::InstalledDb> db_;
    std::unique_ptr<frmProcura> w_;
    QStringList conditions_;
};

TEST_P(frmProcuraTest, LoadsTheNationalModeAndThePreviousMonth) {
    frmProcura& w = Load();
    // The period is the whole month before today: 15/03/2024 gives 1 to 29 February, as 2024 is a
    // leap year. The January load further down checks the step back into December of the previous
    // year.
    EXPECT_EQ(w.txtDataInicial->Text(), "01/02/2024");
    EXPECT_EQ(w.txtDataFinal->Text(), "29/02/2024");
    EXPECT_TRUE(w.optAvNac->isChecked());
    EXPECT_TRUE(w.optDtEmbarque->isChecked());
    EXPECT_FALSE(w.pnlAI->isEnabled());
    EXPECT_EQ(w.Label3->text(), "Segurado");
    EXPECT_EQ(Column(1), (QStringList{"Agro", "Bravo", "Carga"}));
    EXPECT_EQ(w.vaSegurado->CellText(1, 0), "Nome segurado");
    EXPECT_EQ(w.cmbFind->count(), 3);
    EXPECT_EQ(w.vaSegurado->Row(), 3);  // the last row, before any click or find
    EXPECT_FALSE(w.cmdExpTarvine->isVisibleTo(&w));
    EXPECT_TRUE(w.cmd_exportar->isVisibleTo(&w));
    // The file database has no international tables.
    EXPECT_EQ(w.optAvInter->isEnabled(), GetParam() == dbtest::InstalledDb::Kind::PostgreSql);
    w.Unload();
    UserRights = "CST";
    // The object expression is evaluated before the argument (C++17 rule), so w_.get() is already
    // the new window, not the one Load has just destroyed.
    EXPECT_FALSE(Load(QDate(2024, 1, 10)).cmd_exportar->isVisibleTo(w_.get()));
    EXPECT_EQ(w_->txtDataInicial->Text(), "01/12/2023");
    EXPECT_EQ(w_->txtDataFinal->Text(), "31/12/2023");
}

TEST_P(frmProcuraTest, LimitedUserListAndRights) {
    // User names are compared with case. The rights still hold every letter from SetUp, so the
    // refusal of the clean-up below comes from the name and not from a missing letter.
    CurrentUser = "base";  // not the built-in user
    frmProcura& w = Load();
    EXPECT_EQ(Column(1), QStringList{"Bravo"});
    testsupport::Click(w.cmd_limpeza);
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_EQ(boxes_.Texts()[0], QString::fromUtf8("Usuário não autorizado. Contate o seu administrador do sistema, "
                                                   "caso queira executar esta opção."));
    boxes_.Clear();
    // This user has no row in ususegurado, so refilling empties the grid and shows one message.
    CurrentUser = "zeca";
    w.FillSelectionGrid();
    EXPECT_EQ(w.vaSegurado->MaxRows(), 0);
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Nenhum segurado selecionado para o seu usuário. Contate o "
                                                            "Administrador do sistema na sua empresa.")});
    // Limpeza for BASE opens the clean-up window (once plugged in).
    int cleanups = 0;
    SetSideWindowOpener(SideWindow::Cleanup, [&](QWidget*) { ++cleanups; });
    CurrentUser = "BASE";
    boxes_.Clear();
    testsupport::Click(w.cmd_limpeza);
    EXPECT_EQ(cleanups, 1);
    EXPECT_TRUE(boxes_.Texts().isEmpty());
}

TEST_P(frmProcuraTest, RegistryMenuThenTheListAgain) {
    frmProcura& w = Load();
    QWidget* owner = nullptr;
    // The opener adds a party while it runs. Delta can appear in the grid only if the window
    // refills the list after the opener has returned.
    SetSideWindowOpener(SideWindow::RegistryMenu, [&](QWidget* o) {
        owner = o;
        MainConnection.ExecuteNonQuery(
            "insert into segurados (sg_fantasia, sg_cgc_averbacao, sg_cxpostal) values ('Delta', '4', '4')");
    });
    testsupport::Click(w.cmd_cadastro);
    EXPECT_EQ(owner, &w);
    EXPECT_EQ(Column(1), (QStringList{"Agro", "Bravo", "Carga", "Delta"}));
}

TEST_P(frmProcuraTest, BoxesAndModeSwitches) {
    frmProcura& w = Load();
    // The digit filter acts on text set by code too, not just on typed keys.
    w.txtChave2->setText("12a");
    EXPECT_EQ(w.txtChave2->text(), "12");
    w.txtChave->setFocus();
    QTest::keyClicks(w.txtChave, "ab");
    EXPECT_EQ(w.txtChave->text(), "AB");
    // One date has a month that does not exist, the other a day February lacks; each must give
    // exactly one box. The handler is called directly, so the test does not depend on focus moving
    // offscreen.
    for (const char* bad : {"01/13/2024", "30/02/2024"}) {
        w.txtDataInicial->SetText(bad);
        w.txtDataInicial_LostFocus();
    }
    EXPECT_EQ(boxes_.Texts(), (QStringList{QString::fromUtf8("Data Inválida"), QString::fromUtf8("Data Inválida")}));
    EXPECT_EQ(boxes_.Shown()[0].title, "Mensagem");
    boxes_.Clear();
    w.txtDataInicial->SetText("");
    w.txtDataInicial_LostFocus();  // blank is accepted here
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    // On the file database the international mode is disabled, so the test ends here and the mode
    // switches are checked on PostgreSQL alone.
    if (!w.optAvInter->isEnabled()) return;
    w.optAvInter->setChecked(true);
    EXPECT_EQ(w.txtChave->text(), "----------");
    EXPECT_FALSE(w.txtChave->isEnabled());
    EXPECT_EQ(w.optDtEmbarque->text(), QString::fromUtf8("Dt Saída"));
    EXPECT_TRUE(w.optDespachante->isChecked());
    EXPECT_EQ(w.lblLocaliza2->text(), QString::fromUtf8("Número da DI:"));
    // The switch fills the first key with dashes and locks it but leaves the second key's digits
    // alone.
    EXPECT_EQ(w.txtChave2->text(), "12");
    EXPECT_EQ(w.vaSegurado->CellText(3, 0), "Terminal despachante");
    w.optImportador->setChecked(true);
    EXPECT_EQ(w.Label3->text(), "Importador");
    // The importer list has two columns instead of three; going back to the national mode must
    // bring the third one back.
    EXPECT_EQ(w.vaSegurado->MaxCols(), 2);
    w.optAvNac->setChecked(true);
    EXPECT_EQ(w.txtChave->text(), "");
    EXPECT_FALSE(w.optImportador->isChecked());
    EXPECT_EQ(w.vaSegurado->MaxCols(), 3);
}

TEST_P(frmProcuraTest, FindInTheList) {
    frmProcura& w = Load();
    testsupport::Click(w.btnPrimeira);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Os campos de pesquisa devem ser preenchidos."});
    boxes_.Clear();
    // Typed key by key, the column box keeps its text: "CNPJ" is not completed to a title.
    testsupport::TypeInto(w.cmbFind, "CNPJ");
    EXPECT_EQ(w.cmbFind->currentText(), "CNPJ");
    w.cmbFind->setCurrentText("CNPJ segurado");
    // "2222" is only the start of Bravo's 22222222000122, so a partial text is enough. The active
    // column ends up as 1 although the match was in the CNPJ column.
    w.txtFind->setText("2222");
    testsupport::Click(w.btnPrimeira);
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    EXPECT_EQ(w.vaSegurado->Row(), 2);
    EXPECT_EQ(w.vaSegurado->Col(), 1);
    w.txtFind->setText("carga");
    w.cmbFind->setCurrentText("Nome segurado");
    testsupport::Click(w.btnPrimeira);
    EXPECT_EQ(w.txtFind->text(), "CARGA");  // upper case: "Carga" is not found
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Registro não encontrado.")});
    // A one-row list: its row is found.
    CurrentUser = "ana";
    w.FillSelectionGrid();
    boxes_.Clear();
    w.cmbFind->setCurrentText("Terminal segurado");
    w.txtFind->setText("4002");
    testsupport::Click(w.btnPrimeira);
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    EXPECT_EQ(w.vaSegurado->Row(), 1);
}

TEST_P(frmProcuraTest, SearchHandsTheConditionToTheResultWindow) {
    frmProcura& w = Load();
    // The arguments are column, then row: this picks Agro in row 1.
    w.vaSegurado_Click(1, 1);
    testsupport::Click(w.cmd_executar);
    ASSERT_EQ(conditions_.size(), 1);
    // The value is the mailbox followed by the CNPJ without a separator: 40011111 and
    // 11111111000111.
    EXPECT_TRUE(conditions_[0].contains("av_cxpostalcgc = '4001111111111111000111'")) << conditions_[0].toStdString();
    // With a result window plugged in, the search hands over the condition and leaves the query
    // undone.
    EXPECT_FALSE(GridQueryDone);
    // A stop at a date message keeps the last condition.
    w.txtDataFinal->SetText("");
    testsupport::Click(w.cmd_executar);
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Data Final não pode estar em branco")});
    EXPECT_EQ(conditions_.size(), 1);
    EXPECT_EQ(SearchCondition, conditions_[0]);
    // Without a result window, the search runs the query alone.
    SetResultWindowOpener({});
    boxes_.Clear();
    w.txtDataFinal->SetText("29/02/2024");
    w.vaSegurado_Click(2, 0);  // the title row
    testsupport::Click(w.cmd_executar);
    // The test inserts no endorsements, so the query succeeds with zero rows: the recordset
    // exists, and the message reports an empty result, not an error.
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Nenhum registro encontrado.")});
    EXPECT_TRUE(GridQueryDone);
    ASSERT_NE(BrowseRecordset, nullptr);
    EXPECT_EQ(BrowseRecordset->RecordCount(), 0);
}

// The kind's name becomes the suffix of each test name, so it must be unique and made of letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Kinds, frmProcuraTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
