#pragma once
// What the main window does once, at its first activation after the log-on: the dial-up
// client file with the installation's mailbox id, the clean-up of report templates left in
// the program folder, and the path of the receive folder.

#include <QStringList>

namespace mainwin {

// Moves every file of the program folder whose name ends in ".rpt" (any letter case) into
// RPTOLDS under the program folder (made when missing, even with no file to move): a file is deleted only once its
// copy there is complete, which replaces an older copy of that name. Returns the names
// moved; a file whose copy failed stays where it was.
QStringList CleanUpReportTemplates();

// The three tasks above, in that order; sets ReceivedFolderPath.
void RunFirstActivation();

} // namespace mainwin
