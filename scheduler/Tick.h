#pragma once
// The monitor's ten-second tick and its buttons, without the window. Timer1_Timer is one
// tick as a function of the clock (platform::Now), the database (MainConnection) and the
// monitor's model; MonitorTimer calls it every 10 s with its timer off while it runs.
//
// A tick: reads pa_averba (error path A when that fails: a lost connection is re-opened
// first; the alert goes out once per outage), shows the clock and, while a next run is
// known, runs the due programme (at the first tick whose minute is not before it), the
// evening vacuum (hour 20, once a day, PostgreSQL only), the hourly version report, and
// closes the error and processing logs; then answers a connection request, carries out
// the one-shot "-AUTO" mode and writes the heartbeat. Any later error is error path B:
// reported, and the fatal end with the timer off.
//
// The runners and the version report go through Services(): "S" in pa_averba (any letter
// case) the full edition's runner, anything else (null too) the carriers'.

#include "Monitor.h"
#include "NextRun.h"
#include "Overdue.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <functional>

// The model's next run and its three labels at once.
void SetShownNextRun(MonitorModel& m, const ShownNextRun& shown);

// The full edition's next-run display: ProximoHorario from the run shown (a "SEM
// HORARIO" counting as no base), the labels, and PublishNextRun of the next-run text,
// two blanks and sHorarioAtual. bUpdate changes nothing.
void DisplayHorario(MonitorModel& m, bool bUpdate, bool bConecta);
// The carriers' next-run display (ShowNextRun) with the monitor's overdue list.
void ShowNextRun(MonitorModel& m, bool update);
// The monitor's overdue list (grdAtrasados), empty at start.
OverdueList& MonitorOverdueList();

enum class TickEnd {
    Continue,  // the timer goes on
    ShutDown,  // "-AUTO" ran and shut down: the program ends with 0
    Fatal,     // error path B: the fatal error window with fatalText, then the end
};
struct TickResult {
    TickEnd end = TickEnd::Continue;
    QString fatalText;  // CurrentRoutineName + "-" + the description
};

// One tick of Timer1. m.timerOn is off while it runs and on again when it ends normally
// (also after error path A); it stays off after error path B. What the tick keeps from
// one tick to the next is in the model: the day of the last vacuum (so a scheduler that
// runs for weeks vacuums every evening), the hour of the last version report, and whether
// error path A has alerted for the outage in progress (once, until pa_averba reads again).
TickResult Timer1_Timer(MonitorModel& m, const MonitorHooks& hooks);

// The Refresh button: the alert recipients again, lblProx emptied and the next run
// computed anew (DisplayHorario), the timer on. An error is reported and gives the fatal
// window's text (CurrentRoutineName + "-" + the description); empty when all went well.
QString cmdRefresh_Click(MonitorModel& m);

// The close request of the window: asks "Deseja Desativar o Scheduler?"; Yes writes
// "SCHEDULER desativado.", leaves "INATIVO" with the computer cleared, closes the database,
// the logs and the icon, and returns true (the program ends); No returns false (the
// window hides and the scheduler goes on). Yes during a tick (a programme run's pauses)
// only requests the stop and returns false: the step in progress ends, the run closes
// and the tick shuts down, as at a termination signal.
bool AnswerCloseRequest(const MonitorHooks& hooks);

// Timer1: every 10 s a tick, with the timer stopped while it runs and started again when
// the model says it is on. `ended` gets the tick that ended the scheduler. One lives while
// the scheduler runs (SyncMonitorTimer reaches it).
class MonitorTimer : public QObject {
    Q_OBJECT
public:
    MonitorTimer(MonitorModel& model, MonitorHooks hooks, std::function<void(const TickResult&)> ended,
                 QObject* parent = nullptr);
    ~MonitorTimer() override;
    // Starts or stops the timer as the model's timerOn says.
    void Sync();
    bool IsActive() const { return timer_.isActive(); }
    int Interval() const { return timer_.interval(); }
    // One tick now, as the timer runs it.
    void Fire();

private:
    MonitorModel& model_;
    MonitorHooks hooks_;
    std::function<void(const TickResult&)> ended_;
    QTimer timer_;
};

// Starts or stops the scheduler's Timer1 as its model says (after Refresh); nothing when
// none lives.
void SyncMonitorTimer();
