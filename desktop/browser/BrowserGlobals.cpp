/*
 * Holds the browsers' shared values and sets them back to their starting state.
 */
#include "BrowserGlobals.h"

namespace browser {

int EditMode = EditConsulta;
QString SelectedKey;
QString BrowserTable;
db::Recordset SharedRecordset;

void ResetBrowserGlobals() {
    EditMode = EditConsulta;
    SelectedKey.clear();
    BrowserTable.clear();
    SharedRecordset.Close();
}

} // namespace browser
