#pragma once
// The recording backend for tests. While a Recorder lives, every db::Connection::Open
// goes to it, whatever the string: it keeps every connection string opened and every
// statement executed (with its parameters), and answers from what the test scripted.
// So statement texts for servers that cannot run here (SQL Server, Oracle) are checked
// exactly, and failures of any step can be provoked.
//
//   db::Recorder rec;
//   rec.FailOpen("template1", db::Error(101, "Could not connect to the server"));
//   rec.Answer("select count(*) as regs FROM T", db::Result::Rows({"regs"}, {{7}}));
//   ... code under test ...
//   EXPECT_EQ(rec.Opened(), QStringList{...});
//   EXPECT_EQ(rec.Sql(), QStringList{...});

#include "DbError.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace db {

// A scripted answer: columns and rows, the rows affected, or an error to raise.
struct Result {
    QStringList columns;
    QList<QList<platform::Value>> rows;
    qint64 affected = -1;
    std::optional<Error> error;

    static Result Rows(const QStringList& columns, const QList<QList<platform::Value>>& rows) {
        Result r; r.columns = columns; r.rows = rows; return r;
    }
    static Result Fail(const Error& e) { Result r; r.error = e; return r; }
    static Result Affected(qint64 n) { Result r; r.affected = n; return r; }
};

struct RecordedStatement {
    QString connectionString;  // of the connection that ran it
    QString sql;
    QList<platform::Value> params;
};

class Recorder {
public:
    // dbmsName is what DbmsName() of the recorded connections gives.
    explicit Recorder(const QString& dbmsName = QStringLiteral("Recorder"));
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Opening a string that contains `part` (the first matching rule, each used once
    // unless `always`) raises the error. Without a matching rule an open succeeds.
    void FailOpen(const QString& part, const Error& error, bool always = false);
    // The statement whose text is exactly `sql` (each rule used once unless `always`)
    // gets this answer. A statement without a rule gives an empty result without rows.
    void Answer(const QString& sql, const Result& result, bool always = false);
    // Fallback for statements no rule answers (set, it replaces the empty result).
    void SetDefault(std::function<Result(const RecordedStatement&)> handler);

    // Every string given to Open, in order (also the failed ones).
    QStringList Opened() const;
    // Every statement executed, in order (also the failed ones); transactions appear as
    // "BEGIN TRANSACTION", "COMMIT", "ROLLBACK".
    const QList<RecordedStatement>& Statements() const;
    QStringList Sql() const;
    int CloseCount() const;
    void Clear();

    // Used by the backend.
    struct State;
    State& state();
    std::shared_ptr<State> shared() const { return s_; }

private:
    std::shared_ptr<State> s_;
    Recorder* previous_;
};

} // namespace db
