/*
 * Holds one definition and one start value for every global that SchedulerState.h declares. The
 * scheduler's routines read and write these directly, and no lock guards them here.
 * ResetSchedulerState repeats the same start values, so a global that is added here or given
 * another start value needs the same change there.
 */
#include "SchedulerState.h"

#include "RunRecord.h"

#include "EndorsementImport.h"

QString CurrentRoutineName;
QString LastSqlText;
QString ErrorText;
QString InstructionText;
QString AlertSwitch;
QString DatabaseFailureCode;
bool ForcedAlert = false;
QString CurrentReportLine;
QString LastPublishedNextRun;

bool SchedulerStatePublished = false;
QString MainProgramVersion;
QString RecebePath;
QString RecAvPath;
QString ErrRecAvPath;
QString TempPath;
QString RecApolicesPath;

QString DatabaseServerName;
QString SchedulerComputerName;
QString SchedulerComputerAddress;

QList<AlertRecipient> AlertRecipients;

QString MailSmtpServer;
QString MailSender;
QString MailSubject;

// Each attempt of the alert mail, connection, dialogue and data together, ends within the
// scheduler's SMTP time-out of 10 seconds, so a server that accepts and never answers
// holds a run for two attempts and their pauses, not minutes.
constexpr int kMailConnectTimeoutMs = 10000;
constexpr int kMailTotalTimeoutMs = 10000;
int AlertMailConnectTimeoutMs = kMailConnectTimeoutMs;
int AlertMailTotalTimeoutMs = kMailTotalTimeoutMs;
QString AlertMailCaFile;

namespace {
// Leaves the log's other members at their defaults. It runs while the program's globals are being
// built, so a global of another source file cannot rely on the four logs during its own
// construction.
PagedLog MakeLog(const char* prefix, const char* title) {
    PagedLog log;
    log.prefix = QString::fromLatin1(prefix);
    log.title = QString::fromLatin1(title);
    return log;
}
} // namespace

PagedLog SchedulerLog = MakeLog("LOG_SC_", "SCHEDULER");
PagedLog ErrorLog = MakeLog("LOG_ER_", "ERRO");
PagedLog ProcessLog = MakeLog("LOG_OK_", "OK");
PagedLog ConnectionLog = MakeLog("JEX_LOG_", "JEX");

std::function<void()> Frame1;
QString ExecutableName;
bool DirectFetch = false;
db::Recordset CurrentOperationCursor;

void ResetSchedulerState() {
    ClearStopRequest();
    SetTickInProgress(false);
    CurrentRoutineName.clear();
    LastSqlText.clear();
    ErrorText.clear();
    InstructionText.clear();
    AlertSwitch.clear();
    DatabaseFailureCode.clear();
    ForcedAlert = false;
    ImportRun = {};
    CurrentReportLine.clear();
    LastPublishedNextRun.clear();
    SchedulerStatePublished = false;
    MainProgramVersion.clear();
    // Goes through pointers because a list of the strings themselves would hold copies, and
    // clearing those would leave the globals filled.
    for (QString* p : {&RecebePath, &RecAvPath, &ErrRecAvPath, &TempPath, &RecApolicesPath}) p->clear();
    DatabaseServerName.clear();
    SchedulerComputerName.clear();
    SchedulerComputerAddress.clear();
    AlertRecipients.clear();
    MailSmtpServer.clear();
    MailSender.clear();
    MailSubject.clear();
    AlertMailConnectTimeoutMs = kMailConnectTimeoutMs;
    AlertMailTotalTimeoutMs = kMailTotalTimeoutMs;
    AlertMailCaFile.clear();
    // A newly made log replaces the old object whole, so the state it had gathered does not reach
    // the next test case.
    SchedulerLog = MakeLog("LOG_SC_", "SCHEDULER");
    ErrorLog = MakeLog("LOG_ER_", "ERRO");
    ProcessLog = MakeLog("LOG_OK_", "OK");
    ConnectionLog = MakeLog("JEX_LOG_", "JEX");
    Frame1 = nullptr;
    ExecutableName.clear();
    DirectFetch = false;
    CurrentOperationCursor = db::Recordset();
}
