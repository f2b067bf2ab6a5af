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
// Before it claims, the selection notes every document it is about to claim, with its
// earlier status, in the pass's journal (ClaimJournal), which gives them back when the
// pass does not reach its commit.
//
// Two runs at once (a person's export and the scheduler's, or two schedules) never take
// each other's documents: the look at the claimable documents and their claim are one
// transaction that no other claim comes between (the table locked against writes on
// PostgreSQL and Oracle, the write lock of the SQLite file, a table lock on SQL Server),
// so the journal names exactly the documents the pass claimed; a document "T" is left to
// the run that claimed it (a dead run's claims are given back by its journal); and the
// selection and the marks take only the pass's own documents, by their keys.
//
// On PostgreSQL the claim runs on a connection of its own while the run reads its
// selection: once the claim holds its table lock, the selection is counted and opened on
// the run's connection, and no other run writes to the table until the claim commits, so
// it reads exactly the documents being claimed; the journal and the claim's update go on
// beside the writing of the file, and the claim is committed, its journal's count equal to
// the selection's, before the file is completed and anything is marked (FinishClaim).

#include "Connection.h"
#include "ClaimJournal.h"
#include "InterchangeFile.h"

#include <QDate>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class SideConnection;
}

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

    // Claims the documents (noting them in the journal first) and opens the selection,
    // ordered by av_cxpostalcgc, av_serie, av_numero. Raises db::Error.
    void MontaSelectDados(const SelectionArgs& args, ClaimJournal& journal);
    // The number of documents the pass claimed: the selection's rows that are its own.
    qint64 RowCount() const { return ownCount_; }
    // Whether the selection's current row is one the pass claimed (a row claimed by
    // another run that is still writing it is not).
    bool OwnsCurrentRow() const;
    db::Recordset& Rows() { return rows_; }
    void CloseRows() { rows_.Close(); }
    // Waits for the claim that runs beside the selection to be committed; raises its error
    // (db::Error, AppError). Nothing to do when the claim ended in MontaSelectDados.
    void FinishClaim();
    // After a failure: waits for that claim to end, whatever its outcome.
    void AbandonClaim() noexcept;

    // The insured party of the current document; true when segurados has a row for it.
    bool PegaDadosSegurado();
    const db::Recordset& Party() const { return party_; }

    // Every run but the automatic kind-1 one: the documents the pass claimed that are
    // still "T" become "S". Inside the caller's write transaction (BeginWriteTrans).
    void AcertaStatusMovimento();
    // The automatic kind-1 run: one written document, found by its key columns as stored
    // (a null one as null), becomes "S" in both columns; true when a row changed. A
    // failing statement raises db::Error (the run fails: its marks are one transaction).
    bool MarkDocumentExported(const DocumentKey& document);
    // Many written documents, none with a null key column, in one statement
    // (UPDATE ... FROM (VALUES ...) RETURNING), with the same conditions as
    // MarkDocumentExported; for each document whether its row changed. Raises db::Error.
    QList<bool> MarkDocumentsExported(const QList<DocumentKey>& documents);
    // The automatic run's marks of a pass that wrote each of its claims, on PostgreSQL, in
    // one update: every claim among the selection's conditions is the pass's own (counted
    // under the table lock), so the key columns of its claims are those of its written
    // documents, and each is marked as MarkDocumentsExported marks it. Those with a null
    // key column, and those of `first`'s key, are left to be marked one by one. False when
    // that cannot be (nothing changed: the caller marks document by document); else the
    // documents left unmarked go to *unmarked and the count of claims with a null key
    // column to *nullKeyed. Inside the caller's write transaction. Raises db::Error when
    // the connection is lost.
    bool MarkClaimsExported(qint64 written, const DocumentKey& first, QList<DocumentKey>* unmarked,
                            qint64* nullKeyed);
    // Whether the database kind takes MarkDocumentsExported (PostgreSQL, the Access kind's
    // file database); the others mark one by one.
    bool MarksInBatches() const;
    static bool HasNullKeyColumn(const DocumentKey& document);
    bool LastMarkOk() const { return lastMarkOk_; }
    void SetLastMarkOk(bool ok) { lastMarkOk_ = ok; }

private:
    QString StatusColumn() const;
    SqlCondition ClaimCondition() const;      // status condition of the claim ("" none)
    QString SelectionStatusCondition() const; // status condition of the selection
    QString SetClause(const QString& value) const;
    void BuildFilter();
    void Claim(const QString& where, ClaimJournal& journal);
    // The claim's transaction on `cn`; `locked` is called once it holds the table's lock,
    // `sealed` once the journal names every claimed document, `beforeCommit` before the
    // commit.
    void ClaimOn(db::Connection& cn, const QString& where, ClaimJournal& journal, QSet<quint64>& own, qint64& count,
                 const std::function<void()>& sealed = {}, const std::function<void()>& beforeCommit = {},
                 const std::function<void()>& locked = {});
    // Starts the claim on a connection of its own and waits until it holds the table's
    // lock; false when that connection cannot be had (the claim is then to be made here).
    bool ClaimBeside(const QString& where, ClaimJournal& journal);
    QString ClaimStatement(const QString& where) const;
    // Notes the claimable documents in the journal; their hashed keys go to `own`, their
    // number to `count`.
    void JournalClaims(db::Connection& cn, const QString& where, const QList<platform::Value>& params,
                       ClaimJournal& journal, QSet<quint64>& own, qint64& count);
    QString DateColumn() const;

    db::Connection& cn_;
    const DocumentLayout& layout_;
    SelectionArgs args_;
    SqlCondition filter_;  // SelectionFilter: dates, document type, party
    db::Recordset rows_;
    db::Recordset party_;
    QSet<quint64> own_;     // the claimed documents' keys, hashed
    qint64 ownCount_ = 0;   // how many the pass claimed
    bool ownsAll_ = false;  // the selection reads only the documents the pass is claiming
    std::vector<int> keyIndex_;  // where the key columns are in rows_
    QString journalPath_;   // where their keys are
    struct ClaimInFlight;
    std::shared_ptr<ClaimInFlight> inFlight_;  // the claim running beside the selection
    std::unique_ptr<db::SideConnection> side_;
    bool lastMarkOk_ = false;
};

} // namespace cnvdoc
