#include "Tick.h"

#include "AlertMail.h"
#include "Clock.h"
#include "Entry.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "MsgBox.h"
#include "PagedLog.h"
#include "RunRecord.h"
#include "SchedulerDb.h"
#include "SchedulerState.h"
#include "Services.h"
#include "StatusChannel.h"
#include "Upkeep.h"

#include <QCoreApplication>

namespace {

const QString kTrayTip = QStringLiteral("Scheduler Mervan");

void CloseIfOpen(PagedLog& log) {
    try {
        if (log.open) log.open = !LogClose(log);
    } catch (...) {
    }
}

void ShowTray(const MonitorHooks& hooks) {
    if (hooks.modelChanged) hooks.modelChanged();
    if (hooks.trayRemove) hooks.trayRemove();
    if (hooks.trayAdd) hooks.trayAdd(kTrayTip);
}

// A programme run: the busy picture, the edition's runner, the idle picture.
void RunProgramme(MonitorModel& m, const MonitorHooks& hooks, const QString& averba) {
    m.picture = TrayPicture::Busy;
    ShowTray(hooks);
    if (averba.toUpper() == "S") Services().Executa_Programacao(m, hooks);
    else Services().Executa_ProgramacaoTR(m, hooks);
    m.picture = TrayPicture::Idle;
    ShowTray(hooks);
}

QString ReadAverba() {
    LastSqlText = QStringLiteral("select pa_averba from parametros");
    db::Recordset rs = MainConnection.Execute(LastSqlText);
    return rs.Eof() ? QString() : rs[0].ToString();
}

// Error path A: the tick ends without clock, runs or heartbeat; the next one tries again.
void ErrorPathA(MonitorModel& m, const QString& description) {
    AlertSwitch = QStringLiteral("S");
    const QString line = QString::fromUtf8("Erro na busca do tipo de intalação.Erro : ") + description;
    WriteProcessLog(line);
    WriteErrorLog(line);
    if (!m.averbaAlertSent) {
        m.averbaAlertSent = true;
        SendErrorAlert(QString::fromUtf8("Erro na busca do tipo de instalação. Erro: ") + description);
    }
    m.timerOn = true;
}

// A connection request: the next programme that holds the connection runs at once as a
// request's run. Afterwards the regular next run is shown again, so a request never moves
// the regular search past runs still due.
void AnswerConnectionRequest(MonitorModel& m, const MonitorHooks& hooks, const QString& averba) {
    const ShownNextRun regular = m.nextRun;
    bool recomputed = false;
    const bool found = AnswerRemoteRequest([&m] { return m.lblCd_Operacao; }, [&m, &recomputed] {
        recomputed = true;
        DisplayHorario(m, false, true);
    });
    if (found) {
        m.requestRun = true;
        struct Reset {
            MonitorModel& m;
            ~Reset() { m.requestRun = false; }
        } reset{m};
        RunProgramme(m, hooks, averba);
    }
    if (!found && !recomputed) return;
    m.lbHorarioAtual.clear();
    m.lbDescAtual.clear();
    m.sHorarioAtual.clear();
    if (regular.state == ShownNextRun::State::NotComputed) {
        SetShownNextRun(m, regular);
        DisplayHorario(m, false, false);
        return;
    }
    SetShownNextRun(m, regular);
    PublishNextRun(NextRunText(regular.Run()) + "  " + m.sHorarioAtual);
}

// A run a kill or a stop left unfinished: resumed by the edition's runner from the step
// after the last one it finished, once.
void ResumeInterruptedRun(MonitorModel& m, const MonitorHooks& hooks, const QString& averba) {
    const RunRecord r = *m.interrupted;
    m.interrupted.reset();
    SetShownNextRun(m, ShownNextRun::From(NextRun{r.due, r.program, r.operation}));
    m.resumeAfterStep = r.lastStep;
    struct Reset {
        MonitorModel& m;
        ~Reset() { m.resumeAfterStep.reset(); }
    } reset{m};
    RunProgramme(m, hooks, averba);
}

// The tick in progress, for the termination signal: it only requests the stop meanwhile.
struct TickScope {
    TickScope() { SetTickInProgress(true); }
    ~TickScope() { SetTickInProgress(false); }
};

} // namespace

void SetShownNextRun(MonitorModel& m, const ShownNextRun& shown) {
    m.nextRun = shown;
    m.lblProx = shown.LblProx();
    m.lblCod = shown.LblCod();
    m.lblCd_Operacao = shown.LblCdOperacao();
}

void DisplayHorario(MonitorModel& m, bool bUpdate, bool bConecta) {
    Q_UNUSED(bUpdate);
    const auto run = ProximoHorario(m.nextRun, bConecta);
    SetShownNextRun(m, ShownNextRun::From(run));
    PublishNextRun(NextRunText(run) + "  " + m.sHorarioAtual);
}

OverdueList& MonitorOverdueList() {
    static OverdueList list;
    return list;
}

void ShowNextRun(MonitorModel& m, bool update) {
    ShownNextRun shown = m.nextRun;
    const QString text = ::ShowNextRun(shown, MonitorOverdueList(), update, platform::Now().date(),
                                       [](const ShownNextRun& s) { return ProximoHorarioTR(s); });
    SetShownNextRun(m, shown);
    PublishNextRun(text + "  " + m.sHorarioAtual);
}

TickResult Timer1_Timer(MonitorModel& m, const MonitorHooks& hooks) {
    const TickScope tick;
    BeginStep();
    const QString previousRoutine = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("Timer1_Timer");
    QString averba;
    try {
        try {
            averba = ReadAverba();
        } catch (const db::Error& e) {
            // A lost connection is re-opened first; the tick goes on when that worked.
            if (!IsLostConnection(e) || !ReconnectDatabase()) throw;
            averba = ReadAverba();
        }
        m.averbaAlertSent = false;
    } catch (const std::exception& e) {
        ErrorPathA(m, platform::ErrorText(e));
        CurrentRoutineName = previousRoutine;
        return {};
    }

    try {
        const QDateTime now = platform::Now();
        m.lblHora = now.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        m.timerOn = false;
        // A stop during a run: the run has closed after its step in progress; now the shut-down.
        const auto stopped = [&]() {
            if (!StopRequested()) return false;
            DesativarClick(hooks);
            CurrentRoutineName = previousRoutine;
            return true;
        };
        if (m.interrupted) ResumeInterruptedRun(m, hooks, averba);
        if (stopped()) return {TickEnd::ShutDown, {}};
        if (m.nextRun.HasRun()) {
            const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
            if (m.nextRun.run.when <= minute) {
                CheckDateFormat();
                RunProgramme(m, hooks, averba);
                if (stopped()) return {TickEnd::ShutDown, {}};
            }
            const QString hour = m.lblHora.mid(11, 2);
            if (hour == "20" && m.lastVacuum != now.date() && IsPostgreSql) {
                WriteProcessLog(QStringLiteral("Executando vacuum"));
                bool done = false;
                Executa_Vacuum(done);
                // One try a day: a failed vacuum is reported by it and not repeated every ten seconds.
                m.lastVacuum = now.date();
                WriteProcessLog(QStringLiteral("vacuum finalizado"));
            }
            if (hour != m.lastReportedHour) {
                WriteProcessLog(Services().ReportVersions());
                m.lastReportedHour = hour;
            }
            CloseIfOpen(ErrorLog);
            CloseIfOpen(ProcessLog);
        }
        AnswerConnectionRequest(m, hooks, averba);
        if (stopped()) return {TickEnd::ShutDown, {}};
        if (m.gTipoExec.toUpper() == "-AUTO") {
            RunProgramme(m, hooks, averba);
            DesativarClick(hooks);
            CurrentRoutineName = previousRoutine;
            return {TickEnd::ShutDown, {}};
        }
        WriteHeartbeat();
        QCoreApplication::processEvents();
        if (stopped()) return {TickEnd::ShutDown, {}};
        m.timerOn = true;
        CurrentRoutineName = previousRoutine;
        return {};
    } catch (const std::exception& e) {
        const QString description = platform::ErrorText(e);
        ReportError(description);
        m.timerOn = false;
        return {TickEnd::Fatal, CurrentRoutineName + "-" + description};
    }
}

QString cmdRefresh_Click(MonitorModel& m) {
    const QString previousRoutine = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("cmdRefresh_Click");
    try {
        LoadAlertRecipients();
        SetShownNextRun(m, ShownNextRun());
        DisplayHorario(m, true, false);
        m.timerOn = true;
        CurrentRoutineName = previousRoutine;
        return {};
    } catch (const std::exception& e) {
        const QString description = platform::ErrorText(e);
        ReportError(description);
        return CurrentRoutineName + "-" + description;
    }
}

bool AnswerCloseRequest(const MonitorHooks& hooks) {
    if (platform::MsgBox(QStringLiteral("Deseja Desativar o Scheduler?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Pergunta")) != platform::vbYes)
        return false;
    if (TickInProgress()) {
        RequestStop();
        return false;
    }
    WriteSchedulerLog(QStringLiteral("SCHEDULER desativado."));
    // The shut-down's database steps too, so the main program sees the scheduler gone at once.
    LeaveInactive();
    CloseSchedulerDatabase();
    CloseIfOpen(ErrorLog);
    CloseIfOpen(SchedulerLog);
    CloseIfOpen(ProcessLog);
    try {
        if (hooks.trayRemove) hooks.trayRemove();
    } catch (...) {
    }
    return true;
}

namespace {
MonitorTimer* g_timer = nullptr;
} // namespace

MonitorTimer::MonitorTimer(MonitorModel& model, MonitorHooks hooks, std::function<void(const TickResult&)> ended,
                           QObject* parent)
    : QObject(parent), model_(model), hooks_(std::move(hooks)), ended_(std::move(ended)) {
    timer_.setInterval(10000);
    connect(&timer_, &QTimer::timeout, this, &MonitorTimer::Fire);
    g_timer = this;
}

MonitorTimer::~MonitorTimer() {
    if (g_timer == this) g_timer = nullptr;
}

void SyncMonitorTimer() {
    if (g_timer) g_timer->Sync();
}

void MonitorTimer::Sync() {
    if (model_.timerOn && !timer_.isActive()) timer_.start();
    else if (!model_.timerOn) timer_.stop();
}

void MonitorTimer::Fire() {
    timer_.stop();
    const TickResult r = Timer1_Timer(model_, hooks_);
    if (hooks_.modelChanged) hooks_.modelChanged();
    if (r.end != TickEnd::Continue) {
        if (ended_) ended_(r);
        return;
    }
    Sync();
}
