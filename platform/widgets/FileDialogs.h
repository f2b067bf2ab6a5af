#pragma once
// The window form of the platform's save dialog (platform/FileDialog.h): a windowed
// program that runs interactively installs it at start-up.

namespace platform {

// Makes SaveFileDialog show a QFileDialog (opening in the user's documents folder when
// the request names no folder).
void InstallSaveFileWindow();

} // namespace platform
