#pragma once
// The suite's database connection, in place of ADO's: opened from a connection string of
// the forms the programs have always written, it chooses its backend from the string:
//
//  - ODBC (unixODBC, wide-character API): "DRIVER={PostgreSQL};...", "DSN=...",
//    "Provider=MSDASQL.1;DRIVER=...". The OLE DB provider attribute and the other OLE DB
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

#include "DbError.h"
#include "Recordset.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <memory>

namespace db {

enum class Backend { None, Odbc, Sqlite, Recording };

// What a connection string resolves to: the backend and the string or file it is given.
struct ConnectionTarget {
    Backend backend = Backend::None;
    // Odbc: the ODBC connection string after translation. Sqlite: empty.
    QString odbcString;
    // Sqlite: the database file (Windows path turned into "/" form).
    QString file;
};

// Resolves a connection string of the suite's forms (without opening anything); raises
// db::Error (kErrBadConnectionString) when no backend serves it. Exposed for tests and
// for the messages that name the driver.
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

    // Transactions (ADO's BeginTrans / CommitTrans / RollbackTrans); without one, every
    // statement commits by itself.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return inTransaction_; }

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

    std::shared_ptr<detail::Session> session_;
    QString connectionString_;
    int connectionTimeout_ = 15;
    int commandTimeout_ = 30;
    bool inTransaction_ = false;
};

} // namespace db
