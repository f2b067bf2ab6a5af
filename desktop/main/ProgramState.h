#pragma once
// MervanWin's program-wide state, set at log-on and at the main window's first activation
// and read by every window for the rest of the run. The foundation's globals (Globals.h)
// serve as well: the kind flags, MainConnection, CurrentUser (the user name exactly as
// typed at log-on; "BASE" is the built-in administrator) and MailboxId (the installation's
// mailbox id, unscrambled). Tests call ResetProgramState() between cases.

#include "Globals.h"

#include <QString>

namespace mainwin {

// The logged-on user's right letters (usuarios.us_perminew).
extern QString UserRights;
// True when the name of the successful log-on is exactly "ADMIN"; not changed afterwards.
extern bool AdminUserFlag;
// pa_userseg of the parameters row as read at log-on (the properties window sets it
// again): "S" limits every user but "BASE" to the insured parties granted to him.
extern QString InsuredRestriction;
// pa_averba as read at log-on: "S" in any letter case is the full edition; "N" hides the
// endorsement module.
extern QString AverbaFlag;
// Whether endorsements were exported for the risk-management firm (set at log-on).
extern bool RiskExportsPresent;
// This computer's network address and name, read at log-on.
extern QString LocalIpAddress;
extern QString LocalComputerName;
// The ODBC data source name the report windows hand on: DSN of mervan.ini, trimmed, or
// the database kind's default (DefaultDataSourceName).
extern QString DataSourceName;
// The work folder RECEBE, set at the main window's first activation.
extern QString ReceivedFolderPath;
// The topic the help window frmDuvida shows, set by its caller before it shows it.
extern QString HelpTopic;

// True once the schedule overview found this computer to be the one the scheduler runs
// on: the send and receive operation editors then let the folders be changed.
extern bool FullAccess;

// The schedule the schedule editors work on: empty for a new schedule, else the six-digit
// code of an existing one. Set by the schedule overviews before they show an editor; the
// editors only read it.
extern QString CurrentScheduleCode;

// Everything above, and the foundation's globals, back to their start.
void ResetProgramState();

} // namespace mainwin
