#pragma once
// The windows the schedule windows open by name without linking them: the alert e-mail
// settings (frmCadEmail), the send-folder clean-up settings (frmConfDtLimpezaEnvia) and
// the carriers' edition's schedule overview (AutomaticoFrmTR, which the toolbar's
// "conf_remoto" opens when pa_averba is not "S"). They are inner entries of MervanWin's
// entry table: the area that builds a window plugs it, a test plugs a recorder.
//
//   PlugEntry(entrykey::kAlertMail, [](QWidget* owner) { frmCadEmail w; w.ShowModal(owner); });
//   ...
//   schedules::OpenLinkedWindow(entrykey::kAlertMail, MainWindow());  // cmdEmail
//
// A window not plugged in opens nothing.

#include "Entries.h"
#include "SchedulerComputerCheck.h"

#include <QString>

class QWidget;

namespace schedules {

// Opens the named window modally over the owner (nothing when none is plugged in), then
// sets the mouse pointer to the default. True when a window was opened.
bool OpenLinkedWindow(const QString& key, QWidget* owner);

// The send (or receive) button of a schedule window: the scheduler-computer check of the
// variant with its message (the overview's variant may grant FullAccess), then, when it
// allows, the operation browser under the hourglass. A failing read shows its error and
// opens nothing.
void OpenOperationBrowser(CheckVariant variant, bool send, QWidget* owner);

} // namespace schedules
