#pragma once
// The document converter's statements on the endorsements: the claim ("T") and the
// selection in file order (MontaSelectDados), the insured party of a document
// (PegaDadosSegurado), and the two ways of marking documents exported ("S"): all claimed
// ones at once (AcertaStatusMovimento) or one by one (MarkDocumentExported). Every
// outside value reaches the database as a bound parameter.
//
// av_status is the status of every export, av_status_auto that of the scheduler's
// automatic runs (automatic marker "AUTO"), which set both together.
//
// Before it claims, the selection notes the earlier status of every document it is about
// to claim in a journal file (not in memory, so that a run of any size stays small);
// RestoreClaims gives them back that status when the run fails.

#include "Connection.h"
#include "InterchangeFile.h"

#include <QDate>
#include <QTemporaryFile>
#include <memory>

namespace cnvdoc {

struct SelectionArgs {
    QString kind;           // "1" not yet exported, "2" everything again
    QDate start, end;       // both included
    QString selection;      // "GRUPO"+code, other text the one party of mailbox+company, empty all
    QString mailboxId, companyNumber;
    bool byEmission = true; // av_data_emissao, else av_dt_emb
    bool automatic = false; // automatic marker "AUTO"
};

// A part of a WHERE clause with its parameters.
struct SqlCondition {
    QString sql;
    QList<platform::Value> params;
};
// "<column> = ?" for each value, "<column> IS NULL" for a null one, joined by AND.
SqlCondition KeyCondition(const QList<std::pair<QString, platform::Value>>& columns);
// The statement with its values written in, for the export log only.
QString StatementForLog(const QString& sql, const QList<platform::Value>& params);

class EndorsementSelection {
public:
    // The selection reads the columns of the layout's records.
    EndorsementSelection(db::Connection& connection, const DocumentLayout& layout);
    ~EndorsementSelection();

    // Claims the documents and opens the selection, ordered by av_cxpostalcgc, av_serie,
    // av_numero. Raises db::Error.
    void MontaSelectDados(const SelectionArgs& args);
    // The selection's row count, counted when it was opened.
    qint64 RowCount() const { return rowCount_; }
    db::Recordset& Rows() { return rows_; }
    void CloseRows() { rows_.Close(); }

    // The insured party of the current document; true when segurados has a row for it.
    bool PegaDadosSegurado();
    const db::Recordset& Party() const { return party_; }

    // Every run but the automatic kind-1 one: the claimed documents of the selection's
    // conditions become "S".
    void AcertaStatusMovimento();
    // The automatic kind-1 run: one written document, found by its key columns as stored
    // (a null one as null), becomes "S" in both columns. A mark that fails or changes no
    // row is a failed mark: LastMarkOk() is false after it.
    bool MarkDocumentExported(const DocumentKey& document);
    bool LastMarkOk() const { return lastMarkOk_; }
    void SetLastMarkOk(bool ok) { lastMarkOk_ = ok; }

    // The documents of the last claim that are still "T" get their earlier status back.
    // Best effort: a failure is given back as its text (empty when all went well).
    QString RestoreClaims();
    // The last claim is settled (its documents are marked): its journal is dropped.
    void ForgetClaims();

private:
    QString StatusColumn() const;
    SqlCondition ClaimCondition() const;      // status condition of the claim ("" none)
    QString SelectionStatusCondition() const; // status condition of the selection
    QString SetClause(const QString& value) const;
    void BuildFilter();
    void JournalClaims(const QString& where, const QList<platform::Value>& params);

    db::Connection& cn_;
    const DocumentLayout& layout_;
    SelectionArgs args_;
    SqlCondition filter_;  // SelectionFilter: dates, document type, party
    db::Recordset rows_;
    db::Recordset party_;
    qint64 rowCount_ = 0;
    bool lastMarkOk_ = false;
    std::unique_ptr<QTemporaryFile> journal_;
    qint64 journalCount_ = 0;
};

} // namespace cnvdoc
