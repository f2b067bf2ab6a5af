#include "GridLoad.h"

#include "GridTools.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "RowCount.h"
#include "TB.h"

using platform::Grid;

void ShowLoadError(const std::exception& error) {
    const auto* numbered = dynamic_cast<const platform::NumberedError*>(&error);
    const QString text = numbered ? "Erro: " + QString::number(numbered->Number()) + ":" + numbered->Text()
                                  : "Erro: 0:" + platform::ErrorText(error);
    platform::MsgBox(text, platform::MsgButtons::OK);
}

GridLoadResult LoadGridRows(Grid& grid, db::Connection& connection, const GridLoadRequest& request, db::Recordset& rs) {
    GridLoadResult result;
    auto step = [](auto&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ShowLoadError(e);
            return false;
        }
    };
    step([&] { grid.SetMaxRows(0); });
    step([&] { TB::SetGridColumnTypes(grid, request.kinds); });
    if (!step([&] { rs = connection.Execute(request.sql, request.params); })) {
        rs.Close();
        return result;
    }
    result.queried = true;
    bool empty = false;
    step([&] { empty = rs.Eof(); });
    if (empty) {
        platform::MsgBox("Nenhum registro encontrado.", platform::MsgButtons::OK);
        rs.Close();
        return result;
    }
    step([&] {
        // The count runs the same statement with the same values.
        const QString count = CountRowsSql(request.sql);
        double n = 0;
        if (!count.isEmpty()) {
            db::Recordset c = connection.Execute(count, request.params);
            if (!c.Eof()) n = c.Field(0).ToDouble();
        }
        grid.SetMaxRows(int(n));
    });
    grid.SetReDraw(false);
    int row = 0;
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            ++row;
            try {
                grid.SetRow(row);
                if (request.fillRow) request.fillRow(rs, grid, row);
                if (request.lockRows) platform::LockRow(grid, row);
            } catch (const std::exception&) {
                // A row that cannot be written is skipped.
            }
        }
    } catch (const std::exception& e) {
        ShowLoadError(e);
    }
    // A count that is not the number of records read (a grouped list counts the rows it
    // groups) would leave blank rows or hide rows: the grid ends with the records read.
    if (grid.MaxRows() != row) step([&] { grid.SetMaxRows(row); });
    grid.SetReDraw(true);
    // The columns show their headers and the first rows' values whole.
    grid.WidenColumnsToContents();
    result.rows = row;
    step([&] { rs.Close(); });
    return result;
}
