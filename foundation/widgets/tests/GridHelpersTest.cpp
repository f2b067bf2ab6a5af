/*
 * Checks the helpers that set up, sort, search and trim a grid, reading the results back from a
 * real Grid. Column returns a column's texts in row order, so one comparison covers order, content
 * and row count. ReadKind returns the type settings of a column and leaves that column current,
 * which later reads in the same test rely on. Each test builds its own grid, so the tests can run
 * in any order.
 */
#include "FuncSpread.h"
#include "TB.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using platform::Grid;

namespace {

// Starts at row 1, as row 0 holds the headers.
QStringList Column(const Grid& g, int col) {
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r) out << g.CellText(col, r);
    return out;
}

struct KindOf {
    int type, align, places;
    bool hidden;
};

KindOf ReadKind(Grid& g, int col) {
    // The type properties are read for the current column, so it has to be set first; ColHidden
    // takes the column as an argument.
    g.SetCol(col);
    return {g.CellType(), g.TypeHAlign(), g.TypeFloatDecimalPlaces(), g.ColHidden(col)};
}

} // namespace

TEST(FuncSpread, SetupGridAppendsTheHiddenDeletionMarkColumn) {
    Grid g;
    // Seven rows beforehand show that the setup resets the count to 0.
    g.SetMaxRows(7);
    QStringList headers{"Codigo", "Operação", "Valor"};
    QList<double> widths{8, 30, 10};
    QStringList kinds{"TE", "TC", "D3"};
    FuncSpread::SetupGrid(g, headers, widths, kinds);
    EXPECT_EQ(g.MaxCols(), 4);
    EXPECT_EQ(g.MaxRows(), 0);
    // The setup extends the caller's own lists: three entries become four, the last for the mark
    // column.
    EXPECT_EQ(headers.size(), 4);
    EXPECT_EQ(widths.last(), 0);
    EXPECT_EQ(kinds.last(), "TC");
    EXPECT_EQ(g.CellText(4, 0), "Se esta deletado");
    EXPECT_EQ(g.CellText(2, 0), "Operação");
    EXPECT_EQ(g.ColWidth(4), 0);
    // This call counts columns from 0, so 3 is grid column 4, the mark column with width 0.
    EXPECT_TRUE(g.isColumnHidden(3));
    EXPECT_EQ(ReadKind(g, 4).align, Grid::TypeHAlignCenter);
    EXPECT_EQ(ReadKind(g, 3).places, 3);
    EXPECT_EQ(g.OperationMode(), Grid::OperationModeSingle);
    EXPECT_EQ(g.UserResizeRow(), Grid::UserResizeOff);
    EXPECT_EQ(g.ColWidth(2), 30);
}

TEST(GridKinds, EachModuleSetsTheKindsItKnowsAndLeavesOthersAtTheDefault) {
    // The expected settings for one kind code. inFuncSpread tells whether FuncSpread knows the
    // code; for TB the test works that out from the code itself. An empty min means that no lower
    // limit is compared.
    struct Case { const char* code; int type, align, places; bool hidden; bool inFuncSpread; QString min; };
    const Case cases[] = {
        {"CHECK", Grid::CellTypeCheckBox, Grid::TypeHAlignCenter, 2, false, false, {}},
        {"TE", Grid::CellTypeEdit, Grid::TypeHAlignLeft, 2, false, true, {}},
        {"TC", Grid::CellTypeEdit, Grid::TypeHAlignCenter, 2, false, true, {}},
        {"TH", Grid::CellTypeEdit, Grid::TypeHAlignLeft, 2, true, false, {}},
        {"D", Grid::CellTypeDate, Grid::TypeHAlignCenter, 2, false, true, {}},
        {"DC", Grid::CellTypeDate, Grid::TypeHAlignCenter, 2, false, false, {}},
        {"H", Grid::CellTypeTime, Grid::TypeHAlignCenter, 2, false, true, {}},
        {"I", Grid::CellTypeInteger, Grid::TypeHAlignRight, 2, false, true, {}},
        {"D0", Grid::CellTypeFloat, Grid::TypeHAlignRight, 2, false, true, "-9999999999.99"},
        {"D2", Grid::CellTypeFloat, Grid::TypeHAlignRight, 2, false, false, "-9999999999.99"},
        {"D3", Grid::CellTypeFloat, Grid::TypeHAlignRight, 3, false, true, "-9999999999.999"},
        {"D4", Grid::CellTypeFloat, Grid::TypeHAlignRight, 4, false, true, "-9999999999.9999"},
        {"D6", Grid::CellTypeFloat, Grid::TypeHAlignRight, 6, false, false, "-99999999999.999999"},
        {"D10", Grid::CellTypeFloat, Grid::TypeHAlignRight, 10, false, false, "-99999.9999999999"},
        {"te", Grid::CellTypeEdit, Grid::TypeHAlignLeft, 2, false, false, {}},
        {"X", Grid::CellTypeEdit, Grid::TypeHAlignLeft, 2, false, false, {}},
    };
    // The same table runs through both modules, first FuncSpread and then TB.
    for (bool tb : {false, true}) {
        QStringList kinds;
        for (const Case& c : cases) kinds << c.code;
        Grid g;
        // One column for each code: cases[k] is read back from column k + 1.
        g.SetMaxCols(int(kinds.size()));
        g.SetMaxRows(2);
        // Start every column from a kind no code gives, so "sets nothing" shows.
        g.SetRow(-1); g.SetCol(-1); g.SetCellType(Grid::CellTypeStaticText); g.SetTypeHAlign(Grid::TypeHAlignRight);
        if (tb) TB::SetGridColumnTypes(g, kinds); else FuncSpread::SetGridColumnTypes(g, kinds);
        // The setter must not leave block mode switched on for its caller.
        EXPECT_FALSE(g.BlockMode());
        for (int k = 0; k < kinds.size(); ++k) {
            const Case& c = cases[k];
            // TB knows every code in the table except "te" and "X". The lower-case "te" shows that
            // codes are compared with letter case.
            const bool known = tb ? (QString(c.code) == QString(c.code).toUpper() && QString(c.code) != "X") : c.inFuncSpread;
            const KindOf got = ReadKind(g, k + 1);
            if (!known) {
                EXPECT_EQ(got.type, Grid::CellTypeStaticText) << c.code << " tb=" << tb;
                EXPECT_EQ(got.align, Grid::TypeHAlignRight) << c.code << " tb=" << tb;
                // Still having the static text type and right alignment given at the start proves
                // that the column was not touched.
                continue;
            }
            EXPECT_EQ(got.type, c.type) << c.code;
            EXPECT_EQ(got.align, c.align) << c.code;
            EXPECT_EQ(got.places, c.places) << c.code;
            EXPECT_EQ(got.hidden, c.hidden) << c.code;
            // TypeFloatMin answers for the column ReadKind has just made current. The limit
            // carries as many decimals as the column: D3 ends in .999 and D4 in .9999.
            if (!c.min.isEmpty()) {
                EXPECT_EQ(g.TypeFloatMin(), c.min) << c.code;
            }
            if (c.type == Grid::CellTypeDate) {
                EXPECT_TRUE(g.TypeDateCentury());
                EXPECT_EQ(g.TypeDateFormat(), 1);
                EXPECT_FALSE(g.TypeSpin());
            }
            if (c.type == Grid::CellTypeTime) {
                EXPECT_EQ(g.TypeTime24Hour(), 1);
                EXPECT_TRUE(g.TypeTimeSeconds());
            }
        }
    }
}

TEST(Inispread, IsTheFuncSpreadSetupWithEveryKind) {
    Grid g;
    QStringList headers{"Nome", "Ativo"};
    QList<double> widths{20, 4};
    QStringList kinds{"TE", "CHECK"};
    Inispread(g, headers, widths, kinds);
    // Two headers plus the appended mark column.
    EXPECT_EQ(g.MaxCols(), 3);
    EXPECT_EQ(g.CellText(3, 0), "Se esta deletado");
    g.SetCol(2);
    // FuncSpread's own type setter leaves CHECK alone, so a check box here shows that the wider
    // set of kinds was applied.
    EXPECT_EQ(g.CellType(), Grid::CellTypeCheckBox);
}

TEST(TB, SetupGridFillsTheFieldChoiceListInColumnOrder) {
    Grid g;
    QComboBox fields;
    // Here the widths come before the headers, and no mark column is appended: three headers give
    // three columns.
    TB::SetupGrid(g, {8, 0, 12}, {"Código", "Oculta", "Nome"}, {"TE", "TH", "D2"}, &fields);
    EXPECT_EQ(g.MaxCols(), 3);
    EXPECT_EQ(g.OperationMode(), Grid::OperationModeNormal);
    EXPECT_EQ(g.UserResizeCol(), Grid::UserResizeOff);
    EXPECT_EQ(g.ScrollBars(), Grid::ScrollBarsBoth);
    EXPECT_TRUE(g.DisplayRowHeaders());
    ASSERT_EQ(fields.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fields.itemText(i), g.CellText(i + 1, 0));
        // The hidden column 2 keeps its entry too, so list index i stands for column i + 1
        // throughout.
        EXPECT_EQ(fields.itemData(i).toInt(), i + 1);
    }
    EXPECT_TRUE(g.ColHidden(2));
    // A list shorter than the grid sets what it has.
    TB::SetGridHeaders(g, {"A"});
    // Only column 1 is renamed; column 3 keeps "Nome" because the list ended before it.
    EXPECT_EQ(g.CellText(1, 0), "A");
    EXPECT_EQ(g.CellText(3, 0), "Nome");
}

TEST(TB, SortGridAscendsForOrderOneAndDescendsForAnyOther) {
    Grid g;
    TB::SetupGrid(g, {5, 5}, {"N", "T"}, {"I", "TE"});
    g.SetMaxRows(4);
    const QStringList numbers{"10", "2", "33", "4"};
    for (int r = 1; r <= 4; ++r) {
        g.SetCellText(1, r, numbers[r - 1]);
        g.SetCellText(2, r, "t" + numbers[r - 1]);
    }
    TB::SortGrid(1, 1, g);
    // The integer kind makes the order numeric; compared as texts, "10" would come before "2".
    EXPECT_EQ(Column(g, 1), QStringList({"2", "4", "10", "33"}));
    // The second column follows the first, so whole rows move and not single cells.
    EXPECT_EQ(Column(g, 2), QStringList({"t2", "t4", "t10", "t33"}));
    for (int order : {0, 2, 7}) {
        // Back to ascending before each case, so that a descending result cannot be left over from
        // the previous order.
        TB::SortGrid(1, 1, g);
        TB::SortGrid(1, order, g);
        EXPECT_EQ(Column(g, 1), QStringList({"33", "10", "4", "2"})) << order;
    }
}

TEST(GridColumnContains, MatchesWholeCellsWithLetterCase) {
    Grid g;
    g.SetMaxCols(2);
    EXPECT_FALSE(GridColumnContains(g, "", 1));
    g.SetMaxRows(3);
    g.SetCellText(2, 1, "ABC123");
    g.SetCellText(2, 2, "abc");
    EXPECT_TRUE(GridColumnContains(g, "abc", 2));
    // A hit leaves the matching row as the grid's current row.
    EXPECT_EQ(g.Row(), 2);
    // "ABC" is only the beginning of "ABC123" and differs from "abc" in letter case, so neither
    // row counts.
    EXPECT_FALSE(GridColumnContains(g, "ABC", 2));
    EXPECT_FALSE(GridColumnContains(g, "abc", 1));
}

TEST(DeleteSelectedRows, DeletesTheSelectedRowsAndShrinksTheRowCount) {
    Grid g;
    QStringList headers{"Nome"};
    QList<double> widths{10};
    QStringList kinds{"TE"};
    FuncSpread::SetupGrid(g, headers, widths, kinds);
    // The setup chose single selection; this mode allows several selected rows. The row count is
    // also set after the setup, which resets it to 0.
    g.SetOperationMode(Grid::OperationModeExtended);
    g.SetMaxRows(5);
    for (int r = 1; r <= 5; ++r) g.SetCellText(1, r, QString("linha %1").arg(r));
    // No selected row: nothing changes.
    DeleteSelectedRows(g);
    EXPECT_EQ(g.MaxRows(), 5);
    g.SetRowSelected(2, true);
    // Two neighbouring rows are the delicate case: deleting row 2 moves row 3 up into its place,
    // where a plain upward loop would skip it.
    g.SetRowSelected(3, true);
    g.SetRow(1);
    g.SetCol(1);
    DeleteSelectedRows(g);
    EXPECT_EQ(g.MaxRows(), 3);
    EXPECT_EQ(Column(g, 1), QStringList({"linha 1", "linha 4", "linha 5"}));
    // Column 2 is the appended mark column, still empty on the three rows that stay.
    EXPECT_EQ(Column(g, 2), QStringList({"", "", ""}));
    EXPECT_TRUE(g.isEnabled());
    // Row 1 lies above the deleted rows and stays current.
    EXPECT_EQ(g.Row(), 1);
    // No selection may pass to the rows that moved up; -1 means that none is selected.
    EXPECT_EQ(g.NextSelectedRow(0), -1);
    // Every row selected.
    for (int r = 1; r <= 3; ++r) g.SetRowSelected(r, true);
    DeleteSelectedRows(g);
    EXPECT_EQ(g.MaxRows(), 0);
}
