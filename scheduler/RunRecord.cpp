#include "RunRecord.h"

#include "Globals.h"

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

void RequestStop() { g_stop = true; }
bool StopRequested() { return g_stop; }
void ClearStopRequest() { g_stop = false; }
void SetTickInProgress(bool inProgress) { g_tick = inProgress; }
bool TickInProgress() { return g_tick; }
