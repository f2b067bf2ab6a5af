/*
 * Copies fetched value rows into consecutive grid rows and locks them as one range.
 */
#include "GridRows.h"

#include "GridTools.h"

int FillGridRows(platform::Grid& grid, int row, const QList<db::ValueRow>& rows) {
    const platform::GridAddressScope keep(grid);
    const int cols = grid.MaxCols();
    for (int i = 0; i < rows.size(); ++i) {
        const db::ValueRow& values = rows[i];
        // Values beyond the grid's last column are dropped.
        for (int c = 0; c < values.size() && c < cols; ++c) platform::SetCellValue(grid, c + 1, row + i, values[c]);
    }
    // Five rows from row 11 lock 11 to 15; an empty block has no last row.
    if (!rows.isEmpty()) platform::LockRows(grid, row, row + static_cast<int>(rows.size()) - 1);
    return static_cast<int>(rows.size());
}
