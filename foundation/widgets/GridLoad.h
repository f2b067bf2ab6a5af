#pragma once
// The one load routine of the list windows: empties the grid, gives its columns their
// kinds, runs the list query, says "Nenhum registro encontrado." when it returns no row,
// sizes the grid by a separate count of the same statement, then fills and locks one row
// per record in query order (and ends with as many rows as records were read); a failing step shows "Erro: <number>:<text>" (OK) and the
// load goes on with the next one, a failing query ends it with the grid empty, and a
// failing row is skipped without a message.

#include "Connection.h"
#include "Grid.h"
#include "Recordset.h"

#include <QStringList>
#include <functional>

struct GridLoadRequest {
    QString sql;
    QList<platform::Value> params;
    QStringList kinds;             // TB kind codes of columns 1..n
    // Writes the recordset's current record into the grid's current row (Row set).
    std::function<void(db::Recordset& rs, platform::Grid& grid, int row)> fillRow;
    bool lockRows = true;
};

struct GridLoadResult {
    bool queried = false;  // the list query ran
    int rows = 0;          // rows written
};

// rs receives the list (the shared record set of the browsers); it is closed at the end.
GridLoadResult LoadGridRows(platform::Grid& grid, db::Connection& connection, const GridLoadRequest& request,
                            db::Recordset& rs);

// "Erro: <number>:<text>", the list windows' message box for a failing step (OK only).
void ShowLoadError(const std::exception& error);
