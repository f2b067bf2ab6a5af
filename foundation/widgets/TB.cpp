/*
 * Sets up a browser's grid from column descriptions and sorts it by one column. The table form
 * splits its columns into parallel lists and hands them to the list form, which does the work:
 * general grid settings first, then the column count, then widths, headers and kinds. The optional
 * field choice is filled last because it reads the header texts back from the grid.
 */
#include "TB.h"

#include "GridKinds.h"
#include "ListHelpers.h"
#include "Screen.h"

using platform::Grid;

namespace TB {

void SetupGrid(Grid& grid, const QList<double>& widths, const QStringList& headers, const QStringList& kinds,
               QComboBox* fieldChoice) {
    platform::SetScreenMousePointer(platform::vbHourglass);
    grid.SetOperationMode(Grid::OperationModeNormal);
    grid.SetGridShowHoriz(true);
    grid.SetGridShowVert(true);
    grid.SetGridSolid(true);
    grid.SetScrollBars(Grid::ScrollBarsBoth);
    grid.SetUserResizeCol(Grid::UserResizeOff);
    grid.SetUserResizeRow(Grid::UserResizeOff);
    grid.SetDisplayRowHeaders(true);
    grid.SetColHeaderDisplay(Grid::DispLetters);
    grid.SetRowHeaderDisplay(Grid::DispNumbers);
    grid.SetDisplayColHeaders(true);
    grid.SetMaxRows(0);
    // The widths alone decide the column count, and it must be set before the helpers below, since
    // the width and header loops stop at MaxCols. With 5 widths and 7 headers, the last two
    // headers are dropped.
    grid.SetMaxCols(int(widths.size()));
    SetGridColumnWidths(grid, widths);
    SetGridHeaders(grid, headers);
    SetGridColumnTypes(grid, kinds);
    platform::SetScreenMousePointer(platform::vbDefault);
    if (!fieldChoice) return;
    // The item data is the column number from 1, so a choice can be passed on as the column to
    // sort by.
    for (int c = 1; c <= grid.MaxCols(); ++c) platform::AddItem(fieldChoice, grid.CellText(c, 0), c);
}

QStringList Headers(const Columns& columns) {
    QStringList out;
    for (const Column& c : columns) out << c.header;
    return out;
}

QList<double> Widths(const Columns& columns) {
    QList<double> out;
    for (const Column& c : columns) out << c.width;
    return out;
}

QStringList Kinds(const Columns& columns) {
    QStringList out;
    for (const Column& c : columns) out << c.kind;
    return out;
}

QStringList Fields(const Columns& columns) {
    QStringList out;
    for (const Column& c : columns) out << c.field;
    return out;
}

void SetupGrid(Grid& grid, const Columns& columns, QComboBox* fieldChoice) {
    // All lists come from one table here, so their lengths match and no entry is cut off.
    SetupGrid(grid, Widths(columns), Headers(columns), Kinds(columns), fieldChoice);
}

void SetGridColumnWidths(Grid& grid, const QList<double>& widths) {
    // A list shorter than the grid leaves the remaining columns at their present widths.
    for (int c = 1; c <= grid.MaxCols() && c <= widths.size(); ++c) grid.SetColWidth(c, widths[c - 1]);
}

void SetGridHeaders(Grid& grid, const QStringList& headers) {
    grid.SetRow(0);
    for (int c = 1; c <= grid.MaxCols() && c <= headers.size(); ++c) {
        grid.SetCol(c);
        grid.SetText(headers[c - 1]);
    }
}

void SetGridColumnTypes(Grid& grid, const QStringList& kinds) {
    // Unlike widths and headers, the kinds are not capped at MaxCols, so the list should have no
    // more entries than the grid has columns.
    ApplyGridColumnKinds(grid, kinds, GridKindSet::TB);
}

// The block covers every column so that whole rows move together and records stay intact. Row and
// Col are left at 1.
void SortGrid(int column, int order, Grid& grid) {
    grid.SetRow(1);
    grid.SetRow2(grid.MaxRows());
    grid.SetCol(1);
    grid.SetCol2(grid.MaxCols());
    grid.SetSortBy(0);
    grid.SetSortKey(1, column);
    // Any order other than 1 sorts downwards, 0 included.
    grid.SetSortKeyOrder(1, order == 1 ? Grid::SortOrderAscending : Grid::SortOrderDescending);
    // The action works on the block and key set above, so it comes last.
    grid.SetAction(Grid::ActionSort);
}

} // namespace TB
