#pragma once
// The national documents of one file into averbacao and averbacao2, in bulk: the file's
// rows go through the db layer's bulk write (COPY on PostgreSQL) into a staging table of
// the session, then a few statements on the document key write what is new into
// averbacao, the conflicting versions into averbacao2 and the cancellations over their
// stored rows; everything in the caller's transaction.
//
// Repeats, as a row-by-row import would meet them: the first occurrence of a key in the
// file is stored when the key is new; every later one is compared with the row stored
// for the key. A repeat with a cancellation date of the mailbox service
// (av_data_can_kvl) rewrites the stored row's cancellation columns (the last of the file
// wins); one with another value, origin or destination goes to averbacao2 unless it holds
// that version already (series, branch, mailbox, company, number, value, issue date,
// origin, destination); any other repeat is counted and skipped.

#include "DbKind.h"
#include "EndorsementFile.h"
#include "EndorsementRules.h"

#include <QList>
#include <QString>
#include <QStringList>

struct NationalCounts {
    qint64 documents = 0;
    qint64 inserted = 0;       // new averbacao rows
    qint64 versions = 0;       // new averbacao2 rows
    qint64 cancellations = 0;  // stored rows whose cancellation was rewritten
    qint64 repeats = 0;        // the rest, skipped
};

// The staging table's name and its creation, for the database kind (created once per
// session, outside the file's transaction; on Oracle a global temporary table).
QString StagingTable(DbKind kind);
QStringList StagingTableStatements(DbKind kind);

// The set statements of one file for the kind (the current-time function is the
// installation's, SqlNowFunction), in the order they run (the first one marks the new
// keys; then averbacao, averbacao2, the cancellations, the staging table emptied).
QStringList NationalSetStatements(DbKind kind);

// Normalises every document of the parsed file; false with the refusals when any is
// refused (an "01" without company number too). On success *rows holds one row per
// document (DocumentColumns() order) with its line, and *parties the file's insured
// parties (company number, trade name) in order.
struct StagedDocument {
    QList<platform::Value> values;
    int line = 0;
};
bool PrepareNationalFile(const QList<avfile::Record>& records, const EndorsementFileContext& file,
                         QList<StagedDocument>* rows, QList<QPair<QString, QString>>* parties,
                         QList<avfile::Refusal>* refusals);

// Writes the prepared rows on the main connection inside the caller's transaction (the
// staging table must exist). A row the database refuses raises db::RowError with the
// index of the document in `rows`; other errors are raised as they come.
NationalCounts StoreNationalRows(const QList<StagedDocument>& rows);
