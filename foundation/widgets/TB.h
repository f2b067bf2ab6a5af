#pragma once
// Grid set-up of the browsers: columns from three parallel lists (widths, header texts,
// kind codes; entry k - 1 describes column k), every kind code, an optional field-choice
// list, and sorting by one column.

#include "Grid.h"

#include <QComboBox>
#include <QList>
#include <QStringList>

namespace TB {

// One column of a browser's grid: header, width in the grid's character units, kind code,
// and the database field it shows.
struct Column {
    QString header;
    double width = 10;
    QString kind = "TE";
    QString field;
};
using Columns = QList<Column>;
QStringList Headers(const Columns& columns);
QList<double> Widths(const Columns& columns);
QStringList Kinds(const Columns& columns);
QStringList Fields(const Columns& columns);

// Hourglass while it works; normal selection, grid lines, both scroll bars, columns and
// rows not resizable, row headers shown and numbered, lettered column headers, no rows,
// one column per width; widths, headers, kinds; then, when a field-choice list is given,
// one entry per column: its header text, with the column number as item data.
void SetupGrid(platform::Grid& grid, const QList<double>& widths, const QStringList& headers,
               const QStringList& kinds, QComboBox* fieldChoice = nullptr);
// The same from one table of columns.
void SetupGrid(platform::Grid& grid, const Columns& columns, QComboBox* fieldChoice = nullptr);
// Columns 1..MaxCols (the grid's count) from the list.
void SetGridColumnWidths(platform::Grid& grid, const QList<double>& widths);
// Header row: columns 1..MaxCols from the list.
void SetGridHeaders(platform::Grid& grid, const QStringList& headers);
// Columns 1..kinds.size(), every kind code.
void SetGridColumnTypes(platform::Grid& grid, const QStringList& kinds);
// Sorts rows 1..MaxRows (all columns) by the column: ascending when order is 1, else
// descending.
void SortGrid(int column, int order, platform::Grid& grid);

} // namespace TB
