#pragma once

namespace traffic {

// What the traffic windows plug into MervanWin: the traffic window on the main window's
// entry "consultar" (the right "T", checked again as it opens) and the rows of the
// screens table.

void PlugTrafficWindows();

} // namespace traffic
