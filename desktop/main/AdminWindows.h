#pragma once

namespace mainwin {

// Plugs the administration windows into the main window's entries: the log files (L),
// the connection settings (M), the users (U), the system properties and the about window.

void PlugAdminWindows();

} // namespace mainwin
