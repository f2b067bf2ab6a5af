/*
 * Checks the grid control through its row and column addressing, its Qt model and simulated input.
 * Code sets Row and Col, and optionally Row2 and Col2 for a block, then sets a property or runs an
 * action on what is addressed. Grid rows and columns count from 1, with 0 for headers and -1 for
 * all, while the Qt model and views count from 0, so the tests shift indexes by one between them.
 * In virtual mode the grid calls back for blocks of rows as they come into view and keeps only a
 * limited number.
 */
#include "Grid.h"
#include "GridTools.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

using platform::Grid;

namespace {

// A grid on screen (offscreen platform) with cols x rows cells holding "r<row>c<col>".
struct ShownGrid {
    Grid grid;
    // With fill off the cells stay empty, as the tests on editing and virtual rows need. The grid
    // gets its size before it is shown, because the visible part decides which cells can be
    // clicked.
    ShownGrid(int cols, int rows, bool fill = true) {
        grid.resize(640, 400);
        grid.SetMaxCols(cols);
        grid.SetMaxRows(rows);
        if (fill)
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= cols; ++c) grid.SetCellText(c, r, QString("r%1c%2").arg(r).arg(c));
        grid.show();
        // Cell positions and painting count only once the window is exposed, so the constructor
        // waits for that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Turns the grid's (column, row) from 1 into the model's (row, column) from 0: Cell(2, 3) is
    // index(2, 1). A cell scrolled out of view gives a point outside the viewport.
    QPoint Cell(int col, int row) const { return grid.visualRect(grid.model()->index(row - 1, col - 1)).center(); }
    // Reads the display text from the model, past the grid's own CellText, so both ways can be
    // compared.
    QString Shown(int col, int row) const { return grid.model()->index(row - 1, col - 1).data().toString(); }
    void ClickCell(int col, int row, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, Cell(col, row));
    }
};

QStringList Column(const Grid& g, int col) {
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r) out << g.CellText(col, r);
    return out;
}

} // namespace

TEST(Grid, AddressesCellsHeadersAndRowHeadersByRowAndCol) {
    Grid g;
    g.SetMaxCols(3);
    g.SetMaxRows(2);
    // Row 0 addresses the column headers and column 0 the row headers; the same SetText serves
    // cells and both kinds of header.
    g.SetRow(0); g.SetCol(2); g.SetText("Nome");
    g.SetRow(2); g.SetCol(0); g.SetText("*");
    g.SetRow(2); g.SetCol(3); g.SetText("x");
    EXPECT_EQ(g.CellText(2, 0), "Nome");
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Nome");
    // Columns without a header show letters, rows numbers, until a text is set.
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "A");
    g.SetMaxCols(28);
    // Letters go on after Z with two: column 26 is Z, 27 is AA and 28 is AB.
    EXPECT_EQ(g.model()->headerData(27, Qt::Horizontal).toString(), "AB");
    EXPECT_EQ(g.model()->headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(g.model()->headerData(1, Qt::Vertical).toString(), "*");
    g.SetColHeaderDisplay(Grid::DispNumbers);
    // Only headers without a text of their own follow the display setting; column 1 was never
    // given one.
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "1");
    g.SetRowHeaderDisplay(Grid::DispBlank);
    EXPECT_EQ(g.model()->headerData(0, Qt::Vertical).toString(), "");
    g.SetRow(2); g.SetCol(3);
    EXPECT_EQ(g.Text(), "x");
    // Cells outside the grid are not read (a row below the last is held until the count
    // reaches it).
    g.SetCellText(3, 9, "lost");
    EXPECT_EQ(g.CellText(3, 9), "");
}

TEST(Grid, RowCountZeroEmptiesEveryCellAndColour) {
    Grid g;
    g.SetMaxCols(2);
    g.SetMaxRows(3);
    g.SetCellText(1, 3, "a");
    g.SetRow(3); g.SetCol(1); g.SetForeColor(QColor(0, 128, 128)); g.SetLock(true);
    // Lowering the count drops row 3, so raising it again must bring an empty row, not the old
    // text.
    g.SetMaxRows(2);
    g.SetMaxRows(3);
    EXPECT_EQ(g.CellText(1, 3), "");
    g.SetRow(1); g.SetCol(1); g.SetForeColor(Qt::red);
    g.SetMaxRows(0);
    g.SetMaxRows(6);
    g.SetRow(1);
    // The red set on row 1 is gone after a count of 0: a cell without a colour of its own reports
    // the palette's text colour.
    EXPECT_EQ(g.ForeColor(), g.palette().color(QPalette::Text));
    g.SetRow(3);
    EXPECT_FALSE(g.Lock());
}

TEST(Grid, CellKindsOnAWholeColumnBlockHoldForItsRows) {
    testsupport::RegionalScope regional;
    Grid g;
    g.SetMaxCols(3);
    g.SetMaxRows(2);
    // Row -1 means every row, and block mode stretches the next settings from Col to Col2, here
    // columns 2 and 3.
    g.SetRow(-1); g.SetCol(2); g.SetCol2(3); g.SetBlockMode(true);
    g.SetCellType(Grid::CellTypeFloat);
    g.SetTypeHAlign(Grid::TypeHAlignRight);
    g.SetTypeFloatDecimalPlaces(3);
    g.SetBlockMode(false);
    g.SetCol(1);
    EXPECT_EQ(g.CellType(), Grid::CellTypeEdit);
    g.SetCol(3);
    EXPECT_EQ(g.CellType(), Grid::CellTypeFloat);
    EXPECT_EQ(g.TypeFloatDecimalPlaces(), 3);
    g.SetMaxRows(5);  // rows added later have the column's kind
    // A dot is taken as the decimal sign in text from code; with three places and the regional
    // comma it shows as "1234,500".
    g.SetCellText(3, 5, "1234.5");
    EXPECT_EQ(g.model()->index(4, 2).data().toString(), "1234,500");
    EXPECT_EQ(g.CellText(3, 5), "1234,500");  // read back as shown
    // The role may carry vertical flags too, so only the horizontal part is compared.
    EXPECT_EQ(g.model()->index(4, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    g.SetCellText(3, 4, "abc");  // no number: shown as written
    EXPECT_EQ(g.model()->index(3, 2).data().toString(), "abc");
}

TEST(Grid, LockAndColoursPerCellOrPerColumnAreReadBack) {
    Grid g;
    g.SetMaxCols(3);
    g.SetMaxRows(4);
    const QColor cyan(0, 128, 128);
    g.SetRow(2); g.SetCol(1); g.SetForeColor(cyan);
    EXPECT_EQ(g.ForeColor(), cyan);
    g.SetRow(3);
    EXPECT_EQ(g.ForeColor(), g.palette().color(QPalette::Text));
    // A row block locked over all its columns, as the virtual grid locks loaded rows.
    g.SetRow(3); g.SetRow2(3); g.SetCol(1); g.SetCol2(3); g.SetBlockMode(true); g.SetLock(true); g.SetBlockMode(false);
    for (int c = 1; c <= 3; ++c) {
        g.SetCol(c);
        EXPECT_TRUE(g.Lock()) << c;
        // The lock must reach the model's flags as well, since Qt asks those before it opens an
        // editor. Model row 2 is grid row 3.
        EXPECT_FALSE(g.model()->flags(g.model()->index(2, c - 1)) & Qt::ItemIsEditable);
    }
    g.SetRow(2);
    EXPECT_FALSE(g.Lock());
    // A whole column locked: every row, and the cells lose their own lock.
    g.SetRow(-1); g.SetCol(2); g.SetLock(true);
    g.SetRow(1);
    EXPECT_TRUE(g.Lock());
    // Col is still 2. Row 3 of that column was locked by the block earlier, yet it reads unlocked
    // below, so the column setting replaced the cell's own lock.
    g.SetRow(-1); g.SetLock(false);
    g.SetRow(3);
    EXPECT_FALSE(g.Lock());
    g.SetCol(1);
    // Column 1 was not part of the column settings, so row 3 keeps the lock it got from the block.
    EXPECT_TRUE(g.Lock());
}

TEST(Grid, SortsTheBlockByItsKeysAsNumbersDatesOrTexts) {
    testsupport::RegionalScope regional;
    Grid g;
    g.SetMaxCols(3);
    g.SetMaxRows(4);
    const char* rows[4][3] = {{"10", "b", "01/02/2024"}, {"9", "a", "15/01/2024"}, {"", "c", "01/01/2023"}, {"100", "B", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.SetCellText(c + 1, r + 1, rows[r][c]);
    // The kind of the key column decides how its texts are compared: integers here, dates in
    // column 3, plain text in column 2.
    g.SetRow(-1); g.SetCol(1); g.SetCellType(Grid::CellTypeInteger);
    g.SetCol(3); g.SetCellType(Grid::CellTypeDate);
    auto sort = [&](int key, int order) {
        // Actions use Row to Row2 and Col to Col2 without block mode; the sort key is a grid
        // column number, not a position in the block.
        g.SetRow(1); g.SetRow2(4); g.SetCol(1); g.SetCol2(3);
        g.SetSortKey(1, key); g.SetSortKeyOrder(1, order);
        g.SetAction(Grid::ActionSort);
    };
    sort(1, Grid::SortOrderAscending);
    // An empty cell comes first, then 9 before 10; compared as texts, "9" would come last.
    EXPECT_EQ(Column(g, 1), QStringList({"", "9", "10", "100"}));
    EXPECT_EQ(Column(g, 2), QStringList({"c", "a", "b", "B"}));  // whole rows move
    sort(2, Grid::SortOrderDescending);
    EXPECT_EQ(Column(g, 2), QStringList({"c", "B", "b", "a"}));
    sort(3, Grid::SortOrderAscending);
    // By date 15/01/2024 comes before 01/02/2024; as texts they would be the other way round.
    EXPECT_EQ(Column(g, 3), QStringList({"", "01/01/2023", "15/01/2024", "01/02/2024"}));
    // A block of some columns: the others stay.
    g.SetRow(1); g.SetRow2(4); g.SetCol(2); g.SetCol2(2);
    g.SetSortKey(1, 2); g.SetSortKeyOrder(1, Grid::SortOrderAscending);
    g.SetAction(Grid::ActionSort);
    // The sort before this one left column 2 as B, c, a, b. Now b comes before B, so letters that
    // differ only in case still have a fixed order and are not just left as found.
    EXPECT_EQ(Column(g, 2), QStringList({"a", "b", "B", "c"}));
    // Column 3 lies outside the block and stays, so the rows come apart: a sort meant to keep
    // records whole must span all their columns.
    EXPECT_EQ(Column(g, 3), QStringList({"", "01/01/2023", "15/01/2024", "01/02/2024"}));
}

TEST(Grid, DeleteAndInsertRowMoveTheRowsAndKeepTheRowCount) {
    Grid g;
    g.SetMaxCols(1);
    g.SetMaxRows(4);
    for (int r = 1; r <= 4; ++r) g.SetCellText(1, r, QString::number(r));
    g.SetRow(2);
    // Rows 3 and 4 move up and an empty row fills the end, so the count remains 4.
    g.SetAction(Grid::ActionDeleteRow);
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(Column(g, 1), QStringList({"1", "3", "4", ""}));
    g.SetRow(1);
    // The new row pushes the others down and the last one, here the empty row left by the
    // deletion, falls off the end.
    g.SetAction(Grid::ActionInsertRow);
    EXPECT_EQ(Column(g, 1), QStringList({"", "1", "3", "4"}));
}

TEST(Grid, ClearAndBordersActOnTheBlock) {
    Grid g;
    g.SetMaxCols(3);
    g.SetMaxRows(3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) g.SetCellText(c, r, "x");
    g.SetRow(1); g.SetRow2(3); g.SetCol(2); g.SetCol2(2);
    // These two only choose the border; ActionSetBorder puts it on the addressed block.
    g.SetCellBorderType(Grid::BorderRight); g.SetCellBorderColor(Qt::blue);
    g.SetAction(Grid::ActionSetBorder);
    EXPECT_EQ(g.CellBorderAt(2, 3), int(Grid::BorderRight));
    EXPECT_EQ(g.CellBorderAt(1, 3), 0);
    // A border is removed by the same action with type 0.
    g.SetCellBorderType(0);
    g.SetAction(Grid::ActionSetBorder);
    EXPECT_EQ(g.CellBorderAt(2, 3), 0);
    g.SetRow(2); g.SetRow2(3); g.SetCol(1); g.SetCol2(2);
    // The block covers rows 2 and 3 of columns 1 and 2, so row 1 and column 3 keep their texts.
    g.SetAction(Grid::ActionClearText);
    EXPECT_EQ(Column(g, 1), QStringList({"x", "", ""}));
    EXPECT_EQ(Column(g, 3), QStringList({"x", "x", "x"}));
}

TEST(Grid, WidthsHiddenColumnsAndWidthsGivenBeforeTheColumnExists) {
    Grid g;
    // A width for a column that does not exist yet must be kept and applied when MaxCols reaches
    // it.
    g.SetColWidth(2, 0);   // before MaxCols, as the set-up routines do
    g.SetColWidth(3, 12);
    g.SetMaxCols(3);
    EXPECT_TRUE(g.isColumnHidden(1));      // width 0 hides by width
    // Width 0 takes the column off the screen without setting the hidden flag, so the two states
    // are read separately.
    EXPECT_FALSE(g.ColHidden(2));
    EXPECT_EQ(g.ColWidth(3), 12);
    EXPECT_EQ(g.columnWidth(2), g.ColWidthToPixels(12));
    g.SetColHidden(3, true);
    EXPECT_TRUE(g.isColumnHidden(2));
    g.SetColHidden(3, false);
    EXPECT_FALSE(g.isColumnHidden(2));
    // Hiding must not lose the width: shown again, the column has its 12 back.
    EXPECT_EQ(g.columnWidth(2), g.ColWidthToPixels(12));
    // Column 0 is the row-number column: width 0 takes it away.
    g.SetColWidth(0, 0);
    EXPECT_FALSE(g.DisplayRowHeaders());
    g.SetColWidth(0, 4);
    EXPECT_TRUE(g.DisplayRowHeaders());
}

TEST(Grid, ActiveCellActionMovesAndScrollsToTheCell) {
    ShownGrid s(3, 500);
    // Row and Col are only the address used by code; the cell the user stands on moves when
    // ActionActiveCell runs.
    s.grid.SetRow(400); s.grid.SetCol(2);
    s.grid.SetAction(Grid::ActionActiveCell);
    EXPECT_EQ(s.grid.ActiveRow(), 400);
    EXPECT_EQ(s.grid.ActiveCol(), 2);
    EXPECT_TRUE(s.grid.viewport()->rect().contains(s.Cell(2, 400)));
    EXPECT_GT(s.grid.TopRow(), 300);
    // Clicks a row in view, since a row scrolled away has no point inside the viewport to click.
    s.ClickCell(1, s.grid.TopRow() + 1);
    EXPECT_EQ(s.grid.ActiveCol(), 1);
}

TEST(Grid, EventsGiveColumnAndRowWithZeroForHeaders) {
    ShownGrid s(3, 5);
    QSignalSpy click(&s.grid, &Grid::Click), dbl(&s.grid, &Grid::DblClick), key(&s.grid, &Grid::KeyPress),
        down(&s.grid, &Grid::MouseDown);
    s.ClickCell(2, 3);
    ASSERT_EQ(click.size(), 1);
    // takeFirst empties the spy, so each of the next clicks can be checked for a count of one. The
    // arguments are column first, then row.
    EXPECT_EQ(click.takeFirst(), QList<QVariant>({2, 3}));
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down.first().at(0).toInt(), 1);  // left button
    auto* hh = s.grid.horizontalHeader();
    // Aims at the middle of header section 2, which is column 3; the row reported for a column
    // header is 0.
    QTest::mouseClick(hh->viewport(), Qt::LeftButton, {}, QPoint(hh->sectionViewportPosition(2) + hh->sectionSize(2) / 2, hh->height() / 2));
    ASSERT_EQ(click.size(), 1);
    EXPECT_EQ(click.takeFirst(), QList<QVariant>({3, 0}));
    auto* vh = s.grid.verticalHeader();
    // Section 3 of the vertical header is row 4, reported with column 0.
    QTest::mouseClick(vh->viewport(), Qt::LeftButton, {}, QPoint(vh->width() / 2, vh->sectionViewportPosition(3) + vh->sectionSize(3) / 2));
    ASSERT_EQ(click.size(), 1);
    EXPECT_EQ(click.takeFirst(), QList<QVariant>({0, 4}));
    QTest::mouseDClick(s.grid.viewport(), Qt::LeftButton, {}, s.Cell(1, 2));
    ASSERT_GE(dbl.size(), 1);
    EXPECT_EQ(dbl.last(), QList<QVariant>({1, 2}));
    s.grid.SetOperationMode(Grid::OperationModeSingle);  // no editor opens on typing
    s.grid.setFocus();
    QTest::keyClick(&s.grid, Qt::Key_Return);
    QTest::keyClick(&s.grid, 'a');
    ASSERT_EQ(key.size(), 2);
    // The key arrives as a character code, so Return gives 13, and 'a' its own letter code.
    EXPECT_EQ(key.at(0).at(0).toInt(), 13);
    EXPECT_EQ(key.at(1).at(0).toInt(), int('a'));
}

TEST(Grid, SelectionBlockTellsWholeRowsWholeColumnsAndTheWholeGrid) {
    ShownGrid s(4, 6);
    Grid& g = s.grid;
    // Nothing marked: the active cell.
    g.SetActiveCell(2, 3);
    g.ClearBlockSelection();
    EXPECT_EQ(g.SelBlockRow(), 3);
    EXPECT_EQ(g.SelBlockCol(), 2);
    // A drag has to be sent as press, move and release, each to the viewport: from column 2, row 2
    // to column 3, row 4, which marks rows 2 to 4 and columns 2 to 3.
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, s.Cell(2, 2));
    QTest::mouseMove(g.viewport(), s.Cell(3, 4));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, s.Cell(3, 4));
    EXPECT_EQ(QList<int>({g.SelBlockRow(), g.SelBlockRow2(), g.SelBlockCol(), g.SelBlockCol2()}), QList<int>({2, 4, 2, 3}));
    auto* vh = g.verticalHeader();
    QTest::mouseClick(vh->viewport(), Qt::LeftButton, {}, QPoint(vh->width() / 2, vh->sectionViewportPosition(4) + vh->sectionSize(4) / 2));
    // -1 means no bound in that direction: a whole row has no column bounds, and a whole column
    // below has no row bounds.
    EXPECT_EQ(QList<int>({g.SelBlockRow(), g.SelBlockRow2(), g.SelBlockCol(), g.SelBlockCol2()}), QList<int>({5, 5, -1, -1}));
    EXPECT_TRUE(g.IsRowSelected(5));
    auto* hh = g.horizontalHeader();
    QTest::mouseClick(hh->viewport(), Qt::LeftButton, {}, QPoint(hh->sectionViewportPosition(1) + hh->sectionSize(1) / 2, hh->height() / 2));
    EXPECT_EQ(QList<int>({g.SelBlockRow(), g.SelBlockRow2(), g.SelBlockCol(), g.SelBlockCol2()}), QList<int>({-1, -1, 2, 2}));
    // The table's corner button, which selects everything, has no accessor in QTableView and is
    // found as a child.
    g.findChild<QAbstractButton*>()->click();
    EXPECT_EQ(g.SelBlockRow(), -1);
    EXPECT_EQ(g.SelBlockCol(), -1);
    s.ClickCell(1, 1);
    EXPECT_EQ(QList<int>({g.SelBlockRow(), g.SelBlockCol()}), QList<int>({1, 1}));
    // Order is column, row, column 2, row 2; with -1 for both columns, rows 2 and 3 are marked
    // whole.
    g.SetSelection(-1, 2, -1, 3);
    EXPECT_EQ(QList<int>({g.SelBlockRow(), g.SelBlockRow2(), g.SelBlockCol()}), QList<int>({2, 3, -1}));
}

TEST(Grid, ExtendedSelectionGivesTheSelectedRowsInOrder) {
    ShownGrid s(2, 8);
    Grid& g = s.grid;
    g.SetOperationMode(Grid::OperationModeExtended);
    s.ClickCell(1, 6);
    s.ClickCell(2, 2, Qt::ControlModifier);
    s.ClickCell(1, 3, Qt::ControlModifier);
    // Walks the selection by asking for the next selected row after the one given, from 0 until -1
    // comes back. The rows come in grid order 2, 3, 6, though they were clicked as 6, 2, 3.
    EXPECT_EQ(g.NextSelectedRow(0), 2);
    EXPECT_EQ(g.NextSelectedRow(2), 3);
    EXPECT_EQ(g.NextSelectedRow(3), 6);
    EXPECT_EQ(g.NextSelectedRow(6), -1);
    EXPECT_EQ(g.SelectedRowCount(), 3);
    EXPECT_EQ(g.SelBlockCol(), -1);  // whole rows
    s.ClickCell(1, 3, Qt::ControlModifier);  // a second Ctrl-click takes it out
    EXPECT_FALSE(g.IsRowSelected(3));
    EXPECT_EQ(g.NextSelectedRow(2), 6);
    // The corner selects the whole grid: no row bounds, no column bounds.
    g.findChild<QAbstractButton*>()->click();
    EXPECT_EQ(g.SelBlockRow(), -1);
    EXPECT_EQ(g.SelBlockCol(), -1);
    EXPECT_EQ(g.SelectedRowCount(), 8);
    g.SetAction(Grid::ActionSelModeClear);
    EXPECT_EQ(g.NextSelectedRow(0), -1);
    // Single selection: one row at a time.
    g.SetOperationMode(Grid::OperationModeSingle);
    s.ClickCell(1, 4);
    // In single mode Ctrl does not add a row: row 5 replaces row 4, so the walk finds 5 and then
    // -1.
    s.ClickCell(1, 5, Qt::ControlModifier);
    EXPECT_EQ(g.NextSelectedRow(0), 5);
    EXPECT_EQ(g.NextSelectedRow(5), -1);
}

TEST(Grid, UserEditsKeepToTheCellKindAndRaiseChange) {
    testsupport::RegionalScope regional;
    ShownGrid s(3, 3, false);
    Grid& g = s.grid;
    g.SetRow(-1);
    g.SetCol(1); g.SetCellType(Grid::CellTypeFloat); g.SetTypeFloatDecimalPlaces(2);
    // The limits are given as text with a dot, whatever decimal sign the region uses for typing.
    g.SetTypeFloatMin("-99.99"); g.SetTypeFloatMax("99.99");
    g.SetCol(2); g.SetCellType(Grid::CellTypeDate);
    QSignalSpy change(&g, &Grid::Change);
    // The first key goes to the grid and opens the editor, which then has the focus and takes the
    // rest. The ASSERT leaves only this lambda, not the whole test.
    auto type = [&](int col, int row, const QString& keys) {
        g.SetActiveCell(col, row);
        g.setFocus();
        QTest::keyClicks(&g, keys.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &g) << "no editor opened";
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor commits queued
    };
    type(1, 1, "12,345");  // the third place is refused as typed
    EXPECT_EQ(g.CellText(1, 1), "12,34");
    type(1, 2, "150");     // beyond the maximum: the cell keeps its text
    EXPECT_EQ(g.CellText(1, 2), "");
    type(2, 1, "31022024");  // no such date
    EXPECT_EQ(g.CellText(2, 1), "");
    // 2024 is a leap year, so 29 February is accepted; the separators are put in without being
    // typed.
    type(2, 2, "29022024");
    EXPECT_EQ(g.CellText(2, 2), "29/02/2024");
    type(3, 1, "livre");
    EXPECT_EQ(g.CellText(3, 1), "livre");
    // Of the five entries two were refused, 150 and 31 February, and a refused entry raises no
    // Change.
    EXPECT_EQ(change.size(), 3);
    EXPECT_EQ(change.last(), QList<QVariant>({3, 1}));
    // Text written from code raises no Change here, unlike the masked box, whose SetText does.
    g.SetCellText(3, 2, "from code");
    EXPECT_EQ(change.size(), 3);
    // A locked cell takes nothing.
    g.SetRow(3); g.SetCol(3); g.SetLock(true);
    g.SetActiveCell(3, 3);
    // Without a lock this key would open the editor, as in the lambda above.
    QTest::keyClicks(&g, "z");
    EXPECT_EQ(g.CellText(3, 3), "");
}

TEST(Grid, CheckBoxCellsToggleOnClickUnlessLocked) {
    ShownGrid s(2, 2, false);
    Grid& g = s.grid;
    g.SetRow(-1); g.SetCol(1); g.SetCellType(Grid::CellTypeCheckBox);
    QSignalSpy change(&g, &Grid::Change);
    s.ClickCell(1, 1);
    // An empty check box cell counts as off, so the first click writes "1" and the second "0".
    EXPECT_EQ(g.CellText(1, 1), "1");
    s.ClickCell(1, 1);
    EXPECT_EQ(g.CellText(1, 1), "0");
    EXPECT_EQ(change.size(), 2);
    g.SetCellText(1, 2, "1");
    EXPECT_EQ(g.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Col is still 1, so this locks the checked cell of row 2; the click after it must leave the
    // "1" in place.
    g.SetRow(2); g.SetLock(true);
    s.ClickCell(1, 2);
    EXPECT_EQ(g.CellText(1, 2), "1");
}

TEST(Grid, FrozenColumnsStayInViewAndAnswerClicks) {
    ShownGrid s(12, 5);
    Grid& g = s.grid;
    g.SetColsFrozen(2);
    QTableView* frozen = nullptr;
    // The frozen columns are drawn by a second table view inside the grid, which has no accessor
    // of its own here and is found among the children.
    for (QTableView* v : g.findChildren<QTableView*>())
        if (v != &g) frozen = v;
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frozen->isVisible(); }, 2000));
    // The frozen view is exactly as wide as its two columns and hides the rest of them.
    EXPECT_EQ(frozen->width(), g.columnWidth(0) + g.columnWidth(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));
    // Scrolled to the far right, the main view no longer shows column 1 there, so the click can
    // only be answered by the frozen view.
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    QSignalSpy click(&g, &Grid::Click);
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(g.model()->index(1, 0)).center());
    ASSERT_EQ(click.size(), 1);
    // Model index (1, 0) is row 2, column 1, and the spy gives column 1 first, then row 2. The
    // click also moves the grid's active cell, not just one in the frozen view.
    EXPECT_EQ(click.first(), QList<QVariant>({1, 2}));
    EXPECT_EQ(g.ActiveCol(), 1);
    g.SetColsFrozen(0);
    EXPECT_FALSE(frozen->isVisible());
}

TEST(Grid, NoColumnIsCutAtTheFrozenBorder) {
    ShownGrid s(20, 5);
    Grid& g = s.grid;
    // Widths of 6 and 15 are mixed so that scrolling by a fixed number of pixels could not line up
    // with the column edges.
    for (int c = 1; c <= 20; ++c) g.SetColWidth(c, c % 3 == 0 ? 15 : 6);
    g.SetColsFrozen(3);
    QTableView* frozen = nullptr;
    for (QTableView* v : g.findChildren<QTableView*>())
        if (v != &g) frozen = v;
    ASSERT_NE(frozen, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frozen->isVisible(); }, 2000));
    const int border = frozen->width();
    // At every step of the scroll bar a column starts at the frozen border.
    QScrollBar* bar = g.horizontalScrollBar();
    // Without a scroll range the loop below would check just one position.
    ASSERT_GT(bar->maximum(), 0);
    for (int v = 0; v <= bar->maximum(); ++v) {
        bar->setValue(v);
        // columnAt finds the column lying at the border; its left edge must be there too, or the
        // frozen columns would cover part of it.
        EXPECT_EQ(g.columnViewportPosition(g.columnAt(border)), border) << "step " << v;
    }
    // At the end the last column shows whole.
    EXPECT_LE(g.columnViewportPosition(19) + g.columnWidth(19), g.viewport()->width());
    g.SetLeftCol(9);
    EXPECT_EQ(g.LeftCol(), 9);
    // Column 9 is model column 8: the first column beside the frozen ones counts as the left one,
    // not column 1.
    EXPECT_EQ(g.columnViewportPosition(8), border);
    // A column reached to the left comes out from under the frozen ones whole.
    g.SetActiveCell(5, 1);
    // Column 5 was scrolled under the frozen columns; making it active must bring its left edge to
    // the border and not leave it half covered.
    EXPECT_EQ(g.columnViewportPosition(4), border);
}

// --- virtual mode -------------------------------------------------------------------------

namespace {
struct VirtualSource {
    // Keeps each request as (first row, number of rows), so the tests can see what was asked and
    // that nothing more was.
    QList<QPair<int, int>> asked;
    void Attach(Grid& g) {
        // The callback holds this source by pointer and the grid by reference, so both must be in
        // place whenever the grid asks for rows. It fills column 1 through the normal addressing
        // and adds to loaded for each row given.
        g.SetQueryData([this, &g](int row, int needed, int& loaded, int, bool&, bool&) {
            asked.append({row, needed});
            for (int r = row; r < row + needed; ++r) {
                g.SetRow(r);
                g.SetCol(1);
                g.SetText(QString("row %1").arg(r));
                ++loaded;
            }
        });
    }
    // A virtual grid of a million rows in blocks of 100 served by this source.
    void MillionRows(Grid& g) {
        Attach(g);
        g.SetVirtualRows(100);
        g.SetVirtualMaxRows(1000000);
        g.SetMaxRows(1000000);
        g.SetVirtualMode(true);
    }
};
} // namespace

TEST(Grid, VirtualModeAsksForTheBlocksItShowsAndHoldsFew) {
    ShownGrid s(2, 0, false);
    Grid& g = s.grid;
    VirtualSource source;
    source.MillionRows(g);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source.asked.isEmpty(); }, 2000));
    // The first paint asks for one full block, rows 1 to 100, though only a few rows are in view.
    EXPECT_EQ(source.asked.first(), qMakePair(1, 100));
    EXPECT_EQ(s.Shown(1, 1), "row 1");
    // Jumping to the last row asks for the last block only.
    source.asked.clear();
    g.SetActiveCell(1, 1000000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source.asked.isEmpty(); }, 2000));
    // Blocks start at fixed rows: 9999 blocks of 100 lie before the last one, so it begins at 9999
    // * 100 + 1 = 999901.
    EXPECT_EQ(source.asked.last(), qMakePair(999901, 100));
    EXPECT_EQ(s.Shown(1, 1000000), "row 1000000");
    // Code reading a row the grid does not hold gets nothing and asks for nothing.
    source.asked.clear();
    // Reading must not fetch, or a loop in code over a million rows would query them all; only
    // what is shown is asked for.
    EXPECT_EQ(g.CellText(1, 500000), "");
    EXPECT_TRUE(source.asked.isEmpty());
    // Scrolling through many blocks keeps the held rows bounded.
    for (int top = 1; top < 400000; top += 20000) {
        g.SetTopRow(top);
        // Rows are asked for while painting, so each stop needs a turn of the event loop to fetch
        // its block.
        QTest::qWait(1);
    }
    EXPECT_LE(g.HeldRowCount(), 2000);
    // The limit must not cost the rows in view: after all those stops the top row still has its
    // text.
    EXPECT_EQ(s.Shown(1, g.TopRow()), QString("row %1").arg(g.TopRow()));
    // Rows written from code beyond the capacity forget the oldest blocks, not the shown ones.
    const int top = g.TopRow();
    // Writes more rows than the grid may hold. Row 5000 was written last and stays, row 1 is
    // forgotten, and the block on screen keeps the text fetched earlier.
    for (int r = 1; r <= 5000; ++r) g.SetCellText(2, r, "x");
    EXPECT_LE(g.HeldRowCount(), 2000);
    EXPECT_EQ(g.CellText(2, 5000), "x");
    EXPECT_EQ(g.CellText(2, 1), "");
    EXPECT_EQ(g.CellText(1, top), QString("row %1").arg(top));
}

TEST(Grid, VirtualModeNeverAsksBeyondTheVirtualRowCount) {
    ShownGrid s(1, 0, false);
    Grid& g = s.grid;
    VirtualSource source;
    source.Attach(g);
    g.SetVirtualMode(true);
    g.SetVirtualRows(100);
    g.SetVirtualMaxRows(0);  // reset before a query: nothing is asked
    g.SetMaxRows(250);
    // repaint() paints at once, so the empty list after it shows that a paint with a virtual count
    // of 0 asks for nothing.
    g.viewport()->repaint();  // a paint is what asks for rows
    EXPECT_TRUE(source.asked.isEmpty());
    g.SetVirtualMaxRows(250);
    g.SetActiveCell(1, 250);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source.asked.isEmpty(); }, 2000));
    // The third block starts at 201 and is cut at the count: 250 - 200 = 50 rows, not 100.
    EXPECT_EQ(source.asked.last(), qMakePair(201, 50));
    // A refresh forgets the rows and asks again.
    source.asked.clear();
    g.SetAction(Grid::ActionVModeRefresh);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !source.asked.isEmpty(); }, 2000));
}

TEST(Grid, BlockSettingsOnAVirtualGridReachRowsFetchedLater) {
    ShownGrid s(3, 0, false);
    Grid& g = s.grid;
    VirtualSource source;
    source.MillionRows(g);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source.asked.isEmpty(); }, 2000));
    // A frozen-edge border and a lock over every row, as the browsers set them.
    g.SetBlockMode(true);
    // The block runs over all million rows, so its settings cannot be stored row by row;
    // HeldRowCount below confirms that.
    g.SetRow(1); g.SetRow2(g.MaxRows()); g.SetCol(2); g.SetCol2(2);
    g.SetCellBorderType(Grid::BorderRight);
    g.SetCellBorderColor(Qt::blue);
    g.SetAction(Grid::ActionSetBorder);
    // Only the columns change; Row and Row2 still span the whole grid, so the lock covers every
    // cell.
    g.SetCol(1); g.SetCol2(3);
    g.SetLock(true);
    g.SetBlockMode(false);
    EXPECT_LE(g.HeldRowCount(), 2000);  // the settings made no rows
    // The last row is fetched, shows its data and has the settings.
    source.asked.clear();
    g.SetActiveCell(1, 1000000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.Shown(1, 1000000) == "row 1000000"; }, 2000));
    // Applying the settings did not change the way rows are fetched: one request for the last
    // block, starting at 999901.
    EXPECT_EQ(source.asked.last(), qMakePair(999901, 100));
    EXPECT_EQ(g.CellBorderAt(2, 1000000), Grid::BorderRight);
    // The border was set on column 2 only; its neighbour has none, though it shares the lock.
    EXPECT_EQ(g.CellBorderAt(1, 1000000), 0);
    g.SetRow(1000000); g.SetCol(3);
    EXPECT_TRUE(g.Lock());
    // A row in the middle, never fetched, is asked for and keeps its settings too; after the
    // grid forgot the first rows and fetches them again, they still have them.
    g.SetTopRow(500000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.Shown(1, 500000) == "row 500000"; }, 2000));
    EXPECT_EQ(g.CellBorderAt(2, 500000), Grid::BorderRight);
    // Sixteen stops far from the start push the first rows out of the held ones, so showing row 1
    // again has to fetch it anew.
    for (int top = 100000; top < 900000; top += 50000) { g.SetTopRow(top); QTest::qWait(1); }
    g.SetTopRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.Shown(1, 1) == "row 1"; }, 2000));
    EXPECT_EQ(g.CellBorderAt(2, 1), Grid::BorderRight);
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable);
    // Emptying the grid forgets the settings.
    g.SetMaxRows(0);
    g.SetMaxRows(10);
    // A count of 0 drops the settings made for the block too, so the new rows start without
    // borders.
    EXPECT_EQ(g.CellBorderAt(2, 5), 0);
}

TEST(Grid, DecimalCellsReadBackAsTheyShow) {
    testsupport::RegionalScope regional;
    ShownGrid s(1, 1, false);
    Grid& g = s.grid;
    // written is what code puts into the cell, with a dot or the regional comma; shown is what the
    // user sees, and what reading the cell returns.
    struct Case { int places; const char* written; const char* shown; };
    const Case cases[] = {
        {2, "1234.5", "1234,50"}, {2, "4444.4", "4444,40"}, {3, "-0.1", "-0,100"},
        {0, "12.7", "13"}, {2, "", ""}, {2, "abc", "abc"}, {2, "7,25", "7,25"},
    };
    for (const Case& c : cases) {
        // The kind and places are set for the whole column, then Row goes back to 1 so that
        // SetText writes a single cell.
        g.SetRow(-1); g.SetCol(1);
        g.SetCellType(Grid::CellTypeFloat);
        g.SetTypeFloatDecimalPlaces(c.places);
        g.SetRow(1);
        g.SetText(c.written);
        // All three ways to read must agree. With no decimal places "12.7" is rounded to "13";
        // "abc" is no number and stays as written.
        EXPECT_EQ(g.Text(), c.shown) << c.written;
        EXPECT_EQ(g.CellText(1, 1), c.shown) << c.written;
        EXPECT_EQ(s.Shown(1, 1), c.shown) << c.written;
    }
    // The cell editor opens with the shown form.
    g.SetTypeFloatDecimalPlaces(2);
    g.SetCellText(1, 1, "4444.4");
    g.setFocus();
    g.SetActiveCell(1, 1);
    // Opens the editor directly, with no key typed, so its text is exactly what the grid put
    // there: "4444,40", not the "4444.4" that was written.
    g.edit(g.model()->index(0, 0));
    auto* editor = g.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "4444,40");
}

TEST(Grid, HiddenRowsLeftColumnAndRowsWrittenBeforeTheCount) {
    ShownGrid s(30, 5);
    Grid& g = s.grid;
    g.SetRow(3);
    // Hides the addressed row: grid row 3 is view row 2. Reading RowHidden for row 2 then proves
    // that only one row is affected.
    g.SetRowHidden(true);
    EXPECT_TRUE(g.RowHidden());
    EXPECT_TRUE(g.isRowHidden(2));
    g.SetRow(2);
    EXPECT_FALSE(g.RowHidden());
    // LeftCol scrolls sideways and reads back the first column in view.
    EXPECT_EQ(g.LeftCol(), 1);
    g.SetLeftCol(12);
    EXPECT_EQ(g.LeftCol(), 12);
    g.SetColsFrozen(2);
    g.SetLeftCol(20);
    // With two columns frozen, LeftCol counts from the first scrolled column beside them; the
    // frozen view settles later, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.LeftCol() == 20; }, 1000)) << g.LeftCol();
    // Rows written below the last row are held and show once the count reaches them; a
    // lower count drops what is beyond it.
    g.SetMaxRows(2);
    // Rows 3 to 6 lie below the count and are held without raising it, which MaxRows confirms.
    for (int r = 1; r <= 6; ++r) g.SetCellText(1, r, QString("n%1").arg(r));
    EXPECT_EQ(g.MaxRows(), 2);
    // Brings rows 3 and 4 into the grid and throws away 5 and 6, so the later count of 6 finds
    // them empty.
    g.SetMaxRows(4);
    EXPECT_EQ(Column(g, 1), (QStringList{"n1", "n2", "n3", "n4"}));
    EXPECT_EQ(s.Shown(1, 4), "n4");
    g.SetMaxRows(6);
    EXPECT_EQ(g.CellText(1, 5), "");  // dropped by the count of 4
}

// The grid draws its text cells itself (for speed): they must look exactly as the style
// draws them. Left, right and centred columns, a colour, a selected row, texts wider than
// their column (elided), an empty cell and one with a line break (left to the style).
TEST(Grid, TextCellsDrawAsTheStyleDrawsThem) {
    ShownGrid g(5, 6, false);
    g.grid.SetColWidth(1, 6);
    g.grid.SetColWidth(2, 10);
    g.grid.SetColWidth(3, 4);
    for (int c = 2; c <= 3; ++c) {
        g.grid.SetRow(-1);
        g.grid.SetCol(c);
        g.grid.SetTypeHAlign(c == 2 ? Grid::TypeHAlignRight : Grid::TypeHAlignCenter);
    }
    const QStringList texts = {"ALFA", "1234,50", "SP", "TRANSPORTADORA DE CARGAS LTDA", "", "um\ndois"};
    // The text index moves by one with each column, so the six texts meet different widths and
    // alignments: row 1, column 1 takes texts[2], "SP", and column 2 takes the long name.
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 5; ++c) g.grid.SetCellText(c, r, texts[(r + c) % texts.size()]);
    g.grid.SetRow(2);
    g.grid.SetCol(1);
    g.grid.SetForeColor(QColor(0, 128, 128));
    // selectRow is Qt's own and counts from 0, so this marks grid row 4.
    g.grid.selectRow(3);
    g.grid.clearFocus();  // the cell in focus is the style's own anyway
    const QImage own = g.grid.viewport()->grab().toImage();
    QAbstractItemDelegate* ours = g.grid.itemDelegate();
    QStyledItemDelegate style;
    // The view does not own its delegate, so the grid's own one stays alive while the plain style
    // delegate draws the second picture. It is put back at once because style is only a local.
    g.grid.setItemDelegate(&style);
    const QImage theirs = g.grid.viewport()->grab().toImage();
    g.grid.setItemDelegate(ours);
    // Equal sizes are needed before the pixel loop, which uses the bounds of the first picture for
    // both.
    ASSERT_EQ(own.size(), theirs.size());
    int differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) differing += own.pixel(x, y) != theirs.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(Grid, DroppingOneGridOnAnotherRaisesDragDropWithTheSource) {
    ShownGrid from(2, 3), to(2, 3);
    QSignalSpy drops(&to.grid, &Grid::DragDrop);
    // Sends the events by hand, since a real drag would run a loop of its own and wait for the
    // mouse. The events only point to the data, so it is deleted after both are delivered; the
    // caller must not use it again.
    auto drop = [&](QMimeData* data) {
        const QPoint at = to.Cell(1, 2);
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(to.grid.viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(to.grid.viewport(), &dropped);
        delete data;
        // Whether the drag was accepted is decided by the enter event; the drop is sent in both
        // cases, so a refused one must also raise no DragDrop.
        return enter.isAccepted();
    };
    EXPECT_TRUE(drop(from.grid.DragData()));
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops[0][0].value<Grid*>(), &from.grid);
    // The signal gives the position in the grid, headers included, while the event was in viewport
    // coordinates; mapTo adds the difference.
    const QPoint expected = to.grid.viewport()->mapTo(&to.grid, to.Cell(1, 2));
    EXPECT_EQ(drops[0][1].toInt(), expected.x());
    EXPECT_EQ(drops[0][2].toInt(), expected.y());
    // Anything else dropped on it (a file, a text) is refused.
    auto* text = new QMimeData;
    text->setText("x");
    EXPECT_FALSE(drop(text));
    EXPECT_EQ(drops.size(), 1);
}

TEST(GridTools, CellValuesByKindAndTheAddressScope) {
    testsupport::RegionalScope regional;
    Grid g;
    g.SetMaxCols(6);
    g.SetMaxRows(2);
    const int kinds[] = {Grid::CellTypeEdit, Grid::CellTypeDate, Grid::CellTypeTime, Grid::CellTypeInteger,
                         Grid::CellTypeFloat, Grid::CellTypeCheckBox};
    for (int c = 1; c <= 6; ++c) {
        // Column, row, column 2, row 2: -1 for the rows addresses the whole column until the scope
        // ends and restores the old address.
        platform::GridAddressScope all(g, c, -1, c, -1);
        g.SetCellType(kinds[c - 1]);
    }
    g.SetRow(-1); g.SetCol(3); g.SetTypeTimeSeconds(true);
    // An address outside the grid that no helper would set by itself, so a helper that fails to
    // restore it is noticed below.
    g.SetRow(7); g.SetCol(8); g.SetRow2(9); g.SetCol2(9); g.SetBlockMode(false);
    const QDateTime at(QDate(2024, 3, 5), QTime(10, 20, 30));
    struct Case { int col; platform::Value value; const char* text; };
    // The cell kind decides which part of a value is kept: the same moment gives date and time in
    // a text cell, only the date in a date cell and only the time in a time cell. In a text cell a
    // time of midnight is left out.
    const Case cases[] = {
        {1, at, "05/03/2024 10:20:30"}, {1, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05/03/2024"},
        {1, platform::Value::Null(), ""}, {2, at, "05/03/2024"}, {3, at, "10:20:30"},
        {4, 42.0, "42"}, {5, platform::Value::Decimal("1234.5"), "1234,50"}, {6, true, "1"}, {6, false, "0"},
    };
    for (const Case& c : cases) {
        platform::SetCellValue(g, c.col, 1, c.value);
        EXPECT_EQ(g.CellText(c.col, 1), c.text) << c.col;
    }
    // The helpers put the addressing back as they found it.
    platform::LockRow(g, 2);
    // Addresses columns 1 to 2 of rows 1 to 2 for its own work, and must leave Row, Col, Row2 and
    // block mode as they were set above.
    platform::SetBorder(g, 1, 1, 2, 2, Grid::BorderBottom, Qt::red);
    EXPECT_EQ(g.Row(), 7);
    EXPECT_EQ(g.Col(), 8);
    EXPECT_EQ(g.Row2(), 9);
    EXPECT_FALSE(g.BlockMode());
    g.SetRow(2); g.SetCol(6);
    // Column 6 is the last one, so this shows that LockRow locked the row over its full width.
    EXPECT_TRUE(g.Lock());
    EXPECT_EQ(g.CellBorderAt(2, 2), Grid::BorderBottom);
    platform::DeleteRows(g, 1, 1);
    // Unlike ActionDeleteRow, which keeps the count and adds an empty row, this helper lowers it
    // from 2 to 1; the remaining row still has its border.
    EXPECT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.CellBorderAt(2, 1), Grid::BorderBottom);
}
