/*
 * Prepares a list window's grid and removes its selected rows. Both set-up entry points run one
 * shared routine and differ in the set of column kinds they accept. That routine adds a hidden
 * last column to the caller's lists, and row deletion later relies on this column being the last
 * one in the grid. The search and the header writer work by moving the grid's current cell.
 */
#include "FuncSpread.h"

#include "GridKinds.h"
#include "Screen.h"

using platform::Grid;

namespace {

// The caller's lists grow by one entry here: three headers become four and column 4 takes the
// marks. A second call with the same lists would add another mark column. The lists must have
// equal lengths on entry, or the appended entries land on different columns.
void SetupWithKinds(Grid& grid, QStringList& headers, QList<double>& widths, QStringList& kinds, GridKindSet set) {
    headers.append(kDeletionMarkHeader);
    widths.append(0);
    kinds.append("TC");
    const int n = int(headers.size());
    platform::SetScreenMousePointer(platform::vbHourglass);
    FuncSpread::SetGridColumnWidths(grid, widths);
    grid.SetOperationMode(Grid::OperationModeSingle);
    grid.SetGridShowHoriz(true);
    grid.SetGridShowVert(true);
    grid.SetGridSolid(true);
    grid.SetUserResizeRow(Grid::UserResizeOff);
    grid.SetMaxRows(0);
    grid.SetMaxCols(n);
    FuncSpread::SetGridHeaders(grid, headers);
    grid.SetColHeaderDisplay(Grid::DispLetters);
    grid.SetRowHeaderDisplay(Grid::DispNumbers);
    grid.SetDisplayColHeaders(true);
    platform::SetScreenMousePointer(platform::vbDefault);
    ApplyGridColumnKinds(grid, kinds, set);
}

} // namespace

namespace FuncSpread {

void SetupGrid(Grid& grid, QStringList& headers, QList<double>& widths, QStringList& kinds) {
    SetupWithKinds(grid, headers, widths, kinds, GridKindSet::FuncSpread);
}

void SetGridHeaders(Grid& grid, const QStringList& headers) {
    grid.SetCol(1);
    grid.SetRow(0);
    for (int k = 1; k <= headers.size(); ++k) {
        grid.SetCol(k);
        grid.SetText(headers[k - 1]);
    }
}

void SetGridColumnWidths(Grid& grid, const QList<double>& widths) {
    for (int k = 1; k <= widths.size(); ++k) grid.SetColWidth(k, widths[k - 1]);
}

void SetGridColumnTypes(Grid& grid, const QStringList& kinds) {
    ApplyGridColumnKinds(grid, kinds, GridKindSet::FuncSpread);
}

} // namespace FuncSpread

void Inispread(Grid& grid, QStringList& headers, QList<double>& widths, QStringList& kinds) {
    SetupWithKinds(grid, headers, widths, kinds, GridKindSet::TB);
}

bool GridColumnContains(Grid& grid, const QString& text, int column) {
    grid.SetCol(column);
    for (int i = 1; i <= grid.MaxRows(); ++i) {
        grid.SetRow(i);
        if (grid.Text() == text) return true;
    }
    return false;
}

void DeleteSelectedRows(Grid& grid) {
    const int savedRow = grid.Row(), savedCol = grid.Col();
    // DoEvents below runs pending messages, so the grid is disabled to keep user input from
    // changing it between marking and removal.
    grid.setEnabled(false);
    const int mark = grid.MaxCols();
    // The mark is ordinary cell text, so a row that already holds "D" in this column is deleted
    // too, selected or not.
    for (int r : grid.SelectedRows()) grid.SetCellText(mark, r, "D");
    platform::DoEvents();
    // Every row whose mark column holds "D" goes, in one pass.
    QList<int> marked;
    for (int r = 1; r <= grid.MaxRows(); ++r)
        if (grid.CellText(mark, r) == "D") marked << r;
    // Row numbers are gathered before anything is removed, so no deletion shifts a number still to
    // be read.
    grid.RemoveRows(marked);
    platform::DoEvents();
    grid.setEnabled(true);
    // With 10 rows and 3 deleted, a saved row 9 is past the new end of 7 and is not restored.
    if (savedRow <= grid.MaxRows()) grid.SetRow(savedRow);
    if (savedCol <= grid.MaxCols()) grid.SetCol(savedCol);
}
