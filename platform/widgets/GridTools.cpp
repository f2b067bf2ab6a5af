/*
 * Works on cells or blocks of a Grid through its address properties. The helpers that lock, draw
 * borders or write a value first build a GridAddressScope, which saves the address, points it at
 * the target and restores it on leaving, so the caller's position survives. Turning a Value into
 * cell text is kept apart and needs no grid; SetCellValue joins the two steps.
 */
#include "GridTools.h"

#include "Regional.h"

namespace platform {

GridAddressScope::GridAddressScope(Grid& grid)
    : grid_(grid), row_(grid.Row()), col_(grid.Col()), row2_(grid.Row2()), col2_(grid.Col2()),
      blockMode_(grid.BlockMode()) {}

// Delegating first saves the old address before the setters overwrite it. The object then counts
// as constructed, so the destructor restores the address even if a setter throws.
GridAddressScope::GridAddressScope(Grid& grid, int col, int row, int col2, int row2, bool blockMode)
    : GridAddressScope(grid) {
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetCol2(col2);
    grid.SetRow2(row2);
    grid.SetBlockMode(blockMode);
}

GridAddressScope::~GridAddressScope() {
    grid_.SetBlockMode(blockMode_);
    grid_.SetRow(row_);
    grid_.SetCol(col_);
    grid_.SetRow2(row2_);
    grid_.SetCol2(col2_);
}

GridSelection Selection(const Grid& grid) {
    GridSelection s;
    s.row = grid.SelBlockRow();
    s.col = grid.SelBlockCol();
    s.row2 = grid.SelBlockRow2();
    s.col2 = grid.SelBlockCol2();
    // The test for both must come first: with row and col both -1, the col test alone would give
    // WholeRows. The -1 values stay in the result, so check shape before using them as indexes.
    if (s.row == -1 && s.col == -1) s.shape = GridSelection::WholeGrid;
    else if (s.col == -1) s.shape = GridSelection::WholeRows;
    else if (s.row == -1) s.shape = GridSelection::WholeColumns;
    return s;
}

void LockRows(Grid& grid, int row, int row2, bool locked) {
    // Without columns the block would run from 1 to 0.
    if (grid.MaxCols() == 0) return;
    GridAddressScope scope(grid, 1, row, grid.MaxCols(), row2);
    grid.SetLock(locked);
}

void LockRow(Grid& grid, int row, bool locked) { LockRows(grid, row, row, locked); }

void SetBorder(Grid& grid, int col, int row, int col2, int row2, int sides, const QColor& color, int style) {
    GridAddressScope scope(grid, col, row, col2, row2);
    grid.SetCellBorderType(sides);
    grid.SetCellBorderColor(color);
    // The three border properties keep their new values after the call; the scope restores only
    // the address and block mode.
    grid.SetCellBorderStyle(style);
    grid.SetAction(Grid::ActionSetBorder);
}

void DeleteRows(Grid& grid, int row, int row2) {
    if (row2 < row) std::swap(row, row2);
    row = std::max(1, row);
    // With 10 rows, 8..15 becomes 8..10, while 12..15 becomes 12..10 and the next test drops it.
    row2 = std::min(grid.MaxRows(), row2);
    if (row > row2) return;
    if (grid.VirtualMode()) {  // the window's rows: only the count falls
        grid.SetMaxRows(grid.MaxRows() - (row2 - row + 1));
        return;
    }
    QList<int> rows;
    rows.reserve(row2 - row + 1);
    for (int r = row; r <= row2; ++r) rows << r;
    grid.RemoveRows(rows);
}

QString CellTextFor(int cellType, bool timeSeconds, const Value& value) {
    if (value.IsNull() || value.IsEmpty()) return QString();
    switch (cellType) {
    case Grid::CellTypeDate: {
        const QDateTime dt = value.ToDateTime();
        if (dt.isValid()) return FormatRegionalDate(dt.date());
        const QDate d = ParseRegionalDate(value.ToString());
        return d.isValid() ? FormatRegionalDate(d) : value.ToString();
    }
    case Grid::CellTypeTime: {
        const QDateTime dt = value.ToDateTime();
        QTime t = dt.isValid() ? dt.time() : QTime::fromString(value.ToString(), "hh:mm:ss");
        // "14:30" fails the first pattern and is read here, giving "14:30:00" when timeSeconds is
        // set.
        if (!t.isValid()) t = QTime::fromString(value.ToString(), "hh:mm");
        if (!t.isValid()) return value.ToString();
        return t.toString(timeSeconds ? "hh:mm:ss" : "hh:mm");
    }
    case Grid::CellTypeInteger: {
        bool ok = false;
        const qint64 n = value.ToInt64(&ok);
        return ok ? QString::number(n) : value.ToString();
    }
    case Grid::CellTypeFloat: {
        bool ok = false;
        const double d = value.ToDouble(&ok);
        return ok ? QString::number(d, 'f', 10) : value.ToString();
    }
    case Grid::CellTypeCheckBox:
        return value.ToBool() ? "1" : "0";
    default:
        if (value.IsDate()) {
            const QDateTime dt = value.ToDateTime();
            return dt.time() == QTime(0, 0) ? FormatRegionalDate(dt.date())
                                            : FormatRegionalDate(dt.date()) + dt.time().toString(" hh:mm:ss");
        }
        return value.ToString();
    }
}

void SetCellValue(Grid& grid, int col, int row, const Value& value) {
    // The scope comes before the text is made, because CellType and TypeTimeSeconds are read with
    // the grid already on this cell.
    GridAddressScope scope(grid, col, row, col, row, false);
    grid.SetText(CellTextFor(grid.CellType(), grid.TypeTimeSeconds(), value));
}

} // namespace platform
