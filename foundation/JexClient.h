#pragma once
// jexwcli.cnf, the parameter file of the older dial-up connection client, in the program
// folder. The suite does not contain the client; it only keeps the file naming the
// installation's current mailbox id, and the scheduler reads its terminal line back.

#include <QString>

// Replaces jexwcli.cnf (whatever letter case the existing file has) with the client's
// fourteen lines, each ending in CR LF: the dial-up numbers of line 7 are the setting
// JEXPHONES (InstallSettings.h), line 13 names mailboxId in plain text. When the file
// cannot be written, the system's text is shown in a message box.
void WriteJexClientConfig(const QString& mailboxId);
