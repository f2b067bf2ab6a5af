#pragma once
// The codes and numbers that the writers of the shared database draw: operation codes,
// the counters of the parameters row (schedule codes, group codes, packed-file numbers)
// and the per-reference numbers of re-sent and re-delivered files.
//
// Several workstations and the scheduler share the database, so a value that two of them
// may take at the same moment is taken so that it cannot be handed out twice:
//  - a counter of the parameters row is read and then advanced by one UPDATE that holds
//    only while the counter still has the value read; a writer that lost the race reads
//    again. Inside the caller's transaction the parameters row is write-locked first, so
//    the value stays reserved until the transaction ends, and a rollback gives it back;
//  - a new operation code is read inside the caller's saving transaction after the same
//    write lock, which serialises the savers until the insertion of the operation is
//    committed. (Without a parameters row there is nothing to lock: the install script
//    leaves the row.)
// On the file database a transaction that takes a code must not have read anything before
// (its first statement a write, or the code taken first), or a waiting workstation gets a
// "database is locked" error at once instead of waiting.
// Every database failure raises db::Error; with no parameters row the counters raise
// db::Error(kErrEof), as reading a field of an empty row set does.

#include "Connection.h"

#include <QString>
#include <optional>

namespace schema {

// Takes the write lock on the parameters row for the rest of the caller's transaction, so
// that a second workstation waits here until the transaction has ended (on the file
// database, the lock on the whole file: taken before any reading, as the file database
// lets a waiting writer wait only while it has read nothing in its transaction). A check
// that must hold until the transaction's writes are committed (a time not yet taken by
// another schedule) runs after it.
void LockParametersRow(db::Connection& cn);

// Operation codes of user-defined operations run from "002" to "969"; "001" is the
// connection and "980" the automatic export.
inline const QString kOperationLimitMessage =
    QStringLiteral("Maximo de cadastro de operações atingido.Acione o suporte.");

// The code that follows the highest code in use (0 for an empty table): the last three
// digits of highest + 1001, "001" becoming "002". "970" is returned as it is; the caller
// refuses it.
QString OperationCodeAfter(qint64 highest);

// Inside the caller's open transaction on cn (the one that will insert the operation):
// locks the parameters row, reads the highest operation code and returns the new code, or
// nothing when the limit is reached (the caller shows kOperationLimitMessage and writes
// nothing). Raises std::logic_error when cn has no open transaction.
std::optional<QString> NewOperationCode(db::Connection& cn);

// The number a counter value stands for: a number as it is (rounded), a text by its
// leading numeric part, Null, Empty and other texts 0.
qint64 CounterNumber(const platform::Value& value);

// Next schedule (programme) code from pa_cod_prog: the value read, zero-padded to 6
// digits; the counter becomes the value plus one, or 0 after 9999. A code that
// tabprogramacao, tabhorario or selecionados (sl_cod_prog) still holds is passed over (the
// counter moves on past it). Run inside the saving transaction.
QString TakeScheduleCode(db::Connection& cn);
// True when one of those three tables holds the schedule code.
bool ScheduleCodeInUse(db::Connection& cn, const QString& code);

// Next insured-party group code from pa_cod_grupo: the value read, zero-padded to 8
// digits; the counter becomes the value plus one, or 0 after 99999999.
QString TakeGroupCode(db::Connection& cn);

// Number of the next packed send file from pa_sequencia: the value v read when it is
// below 999, the counter becoming v + 1; otherwise 0, the counter becoming 1. So files
// are numbered 0 to 998 ("000" to "998" in their names).
int TakePackingNumber(db::Connection& cn);

// Delivery number of a received file of this reference: "000" when recebidos has no row
// of it, else the highest re_redisp of the reference plus one, in three digits.
QString NextRedeliveryNumber(db::Connection& cn, const QString& reference);

// Re-send number of a file queued again: the highest sl_reenvio of the reference plus one
// (0 when the reference has no row).
qint64 NextResendNumber(db::Connection& cn, const QString& reference);

} // namespace schema
