#include "StatusChannel.h"

#include "Clock.h"
#include "ErrorFiles.h"
#include "Globals.h"
#include "PagedLog.h"
#include "Parameters.h"
#include "SchedulerState.h"

#include <QCoreApplication>

namespace {
// One statement of the channel, with LastSqlText held while it runs; errors ignored, and
// so not kept for a later report as the connection's error.
void Quietly(const QString& sql, const QList<platform::Value>& params) {
    LastSqlText = sql;
    try {
        MainConnection.ExecuteNonQuery(sql, params);
    } catch (...) {
        MainConnection.ClearErrors();
    }
    LastSqlText.clear();
}
} // namespace

QString StatusText(SchedulerStatus status) {
    switch (status) {
    case SchedulerStatus::Waiting: return schema::scheduler_state::kWaiting;
    case SchedulerStatus::Processing: return schema::scheduler_state::kProcessing;
    case SchedulerStatus::Inactive: break;
    }
    return schema::scheduler_state::kInactive;
}

void SetSchedulerState(SchedulerStatus status) {
    Quietly(QStringLiteral("update parametros set pa_ip_sched=?, pa_status_sched=?, pa_ex_sched=?"),
            {SchedulerComputerAddress, StatusText(status), SchedulerComputerName});
    SchedulerStatePublished = status != SchedulerStatus::Inactive;
}

bool StatePublished() { return SchedulerStatePublished; }

void SetNextRunColumn(const QString& text) {
    Quietly(QStringLiteral("Update parametros set pa_prox_horario_sched=?"), {text.left(18).trimmed()});
}

void PublishNextRun(const QString& text) {
    if (text == LastPublishedNextRun) return;
    SetNextRunColumn(text);
    LastPublishedNextRun = text;
}

void WriteHeartbeat() {
    try {
        MainConnection.ExecuteNonQuery(QStringLiteral("update parametros set pa_data_atual_sched=?"),
                                       {platform::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))});
    } catch (...) {
    }
}

bool AnswerRemoteRequest(const std::function<QString()>& shownOperation,
                         const std::function<void()>& recomputeForConnection) {
    QCoreApplication::processEvents();
    LastSqlText = QStringLiteral("Select pa_cnx_remote_sched from parametros");
    QString request;
    {
        db::Recordset rs = MainConnection.Execute(LastSqlText);
        if (!rs.Eof()) request = rs["pa_cnx_remote_sched"].ToString();
    }
    LastSqlText.clear();
    if (request.isEmpty()) return false;
    // The tick has closed the processing log by now: the request's lines go to it all the same.
    if (!ProcessLog.open) OpenProcessLog(QString());
    WriteProcessLog("Usuario " + request + QString::fromUtf8(" requisitou conexão agora em ") +
                    platform::Now().toString(QStringLiteral("HH:mm:ss")));
    QCoreApplication::processEvents();
    if (shownOperation() != QLatin1String("001")) {
        WriteProcessLog(QString::fromUtf8("Localizando programação com operação de conexão..."));
        if (recomputeForConnection) recomputeForConnection();
    }
    const bool found = shownOperation() == QLatin1String("001");
    if (!found) WriteProcessLog(QString::fromUtf8("Nenhuma programação com operação de conexão localizada..."));
    LastSqlText = QStringLiteral("Update parametros set pa_cnx_remote_sched='' where pa_cnx_remote_sched=?");
    MainConnection.ExecuteNonQuery(LastSqlText, {request});
    LastSqlText.clear();
    return found;
}

void LeaveInactive() {
    if (!SchedulerStatePublished) return;
    SetSchedulerState(SchedulerStatus::Inactive);
    ClearSchedulerComputer();
}
