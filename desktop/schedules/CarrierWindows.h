#pragma once

namespace schedules {

// Plugs the carriers' schedule windows and the two settings windows into MervanWin's
// entries (the schedule windows of both editions open the settings by name) and adds their
// pictures to the screens table.

void PlugCarrierScheduleWindows();

} // namespace schedules
