#pragma once
// The full edition's operation steps, one per kind of work, as the programme runner
// (ProgrammeRun.h) carries them out:
//  - the program step (kind "C"): the operation's program is started and left to run;
//  - the send step (kind "E", before the connection): the files of the operation's
//    folder go one by one to the send preparation (PreparaEnvioProg), with the
//    operation's destination rows;
//  - the received-files step (kind "R", once per run after the first connection): the
//    received rows still marked "N" go to the hand-over (TrataRecebidosProg), operation
//    group by operation group.
// Each step sets the alert switch to the operation's oe_envia_bip ("N" when empty), shows
// its texts on the monitor, publishes the status line and lets events run. The exchange
// routines are reached through Services(). Every value a query compares with is bound.
//
// Errors of the steps' own statements (a failing query or field read, a folder that
// cannot be listed, a program of the first phase that cannot be started) raise to the
// runner, which ends the run.

#include "Monitor.h"
#include "Recordset.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the steps of one programme run share.
struct ProgrammeRunContext {
    MonitorModel& monitor;
    const MonitorHooks& hooks;
    // The run's programme code as the queries compare it (ProgrammeCodeText).
    QString program;
    // The due time text of the schedule row in progress (lblProx when the row began).
    QString due;
};

// The columns of an operation row that the runner and the steps read (Null as empty).
struct OperationRow {
    QString code;         // oe_cd_operacao
    QString description;  // oe_ds_operacao
    QString kind;         // oe_tipo
    QString beforeConnection;  // oe_antes_cnx
    QString active;       // oe_ativo
    QString exportFlag;   // oe_exp
    QString folder;       // oe_arq_pasta
    QString name;         // oe_arq_nome
    QString extension;    // oe_arq_extensao
    QString alert;        // oe_envia_bip
    QString document;     // oe_documento
    QString makeSentFile; // oe_fazer_arq_enviado
    QString moveFolder;   // oe_pasta_move
    // The names a receive operation gives the files it hands over.
    QString separator;    // oe_arq_separador
    QString day, month, year;        // oe_arq_dia, oe_arq_mes, oe_arq_ano
    QString hour, minute, second;    // oe_arq_hora, oe_arq_min, oe_arq_seg
    QString sequence;     // oe_arq_ext_seq

    static OperationRow Read(const db::Recordset& rs);
};

// The programme code as the queries take it: six digits, zero-filled on the left; a code
// that is not all digits as it stands.
QString ProgrammeCodeText(const QString& code);

// The status line: the first 17 characters of lblProx, a blank, lblCod, two blanks and
// sHorarioAtual.
QString StatusLine(const MonitorModel& monitor);
// Publishes the status line (PublishNextRun) and lets the window show the model and
// events run.
void PublishStatus(ProgrammeRunContext& run);
// Lets the window show the model and pending events run.
void PumpMessages(const MonitorHooks& hooks);
// The alert switch of an operation: its oe_envia_bip, "N" when empty.
void SetAlertSwitch(const OperationRow& op);
// A blank line in the monitor's list (the mirror of the logs).
void ListBlankLine();
// lbHorarioAtual the due time, lbDescAtual the text and sHorarioAtual the due time and
// the suffix; then the status line is published.
void ShowStep(ProgrammeRunContext& run, const QString& description, const QString& suffix);

// The folder of an operation as a path of this system: oe_arq_pasta with "\" turned into
// "/" and no trailing "/"; a lone '"' counts as empty when loneQuoteIsEmpty.
QString OperationFolder(const QString& folderColumn, bool loneQuoteIsEmpty = false);
// The file an operation's folder and name stand for: the name inside the folder (the
// design's "folder.\name"), "\" turned into "/", found without regard to letter case; an
// empty folder is the program folder.
QString OperationFilePath(const QString& folder, const QString& name);

// The program step: before the connection (first phase) a program that is not an
// existing, executable plain file, or that cannot be started, raises; after it (second
// phase) such a program is logged as not found and the step ends. The program starts
// with no shell, detached, in the program folder, and is never waited for.
void ProgramStep(ProgrammeRunContext& run, const OperationRow& op, bool afterConnection);

// The send step of an operation of kind "E". The full edition hands the preparation the
// file's path as found; the carriers' edition its text form, the folder text (oe_arq_pasta
// with "/" as "\"), ".\" and the name, logs the missing folder in its own words and keeps
// its statement with the value in LastSqlText.
enum class Edition { Full, Carriers };
void SendStep(ProgrammeRunContext& run, const OperationRow& op, Edition edition = Edition::Full);

// The received-files step for the run's programme (run.program).
void ReceivedFilesStep(ProgrammeRunContext& run);

// The received rows "N" a receive operation is offered: of the senders (when any), with
// the operation's document prefix (when not empty).
using ReceivedQuery = std::function<db::Recordset(const QStringList& senders, const QString& prefix)>;
// The hand-overs of both editions' received-files steps, with their log lines and texts:
// the operations with sender mailboxes (one row per operation and mailbox, an operation's
// rows next to each other), one hand-over per operation of its senders' rows; and the
// operations without, each offered its rows after a pause of 1.1 s.
void HandOverBySender(ProgrammeRunContext& run, db::Recordset& groups, const ReceivedQuery& received);
void HandOverToAnySender(ProgrammeRunContext& run, db::Recordset& operations, const ReceivedQuery& received);
