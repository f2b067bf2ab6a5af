#pragma once
// Inside the db layer: what each backend provides to Connection and Recordset.

#include "Connection.h"
#include "DbError.h"
#include "Value.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db::detail {

// The rows of one executed statement, read one at a time.
class RowSource {
public:
    virtual ~RowSource() = default;
    // The column names; empty for a statement without rows.
    virtual QStringList Columns() const = 0;
    // Reads the next row into `row` (one value per column); false at the end.
    virtual bool Next(QList<platform::Value>& row) = 0;
    virtual qint64 RecordsAffected() const = 0;
    // False once the connection that made it has closed.
    virtual bool Alive() const = 0;
};

// One open connection of a backend.
class Session {
public:
    virtual ~Session() = default;
    virtual Backend Kind() const = 0;
    virtual QString DbmsName() const = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    virtual std::unique_ptr<RowSource> Execute(const QString& sql,
                                               const QList<platform::Value>& params,
                                               int commandTimeout) = 0;
    // As Execute, for a result that the caller reads whole at once (a static row set, a
    // statement run for its effect): a backend that streams forward results through a
    // server cursor runs it directly instead.
    virtual std::unique_ptr<RowSource> ExecuteWhole(const QString& sql,
                                                    const QList<platform::Value>& params,
                                                    int commandTimeout) {
        return Execute(sql, params, commandTimeout);
    }
    // A callable that cancels the statement this session runs, safe to call from any
    // thread while the session's own thread waits on it (an empty one where the backend
    // cannot: the recorder).
    virtual std::function<void()> Canceller() { return {}; }
    virtual void Begin() = 0;
    // A transaction that holds the right to write from its start (see
    // Connection::BeginWriteTrans); by default a plain one.
    virtual void BeginWrite() { Begin(); }
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Writes the rows that `next` gives into the columns of the table, all or nothing
    // (see Connection::WriteRows); `inTransaction` tells whether the caller holds a
    // transaction. The default: multi-row INSERTs with bound parameters (WriteRowsByInsert).
    virtual qint64 WriteRows(const QString& table, const QStringList& columns, const RowFeed& next,
                             bool inTransaction, int commandTimeout);
};

// Multi-row INSERTs of `rowsPerStatement` rows at most (1: one prepared INSERT per row),
// with bound parameters, inside a savepoint of the caller's transaction or a transaction
// of its own; a refused row is found and named.
qint64 WriteRowsByInsert(Session& session, const QString& table, const QStringList& columns,
                         const RowFeed& next, bool inTransaction, int commandTimeout,
                         int rowsPerStatement);

// Writes the rows that `next` gives in batches of `rowsPerBatch` rows at most, each batch
// by `write` (one statement, all of it or nothing), inside a savepoint of the caller's
// transaction or a transaction of its own. When a batch is refused, its rows are written
// again one by one with a plain INSERT to find the one the server refuses (RowError names
// it); nothing of the call is kept.
using BatchWriter = std::function<void(const std::vector<QList<platform::Value>>& rows)>;
qint64 WriteRowsInBatches(Session& session, const QString& table, const QStringList& columns, const RowFeed& next,
                          bool inTransaction, int commandTimeout, int rowsPerBatch, const BatchWriter& write);

// The BatchWriter of WriteRowsByInsert: multi-row INSERTs of `rowsPerStatement` rows at
// most with bound parameters (a larger batch takes several).
BatchWriter InsertBatchWriter(Session& session, const QString& table, const QStringList& columns,
                              int commandTimeout, int rowsPerStatement);
// Rows per multi-row INSERT: as many as the server takes in one statement, a thousand at
// most (1 on the SQLite file and on Oracle).
int RowsPerStatement(const Session& s, qsizetype columns);

// The SQL text of a table's name or a column's name as the caller gave it: plain names
// stay as they are (so that letter case folds as the server folds it), others are quoted.
QString BulkName(const QString& name);

// A data source of the ODBC configuration (user and system odbc.ini, through unixODBC):
// the driver it names and its attributes; empty when there is no such data source.
struct DataSource {
    QString driver;
    QList<QPair<QString, QString>> attributes;
};
DataSource ReadDataSource(const QString& name);

// The value of an attribute of a connection string (key without regard to case), or empty.
QString AttributeOf(const QString& connectionString, const QString& key);

std::shared_ptr<Session> OpenOdbc(const QString& odbcString, int connectionTimeout);
std::shared_ptr<Session> OpenLibpq(const QList<QPair<QString, QString>>& parameters, int connectionTimeout);
// Whether something answers on a TCP port (a connection within the time, at most 5 s):
// tells a server that is not reachable from one that refused a connection.
bool TcpAnswers(const QString& host, quint16 port, int timeoutSeconds);
// A date or time stamp as the servers write it as text: "yyyy-mm-dd", "yyyy-mm-dd
// hh:mm:ss", with an optional fraction and an optional zone offset ("+hh", "-hh:mm",
// turned into local time); invalid otherwise.
QDateTime ParseStamp(const char16_t* s, qsizetype n);
// A date-time as the servers read it, with its milliseconds: "yyyy-mm-dd hh:mm:ss.zzz"
// (local time, no zone).
QByteArray StampText(const QDateTime& dt);
QDateTime ParseStamp(const char* s, qsizetype n);
std::shared_ptr<Session> OpenSqlite(const QString& file, int connectionTimeout);
// The live Recorder's session, or nullptr when no Recorder lives.
std::shared_ptr<Session> OpenRecorded(const QString& connectionString);

// A row source of rows already in memory (the recorder, statements without rows).
class ListRowSource : public RowSource {
public:
    ListRowSource(QStringList columns, QList<QList<platform::Value>> rows, qint64 affected)
        : columns_(std::move(columns)), rows_(std::move(rows)), affected_(affected) {}
    QStringList Columns() const override { return columns_; }
    bool Next(QList<platform::Value>& row) override {
        if (next_ >= rows_.size()) return false;
        row = rows_[next_++];
        while (row.size() < columns_.size()) row.append(platform::Value::Null());
        return true;
    }
    qint64 RecordsAffected() const override { return affected_; }
    bool Alive() const override { return true; }

private:
    QStringList columns_;
    QList<QList<platform::Value>> rows_;
    qint64 affected_;
    qsizetype next_ = 0;
};

} // namespace db::detail
