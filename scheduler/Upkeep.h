#pragma once
// The monitor's upkeep: the work folders, the leftovers of the policy and temporary
// folders, the error window's advice and the daily maintenance of a PostgreSQL database.

#include <QString>

// Creates, in order, ENVIA, TEMP, LOG, OUTBOX, INBOX,
// RECEBE, OUTLOG, ERRLOG, CMP, AVERBA, RecAV, ErrRecAV, APOINFOS, RecApolices and DADOS
// under the program folder unless an entry of that name (any case, a file too) is there,
// then sets the work folder paths to the folders as they stand. Raises AppError when a
// folder cannot be created.
void CreateSchedulerWorkFolders();

// Empties RecApo and RecApolices; sets the rename-failure count back to 1; completes the
// moves that erro.txt lists (lines beginning "0": characters 2-31 a file of TEMP,
// characters 32-61 its name in RecAv). Names are base names only (no separator, no ".."),
// so every move stays inside TEMP and RecAv; a line whose source is gone, or whose names
// are not such names, is logged and skipped; a taken target gets the next free name
// (name + "1", "2", ...); no move replaces a file. erro.txt is deleted once processed.
void VerificaTemp();

// InstructionText = "Instrução padrão.Contate o Administrador do Sistema no seu CPD.".
void SetDefaultInstruction();

// The count of recorded rename failures of the numbered rename.
extern int RenameFailureCount;

// The daily maintenance (PostgreSQL; the tick decides when): "PROCESSANDO"; the indexes on
// averbacao (one that exists already is no error); the physical order of averbacao (the
// old CLUSTER form, else CLUSTER averbacao USING idx_averba_dtemiss_cxpcgc); vacuum and
// vacuum analyze, outside any transaction; pa_vacuum = now; the done flag; "AGUARDANDO".
// Any error is reported, the scheduler log closed and "AGUARDANDO" written: the state is
// never left "PROCESSANDO".
void Executa_Vacuum(bool& vacuumDone);
