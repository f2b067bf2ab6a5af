#pragma once
// The received-files pass after each connection: every line of the inbox report
// (INBOX/REL_IN.OK) and of the pick-up report (INBOX/REL_OUT.OK) names a file in INBOX and
// carries a subject, and the subject picks the handler from one table. A line whose
// handler fails is kept in the day's retry file INBOX/REL<mmdd>.ERR and merged back into
// the next inbox report while its file is still in INBOX.
//
// Report lines come from outside: a received name that is not a plain name is taken as a
// missing file, a sender that is not a mailbox id as no sender. One bad line does not
// block the inbox: a handler's unexpected error is reported (ReportDbError), the line is
// kept for the retry and the pass goes on; the report is deleted at its end, once the
// kept lines are on the disk.

#include "ReceivedStore.h"

#include <QString>
#include <QStringList>
#include <functional>

// Columns of a report line, 1-based in the comments: 1-8 sender, 10-17 / 19-23 sending
// date and time, 25-32 / 34-38 reception, 40-51 sent name, 54-65 received name, the
// subject from 68 (REL_IN.OK, cut to 50 characters) or 56-80 (REL_OUT.OK), without
// double quotes. False for lines of 65 characters or fewer.
bool CutReportLine(const QString& text, bool inboxReport, ReceivedLine& out);

// The administrative subjects. All but the policy data count only when the line's sender
// is the ADMINMAILBOX setting (empty: none counts); another sender's file is logged (both
// logs and the bulletin), parked in ERRLOG under a free numbered name, and its line counts
// as handled.
enum class AdministrativeSubject {
    PartnerList,             // "ADMINDESTINOS"
    ConnectionModuleUpdate,  // "ADMINEXECOMUNICACAO"
    SystemUpdate,            // "ADMINATUALIZA"
    PolicyData,              // contains "APOINFOS"
    InstallationData,        // contains "PROTINS"
};
using ReceivedHandler = std::function<bool(const ReceivedLine&)>;
// Installs a handler (an empty one brings the default back); gives the previous one.
ReceivedHandler SetAdministrativeHandler(AdministrativeSubject subject, ReceivedHandler handler);

// The handler the subject picks, and its name, for the report chosen (inbox or pick-up).
struct SubjectRoute {
    QString routine;
    ReceivedHandler handle;
};
SubjectRoute RouteForSubject(const QString& subject, bool inboxReport);

// The entry after each connection: the retry lines merged, REL_IN.OK, then REL_OUT.OK.
void Trata_Arquivos_RecebidosTR();
// One report: mode 0 REL_IN.OK, any other value REL_OUT.OK.
void TrataRecebidosTR(int mode);

// The retry file of the day: INBOX/REL<mmdd>.ERR.
QString ReportErrorFileName();
// Appends the line to the day's retry file (errors reach the caller).
void AppendReportErrorLine(const QString& line);
// Appends to REL_IN.OK every kept line whose file is still in INBOX, then deletes the
// retry files.
void RequeueReportErrors();

// The foundation's listing, making "GetDirList" the current routine for the error
// reports; an error is reported through ReportError and gives an empty list.
QStringList SchedulerGetDirList(const QString& pattern);
