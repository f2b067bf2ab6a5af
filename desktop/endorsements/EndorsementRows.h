#pragma once
// The rows of the endorsement grid: the cell texts of one record (national or
// international column set), the grid's virtual-mode settings, the answer to the grid's
// request for rows from the open result, and the order clause of a sort by one column.

#include "CodeTables.h"
#include "EndorsementColumns.h"
#include "EndorsementQuery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform { class Grid; }

namespace endorsements {

// What the row formatting needs besides the record: the mode and the code tables.
struct EndorsementRowContext {
    bool national = true;
    bool importer = false;  // international: importer's name first
    CodeTableTexts codes;
};

// The cells of one record, element k - 1 for grid column k (42 national, 61
// international); std::nullopt where the cell is not written (an amount without value or
// that does not read as a number, an international party without name). Fields are read
// by name, letter case ignored; a missing field leaves its cell unwritten.
using EndorsementCells = QList<std::optional<QString>>;
EndorsementCells EndorsementRowCells(const db::ValueRow& row, const QStringList& fieldNames,
                                     const EndorsementRowContext& context);
// The same with the fields' places in the row found beforehand (EndorsementFields), as a
// block of rows of one result has them all in the same places.
using EndorsementFieldPositions = QList<int>;  // per grid column: the field's index, -1 when missing
EndorsementFieldPositions EndorsementFields(const QStringList& fieldNames, const EndorsementRowContext& context);
EndorsementCells EndorsementRowCells(const db::ValueRow& row, const EndorsementFieldPositions& fields,
                                     const EndorsementRowContext& context);

// Writes the record's cells into grid row `gridRow`: the row is emptied first, so that a
// cell left unwritten never shows the record shown there before. A null record (past the
// end) leaves the row blank.
void FillEndorsementRow(platform::Grid& grid, int gridRow, const db::ValueRow* row, const QStringList& fieldNames,
                        const EndorsementRowContext& context);
void FillEndorsementRow(platform::Grid& grid, int gridRow, const db::ValueRow* row,
                        const EndorsementFieldPositions& fields, const EndorsementRowContext& context);

// The virtual-mode start values before every query: no rows, 100 held, 5 of overlap, every
// column and 20 rows in view.
void PrepareVirtualGrid(platform::Grid& grid);
// After a query: the row count and the virtual row count, virtual mode on.
void SetVirtualRowCount(platform::Grid& grid, qint64 count);

struct QueryDataOutcome {
    QString message;  // "Erro: n- desc" when moving on failed part way, else empty
};
// The grid's request for rows Row .. Row + RowsNeeded - 1: positions the result at Row
// (nothing when that fails), then for each row fills it from the current record, locks it,
// moves on and counts it. Moving on past the end stops with the message; the rows filled
// before stay filled, locked and counted.
QueryDataOutcome EndorsementQueryData(platform::Grid& grid, EndorsementResult& result,
                                      const EndorsementRowContext& context, int Row, int RowsNeeded, int& RowsLoaded);

// The find of the grid run in the database: the condition that grid column `column`'s
// cell text (what FillEndorsementRow writes there) matches `text` as the find dialog
// compares them: upper-cased both when `ignoreCase` ("Coincidir maiúsc/minúsc." ticked,
// accented letters included), equal with `wholeCells`, else containing it. std::nullopt
// where the server cannot write the cell's text exactly as the grid shows it (dates kept
// as text, stamps with their time, short times): the dialog then reads the grid's cells.
// Amounts and the labels of codes (branch, movement and document types, from the
// context's tables) are written by the server as the grid writes them.
struct FindCondition {
    QString text;
    QList<platform::Value> params;
};
std::optional<FindCondition> EndorsementFindCondition(const EndorsementRowContext& context, int column,
                                                      const QString& text, bool ignoreCase, bool wholeCells,
                                                      db::Dialect dialect);

// The order clause of a sort by grid column nCol: " order by <field>", " desc" added when
// nOrdem is not 1; empty for a column outside the set.
QString SortOrderClause(const EndorsementColumnSet& columns, int nCol, int nOrdem);

} // namespace endorsements
