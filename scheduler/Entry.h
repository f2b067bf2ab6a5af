#pragma once
// The scheduler's entry checks: the command line, the regional date format the suite's
// date texts rely on, and the terminal id of the dial-up client file.

#include <QString>
#include <QStringList>

// The command line as one text (the arguments joined by blanks): "-install", "-uninstall"
// and "-debug" exactly, "-AUTO" in any letter case, or nothing; anything else is refused.
enum class CommandOption { Normal, Install, Uninstall, Debug, Auto, Invalid };
CommandOption ParseCommandLine(const QString& commandLine);
QString CommandLineText(const QStringList& arguments);

// True when the short-date format, compared in upper case, is "DD/MM/YYYY" or exactly
// "DD/MM/YY".
bool AcceptedDateFormat(const QString& format);
// The regional short-date format (empty when longer than 10 characters), remembered in
// RegionalDateFormat. When it is not accepted: AlertSwitch "S", the report through
// ReportError, the message box and the end of the program (EndProgram).
QString CheckDateFormat();
extern QString RegionalDateFormat;

// The terminal id of jexwcli.cnf into MailboxId: the text after the first "L" of the first
// line holding "TERMINAL" (any case), trimmed; empty when no line does; unchanged when the
// file is missing.
void ReadTerminalFromConfig();

// The closing-time program's window title.
inline constexpr const char* kClosingProgramTitle = "SCHEDULER FECHAMENTO - Sistema de Monitoração de Mensagens EDI";
