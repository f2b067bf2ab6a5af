#pragma once
// The one routine the browsers' QueryData handlers fill a virtual grid with: the rows of a
// block of a paged row source (db::PagedRows) written into the grid's rows from `row` on,
// column k from the k-th value in the form of the column's kind (SetCellValue), each
// written row locked, as a virtual grid's loaded rows are.
//
//   VS.SetQueryData([&](int Row, int RowsNeeded, int& RowsLoaded, int, bool&, bool&) {
//       RowsLoaded += FillGridRows(VS, Row, rows.Block(Row, RowsNeeded).rows);
//   });

#include "Grid.h"
#include "PagedRows.h"

// The number of rows written. The grid's Row, Col, Row2, Col2 and BlockMode are as before.
int FillGridRows(platform::Grid& grid, int row, const QList<db::ValueRow>& rows);
