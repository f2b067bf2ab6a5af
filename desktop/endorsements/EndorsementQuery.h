#pragma once
// The endorsement query of the grid window: one SELECT over the national tables
// (segurados, averbacao) or the international ones (avi_averba_internacional,
// avi_despachante, avi_importador) behind the search's condition, optionally narrowed to
// the rows whose value in one grid column equals one value, opened as a result that the
// database counts, pages and sorts (EndorsementResult). The grid asks it for blocks of
// rows as it shows them; the record views move through it.
//
// The order is always total: the chosen field (if any), then a key that identifies a row
// (national: the document key of averbacao; international: avi_id), so that across blocks
// every row comes once, whatever nulls or equal values the sort column holds.

#include "DbKind.h"
#include "EndorsementColumns.h"
#include "PagedRows.h"

#include <QString>
#include <memory>
#include <optional>

namespace db { class Connection; }

namespace endorsements {

// The open result: row n is record n of the current order. It counts through the
// database, serves any block, and has a current record that moves first, previous, next,
// last and to a position, as the record views expect of it. It is live: a block shorter
// than the count expects (rows deleted meanwhile) makes it count again.
class EndorsementResult {
public:
    EndorsementResult(db::Connection& connection, db::RowQuery query, QString statement);

    // The rows, counted by the database when the query ran (again after Refresh, or when
    // a block came back shorter than expected).
    qint64 RecordCount();
    // The count when it is known without asking the database (-1 before it is counted).
    qint64 KnownCount() const;
    // The rows first .. first + count - 1 (1-based), fewer past the end.
    db::RowBlock Block(qint64 first, int count);
    // True once since the count changed (the grid's virtual row count is then to be set
    // again); reading it clears it.
    bool TakeCountChanged();

    // The current record: 0 before the first (BOF), RecordCount() + 1 past the last (EOF).
    qint64 AbsolutePosition() const { return position_; }
    // Makes record n current; false (nothing moved) outside 1 .. RecordCount().
    bool SetAbsolutePosition(qint64 n);
    bool Bof() const { return position_ < 1; }
    bool Eof();
    void MoveFirst();
    void MoveLast();
    void MoveNext();      // from the last: EOF; from EOF raises db::Error
    void MovePrevious();  // from the first: BOF; from BOF raises db::Error
    // A field of the current record by name, letter case ignored; db::Error when there is
    // no current record or no such field.
    platform::Value Field(const QString& name);
    db::ValueRow CurrentRow();
    QStringList FieldNames();

    // A sort: the field (the row key kept after it); the rows and the count stay.
    void SetOrder(const QString& field, bool descending);
    // The rows may have changed: counted and read again.
    void Refresh();

    const QString& Statement() const { return statement_; }
    void SetStatement(const QString& statement) { statement_ = statement; }
    db::PagedRows& Rows() { return rows_; }

private:
    db::PagedRows rows_;
    QString statement_;
    qint64 position_ = 0;
    bool countChanged_ = false;
};

// The filter of the toolbar button "Filtro": the grid column, the text shown in the
// selected cell, and, for the columns that show a conversion of a stored code ("T.Mov.",
// "WEB", "T.Docto.", "Tp. merc.", and "Ramo" where the shown label does not turn back into
// its code), the stored value of that row's record, which the comparison then takes.
struct EndorsementFilter {
    int column = 0;
    QString value;
    std::optional<platform::Value> stored;
};

struct EndorsementQueryInput {
    bool national = true;     // optAvNac of the search window
    QString condition;        // SearchCondition
    std::optional<EndorsementFilter> filter;
    QString orderClause;      // PendingOrderClause: empty, or " order by <field>[ desc]"
    // The count left to the caller where the result is larger than its first block
    // (the outcome's count is then -1); else counted here.
    bool countApart = false;
};

struct EndorsementQueryOutcome {
    bool ok = false;            // the result is open (possibly empty)
    qint64 count = 0;           // -1: more rows than the first block, not counted yet
    QString message;            // the one message to show, empty for none
    QString title;              // its title ("Aviso"), empty for the program's
    bool filterRefused = false; // the filter value does not read: the filter is not applied
};

// The column condition of the filter on the kind (text with "?" marks, and their values),
// or the refusal of a value that does not read as the column's kind.
struct ColumnCondition {
    QString text;
    QList<platform::Value> params;
    bool refused = false;
};
ColumnCondition EndorsementColumnCondition(DbKind kind, bool national, const EndorsementColumnSet& columns,
                                           const EndorsementFilter& filter);

// The statement text as the window keeps it: the SELECT, " where ", the condition, the
// column condition, the order clause.
QString EndorsementStatement(bool national, const QString& condition, const QString& columnCondition,
                             const QString& orderClause);

// The text of a message for a failure: "Erro: <number>:<description>".
QString QueryErrorMessage(long number, const QString& description);

// Runs the query into `result`, reading its first block (with countApart, the count of a
// larger result is left to the caller: EndorsementResult::Rows().CountStatement()). With an
// order clause and a result open, only re-sorts it
// (the filter stays in force). Otherwise opens a new result (the old one is closed first):
// none found gives "Nenhum registro encontrado." (title "Aviso"); a refused statement one
// "Erro: n:desc" and the result stays closed; a filter value that does not read refuses
// the filter with its message and leaves the result as it was.
EndorsementQueryOutcome QueryEndorsements(db::Connection& connection, DbKind kind, const EndorsementQueryInput& input,
                                          std::unique_ptr<EndorsementResult>& result);

} // namespace endorsements
