/*
 * Supplies GridBrowser with the groups table and leaves traces of what the family calls: rows
 * filled, keys deleted, and the mode and key present when the editor is activated.
 */
#include "GroupsBrowserSample.h"

#include "Connection.h"
#include "GridTools.h"

#include <QTimer>

namespace browser {

using platform::Value;

void EditorStandIn::Form_Activate() {
    opened.append({EditMode, SelectedKey});
    // Unloading waits for the event loop, so this handler returns before the form closes.
    QTimer::singleShot(0, this, [this] { Unload(); });
}

GroupsBrowserSample::GroupsBrowserSample(db::Connection& cn, QWidget* parent) : GridBrowser(parent), cn_(cn) {}

void GroupsBrowserSample::DefineColumns() {
    SetCaption("Grupo de Segurados");
    BrowserTable = "grupo";
    // The order must match the fields array in FillRow, and key slot 1 points at column 4 of it.
    SetColumns({{"Grupo", 30, "TE", "gr_nome"},
                {"Data Atualização", 18, "TE", "gr_data_ult_atz"},
                {"Usuário", 15, "TE", "gr_usu_ult_atz"},
                {"Código KV&L", 8, "TE", "gr_cd_grupo"}});
    SetKeySlot(1, 4, "gr_cd_grupo", "A");
}

SqlCondition GroupsBrowserSample::UserRestriction() const {
    if (restrictToUser.isEmpty()) return {};
    return {"gr_usu_ult_atz = ?", {Value(restrictToUser)}};
}

void GroupsBrowserSample::FillRow() {
    // Counts rows, not list loads: listing three groups adds 3.
    ++loads;
    const int row = VS->Row();
    const char* fields[] = {"gr_nome", "gr_data_ult_atz", "gr_usu_ult_atz", "gr_cd_grupo"};
    for (int c = 1; c <= 4; ++c) platform::SetCellValue(*VS, c, row, SharedRecordset[fields[c - 1]]);
}

bool GroupsBrowserSample::DeleteRow() {
    deleted << KeyValue(1);
    cn_.ExecuteNonQuery("delete from grupo where gr_cd_grupo = ?", {KeyValue(1)});
    return true;
}

} // namespace browser
