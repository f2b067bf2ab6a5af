#pragma once
// Program-wide state shared by the grid browsers and the editors they open (one of each).

#include "Recordset.h"

#include <QString>

namespace browser {

// How the editor is to open, set by the browser immediately before it opens one.
enum EditModeCode { EditConsulta = 0, EditInclusao = 1, EditAlteracao = 2 };
extern int EditMode;
// The key of the record handed to the editor (member-specific).
extern QString SelectedKey;
// The table of the browser last loaded.
extern QString BrowserTable;
// The program's shared record set: a browser's list, then the record it hands over.
extern db::Recordset SharedRecordset;

// Clears the values above (tests).
void ResetBrowserGlobals();

} // namespace browser
