#pragma once
// A row source for grids over large ordered results: it serves any block of rows of the
// result of a query without holding or reading the rest, on any connection (PostgreSQL and
// the SQLite file with LIMIT/OFFSET, SQL Server with TOP and, for an offset, ROW_NUMBER(),
// which SQL Server 2000 lacks; Oracle with ROWNUM; the dialect is told by the connection's
// server).
//
//  - Paging by keys: where the order is unique (the query names the columns that identify
//    a row, appended to the order when missing from it), a block is read by one statement
//    that starts after (or, read backwards, before) the key values of a row the source
//    already knows, nearest to the block asked for: the first or the last row of the
//    result, or a block held. So the first, the last and the neighbouring blocks cost the
//    rows they hold; a block far from every known row is reached with an offset from the
//    nearest one, walked by the rows' keys alone (the server reads the narrowest index that
//    serves the order; none of the skipped rows is built whole or crosses the network),
//    and the block is then read by the key of the row just before it.
//    On PostgreSQL and the SQLite file the key columns may hold nulls: the order ends with
//    the table's own row identity (RowQuery::identityOf), nulls are compared as the order
//    sorts them, and the rows after a known row are read as a few ranges one after the
//    other, each one an index range the server walks from its start (see Segments), so a
//    block anywhere costs about the same; no block is read by an offset deeper than one
//    block. Elsewhere a key holding a null is not a start.
//    Where the order is not unique, blocks are read by position (an offset from the first
//    row), since only a unique order tells where one block ends and the next begins.
//  - A bounded cache of blocks (BlockCache): memory does not grow with the row count.
//  - Count(): the rows of the result, counted by the database, once per filter.
//  - SetOrder / SetFilter / Refresh: a new statement, a new generation; a block read for
//    an earlier generation is not current any more (IsCurrent) and the cache refuses it.
//
// Used by a virtual grid's QueryData:
//
//   db::PagedRows rows(cn, {.columns = "av_filial, av_serie, av_numero, av_dt_emb",
//                           .from = "averbacao", .where = "av_cxpostal = ?", .params = {box},
//                           .order = {{"av_dt_emb"}}, .uniqueKey = {{"av_serie"}, {"av_numero"}}});
//   VS.SetVirtualMaxRows(int(rows.Count()));
//   VS.SetQueryData([&](int Row, int RowsNeeded, int& RowsLoaded, int, bool&, bool&) {
//       RowsLoaded += FillGridRows(VS, Row, rows.Block(Row, RowsNeeded).rows);  // foundation/widgets
//   });
//   ... a re-sort: rows.SetOrder(...); VS.SetAction(Grid::ActionVModeRefresh);
//
// The texts of columns, from, where and the order expressions are the program's own
// (never outside input); the filter's values go as parameters, marks only in `where`.
// Failures raise db::Error.

#include "BlockCache.h"
#include "Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {

// The SQL dialect of a connection's server, from its product name.
enum class Dialect { PostgreSql, Sqlite, SqlServer, Oracle };
Dialect DialectOf(const Connection& connection);

struct SortKey {
    QString expression;       // as ORDER BY takes it: "av_dt_emb", "a.av_numero"
    bool descending = false;
    // False where the column never holds a null: lets the statement use the server's index
    // to the full (nulls are otherwise taken care of where the server sorts them).
    bool nullable = true;
};

struct RowQuery {
    QString columns;                // the select list
    QString from;                   // the table or the joins
    QString where;                  // the filter, with "?" marks; empty for every row
    QList<platform::Value> params;  // the filter's values
    QList<SortKey> order;
    // Keys that identify one row of the result, appended to the order (those not in it
    // already) so that it is unique; empty: the order is taken as not unique.
    QList<SortKey> uniqueKey;
    // A table of `from` whose own row identity (PostgreSQL's ctid, the SQLite file's
    // rowid) ends the order after the unique key: where the key's columns may hold nulls
    // (a unique index lets two rows share a key with a null in it), this keeps the order
    // total. Empty: none.
    QString identityOf = {};
};

struct RowBlock {
    quint64 generation = 0;
    qint64 first = 0;             // the 1-based row of rows[0]
    QList<ValueRow> rows;         // the query's columns; fewer rows at the end of the result
};

struct PagedStatement {
    QString sql;
    QList<platform::Value> params;
};

class PagedRows {
public:
    PagedRows(Connection& connection, RowQuery query, int blockRows = 100, int cachedBlocks = 16);

    // The rows first .. first + count - 1 (1-based) of the result, fewer (or none) past its end.
    RowBlock Block(qint64 first, int count);
    // The number of rows of the result, counted by the database (once for each filter).
    qint64 Count();
    // The count when it is known (counted, told, or met at the end of a block), else -1.
    qint64 KnownCount() const { return count_; }
    // The statement that counts the rows, for a count made elsewhere (on a connection of
    // its own, while the first rows show); its answer comes back through SetCount.
    PagedStatement CountStatement() const;
    // The count made elsewhere for `filterGeneration`; ignored when the filter changed since.
    void SetCount(quint64 filterGeneration, qint64 count);
    // Changes with every re-filter and refresh (not with a re-sort): what a count is for.
    quint64 FilterGeneration() const { return filterGeneration_; }
    // Where the row of `key` (the order's key values, as a block's firstKey gives them)
    // stands: the rows before it, by the same key predicate as the blocks.
    PagedStatement CountBeforeStatement(const ValueRow& key) const;
    // The rows after the row of `key` (all rows with an empty key) in the order that
    // also meet `condition` (with its values): the keys of the first of them, one statement.
    PagedStatement FirstAfterStatement(const ValueRow& key, const QString& condition,
                                       const QList<platform::Value>& params) const;
    // The `count` rows that follow the row of `key` in the order (the first rows with an
    // empty key), with their keys, read by key as a block is (nothing is kept): a reader
    // going through the result in pieces of its own size. Empty where the order is not
    // unique, or where the key holds a null and nulls cannot be compared here.
    CachedBlock RowsAfter(const ValueRow& key, int count);
    // A statement over the rows after the row of `key` (all rows with an empty key):
    // "select <select> from ... where <filter> and <after the key>", the select list's
    // values first (an aggregate over those rows, say).
    PagedStatement SelectAfterStatement(const ValueRow& key, const QString& select,
                                        const QList<platform::Value>& selectParams) const;
    // The order's key values of row `row` (read when not held); empty past the end.
    ValueRow KeyOf(qint64 row);
    // Row `row` has the key `key` (a search found it, and counted the rows before it): the
    // keys of the rows before it up to the start of its block are read (a few, by key), so
    // that its block, far from every block held, is then read by key (read by ranges only).
    void Note(qint64 row, const ValueRow& key);
    // Read ahead elsewhere (a row source of the same query on a connection of its own): the
    // block held here, copied, to start from; and the block read there taken in, when it
    // was read for the current generation and is not held already.
    std::optional<CachedBlock> HeldBlock(qint64 block) const;
    void Seed(qint64 block, const CachedBlock& rows);
    bool Adopt(quint64 generation, qint64 block, const CachedBlock& rows);
    // The number of key values a block keeps per row (the order with the keys appended).
    int KeyCount() const { return static_cast<int>(keys_.size()); }

    // A re-sort: the new order (the unique key appended again), a new generation.
    void SetOrder(const QList<SortKey>& order);
    // A re-filter: the new filter and its values, a new generation, a new count.
    void SetFilter(const QString& where, const QList<platform::Value>& params);
    // The rows may have changed: everything is read again.
    void Refresh();

    quint64 Generation() const { return cache_.Generation(); }
    bool IsCurrent(const RowBlock& block) const { return block.generation == cache_.Generation(); }
    const RowQuery& Query() const { return query_; }
    Dialect SqlDialect() const { return dialect_; }
    // Whether blocks are read by keys (the order is unique).
    bool ByKeys() const { return !query_.uniqueKey.isEmpty(); }
    const BlockCache& Cache() const { return cache_; }
    // The names of the query's columns, as the server gave them in the last block read
    // (empty before the first).
    const QStringList& ColumnNames() const { return names_; }
    // The last statement run, with its values (for checks and comparisons).
    const PagedStatement& LastStatement() const { return last_; }
    // The walk by keys that placed the last block read, when it needed one (else empty).
    const PagedStatement& LastSeekStatement() const { return seek_; }

private:
    struct Plan;
    struct Cond {
        QString text;
        QList<platform::Value> params;
    };
    bool Segmented() const;
    QList<Cond> Segments(const ValueRow& key, bool backwards) const;
    bool After(const ValueRow& key, bool backwards, int from, Cond& out) const;
    QString Equal(int i, const ValueRow& key, QList<platform::Value>& params) const;
    QList<Cond> AfterTerms(int i, const ValueRow& key, bool backwards) const;
    PagedStatement StatementWith(const Cond* cond, const Plan& plan, qint64 rows, bool keysOnly) const;
    void Read(qint64 from, qint64 to, std::map<qint64, CachedBlock>& got);
    void Fetch(const Plan& plan, qint64 wanted, QList<ValueRow>& rows, QList<ValueRow>& keys);
    Plan Choose(qint64 from, qint64 to);
    Plan Seek(const Plan& plan);
    PagedStatement Statement(const Plan& plan, qint64 rows, bool keysOnly = false) const;
    QString KeyCondition(const ValueRow& key, bool backwards, QList<platform::Value>& params) const;
    QString OrderBy(bool backwards) const;
    QString SelectList(bool keysOnly = false) const;
    QString WhereClause(const QString& extra) const;
    void Reorder(const QList<SortKey>& order);

    Connection& cn_;
    RowQuery query_;
    QList<SortKey> keys_;  // the order with the unique key appended
    Dialect dialect_;
    BlockCache cache_;
    qint64 count_ = -1;
    quint64 filterGeneration_;
    PagedStatement last_;
    PagedStatement seek_;
    QStringList names_;
    std::map<qint64, ValueRow> known_;  // keys of single rows (Note), this generation
};

} // namespace db
