#pragma once
// The scheduler's side of the status board in the parameters row: its state with this
// computer's name and address, the published next run, the heartbeat, and the answer to
// a connection request of the main program. Every value goes as a bound parameter. The
// writers ignore every failure (the row simply keeps its old values).

#include <QString>
#include <functional>

// The states the scheduler writes (the texts of schema::scheduler_state; "PARALISADO" is
// written by no program and read like "INATIVO", see schema::scheduler_state::IsInactive).
enum class SchedulerStatus { Waiting, Processing, Inactive };
QString StatusText(SchedulerStatus status);  // "AGUARDANDO", "PROCESSANDO", "INATIVO"

// pa_ip_sched, pa_status_sched and pa_ex_sched in one statement. Writing "AGUARDANDO" or
// "PROCESSANDO" marks the state as published (see StatePublished).
void SetSchedulerState(SchedulerStatus status);
// True once this run has written "AGUARDANDO" or "PROCESSANDO" and has not yet written
// "INATIVO": whatever ends the program must then leave "INATIVO" behind.
bool StatePublished();

// pa_prox_horario_sched = the first 18 characters of the text, trimmed.
void SetNextRunColumn(const QString& text);
// SetNextRunColumn unless the text equals the one published last in this run; the text
// is remembered either way.
void PublishNextRun(const QString& text);
// pa_data_atual_sched = now as "dd/mm/yyyy hh:mm:ss".
void WriteHeartbeat();

// The connection request: false when pa_cnx_remote_sched is empty. Otherwise it logs the
// request; when shownOperation() is not "001" it logs the search and calls
// recomputeForConnection() (the next-run display limited to the connection operation);
// true when shownOperation() is then "001". The request is cleared only while the column
// still holds the value read, so a newer request survives for the next tick. A failing
// query raises to the caller.
bool AnswerRemoteRequest(const std::function<QString()>& shownOperation,
                         const std::function<void()>& recomputeForConnection);

// The end of the scheduler's presence in the row: "INATIVO" and pa_ex_sched emptied, every
// error ignored. Does nothing unless the state was published.
void LeaveInactive();
