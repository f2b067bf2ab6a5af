#pragma once
// The suite's database connection, in place of ADO's: opened from a connection string of
// the forms the programs have always written, it chooses its backend from the string:
//
//  - PostgreSQL (libpq): "Provider=MSDASQL.1;DRIVER={PostgreSQL};...", "DRIVER={PostgreSQL};
//    ...", and "DSN=..." naming a data source of the PostgreSQL driver in the ODBC
//    configuration (read through unixODBC). The attributes become libpq's connection
//    parameters (SERVER host, PORT port, DATABASE dbname, UID user, PWD password, SSLmode
//    sslmode), each value passed as it is, the password as a parameter of its own.
//    Forward row sets come from a server cursor in blocks; a forward row set opened
//    outside a transaction holds a transaction of the layer's own, committed when the
//    last such row set ends (statements run meanwhile commit with it). Inside a
//    transaction every statement runs under a savepoint, so a failing one leaves the
//    transaction as it was. SetPostgresOverOdbc(true) sends these strings to ODBC instead.
//  - ODBC (unixODBC, wide-character API): SQL Server, Oracle, other DSNs, and PostgreSQL
//    when asked for. The OLE DB provider attribute and the other OLE DB
//    attributes ODBC does not know are dropped; "Provider=SQLOLEDB" (any case) and
//    "Provider=MSDAORA" strings are turned into the equivalent ODBC attributes (see
//    TranslateConnectionString). On PostgreSQL the session uses standard-conforming
//    strings and reads results through a server cursor (constant memory: the
//    translation adds UseDeclareFetch=1;Fetch=2000;UseServerSidePrepare=0 for the
//    {PostgreSQL} driver, unless the string sets them). A statement with parameters is
//    prepared once and run again while the same text comes back (a few are kept).
//  - SQLite for the Access file database: "driver={Microsoft Access Driver (*.mdb)};
//    DBQ=<folder>\mervan.mdb;..." opens that file as an SQLite database, with the Access
//    functions the suite's statements use registered (now(), ucase(), lcase(), len(),
//    mid(); date() is SQLite's own and gives the current date). LIKE tells letter case
//    apart there too, as on the other servers. A statement given fewer values than it
//    has "?" marks is refused on every backend.
//  - The recording backend for tests (see Recorder.h): while a db::Recorder lives, every
//    connection goes to it instead.
//
// Statements take optional parameters bound to the "?" marks in order. Every failure
// raises db::Error. Typical use:
//
//   db::Connection cn;
//   cn.SetConnectionTimeout(30); cn.SetCommandTimeout(30);
//   cn.Open(connectionString);
//   for (db::Recordset rs = cn.Execute("select a, b from t where c = ?", {code});
//        !rs.Eof(); rs.MoveNext())
//       use(rs["a"].ToString());
//   qint64 n = cn.ExecuteNonQuery("update t set b = ? where a = ?", {b, a});
//   cn.WriteRows("t", {"a", "b"}, rows);   // many rows at once (COPY on PostgreSQL)

#include "DbError.h"
#include "Recordset.h"
#include "Value.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace db {

enum class Backend { None, Odbc, Libpq, Sqlite, Recording };

// Which backend serves the PostgreSQL connection strings: libpq (false, the default) or
// psqlODBC through unixODBC (true). Process-wide; a program's start-up sets it from the
// installation's setting before it opens a connection.
void SetPostgresOverOdbc(bool odbc);
bool PostgresOverOdbc();

// Gives the next row to write into `row` (one value per column); false when there are
// no more.
using RowFeed = std::function<bool(QList<platform::Value>& row)>;

// What a connection string resolves to: the backend and the string or file it is given.
struct ConnectionTarget {
    Backend backend = Backend::None;
    // Odbc: the ODBC connection string after translation. Libpq: the same string, as it
    // goes to ODBC when PostgresOverOdbc(). Sqlite: empty.
    QString odbcString;
    // Libpq: libpq's connection parameters (keyword, value), the password among them.
    QList<QPair<QString, QString>> pgParameters;
    // Sqlite: the database file (Windows path turned into "/" form).
    QString file;
};

// Resolves a connection string of the suite's forms (without opening anything); raises
// db::Error (kErrBadConnectionString) when no backend serves it, and when it holds a
// control character (the message names the attribute, never its value). Values in braces
// come out of the string unescaped ("{a}}b}" is "a}b"). Exposed for tests and for the
// messages that name the driver.
ConnectionTarget TranslateConnectionString(const QString& connectionString);

// One value as it may be joined into a connection string: left as it is when it holds
// nothing special, otherwise wrapped in braces ("{a;b}", a "}" written twice), so that a
// ";" in a server name, user or password cannot add attributes.
QString ConnValue(const QString& value);

namespace detail { class Session; }

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Seconds; 0 means no limit. Set before Open (ADO's ConnectionTimeout) and before a
    // statement (CommandTimeout). Defaults: 15 and 30, as ADO's.
    void SetConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }
    int ConnectionTimeout() const { return connectionTimeout_; }
    void SetCommandTimeout(int seconds) { commandTimeout_ = seconds; }
    int CommandTimeout() const { return commandTimeout_; }

    // Opens the connection (closing it first when open). Raises db::Error on failure;
    // the connection is then closed.
    void Open(const QString& connectionString);
    bool IsOpen() const;
    // Closes the connection; recordsets still open on it read as closed. No error when
    // already closed.
    void Close();
    // The string given to the last Open (never logged: it may hold a password).
    const QString& ConnectionString() const { return connectionString_; }

    Backend BackendKind() const;
    // The server's product name as the driver reports it ("PostgreSQL", "SQLite",
    // "Microsoft SQL Server", ...; for the recording backend the name it was given).
    QString DbmsName() const;

    // Runs a statement (or a script of several, without parameters) and returns its row
    // set; for statements without rows a closed recordset with RecordsAffected().
    Recordset Execute(const QString& sql, const QList<platform::Value>& params = {},
                      CursorKind cursor = CursorKind::Forward);
    // Runs a statement for its effect; returns the rows it changed (-1 when untold).
    qint64 ExecuteNonQuery(const QString& sql, const QList<platform::Value>& params = {});

    // Writes many rows into the named columns of one table in one call: COPY FROM STDIN
    // on PostgreSQL through libpq, INSERTs of many rows (about a thousand) with bound
    // parameters through ODBC, one prepared INSERT per row on the SQLite file. Values
    // are never written into the SQL text. All or nothing: inside the caller's
    // transaction (on the same session), or in a transaction of its own when there is
    // none. A row that the server refuses raises db::RowError with the row's 0-based
    // index and the server's text, and nothing of the call is written. Returns the rows
    // written.
    qint64 WriteRows(const QString& table, const QStringList& columns, const RowFeed& next);
    qint64 WriteRows(const QString& table, const QStringList& columns,
                     const QList<QList<platform::Value>>& rows);

    // A callable that cancels the statement running on this connection, for another
    // thread (a window's Cancel while a long search runs on a connection of its own): on
    // PostgreSQL through libpq's cancel request, on ODBC by SQLCancel on the statement
    // executing, on the SQLite file by interrupting it; the statement then fails with the
    // server's error. Does nothing on the recorder, or once the connection is closed.
    std::function<void()> Canceller() const;

    // Transactions (ADO's BeginTrans / CommitTrans / RollbackTrans); without one, every
    // statement commits by itself.
    void BeginTrans();
    // A transaction for a check followed by a write that no other connection may come
    // between: on the SQLite file the write lock is taken at its start (BEGIN IMMEDIATE),
    // so another connection's write transaction waits (up to the connection time-out)
    // until this one ends; elsewhere as BeginTrans, the caller locking what it checks.
    void BeginWriteTrans();
    // BeginWriteTrans, then LockKey.
    void BeginLockedTrans(const QString& key);
    // Inside the open transaction: a lock on `key` held until the transaction ends, which
    // another connection's LockKey of the same key waits for: a transaction-scoped
    // advisory lock on PostgreSQL, an application lock owned by the transaction on SQL
    // Server; on the SQLite file nothing (the write lock of BeginWriteTrans serves every
    // key). Oracle has neither: nothing either.
    void LockKey(const QString& key);
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return inTransaction_; }

    // ADO's error collection: the error that the last failing operation of this
    // connection raised (open, statement, transaction), kept until a later failure
    // replaces it, ClearErrors empties it or Open starts a new session. A success leaves it
    // as it is.
    // A forward row set's failing fetch counts as well, while this connection lives.
    const std::optional<Error>& LastError() const { return *lastError_; }
    void ClearErrors() { lastError_->reset(); }

    // The one quoting routine of the suite, for the few places that must write a value
    // into SQL text: the text between single quotes, each single quote written twice
    // ("d'Arc" -> 'd''Arc'). Safe on every backend (PostgreSQL sessions use
    // standard-conforming strings, so a backslash is an ordinary character).
    static QString Quote(const QString& text);
    // A name (user, database, table) for SQL text: as it is when it is a plain lower-case
    // identifier (letters, digits, "_", not starting with a digit), else between double
    // quotes with each double quote written twice, so it can never end the name early.
    static QString QuoteName(const QString& name);

private:
    void RequireOpen() const;
    // Runs f, keeping the db::Error it raises in lastError_ before passing it on.
    template <typename F> auto Keeping(F&& f) -> decltype(f());

    std::shared_ptr<detail::Session> session_;
    QString connectionString_;
    int connectionTimeout_ = 15;
    int commandTimeout_ = 30;
    bool inTransaction_ = false;
    std::shared_ptr<std::optional<Error>> lastError_ = std::make_shared<std::optional<Error>>();
};

} // namespace db
