#pragma once

namespace operations {

// Plugs the operation browsers into MervanWin's entries (opened by the schedule windows
// through OpenEntry, right "A") and adds their pictures to the screenshots.

void PlugOperationWindows();

} // namespace operations
