#include "RunRecord.h"

#include "CrashPoint.h"
#include "DbError.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "PagedLog.h"

namespace {
bool g_stop = false;
bool g_tick = false;
} // namespace

std::optional<RunRecord> ReadRunRecord(db::Connection& cn) {
    const QString sql = QStringLiteral("select pa_exec_prog, pa_exec_horario, pa_exec_passo from parametros");
    db::Recordset rs = cn.Execute(sql);
    if (rs.Eof()) return std::nullopt;
    const QString codes = rs[0].ToString().trimmed();
    if (codes.isEmpty()) return std::nullopt;
    RunRecord r;
    r.program = codes.left(6);
    r.operation = codes.mid(6, 3);
    r.due = rs[1].IsNull() ? QDateTime() : rs[1].ToDateTime();
    r.lastStep = rs[2].IsNull() ? 0 : rs[2].ToString().toInt();
    if (!r.due.isValid()) return std::nullopt;
    return r;
}

void RecordRunStart(db::Connection& cn, const RunRecord& run) {
    cn.ExecuteNonQuery(QStringLiteral("update parametros set pa_exec_prog=?, pa_exec_horario=?, pa_exec_passo=?"),
                       {run.program.leftJustified(6, ' ', true) + run.operation.leftJustified(3, ' ', true), run.due,
                        run.lastStep});
}

void RecordStepEnd(db::Connection& cn, int step) {
    cn.ExecuteNonQuery(QStringLiteral("update parametros set pa_exec_passo=?"), {step});
}

void RecordRunEnd(db::Connection& cn, const std::optional<QDateTime>& lastRun) {
    if (lastRun)
        cn.ExecuteNonQuery(QStringLiteral("update parametros set pa_dt_ultscheduler=?, pa_exec_prog=NULL, "
                                          "pa_exec_horario=NULL, pa_exec_passo=NULL"),
                           {*lastRun});
    else
        cn.ExecuteNonQuery(
            QStringLiteral("update parametros set pa_exec_prog=NULL, pa_exec_horario=NULL, pa_exec_passo=NULL"));
}

void RecordedSteps::Begin(bool regular, const RunRecord& run, const QString& due) {
    if (!regular) return;
    recording_ = true;
    if (resumeAfter_) {
        const QString line = QString::fromUtf8("Retomando a Programação/Operação ") + run.program + '/' + run.operation +
                             '-' + due + QString::fromUtf8(" interrompida, após o passo ") +
                             QString::number(*resumeAfter_) + '.';
        WriteSchedulerLog(line);
        WriteProcessLog(line);
        return;
    }
    Record([&] { RecordRunStart(MainConnection, run); });
}

void RecordedSteps::Record(const std::function<void()>& write) {
    if (!recording_) return;
    try {
        write();
    } catch (const db::Error& e) {
        recording_ = false;
        WriteErrorLog(QString::fromUtf8("Registro da programação em andamento não gravado: ") + e.Text());
    }
}

void RecordedSteps::Step(const std::function<void()>& act) {
    if (stopped_) return;
    ++step_;
    if (step_ <= resumeAfter_.value_or(0)) return;
    BeginStep();
    act();
    Record([&] { RecordStepEnd(MainConnection, step_); });
    platform::CrashPoint(QByteArray("programme-step-" + QByteArray::number(step_)).constData());
    if (StopRequested()) stopped_ = true;
}

bool RecordedSteps::End(const std::optional<QDateTime>& lastRun) {
    if (!recording_) return false;
    RecordRunEnd(MainConnection, lastRun);
    recording_ = false;
    return true;
}

void RecordedSteps::EndAfterError() {
    try {
        End(std::nullopt);
    } catch (...) {
    }
}

void RecordedSteps::LogStopped(const QString& program, const QString& operation) const {
    // Only a run with its record goes on at the next start (a request's run has none).
    const QString line = QString::fromUtf8("Programação/Operação ") + program + '/' + operation +
                         QString::fromUtf8(" interrompida pela parada do SCHEDULER após o passo ") +
                         QString::number(step_) +
                         (recording_ ? QString::fromUtf8("; continua no próximo início.") : QStringLiteral("."));
    WriteSchedulerLog(line);
    WriteProcessLog(line);
}

void RequestStop() { g_stop = true; }
bool StopRequested() { return g_stop; }
void ClearStopRequest() { g_stop = false; }
void SetTickInProgress(bool inProgress) { g_tick = inProgress; }
bool TickInProgress() { return g_tick; }
