#pragma once
// The parameters row (table parametros, one row for the installation): the values of its
// status board between the scheduler and the main program, and the statistics-report
// claim that lets one workstation at a time build the statistics report.

#include "Connection.h"

#include <QDateTime>
#include <QString>

namespace schema {

// SchedulerState, the values of pa_status_sched.
namespace scheduler_state {
inline const QString kWaiting = QStringLiteral("AGUARDANDO");
inline const QString kProcessing = QStringLiteral("PROCESSANDO");
inline const QString kInactive = QStringLiteral("INATIVO");
inline const QString kHalted = QStringLiteral("PARALISADO");  // written by no program
// Whether a stored state says no scheduler is running: "INATIVO" or "PARALISADO" (the
// stored text trimmed). Both the scheduler's other-computer check and the main program's
// connection request read the state by this rule.
bool IsInactive(const QString& stored);
} // namespace scheduler_state

// The operation texts of pa_oper_sched, each written together with pa_data_cnx.
namespace operation_text {
inline const QString kConnecting = QStringLiteral("Conectando");
inline const QString kReceivedFiles = QStringLiteral("Tratando Arqs. Recebidos");
inline const QString kImporting = QStringLiteral("Importando arquivos recebidos...");
inline const QString kPurging = QStringLiteral("Eliminando dados antigos...");
inline const QString kZibaExport = QStringLiteral("Exportando dados direto para o Ziba. Aguarde...");
inline const QString kRunEnded = QStringLiteral("Fim dos processos.Aguardando prox. horário");
} // namespace operation_text

// pa_prox_horario_sched when no schedule yields a next run, and how it is shown.
inline const QString kNoNextRun = QStringLiteral("01/01/29 00:00:00");
inline const QString kNoNextRunShown = QStringLiteral("SEM HORARIO");

// Shown by the statistics report when another workstation holds the claim.
inline const QString kStatisticsBlockedMessage = QStringLiteral(
    "Este tipo de Relatório está bloqueado, verifique se há outros terminais gerando este reltório.");

// Whether a claim stored in pa_emissao_relEstati leaves the statistics report free at
// `now`: free when there is none (Null, Empty or an empty text), when it is of an earlier
// day, or when its time of day (hours and minutes) lies 5 minutes or more before now's;
// a later time of day counts as less than 5 minutes.
bool StatisticsClaimFree(const platform::Value& stored, const QDateTime& now);

// verHoraemissaoRelEstatis: claims the statistics report for this workstation at `now`
// (the workstation's clock), writing now to the minute into pa_emissao_relEstati. False
// when the parameters row is missing or another workstation's claim holds. The claim is
// written only over the value that was judged, so two workstations that decide at the
// same moment cannot both win. Raises db::Error on a database failure.
bool verHoraemissaoRelEstatis(db::Connection& cn,
                              const QDateTime& now = QDateTime::currentDateTime());

// Frees the claim after the report ("update parametros set pa_emissao_relEstati=null").
void ReleaseStatisticsClaim(db::Connection& cn);

} // namespace schema
