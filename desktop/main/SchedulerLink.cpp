/*
 * Reads the scheduler's status columns from the parametros row and leaves a connection request in
 * the same row. The two functions share no state: the request reads the status again for itself.
 * Database errors leave ShowSchedulerStatus as exceptions, but RequestConnection turns them into a
 * Failed result.
 */
#include "SchedulerLink.h"

#include "NumberedError.h"
#include "Parameters.h"
#include "ProgramState.h"

namespace mainwin {

SchedulerStatusRow ShowSchedulerStatus(db::Connection& cn)
{
    SchedulerStatusRow s;
    db::Recordset rs = cn.Execute("Select * from parametros");
    if (rs.Eof()) return s;
    s.present = true;
    s.computer = rs["pa_ex_sched"].ToString();
    const platform::Value when = rs["pa_data_cnx"];
    // A null or empty date gives an empty stamp, but the separator stays. With 29 December 2026
    // 14:00:03 and "001 - Conexão" the text is "29/12/2026 14:00:03 - 001 - Conexão"; without the
    // date it is " - 001 - Conexão".
    const QString stamp = when.IsNull() || when.IsEmpty() ? QString()
                                                          : when.ToDateTime().toString("dd/MM/yyyy hh:mm:ss");
    s.lastConnection = stamp + " - " + rs["pa_oper_sched"].ToString();
    s.state = rs["pa_status_sched"].ToString();
    s.nextRun = rs["pa_prox_horario_sched"].ToString();
    s.heartbeat = rs["pa_data_atual_sched"].ToString();
    return s;
}

RequestResult RequestConnection(db::Connection& cn, const std::function<bool(const QString&)>& confirm)
{
    try {
        QString state;
        {
            // The inner block ends the recordset's life before the question is asked and the row
            // updated.
            db::Recordset rs = cn.Execute("select pa_status_sched from parametros");
            if (rs.Eof()) return {};
            state = rs[0].ToString().trimmed();
        }
        namespace st = schema::scheduler_state;
        if (st::IsInactive(state)) return {RequestOutcome::Refused, QString::fromUtf8(cnxmsg::kInactive)};
        if (state == st::kProcessing) return {RequestOutcome::Refused, QString::fromUtf8(cnxmsg::kBusy)};
        if (state != st::kWaiting) return {};
        if (!confirm(QString::fromUtf8(cnxmsg::kConfirm))) return {RequestOutcome::Declined, QString()};
        cn.ExecuteNonQuery("update parametros set pa_cnx_remote_sched = ?",
                           {CurrentUser + "-Computador:" + LocalComputerName});
        return {RequestOutcome::Sent, QString::fromUtf8(cnxmsg::kSent)};
    } catch (const std::exception& e) {
        return {RequestOutcome::Failed, QString::fromUtf8(cnxmsg::kFailed) + platform::ErrorText(e)};
    }
}

} // namespace mainwin
