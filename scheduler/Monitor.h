#pragma once
// The scheduler's monitor without its window: the values the monitor window shows
// (MonitorModel), the start-up that its load runs, the shut-down of its Desativar button,
// the service's stop and of a termination signal, and the server choice of its frame.
// The window (or, in the service, nothing) supplies the hooks.

#include "NextRun.h"
#include "PagedLog.h"
#include "RunRecord.h"

#include <QDate>

#include <QString>
#include <functional>

enum class TrayPicture { Idle, Busy, Error };

struct MonitorModel {
    QString Label1;         // the version
    QString caption;        // "MERVAN - <kind> - SCHEDULER - ..."
    QString statusPanel2;   // "banco de dados: ..."
    QString lblHora;        // "DD/MM/YYYY HH:MM"
    ShownNextRun nextRun;   // the next run (lblProx, lblCod and lblCd_Operacao are its texts)
    QString lblProx;        // the next run shown
    QString lblCod;         // its programme code
    QString lblCd_Operacao; // its operation code
    QString gTipoExec;      // "-AUTO" or empty
    QString sHorarioAtual;  // the running programme's step text
    QString lbDescAtual;    // the step in progress of a programme run
    QString lbHorarioAtual; // the due time of the run in progress
    bool timerOn = false;   // Timer1
    // The run in progress answers a connection request: it is no regular run, so it records
    // no last run and leaves the next run to the tick, which shows the regular one again.
    bool requestRun = false;
    // A run a kill or a stop left unfinished (read at start): the first tick resumes it.
    std::optional<RunRecord> interrupted;
    // The run in progress resumes an interrupted one: the steps up to this one are done
    // (0: it was killed in its first step). Empty for a run of its own.
    std::optional<int> resumeAfterStep;
    QDate lastVacuum;         // the day of the last vacuum (pa_vacuum at start)
    QString lastReportedHour; // the hour of lblHora in which the versions were last reported
    bool averbaAlertSent = false;  // the tick's alert for an unreadable pa_averba went out
    bool frame1Visible = false;
    bool debugMode = false;
    TrayPicture picture = TrayPicture::Idle;
};

// What the window does for the start-up; every hook may be empty.
struct MonitorHooks {
    std::function<void(const QString& tip)> trayAdd;
    std::function<void()> trayRemove;
    // The next-run display (update, connection only).
    std::function<void(bool update, bool connectionOnly)> displayHorario;
    // The model's values changed (the tick, a programme run): the window shows them again.
    std::function<void()> modelChanged;
};

enum class StartupEnd {
    Running,    // the full start: the timer is on
    EarlyStop,  // no log, no server or no database: the timer stays off
    Ended,      // the program ends with exitCode (install, uninstall, invalid option, other computer)
    Fatal,      // an unexpected error: the error window with errorText, then the end
};
struct StartupResult {
    StartupEnd end = StartupEnd::Running;
    int exitCode = 0;
    QString errorText;  // Fatal: CurrentRoutineName + "-" + the description
};

// The load of the monitor window, from the command line (the arguments joined by blanks).
StartupResult RunStartup(MonitorModel& monitor, const QString& commandLine, const MonitorHooks& hooks);

// The shut-down: "SCHEDULER desativado.", the logs closed, the tray icon removed, the
// control files deleted, "INATIVO", pa_ex_sched emptied, the database closed; every step
// ignoring its errors. The caller then ends the program.
void DesativarClick(const MonitorHooks& hooks);

// The other-computer check on the values of the parameters row: true when another
// computer's scheduler counts as alive (its name differs, its state is neither "INATIVO"
// nor "PARALISADO" and its heartbeat is at most 30 minutes old). An unreadable heartbeat
// counts as stale (*unreadable set).
bool OtherComputerActive(const QString& exSched, const QString& status, const QString& heartbeat,
                         const QString& thisComputer, const QDateTime& now, bool* unreadable = nullptr);

// The server of the server-choice frame: "localhost" for this computer, the text for
// another one, else the current value. Empty (trimmed): the warning box and false;
// otherwise SERVER is written to mervan.ini.
bool ChooseServer(bool myComputer, bool otherComputer, const QString& text, const QString& current);

// The caption's kind name: "PostGres", "Oracle", "Access", "MS SQL Server 2005", "MS SQL".
QString KindCaptionName();
// The start's mail settings: ZidUdod.cfg with the server and the sender of the parameters
// row (pa_email_smtp, pa_email_from), which the alert mail reads. Raises AppError when the
// file cannot be written.
void WriteMailSettings(const QString& smtp, const QString& from);
