#pragma once
// Inside the db layer: what each backend provides to Connection and Recordset.

#include "Connection.h"
#include "DbError.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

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
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

// The value of an attribute of a connection string (key without regard to case), or empty.
QString AttributeOf(const QString& connectionString, const QString& key);

std::shared_ptr<Session> OpenOdbc(const QString& odbcString, int connectionTimeout);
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
