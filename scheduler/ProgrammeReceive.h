#pragma once
// The receive operation of a programme: the received files that wait for it (rows of
// recebidos "N" that the runner selected) are copied from Recebe into the operation's
// folder under names the operation composes, for the site's own programs to pick up. The
// received file stays in Recebe; its row records the outcome: "S" handed over (with the
// profile re_arq_perfil and re_dt_exportado), "R" when the received file is not there
// (re_dt_erro, re_erro_dsc "Arquivo recebido não localizado.").
//
// New name: oe_arq_nome, the separator ("_" when oe_arq_separador is "S"), the stamp (the
// clock by the day, month, year flags, then the separator and hour, minute, second flags
// when any of those is set), ".", oe_arq_extensao and, when oe_arq_ext_seq is "S", a
// counter from 1 per call in at least three digits; a final "." is dropped; an empty name
// is the sender's name re_arquivo. A flag counts only when it is "S".
//
// What a received row names is only ever a bare name: re_arq_gerado is looked for in
// Recebe alone, re_arquivo is taken without any folder part, so nothing received places a
// file outside the operation's folder. A copy appears whole: it is written beside the
// target under a hidden temporary name and renamed over it. A copy that fails is logged
// ("Erro na copia do arquivo: ..." and "Erro: <number> - <text>") and its row stays "N" for
// the next run.
//
// Paths show in the logs and in the profile in their text form: the folder text
// (oe_arq_pasta with "/" as "\"), ".\" and the name ("/" for "\" in the profile); the file
// itself is found through platform::ResolveDottedPath. Every value reaches SQL bound. A
// database error ends the call through ReportDbError; the rows not yet handled stay "N".

#include "OperationSteps.h"
#include "Recordset.h"

#include <QDateTime>
#include <QString>

// The parts of the new names that stay the same through one call.
struct ReceivedNamePattern {
    QString separator;  // "_" or empty
    QString stamp;      // the stamp's pattern: "DD", "MM", "YYYY", the separator, "HH", "NN", "SS"
    bool sequence = false;

    static ReceivedNamePattern Of(const OperationRow& op);
};

// The clock written with the stamp pattern (DD MM YYYY HH NN SS; "_" as it stands).
QString FormatStamp(const QString& stampPattern, const QDateTime& when);
// A new name at `when`, with the sequence text (empty when the sequence is off); empty
// when nothing composes one (the caller then takes the sender's name).
QString ReceivedFileName(const OperationRow& op, const ReceivedNamePattern& pattern, const QDateTime& when,
                         const QString& sequence);

// Hands the received rows (read to their end) over to the receive operation.
void TrataRecebidosProg(db::Recordset& received, const OperationRow& operation);
