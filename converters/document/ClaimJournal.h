#pragma once
// The journal of one pass of the document converter, which makes the interchange file and
// the export marks agree whatever stops the run (a kill, a lost connection, a full disk):
//
//  - before the claim it records which documents the pass claims, with their earlier
//    statuses, and then which temporary file it writes;
//  - once the file is complete and on the disk it records that, and only then may the
//    one transaction that marks the pass's documents exported (the commit point) run;
//  - after the commit it records that, gives the file its final name and drops itself.
//
// A run that ends before the commit leaves its documents to be given back and its
// temporary file to be removed; one that ends after it leaves a file to be completed.
// Either way the journal tells the next run what to do: every converter run settles, at
// its start and on its own connection, every journal that no live run holds (a live run
// keeps a lock on its journal). A commit whose answer was lost is settled the same way,
// by looking at the marks on a fresh connection, never by guessing.
//
// The journals live in the program folder's CNVJOURNAL folder, so that a run into any
// output folder finds them.

#include "Connection.h"
#include "Value.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace cnvdoc {

// The columns that identify a document (the endorsement key), in the journal's order.
const QStringList& DocumentKeyColumns();

class ClaimJournal {
public:
    ClaimJournal() = default;
    ~ClaimJournal();  // closes; the file stays unless dropped
    ClaimJournal(const ClaimJournal&) = delete;
    ClaimJournal& operator=(const ClaimJournal&) = delete;

    static QString Folder();

    // A new journal; `automatic`: the claims hold av_status and av_status_auto, else
    // av_status alone. Raises AppError when it cannot be written.
    void Begin(bool automatic);
    bool IsOpen() const { return file_.isOpen(); }
    const QString& Path() const { return path_; }

    // One claimed document: the key columns' values, then its earlier status(es).
    void AddClaim(const QList<platform::Value>& keyThenStatuses);
    // The claims are on the disk: the claim may run.
    void SealClaims();
    // The temporary file the pass writes (before it is created).
    void NoteFile(const QString& tempName);
    // The file is complete and on the disk: the marks may commit.
    void NoteComplete();
    // The marks are committed.
    void NoteCommitted();
    // The pass is settled: the journal goes.
    void Drop();
    // Lets the journal go without settling it (its settlement is to follow, here or in a
    // later run); returns its file.
    QString Release();

private:
    void Record(char tag, const QList<platform::Value>& values);
    void WritePending();
    void CloseFile();
    void Sync();

    QFile file_;
    QString path_;
    QByteArray pending_;  // claims not yet written to file_, written in large pieces
};

// Calls `claim` with each claimed document of a journal (its key columns' values, then its
// earlier status or statuses). Raises AppError when the journal cannot be read.
void ForEachClaim(const QString& journalPath, const std::function<void(const QList<platform::Value>&)>& claim);

struct Settlement {
    bool committed = false;  // the marks are in the database: the file was completed
    QString finalName;       // the file's final name when this settlement gave it
    QString removedTemp;     // the temporary file removed when the marks were not made
};

// Settles one journal on the connection: completes the file of committed marks, or
// removes the temporary file and gives the claims back (the documents still "T" get their
// earlier statuses), then drops the journal. Raises db::Error or AppError when that cannot
// be done; the journal then stays for a later run.
Settlement SettleJournal(const QString& journalPath, db::Connection& cn);

// Settles every journal of the folder that no live run holds; returns a text for each
// that could not be settled (the others' outcomes go to *done when given).
QStringList SettleAbandonedJournals(db::Connection& cn, QList<Settlement>* done = nullptr);

} // namespace cnvdoc
