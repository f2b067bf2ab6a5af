#pragma once
// The carriers' edition's programme runner: one run of the programme the monitor shows
// (lblProx, lblCod, lblCd_Operacao), called by the tick with its timer off when pa_averba
// is not "S". Five fixed stages around one connection:
//  1. the programme's active operations marked to run before the connection
//     (oe_antes_cnx "S"), by kind: every site program ("C", started and watched for up
//     to 3600 polls) before every send operation ("E", SendStep of the carriers);
//  2. the connection (Services().ConexaoTR()), at every run, whatever the programme holds;
//  3. the active receive operations after the connection (oe_antes_cnx not "S") that have
//     sender mailboxes in progdestino, one hand-over per operation with the received rows
//     "N" of those senders;
//  4. those without sender rows, with every received row "N", 1.1 s before each hand-over;
//  5. every other active operation after the connection, whatever its kind, as a site
//     program when its file exists ("Arquivo externo não localizado." otherwise).
// An operation whose oe_antes_cnx is null is selected by no stage. Received rows are
// narrowed to the operation's document prefix (oe_documento) when it has one, the prefix
// taken literally (LIKE with its wildcards escaped).
//
// Each stage shows its texts on the monitor (lbHorarioAtual, lbDescAtual, sHorarioAtual)
// and publishes the status line. A normal run ends with the end lines, pa_dt_ultscheduler
// (the run's due time; Oracle's to_date form on Oracle, a quoted "yyyy-mm-dd hh:mm:ss"
// elsewhere; untouched without a run shown), pa_data_cnx and the end text of pa_oper_sched,
// the scheduler log closed; then, also when the scheduler log could not be opened (no
// operation runs then), the purges, "AGUARDANDO" and the next run (ShowNextRun).
//
// A regular run keeps the record of RunRecord.h: its steps are each operation of stages 1
// and 5 and each of stages 2, 3 and 4; a run a kill or a stop interrupted is resumed by the
// next start from the step after the last one it finished, once.
//
// Values read from the database reach SQL bound; the logs and LastSqlText show the
// statements with their values written in. An error of the run's own steps (a failing
// statement, a program of stage 1 or an existing one of stage 5 that cannot be started)
// ends the run: ReportDbError with the statement in progress, "AGUARDANDO", and the next
// run computed from the failed programme's time, so that the programme runs again at its
// next scheduled time rather than at every tick; no closing lines, last-run columns or
// purges then. The exchange routines report their own errors and the run goes on.

#include "Monitor.h"

#include <QString>

void Executa_ProgramacaoTR(MonitorModel& monitor, const MonitorHooks& hooks);

// The prefix as a LIKE pattern that matches it literally, escaped with "!" (the kind's
// other pattern characters, "[" on SQL Server, too).
QString LikeLiteral(const QString& prefix);
