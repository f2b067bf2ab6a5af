#pragma once

namespace reports {

// Plugs the report selection window frmAvRel2 into MervanWin: the main window's menu entry
// "Relatório" (mn_relat), the search window's report button and the grid window's "Print"
// (through the endorsement browser's side-window opener); adds its pictures, national and
// international, and the first page of each report family and of both PDF summaries to
// the screens table.

void PlugReportWindows();

} // namespace reports
