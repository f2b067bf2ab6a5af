#pragma once
// Typed helpers over the grid's properties, so that a window writes one call where the
// original wrote five property settings. The properties stay underneath: the windows'
// design is written in them.

#include "Grid.h"
#include "Value.h"

#include <QColor>

namespace platform {

// Sets Row/Col/Row2/Col2/BlockMode while it lives and puts the previous ones back.
class GridAddressScope {
public:
    explicit GridAddressScope(Grid& grid);
    GridAddressScope(Grid& grid, int col, int row, int col2, int row2, bool blockMode = true);
    ~GridAddressScope();
    GridAddressScope(const GridAddressScope&) = delete;
    GridAddressScope& operator=(const GridAddressScope&) = delete;

private:
    Grid& grid_;
    int row_, col_, row2_, col2_;
    bool blockMode_;
};

// What the user selected: the block and what it stands for.
struct GridSelection {
    enum Shape { Cells, WholeRows, WholeColumns, WholeGrid };
    int row = 0, col = 0, row2 = 0, col2 = 0;  // -1 as the grid gives it for whole rows/columns
    Shape shape = Cells;
    bool IsWholeGrid() const { return shape == WholeGrid; }
    bool IsWholeRows() const { return shape == WholeRows; }
    bool IsWholeColumns() const { return shape == WholeColumns; }
};
GridSelection Selection(const Grid& grid);

// Locks (or unlocks) columns 1..MaxCols of the rows.
void LockRow(Grid& grid, int row, bool locked = true);
void LockRows(Grid& grid, int row, int row2, bool locked = true);
// A border on the block's cells (sides: Grid::BorderSide bits; 0 takes it off).
void SetBorder(Grid& grid, int col, int row, int col2, int row2, int sides, const QColor& color, int style = 1);
// Removes rows row..row2; the rows below move up and MaxRows falls by their number.
void DeleteRows(Grid& grid, int row, int row2);

// Writes a value into the cell in the form its column's kind shows: a date column the
// regional short date, a time column hh:mm:ss (hh:mm without seconds), an integer column
// the whole number, a decimal column the number (the grid shows its places), a check box
// "1" or "0", a text column the value's text with dates in the regional form
// ("dd/mm/yyyy hh:mm:ss", the date alone at midnight). Null and Empty give "".
void SetCellValue(Grid& grid, int col, int row, const Value& value);
// The text SetCellValue writes for the kind.
QString CellTextFor(int cellType, bool timeSeconds, const Value& value);

} // namespace platform
