#pragma once
// The main program's side of the status channel with the scheduler, in the parameters
// row: the scheduler's status as the connection window shows it, and the request for an
// immediate connection, which the scheduler answers and clears at its next tick.

#include "Connection.h"

#include <QString>
#include <functional>

namespace mainwin {

struct SchedulerStatusRow {
    bool present = false;     // the parameters row was read
    QString computer;         // pa_ex_sched
    QString lastConnection;   // pa_data_cnx "dd/mm/yyyy hh:mm:ss" + " - " + pa_oper_sched
    QString state;            // pa_status_sched
    QString nextRun;          // pa_prox_horario_sched
    QString heartbeat;        // pa_data_atual_sched
};

// Reads the row ("Select * from parametros"); present false with no row. Raises db::Error.
SchedulerStatusRow ShowSchedulerStatus(db::Connection& cn);

namespace cnxmsg {
inline const char* const kInactive = "O Servidor de conexão esta desativado ou não responde. Verifique o "
                                     "computador em que o Servidor esta sendo executado.";
inline const char* const kBusy = "O Servidor de conexão esta processando a última conexão. Aguarde o término "
                                 "para solicitar nova conexão.";
inline const char* const kConfirm =
    "Será enviada uma solicitação de conexão para o Servidor, que fará uma conexão. Confirma?";
inline const char* const kSent = "Solicitação enviada ao servidor de conexão que processará em seguida.";
inline const char* const kFailed = "Erro ao contatar o servidor, tente novamente mais tarde. Erro:";
} // namespace cnxmsg

enum class RequestOutcome { Refused, Declined, Sent, Nothing, Failed };
struct RequestResult {
    RequestOutcome outcome = RequestOutcome::Nothing;
    QString message;  // to show (empty: nothing)
};

// The request for an immediate connection: refused while the scheduler is inactive
// ("INATIVO", "PARALISADO") or processing; while it waits ("AGUARDANDO") confirm is asked
// and, on yes, pa_cnx_remote_sched gets CurrentUser + "-Computador:" + LocalComputerName.
// No row or another state: nothing.
RequestResult RequestConnection(db::Connection& cn, const std::function<bool(const QString&)>& confirm);

} // namespace mainwin
