#pragma once
// Grid set-up of the list windows: columns described by three parallel lists (header
// texts, widths in the grid's character units, kind codes; entry k - 1 describes column
// k), a hidden last column that marks rows for deletion, row deletion by those marks and a
// search of one column.

#include "Grid.h"

#include <QList>
#include <QStringList>

namespace FuncSpread {

// Appends the deletion-mark column to the three lists ("Se esta deletado", width 0, kind
// TC), then sets the grid up for them: hourglass while it works; widths; single-row
// selection, grid lines, rows not resizable, no rows, one column per entry; headers;
// lettered column headers, numbered row headers; the FuncSpread column kinds.
void SetupGrid(platform::Grid& grid, QStringList& headers, QList<double>& widths, QStringList& kinds);
// Header row: columns 1..headers.size().
void SetGridHeaders(platform::Grid& grid, const QStringList& headers);
// Columns 1..widths.size().
void SetGridColumnWidths(platform::Grid& grid, const QList<double>& widths);
// Columns 1..kinds.size(), with the kinds FuncSpread knows (TE, TC, I, D0, D3, D4, H, D).
void SetGridColumnTypes(platform::Grid& grid, const QStringList& kinds);

} // namespace FuncSpread

// The header text of the deletion-mark column.
inline const char* const kDeletionMarkHeader = "Se esta deletado";

// FuncSpread::SetupGrid with the column kinds of TB::SetGridColumnTypes (the set-up that
// several editor windows keep under this name).
void Inispread(platform::Grid& grid, QStringList& headers, QList<double>& widths, QStringList& kinds);

// True when some row 1..MaxRows of the column holds exactly the text (letter case counts,
// whole cell). Leaves Col on the column and Row on the last row read.
bool GridColumnContains(platform::Grid& grid, const QString& text, int column);

// Deletes the selected rows of a grid set up by FuncSpread::SetupGrid or Inispread: marks
// each with "D" in the last column, then deletes every marked row in one pass (MaxRows drops
// by their number). The grid is disabled meanwhile and window messages run between the steps. Row and Col
// come back where they were when that row and column still exist.
void DeleteSelectedRows(platform::Grid& grid);
