// The grid-browser family through one small member over the groups table, on PostgreSQL
// and on the Access kind, and its statement building without a window.
#include "GroupsBrowserSample.h"
#include "GridTools.h"
#include "InstalledDb.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using browser::BrowserTable;
using browser::EditAlteracao;
using browser::EditConsulta;
using browser::FilterCondition;
using browser::GroupsBrowserSample;
using browser::ListStatement;
using browser::ResetBrowserGlobals;
using browser::RowEditorStatement;
using browser::SqlCondition;
using browser::SqlStatement;

using platform::Grid;
using platform::Value;

namespace {

class GridBrowserTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        ResetBrowserGlobals();
        const struct { const char* code; const char* name; const char* user; QDateTime at; } rows[] = {
            {"G003", "Carga Sul", "ANA", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))},
            {"G001", "Agro Norte", "BASE", QDateTime(QDate(2024, 3, 6), QTime(8, 0, 0))},
            {"G002", "Bravo", "ANA", QDateTime(QDate(2024, 3, 5), QTime(23, 59, 0))},
        };
        for (const auto& r : rows)
            db_->Connection().ExecuteNonQuery(
                "insert into grupo (gr_cd_grupo, gr_nome, gr_data_ult_atz, gr_usu_ult_atz) values (?, ?, ?, ?)",
                {r.code, r.name, r.at, r.user});
        browser_ = std::make_unique<GroupsBrowserSample>(db_->Connection());
        browser_->resize(660, 454);
    }
    void TearDown() override {
        if (browser_) browser_->Unload();
        browser_.reset();
        ResetBrowserGlobals();
    }
    void Show() {
        browser_->ShowForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser_.get()));
    }
    QStringList Column(int col) const {
        QStringList out;
        for (int r = 1; r <= browser_->VS->MaxRows(); ++r) out << browser_->VS->CellText(col, r);
        return out;
    }
    void Press(const QString& key) { browser_->GridBrowserToolbar(browser_->Toolbar1->Button(key)); }
    void Toggle(const QString& key, bool pressed) {
        browser_->Toolbar1->Button(key)->SetValue(pressed ? platform::tbrPressed : platform::tbrUnpressed);
        Press(key);
    }

    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<dbtest::InstalledDb> db_;
    std::unique_ptr<GroupsBrowserSample> browser_;
};

} // namespace

TEST_P(GridBrowserTest, ActivationLoadsTheListLockedInItsOrderAndFilterNarrowsIt) {
    Show();
    Grid& vs = *browser_->VS;
    EXPECT_EQ(browser_->windowTitle(), "Grupo de Segurados");
    EXPECT_EQ(vs.MaxCols(), 4);
    EXPECT_EQ(vs.CellText(4, 0), "Código KV&L");
    EXPECT_EQ(browser_->cboFields->count(), 4);
    EXPECT_EQ(Column(1), (QStringList{"Agro Norte", "Bravo", "Carga Sul"}));
    EXPECT_EQ(Column(2)[0], "06/03/2024 08:00:00");
    vs.SetRow(2); vs.SetCol(1);
    EXPECT_TRUE(vs.Lock());
    EXPECT_TRUE(boxes_.Shown().isEmpty());

    // Filtro on a text cell lists the rows with that text; released, all of them.
    vs.SetActiveCell(3, 2);  // Bravo, ANA
    Toggle("Filtro", true);
    EXPECT_EQ(Column(1), (QStringList{"Bravo", "Carga Sul"}));
    EXPECT_EQ(browser_->Toolbar1->Button("Filtro")->Value(), platform::tbrPressed);
    Toggle("Filtro", false);
    EXPECT_EQ(vs.MaxRows(), 3);
    // On the date held as text the day is compared, whatever the time.
    vs.SetActiveCell(2, 3);  // Carga Sul, 05/03/2024 10:20:30
    Toggle("Filtro", true);
    EXPECT_EQ(Column(1), (QStringList{"Bravo", "Carga Sul"}));
    Toggle("Filtro", false);
    // The user restriction joins the filter with AND.
    browser_->restrictToUser = "ANA";
    vs.SetActiveCell(1, 2);  // Bravo
    Toggle("Filtro", true);
    EXPECT_EQ(Column(1), (QStringList{"Bravo"}));
    // Whole rows selected: the toggle pops up, nothing is loaded.
    vs.SetSelection(-1, 1, -1, 1);
    Toggle("Filtro", true);
    EXPECT_EQ(browser_->Toolbar1->Button("Filtro")->Value(), platform::tbrUnpressed);
    // An empty result says so and leaves the grid empty.
    db_->Connection().ExecuteNonQuery("delete from grupo");
    browser_->LoadGrid(false);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Nenhum registro encontrado."}) << boxes_.Texts().join("|").toStdString();
    EXPECT_EQ(vs.MaxRows(), 0);
}

TEST_P(GridBrowserTest, EditorsGetTheModeAndKeyAndTheirClosingReloads) {
    Show();
    Grid& vs = *browser_->VS;
    vs.SetActiveCell(2, 3);  // Carga Sul, G003
    const int loadsBefore = browser_->loads;
    Press("Consulta");
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser_->loads >= loadsBefore + 4; }, 3000));
    ASSERT_EQ(browser_->editor.opened.size(), 1);
    EXPECT_EQ(browser_->editor.opened[0], qMakePair(int(EditConsulta), QString("G003")));
    EXPECT_EQ(BrowserTable, "grupo");
    // Enter in the grid opens in Alteração mode; the editor's closing reloads the list.
    vs.SetActiveCell(1, 1);
    db_->Connection().ExecuteNonQuery("update grupo set gr_nome = 'Zeta' where gr_cd_grupo = 'G001'");
    vs.setFocus();
    QTest::keyClick(&vs, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Column(1).last() == "Zeta"; }, 3000));
    EXPECT_EQ(browser_->editor.opened.last(), qMakePair(int(EditAlteracao), QString("G001")));
    // The corner selects the whole grid: every key, Close too, does nothing.
    vs.SetSelection(-1, -1, -1, -1);
    Press("Close");
    Press("Consulta");
    EXPECT_TRUE(browser_->isVisible());
    EXPECT_EQ(browser_->editor.opened.size(), 2);
}

TEST_P(GridBrowserTest, DeleteAsksForWholeRowsAndReloads) {
    Show();
    Grid& vs = *browser_->VS;
    vs.SetActiveCell(1, 1);
    Press("Delete");  // a single cell: nothing asked
    EXPECT_TRUE(boxes_.Shown().isEmpty());
    vs.SetSelection(-1, 1, -1, 2);
    boxes_.Answer(platform::vbNo);
    Press("Delete");
    EXPECT_TRUE(browser_->deleted.isEmpty());
    ASSERT_EQ(boxes_.Shown().size(), 1);
    EXPECT_EQ(boxes_.Shown()[0].title, "Confirme...");
    vs.SetSelection(-1, 1, -1, 2);
    boxes_.Answer(platform::vbYes);
    Press("Delete");
    EXPECT_EQ(browser_->deleted, (QStringList{"G001", "G002"}));
    EXPECT_EQ(Column(1), QStringList{"Carga Sul"});
}

TEST_P(GridBrowserTest, SortFreezeAndHideColumns) {
    Show();
    Grid& vs = *browser_->VS;
    // Asc/Desc after a header click sort by that column and show it in the chooser.
    browser_->VS_Click(4, 0);
    Press("Desc");
    EXPECT_EQ(Column(4), (QStringList{"G003", "G002", "G001"}));
    EXPECT_EQ(browser_->cboFields->currentText(), "Código KV&L");
    // Closing the find dialog activates the browser again: the sort is dropped.
    QTimer::singleShot(0, [] {
        if (QWidget* find = QApplication::activeModalWidget()) find->close();
    });
    Press("Find");
    EXPECT_EQ(Column(4), (QStringList{"G001", "G002", "G003"}));
    // Frozzen with nothing chosen and no header clicked pops up and freezes nothing.
    browser_->cboFields_Click();
    browser_->cboFields->setCurrentIndex(-1);
    Toggle("Frozzen", true);
    EXPECT_EQ(browser_->Toolbar1->Button("Frozzen")->Value(), platform::tbrUnpressed);
    EXPECT_EQ(vs.ColsFrozen(), 0);
    // A hidden column chosen: the message, and the toggle pops up.
    vs.SetColHidden(3, true);
    browser_->cboFields->setCurrentIndex(2);
    Toggle("Frozzen", true);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Não é possível congelar esta coluna, ela se encontra escondida."});
    EXPECT_EQ(vs.ColsFrozen(), 0);
    // A chosen column freezes with the blue border on its right side; released, it goes.
    browser_->cboFields->setCurrentIndex(1);
    Toggle("Frozzen", true);
    EXPECT_EQ(vs.ColsFrozen(), 2);
    EXPECT_EQ(browser_->FrozenColumn(), 2);
    EXPECT_EQ(vs.CellBorderAt(2, 3), Grid::BorderRight);
    Toggle("Frozzen", false);
    EXPECT_EQ(vs.ColsFrozen(), 0);
    EXPECT_EQ(vs.CellBorderAt(2, 3), 0);
    // Hide asks, then hides the selected columns; RetornaHide shows them all again.
    vs.SetSelection(1, -1, 2, -1);
    boxes_.Answer(platform::vbYes);
    Press("Hide");
    EXPECT_TRUE(vs.ColHidden(1));
    EXPECT_TRUE(vs.ColHidden(2));
    boxes_.Answer(platform::vbYes);
    Press("RetornaHide");
    EXPECT_FALSE(vs.ColHidden(1));
    EXPECT_FALSE(vs.ColHidden(3));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GridBrowserTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

TEST(GridBrowserLogic, FilterConditionsByCellKindAndDatabaseKind) {
    struct Case { DbKind db; const char* kind; bool dateText; const char* value; const char* sql; Value param; };
    const Case cases[] = {
        {DbKind::PostgreSql, "TE", false, "Bravo", "f = ?", Value("Bravo")},
        {DbKind::PostgreSql, "TH", false, "x", "f = ?", Value("x")},
        {DbKind::Access, "I", false, "42", "f = ?", Value(qint64(42))},
        {DbKind::PostgreSql, "D2", false, "1234,50", "f = ?", Value(1234.5)},
        {DbKind::PostgreSql, "D3", false, "0,125", "f = ?", Value(0.125)},
        {DbKind::PostgreSql, "D", false, "05/03/2024", "To_Char(f, 'dd/mm/yyyy') = ?", Value("05/03/2024")},
        {DbKind::SqlServer2005, "DC", false, "05/03/2024", "convert(char(10), f, 103) = ?", Value("05/03/2024")},
        {DbKind::Oracle, "TE", true, "05/03/2024 10:20:30", "to_char(f, 'dd/mm/yyyy') = ?", Value("05/03/2024")},
        {DbKind::Access, "TE", true, "05/03/2024 10:20:30", "strftime('%d/%m/%Y', f) = ?", Value("05/03/2024")},
        {DbKind::PostgreSql, "H", false, "10:20:30", "To_Char(f, 'hh24:mi:ss') = ?", Value("10:20:30")},
        {DbKind::SqlServer, "H", false, "10:20:30", "convert(char(8), f, 114) = ?", Value("10:20:30")},
        {DbKind::Access, "H", false, "10:20:30", "strftime('%H:%M:%S', f) = ?", Value("10:20:30")},
    };
    for (const Case& c : cases) {
        const SqlCondition cond = FilterCondition(c.db, "f", c.kind, c.dateText, c.value);
        EXPECT_EQ(cond.text, c.sql) << c.kind << " " << c.value;
        ASSERT_EQ(cond.params.size(), 1) << c.kind;
        EXPECT_EQ(cond.params[0].ToString(), c.param.ToString()) << c.kind << " " << c.value;
    }
    EXPECT_TRUE(FilterCondition(DbKind::PostgreSql, "f", "CHECK", false, "1").IsEmpty());

    const SqlStatement list = ListStatement("select * from grupo", {{"a = ?", {1}}, {}, {"b = ?", {2}}}, "gr_nome");
    EXPECT_EQ(list.sql, "select * from grupo where a = ? and b = ? order by gr_nome");
    EXPECT_EQ(ListStatement("select * from t WHERE x = 1", {{"a = ?", {1}}}, {}).sql, "select * from t WHERE x = 1 and a = ?");
    const SqlStatement row = RowEditorStatement("grupo", {{4, "gr_cd_grupo", "A"}, {2, "n", "N"}, {}, {}}, {"G1", "7", "", ""});
    EXPECT_EQ(row.sql, "select * from grupo where gr_cd_grupo = ? and n = ?");
    EXPECT_EQ(row.params[0].ToString(), "G1");
    EXPECT_TRUE(row.params[1].IsNumber());
}
