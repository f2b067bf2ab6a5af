// The Access file database, served by SQLite: the file that DBQ names is an SQLite
// database; the Access functions the suite's statements use are registered on it.

#include "Backend.h"

#include <QDateTime>
#include <QFileInfo>

#include <sqlite3.h>

namespace db::detail {

namespace {

QString Utf8(const unsigned char* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

Error SqliteError(sqlite3* db, int rc) {
    // sqlite3_errmsg describes the latest call on the handle, so the Error has to be built before
    // another call replaces the text. Without a handle the general text for rc is used.
    return Error(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
}

void ResultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

QString ArgText(sqlite3_value* v) { return Utf8(sqlite3_value_text(v)); }

// left() and right() cannot be had: SQLite reads them as the joins LEFT and RIGHT.
// now(): the local date and time, as Access gives it to a statement.
void FnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"));
}
template <bool Upper>
void FnCase(sqlite3_context* ctx, int, sqlite3_value** a) {
    // NULL gives NULL, not an empty text. The case change goes through Qt, as SQLite's built-in
    // upper() and lower() touch ASCII letters alone: ucase('ação') gives 'AÇÃO'.
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, Upper ? ArgText(a[0]).toUpper() : ArgText(a[0]).toLower());
}
void FnLen(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // UTF-16 units are counted, not bytes: 'ação' gives 4 though it takes 6 bytes in UTF-8.
    sqlite3_result_int64(ctx, ArgText(a[0]).size());
}
void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString s = ArgText(a[0]);
    // Positions count from 1 in SQL and from 0 in QString, and a start of zero or less is raised
    // to the first character. mid('abcdef', 2, 3) takes three units from index 1, 'bcd'.
    const qsizetype start = qMax<qint64>(1, sqlite3_value_int64(a[1])) - 1;
    ResultText(ctx, argc > 2 ? s.mid(start, qMax<qint64>(0, sqlite3_value_int64(a[2]))) : s.mid(start));
}

void Register(sqlite3* db) {
    struct Fn { const char* name; int args; void (*f)(sqlite3_context*, int, sqlite3_value**); };
    const Fn fns[] = {{"now", 0, FnNow},        {"ucase", 1, FnCase<true>}, {"lcase", 1, FnCase<false>},
                      {"len", 1, FnLen},
                      {"mid", 2, FnMid},        {"mid", 3, FnMid}};
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8, nullptr, f.f, nullptr, nullptr, nullptr);
}

bool IsDateType(const char* decl) {
    // SQLite gives no declared type for an expression, so the result of now() stays text, while
    // text stored in a DATETIME or timestamp column is read as a date.
    if (!decl) return false;
    const QByteArray d = QByteArray(decl).toUpper();
    return d.contains("DATE") || d.contains("TIME");
}

platform::Value ColumnValue(sqlite3_stmt* st, int i) {
    // The stored kind of this row's value decides, not the column's declaration, so two rows of
    // one column may give different kinds. It is asked before the text is fetched, as SQLite
    // leaves the type undefined after a conversion.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return platform::Value::Null();
    case SQLITE_INTEGER: return platform::Value(static_cast<qint64>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return platform::Value(sqlite3_column_double(st, i));
    default: break;
    }
    const QString text = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(st, i)),
                                            sqlite3_column_bytes16(st, i) / 2);
    if (IsDateType(sqlite3_column_decltype(st, i))) {
        QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!dt.isValid()) dt = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss");
        if (!dt.isValid()) dt = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss.zzz");
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (d.isValid()) dt = d.startOfDay();
        }
        // Text that fits none of the forms tried falls through and is returned as text, so odd
        // content in a date column is not lost.
        if (dt.isValid()) return platform::Value(dt);
    }
    return platform::Value(text);
}

void BindValue(sqlite3* db, sqlite3_stmt* st, int n, const platform::Value& v) {
    using K = platform::Value::Kind;
    int rc = SQLITE_OK;
    switch (v.kind()) {
    case K::Empty:
    case K::Null: rc = sqlite3_bind_null(st, n); break;
    case K::Integer: rc = sqlite3_bind_int64(st, n, v.ToInt64()); break;
    case K::Double: rc = sqlite3_bind_double(st, n, v.ToDouble()); break;
    case K::Boolean: rc = sqlite3_bind_int(st, n, v.ToBool() ? 1 : 0); break;
    case K::Date:
    case K::Decimal:
    case K::Text: {
        QString s = v.ToString();
        if (v.kind() == K::Date) {
            const QDateTime dt = v.ToDateTime();
            // Milliseconds are written when there are some; a whole-second stamp gets the same
            // form as now(), so equal moments compare equal as text in SQL. ColumnValue reads both
            // forms back.
            s = dt.toString(dt.time().msec() ? "yyyy-MM-dd hh:mm:ss.zzz" : "yyyy-MM-dd hh:mm:ss");
        }
        // The length is in bytes, two for each UTF-16 unit, and SQLite must copy them because s
        // ends with this block.
        rc = sqlite3_bind_text16(st, n, s.utf16(), static_cast<int>(s.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) throw SqliteError(db, rc);
}

class SqliteSession;

class SqliteRows : public RowSource {
public:
    SqliteRows(std::shared_ptr<SqliteSession> s, sqlite3_stmt* st, bool pending, qint64 affected);
    // The statement is finalized before session_ is released, as a destructor's body runs ahead of
    // its members' destructors. After Close, the handle that sqlite3_close_v2 left waiting is
    // freed by the last of these calls.
    ~SqliteRows() override { sqlite3_finalize(stmt_); }
    QStringList Columns() const override { return columns_; }
    bool Next(QList<platform::Value>& row) override;
    qint64 RecordsAffected() const override { return affected_; }
    bool Alive() const override;

private:
    std::shared_ptr<SqliteSession> session_;
    sqlite3_stmt* stmt_;
    unsigned generation_;
    QStringList columns_;
    bool pending_;  // the first row has been stepped to and not yet read
    bool done_ = false;
    qint64 affected_;
};

class SqliteSession : public Session, public std::enable_shared_from_this<SqliteSession> {
public:
    explicit SqliteSession(sqlite3* db) : db_(db) {}
    ~SqliteSession() override { Close(); }
    // sqlite3_interrupt may be called from any thread while the database is open.
    std::function<void()> Canceller() override {
        // A weak pointer lets the caller keep the function without keeping the session alive; once
        // the session is gone or closed the call does nothing. shared_from_this needs a shared_ptr
        // owner, which OpenSqlite supplies.
        std::weak_ptr<SqliteSession> self = shared_from_this();
        return [self] {
            if (auto s = self.lock(); s && s->db_) sqlite3_interrupt(s->db_);
        };
    }
    Backend Kind() const override { return Backend::Sqlite; }
    QString DbmsName() const override { return QStringLiteral("SQLite"); }
    bool IsOpen() const override { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }
    unsigned Generation() const { return generation_; }
    void Close() override {
        if (!db_) return;
        ++generation_;
        sqlite3_close_v2(db_);  // closes once the last statement is finalized
        db_ = nullptr;
    }

    // Runs the statements of the text in order, binding the parameters to their marks in
    // order. The first statement that gives columns is the result: streamed when it is the
    // last, else read whole before the remaining statements run.
    std::unique_ptr<RowSource> Execute(const QString& sql, const QList<platform::Value>& params,
                                       int) override {
        const QByteArray text = sql.toUtf8();
        const char* tail = text.constData();
        const char* end = tail + text.size();
        // Runs on across the statements of a script: with one mark in the first and two in the
        // second, the second takes params[1] and params[2].
        int nextParam = 0;
        // -1 means that no writing statement has been counted yet, which differs from 0, a write
        // that changed nothing.
        qint64 affected = -1;
        std::unique_ptr<RowSource> result;
        while (tail < end) {
            sqlite3_stmt* st = nullptr;
            const char* rest = nullptr;
            int rc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &st, &rest);
            if (rc != SQLITE_OK) throw SqliteError(db_, rc);
            tail = rest;
            if (!st) continue;  // blanks or a comment
            const int marks = sqlite3_bind_parameter_count(st);
            if (nextParam + marks > params.size()) {
                // Refused as the other servers refuse it, never run with nulls for the rest.
                sqlite3_finalize(st);
                throw Error(kErrGeneral,
                            QStringLiteral("O comando tem mais marcadores de parâmetro (%1) do que valores (%2).")
                                .arg(nextParam + marks).arg(params.size()),
                            QStringLiteral("07002"));
            }
            try {
                for (int i = 1; i <= marks; ++i) BindValue(db_, st, i, params[nextParam++]);
            } catch (...) { sqlite3_finalize(st); throw; }
            // The first step is taken here, not in Next, so a failure at that point comes out of
            // Execute. Until a SqliteRows takes over st, the ways out of this loop have to
            // finalize it.
            rc = sqlite3_step(st);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                const Error e = SqliteError(db_, rc);
                sqlite3_finalize(st);
                throw e;
            }
            if (sqlite3_column_count(st) == 0 || result) {
                while (rc == SQLITE_ROW) rc = sqlite3_step(st);
                if (sqlite3_column_count(st) == 0 && sqlite3_stmt_readonly(st) == 0)
                    affected = (affected < 0 ? 0 : affected) + sqlite3_changes(db_);
                sqlite3_finalize(st);
                if (rc != SQLITE_DONE) throw SqliteError(db_, rc);
                continue;
            }
            auto rows = std::make_unique<SqliteRows>(shared_from_this(), st, rc == SQLITE_ROW, affected);
            if (OnlyBlanks(tail, end)) return rows;
            // More statements follow: keep this result in memory and go on.
            QList<QList<platform::Value>> all;
            QList<platform::Value> row;
            while (rows->Next(row)) all.append(row);
            result = std::make_unique<ListRowSource>(rows->Columns(), all, affected);
        }
        if (result) return result;
        return std::make_unique<ListRowSource>(QStringList(), QList<QList<platform::Value>>(), affected);
    }

    void Begin() override { Execute(QStringLiteral("BEGIN"), {}, 0); }
    // IMMEDIATE takes the write lock at once, waiting as long as the busy time-out set in
    // OpenSqlite allows, whereas a plain BEGIN leaves locking to the first read or write.
    void BeginWrite() override { Execute(QStringLiteral("BEGIN IMMEDIATE"), {}, 0); }
    void Commit() override { Execute(QStringLiteral("COMMIT"), {}, 0); }
    void Rollback() override { Execute(QStringLiteral("ROLLBACK"), {}, 0); }

private:
    // A comment after the last statement does not count as blank, so such a result is read whole
    // into memory; the loop in Execute then finds nothing more to prepare and returns it.
    static bool OnlyBlanks(const char* p, const char* end) {
        for (; p < end; ++p)
            if (!(*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';')) return false;
        return true;
    }
    sqlite3* db_;
    unsigned generation_ = 1;
};

// session_ is declared first and so set first; generation_ reads it through the member because s
// has been moved from by then.
SqliteRows::SqliteRows(std::shared_ptr<SqliteSession> s, sqlite3_stmt* st, bool pending, qint64 affected)
    : session_(std::move(s)), stmt_(st), generation_(session_->Generation()), pending_(pending),
      done_(!pending), affected_(affected) {
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        columns_ << QString::fromUtf8(sqlite3_column_name(st, i));
}

bool SqliteRows::Alive() const { return session_->IsOpen() && session_->Generation() == generation_; }

bool SqliteRows::Next(QList<platform::Value>& row) {
    // Stepping again after SQLITE_DONE would run the statement afresh, so done_ ends the reading.
    // As it is tested before Alive, a result already read to its end gives false even after the
    // connection is closed.
    if (done_) return false;
    if (!Alive())
        throw Error(kErrClosed, QStringLiteral("Operação não permitida: a conexão está fechada."));
    if (!pending_) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE) { done_ = true; return false; }
        if (rc != SQLITE_ROW) throw SqliteError(session_->Handle(), rc);
    }
    pending_ = false;
    const int n = static_cast<int>(columns_.size());
    row.resize(n);
    for (int i = 0; i < n; ++i) row[i] = ColumnValue(stmt_, i);
    return true;
}

} // namespace

std::shared_ptr<Session> OpenSqlite(const QString& file, int connectionTimeout) {
    if (!QFileInfo(file).isFile())
        throw Error(SQLITE_CANTOPEN, QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(file));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // Even a failed open usually leaves a handle: it holds the message, so it is read first
        // and closed afterwards.
        const Error e = SqliteError(db, rc);
        sqlite3_close_v2(db);
        throw e;
    }
    // The connection time-out in seconds becomes the wait for a locked database in milliseconds: 5
    // gives 5000, and zero or less means that meeting a lock fails at once.
    sqlite3_busy_timeout(db, qMax(0, connectionTimeout) * 1000);
    // LIKE tells letter case apart, as on the other servers the suite's statements are
    // written for ("GRUPO%" must not take "Grupon Ltda").
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    Register(db);
    return std::make_shared<SqliteSession>(db);
}

} // namespace db::detail
