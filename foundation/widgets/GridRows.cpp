#include "GridRows.h"

int FillGridRows(platform::Grid& grid, int row, const QList<db::ValueRow>& rows) {
    const int keep[] = {grid.Row(), grid.Col(), grid.Row2(), grid.Col2()};
    const bool block = grid.BlockMode();
    const int cols = grid.MaxCols();
    for (int i = 0; i < rows.size(); ++i) {
        const db::ValueRow& values = rows[i];
        for (int c = 0; c < values.size() && c < cols; ++c) grid.SetCellText(c + 1, row + i, values[c].ToString());
    }
    if (!rows.isEmpty() && cols > 0) {
        grid.SetRow(row);
        grid.SetRow2(row + static_cast<int>(rows.size()) - 1);
        grid.SetCol(1);
        grid.SetCol2(cols);
        grid.SetBlockMode(true);
        grid.SetLock(true);
    }
    grid.SetBlockMode(block);
    grid.SetRow(keep[0]);
    grid.SetCol(keep[1]);
    grid.SetRow2(keep[2]);
    grid.SetCol2(keep[3]);
    return static_cast<int>(rows.size());
}
