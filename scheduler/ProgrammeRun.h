#pragma once
// The full edition's programme runner: one run of the programme the monitor shows
// (lblProx, lblCod, lblCd_Operacao), called by the tick with its timer off.
//
// A run:
//  - opens the logs again, writes "PROCESSANDO", deletes a leftover Jex3Conn-debug.log
//    and err.txt of the program folder;
//  - with the scheduler log open: logs its start and the regional date format, resets
//    the alert flags, then
//    - first phase: the programme's active operations marked to run before the
//      connection (oe_antes_cnx "S"), by kind: the program step of "C" before the send
//      step of "E";
//    - second phase: the programme's schedule rows by operation code, each with
//      CurrentOperationCursor on its taboperacao rows (by oe_seq, active or not) and the
//      next run refreshed: "001" without an operation row is the connection followed,
//      once per run, by the received-files step; "980" without one the automatic export;
//      each operation row runs its program (kind "C", oe_antes_cnx "N"), or the connection
//      (code "001"), or its export (oe_exp "S");
//    - closing: the received-row purge, the export error file, the end lines, and in the
//      parameters row pa_dt_ultscheduler (the run's due time, a date-time) and the end
//      text; the scheduler log is closed;
//  - writes "AGUARDANDO", refreshes the next run from the run's own due time and runs the
//    three purges.
//
// The run's own programme code, operation code and due time, read when it begins, serve
// the received-files step, the end lines, pa_dt_ultscheduler and the refresh at the end,
// because the refreshes of the second phase show the following run on the monitor.
//
// An error that ends the run (a failing query or field read, a lost connection, a
// first-phase program that cannot start, a folder that cannot be listed) goes to
// ReportError and then to a closing of its own: "AGUARDANDO", the next run refreshed from
// the failed run (so the same programme is not due again at the next tick), the
// scheduler log closed and CurrentRoutineName restored. No run leaves "PROCESSANDO".

#include "Monitor.h"

void Executa_Programacao(MonitorModel& monitor, const MonitorHooks& hooks);
