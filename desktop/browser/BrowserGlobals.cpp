#include "BrowserGlobals.h"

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
