#pragma once
// The scheduler's process-wide state, in one place: what its routines record for the error
// reporters, the alert switches, the database and computer it runs with, the alert
// recipients, the mail settings and its four paged logs. The foundation's globals
// (Globals.h: the kind flags, MainConnection, MailboxId, CurrentUser) serve the scheduler
// as well. Tests call ResetSchedulerState() between cases.
//
// Times and waits: every "now" of the scheduler comes from platform::Now() and every
// pause goes through platform::Wait() (Clock.h), so that tests fix the one and shorten the
// other.

#include "PagedLog.h"
#include "Recordset.h"

#include <QList>
#include <QString>
#include <functional>

// The routine being run, named in every "ERRO:" line; each routine with an error path
// sets it on entry.
extern QString CurrentRoutineName;
// The statement being run, set just before it runs; appended to reported errors and
// emptied by the reporters after a report.
extern QString LastSqlText;
// The last composed error text; the re-connection messages quote it.
extern QString ErrorText;
// The advice the error window shows.
extern QString InstructionText;
// "S": the next error report mails an alert (set per operation by the runners, "N" after
// every alert).
extern QString AlertSwitch;
// "Z01" once the database could not be opened; never cleared; forces every alert.
extern QString DatabaseFailureCode;
// True while an alert is forced by DatabaseFailureCode.
extern bool ForcedAlert;
// The received-files report line being handled.
extern QString CurrentReportLine;
// The last next-run text published in the parameters row (empty: publish whatever it is).
extern QString LastPublishedNextRun;

// The database kind the scheduler runs with is the foundation's (CurrentDbKind() and the
// kind flags of Globals.h), set from TIPOSERVER at every ReadDatabaseSettings.

// True while the parameters row shows this run's "AGUARDANDO" or "PROCESSANDO".
extern bool SchedulerStatePublished;

// pa_versao as the start-up read it (the version report sends it).
extern QString MainProgramVersion;

// The work folders (CreateSchedulerWorkFolders sets them).
extern QString RecebePath;
extern QString RecAvPath;
extern QString ErrRecAvPath;
extern QString TempPath;
extern QString RecApolicesPath;

// SERVER of mervan.ini: the computer that runs the database server.
extern QString DatabaseServerName;
// This computer's name and network address, read with the database settings.
extern QString SchedulerComputerName;
extern QString SchedulerComputerAddress;

// The active alert recipients (tabbip), positions 1 to n in the order the rows came.
struct AlertRecipient {
    QString address;
    QString routines;
};
extern QList<AlertRecipient> AlertRecipients;

// The mail settings: SMTP server, sender address and subject (ReadMailConfig fills them).
extern QString MailSmtpServer;
extern QString MailSender;
extern QString MailSubject;

// The alert mail's time-outs (connect, and the whole exchange) and a file of certificates
// to trust for STARTTLS besides the system's (empty: the system's alone).
extern int AlertMailConnectTimeoutMs;
extern int AlertMailTotalTimeoutMs;
extern QString AlertMailCaFile;

// The four paged logs.
extern PagedLog SchedulerLog;
extern PagedLog ErrorLog;
extern PagedLog ProcessLog;
extern PagedLog ConnectionLog;

// The frame of the monitor window in which the operator names the database server; the
// start-up supplies it (nothing is shown when unset).
extern std::function<void()> Frame1;

// The executable name the log file names are made for: empty means the running program's
// own (tests set it).
extern QString ExecutableName;

// Set by the full edition's connection operation around its files-waiting check: the
// check then fetches without the waiting window.
extern bool DirectFetch;

// The taboperacao rows of the schedule row a programme run is carrying out, standing on
// the operation in progress (a static row set); the exports read its current row.
extern db::Recordset CurrentOperationCursor;

// Every value above back to its start (logs closed and their page numbers at 0).
void ResetSchedulerState();
