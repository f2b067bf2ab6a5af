#pragma once

class QWidget;

namespace reports {

// What the export windows plug into MervanWin: the endorsement browser's side windows
// (export, risk-management export, clean-up; the two exports only for a user with the
// right "I"), the export window's request query, and the rows of the screens table.

// Plugs the windows in (once is enough; again changes nothing).
void PlugExportWindows();

// The openers, as the side buttons call them (owner: the window they open above).
void ShowExportWindow(QWidget* owner);
void ShowRiskExportWindow(QWidget* owner);
void ShowCleanupWindow(QWidget* owner);
void ShowRequestQuery(QWidget* owner);

} // namespace reports
