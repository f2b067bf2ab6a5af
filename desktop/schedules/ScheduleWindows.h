#pragma once

namespace schedules {

// Plugs the send selection (the toolbar key "selecionar") and the schedule overview (the
// key "conf_remoto": AutomaticoFrm when pa_averba is "S", else the carriers' overview
// plugged under AutomaticoFrmTR) into MervanWin's entries, and adds their pictures (the
// overview, the editor on an existing schedule, the send selection in both modes) to the
// screens table.

void PlugScheduleWindows();

} // namespace schedules
