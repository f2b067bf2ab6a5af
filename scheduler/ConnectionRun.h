#pragma once
// Running the connection program for one exchange with the mailbox service.
//
// Jex3_50 (or, when it is missing, the older Jex3_20) is looked for in the program folder,
// its name with or without ".exe", in any letter case. It runs only when jexwcli.cnf names
// the installation's own mailbox (CheckTerminalConfig). Jex3_50 gets the client id (the
// first 8 characters of pa_serie without blanks and "&") and the mailbox id as an argument
// vector; an empty one is left out, so with no client id the program gets one argument and
// refuses to connect. Jex3_20 gets "KVLEDI". The child's working folder is the program
// folder (the envelopes' relative FILE paths are resolved there); the scheduler's own stays.
// The wait is RunAndWatch's with 3600 polls and the title "Jex3". The logs keep the
// programs' ".EXE" names.

#include <QString>

// The argument is not used (the callers pass "H").
void RunConnectionProgram(const QString& mode = QStringLiteral("H"));

// True when the TERMINAL line of jexwcli.cnf names the installation's mailbox (pa_cxpostal
// unscrambled); any failure gives false.
bool CheckTerminalConfig();

// The client id of a pa_serie value.
QString ClientIdOf(const QString& serie);

// The program of that name in the program folder ("Jex3_50": Jex3_50, JEX3_50.EXE, ...);
// empty when there is none.
QString FindConnectionProgram(const QString& name);
