// The ODBC backend: unixODBC's wide-character API, so that text is exact in both
// directions whatever the server's encoding.

#include "Backend.h"

#include <QDateTime>
#include <QHash>
#include <charconv>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC with 2-byte SQLWCHAR expected");

namespace db::detail {

namespace {

const SQLWCHAR* W(const QString& s) { return reinterpret_cast<const SQLWCHAR*>(s.utf16()); }

SQLHENV Environment() {
    // One environment for the process, never freed (connections may outlive statics).
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            throw Error(kErrGeneral, QStringLiteral("ODBC: o gerenciador de drivers não está disponível."));
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

bool LooksUnreachable(const QString& text, const QString& state) {
    static const char* const marks[] = {
        "could not connect", "connection refused", "could not translate host name",
        "no route to host", "network is unreachable", "timeout expired", "timed out",
        "unable to connect", "server is not running", "name or service not known"};
    for (const char* m : marks)
        if (text.contains(QLatin1String(m), Qt::CaseInsensitive)) return true;
    return state == "08S01" && text.contains("connect", Qt::CaseInsensitive);
}

// The driver's diagnostics of a handle as a db::Error.
Error Diagnose(SQLSMALLINT type, SQLHANDLE handle, const QString& fallback) {
    QStringList texts;
    QString firstState;
    long firstNative = 0;
    for (SQLSMALLINT rec = 1; rec <= 20; ++rec) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> msg(2048);
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, handle, rec, state, &native, msg.data(),
                                            static_cast<SQLSMALLINT>(msg.size()), &len);
        if (!SQL_SUCCEEDED(rc)) break;
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(msg.data()),
                                                qMin<qsizetype>(len, msg.size() - 1)).trimmed();
        if (rec == 1) {
            firstState = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
            firstNative = native;
        }
        if (!text.isEmpty() && !texts.contains(text)) texts << text;
    }
    const QString text = texts.isEmpty() ? fallback : texts.join(QStringLiteral("; "));
    return Error(firstNative != 0 ? firstNative : kErrGeneral, text, firstState,
                 LooksUnreachable(text, firstState));
}

void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* what) {
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return;
    throw Diagnose(type, handle, QString::fromUtf8(what));
}

// Whether anything answers at the server of a connection string that failed to open:
// the drivers word "not running" in the system's language, so the layer asks the network.
// Only for a host and port it can tell (PostgreSQL 5432, SQL Server 1433 unless given).
bool ServerAnswers(const QString& odbcString, int timeoutSeconds, bool& known) {
    known = false;
    const QString driver = AttributeOf(odbcString, "DRIVER");
    QString host = AttributeOf(odbcString, "SERVER");
    QString port = AttributeOf(odbcString, "PORT");
    if (host.isEmpty() || host.contains('\\')) return true;  // named instances: no probe
    if (host.contains(',')) {
        port = host.section(',', 1).trimmed();
        host = host.section(',', 0, 0).trimmed();
    }
    if (port.isEmpty()) {
        if (driver.contains("PostgreSQL", Qt::CaseInsensitive)) port = "5432";
        else if (driver.contains("SQL Server", Qt::CaseInsensitive) ||
                 driver.contains("SQL Native Client", Qt::CaseInsensitive)) port = "1433";
        else return true;
    }
    bool ok = false;
    const quint16 p = port.toUShort(&ok);
    if (!ok) return true;
    known = true;
    return TcpAnswers(host, p, timeoutSeconds);
}

class OdbcSession;

// A bound parameter's buffer; kept at a stable address until the statement has run.
struct ParamBuffer {
    std::u16string text;
    qint64 integer = 0;
    double real = 0;
    SQL_TIMESTAMP_STRUCT stamp{};
    unsigned char bit = 0;
    SQLLEN indicator = 0;
};

// A decimal as the driver writes it. psqlODBC puts the decimal separator of the process's
// C locale in place of the server's point ("-0,01" under pt_BR); a decimal's text holds
// no other ",", so it is turned back into the point the value keeps.
platform::Value DecimalValue(QString text) {
    text.replace(u',', u'.');
    return platform::Value::Decimal(text);
}

struct ColumnInfo {
    QString name;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
};

// A column bound to an array of rows (block fetch): its C type, the width of one cell in
// bytes, the cells and their length indicators.
struct BoundColumn {
    SQLSMALLINT ctype = 0;
    SQLLEN width = 0;
    std::unique_ptr<char[]> cells;  // not cleared: the driver writes each cell it fetches
    std::vector<SQLLEN> ind;
};

// How a column of the SQL type is read: its C type and cell width, or false when it must
// be read piece by piece (long texts, binaries, types the layer does not bind).
bool BindingFor(SQLSMALLINT type, SQLULEN size, SQLSMALLINT& ctype, SQLLEN& width) {
    switch (type) {
    case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT:
        ctype = SQL_C_SBIGINT; width = sizeof(qint64); return true;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE:
        ctype = SQL_C_DOUBLE; width = sizeof(double); return true;
    case SQL_BIT:
        ctype = SQL_C_BIT; width = 1; return true;
    case SQL_TYPE_DATE: case SQL_TYPE_TIMESTAMP: case SQL_DATETIME:
        ctype = SQL_C_TYPE_TIMESTAMP; width = sizeof(SQL_TIMESTAMP_STRUCT); return true;
    case SQL_DECIMAL: case SQL_NUMERIC:
        // Digits, sign and point only: as narrow text, which spares the driver a conversion.
        ctype = SQL_C_CHAR; width = static_cast<SQLLEN>(qMax<SQLULEN>(size, 60) + 4); return true;
    case SQL_CHAR: case SQL_VARCHAR: case SQL_WCHAR: case SQL_WVARCHAR:
        if (size == 0 || size > 2000) return false;
        // Two UTF-16 units a character at most, and the terminator.
        ctype = SQL_C_WCHAR; width = static_cast<SQLLEN>(2 * size + 1) * sizeof(SQLWCHAR); return true;
    default: return false;
    }
}

// A cell of the given SQL type as a Value. Text comes as UTF-16 of `bytes` bytes.
platform::Value CellValue(SQLSMALLINT type, SQLSMALLINT ctype, const void* data, SQLLEN bytes) {
    if (bytes == SQL_NULL_DATA) return platform::Value::Null();
    switch (ctype) {
    case SQL_C_SBIGINT: return platform::Value(*static_cast<const qint64*>(data));
    case SQL_C_DOUBLE: return platform::Value(*static_cast<const double*>(data));
    case SQL_C_BIT: return platform::Value(*static_cast<const unsigned char*>(data) != 0);
    case SQL_C_TYPE_TIMESTAMP: {
        const auto& t = *static_cast<const SQL_TIMESTAMP_STRUCT*>(data);
        return platform::Value(QDateTime(QDate(t.year, t.month, t.day),
                                         QTime(t.hour, t.minute, t.second, static_cast<int>(t.fraction / 1000000))));
    }
    case SQL_C_CHAR: return DecimalValue(QString::fromLatin1(static_cast<const char*>(data), bytes));
    default: break;
    }
    const auto* text = static_cast<const char16_t*>(data);
    const qsizetype n = bytes / 2;
    if (type == SQL_TYPE_DATE || type == SQL_TYPE_TIMESTAMP || type == SQL_DATETIME) {
        const QDateTime dt = ParseStamp(text, n);
        if (dt.isValid()) return platform::Value(dt);
    }
    if (type == SQL_DECIMAL || type == SQL_NUMERIC) return DecimalValue(QString::fromUtf16(text, n));
    return platform::Value(QString::fromUtf16(text, n));
}

class OdbcRows : public RowSource {
public:
    OdbcRows(std::shared_ptr<OdbcSession> session, SQLHSTMT stmt);
    ~OdbcRows() override;
    // Finds the first result with columns, summing the rows affected before. With `keep`,
    // a statement that gave no rows keeps its handle (closed, ready to run again) for
    // Release().
    void Start(bool keep = false);
    // The handle Start kept, given up by the row source; null when none was kept.
    SQLHSTMT Release() {
        if (!kept_) return SQL_NULL_HSTMT;
        kept_ = false;
        return std::exchange(stmt_, SQLHSTMT{});
    }
    QStringList Columns() const override {
        QStringList names;
        for (const auto& c : columns_) names << c.name;
        return names;
    }
    bool Next(QList<platform::Value>& row) override;
    qint64 RecordsAffected() const override { return affected_; }
    bool Alive() const override;

private:
    void Describe();
    bool FetchBlock();
    platform::Value Read(SQLUSMALLINT col, SQLSMALLINT type);
    // A text of any length through SQLGetData, piece by piece.
    platform::Value ReadText(SQLUSMALLINT col, SQLSMALLINT type);
    // A bound text cell of the current row of the block that did not fit its cell.
    platform::Value ReadLong(SQLUSMALLINT col, const ColumnInfo& info);
    void Free();

    // Rows of a block: up to 256, fewer where the row is wide, so that the buffers of a
    // statement stay near kBlockBytes (a statement of few rows, as a grid's block, then
    // does not pay for megabytes it never fills).
    static constexpr SQLULEN kMaxBlockRows = 256;
    static constexpr SQLLEN kBlockBytes = 256 * 1024;

    std::shared_ptr<OdbcSession> session_;
    SQLHSTMT stmt_;
    unsigned generation_;
    std::vector<ColumnInfo> columns_;
    qint64 affected_ = -1;
    bool done_ = false;
    bool kept_ = false;
    std::vector<SQLWCHAR> buffer_;
    // Block fetch, when every column can be bound: rows come blockRows_ at a time.
    SQLULEN blockRows_ = kMaxBlockRows;
    bool block_ = false;
    std::vector<BoundColumn> bound_;
    SQLULEN fetched_ = 0;
    SQLULEN at_ = 0;
    std::optional<SQLULEN> positioned_;  // the row of the block SQLSetPos stands on
};

class OdbcSession : public Session, public std::enable_shared_from_this<OdbcSession> {
public:
    explicit OdbcSession(SQLHDBC dbc) : dbc_(dbc) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT len = 0;
        if (SQL_SUCCEEDED(SQLGetInfoW(dbc_, SQL_DBMS_NAME, name, sizeof name, &len)))
            dbms_ = QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                       qMin<qsizetype>(len / 2, 255));
    }
    ~OdbcSession() override { Close(); }

    Backend Kind() const override { return Backend::Odbc; }
    QString DbmsName() const override { return dbms_; }
    bool IsOpen() const override { return dbc_ != SQL_NULL_HDBC; }
    unsigned Generation() const { return generation_; }

    void Close() override {
        if (dbc_ == SQL_NULL_HDBC) return;
        ++generation_;  // row sources of this connection are dead from now on
        FlushPrepared();
        if (inTransaction_) SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        if (!SQL_SUCCEEDED(SQLDisconnect(dbc_))) {
            // A cursor still open holds a transaction of the driver's own: end it and go.
            SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
            SQLDisconnect(dbc_);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = SQL_NULL_HDBC;
    }

    // A statement with parameters is prepared once and run again while the same text
    // comes back on the connection (the rows of an import, a loop of updates), which
    // spares the driver's work of a new statement at every run: the
    // prepared handles of statements that gave no rows are kept, a few at most, by their
    // text; a statement that fails and the Close of the connection free them all.
    // Statements without parameters (scripts of several among them) run directly.
    std::unique_ptr<RowSource> Execute(const QString& sql, const QList<platform::Value>& params,
                                       int commandTimeout) override {
        try {
            return Run(sql, params, commandTimeout);
        } catch (...) {
            FlushPrepared();
            throw;
        }
    }

    void Begin() override {
        Check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
              SQL_HANDLE_DBC, dbc_, "ODBC: não foi possível iniciar a transação.");
        inTransaction_ = true;
    }
    void Commit() override { End(SQL_COMMIT); }
    void Rollback() override { End(SQL_ROLLBACK); }

    // On PostgreSQL the rows go in batches, each one INSERT of a few parameters: every
    // column's values of the batch in one array literal that the server unnests (bound
    // values, prepared at the server, so psqlODBC neither writes them into the statement's
    // text nor converts thousands of parameters one by one). The values take the same text
    // forms as COPY's on the libpq backend. Tables with a column of an array type (or of a
    // type with another array delimiter) take multi-row INSERTs instead.
    qint64 WriteRows(const QString& table, const QStringList& columns, const RowFeed& next, bool inTransaction,
                     int commandTimeout) override {
        const bool postgres = dbms_.startsWith("PostgreSQL", Qt::CaseInsensitive);
        if (!postgres) return Session::WriteRows(table, columns, next, inTransaction, commandTimeout);
        SetServerSidePrepare(true);
        try {
            const BatchWriter inserts =
                InsertBatchWriter(*this, table, columns, commandTimeout, RowsPerStatement(*this, columns.size()));
            bool looked = false;
            QString sql;
            std::vector<QString> arrays(static_cast<size_t>(columns.size()));
            QList<platform::Value> params;
            const qint64 n = WriteRowsInBatches(
                *this, table, columns, next, inTransaction, commandTimeout, kArrayBatchRows,
                [&](const std::vector<QList<platform::Value>>& batch) {
                    if (!looked) {
                        // A few rows in all go as one INSERT of their own, sparing the look
                        // at the columns' types.
                        if (batch.size() < size_t(kArrayMinRows)) return inserts(batch);
                        looked = true;  // inside the call's savepoint or transaction
                        sql = ArrayInsertOf(table, columns, commandTimeout);
                    }
                    if (sql.isEmpty()) return inserts(batch);
                    params.clear();
                    for (qsizetype c = 0; c < columns.size(); ++c) {
                        QString& a = arrays[static_cast<size_t>(c)];
                        a.resize(0);
                        a += u'{';
                        for (size_t r = 0; r < batch.size(); ++r) {
                            if (r) a += u',';
                            AppendArrayElement(a, c < batch[r].size() ? batch[r][c] : platform::Value::Null());
                        }
                        a += u'}';
                        params.append(platform::Value(a));
                    }
                    Execute(sql, params, commandTimeout);
                    params.clear();  // the texts are not shared when the next batch is built
                });
            SetServerSidePrepare(false);
            return n;
        } catch (...) {
            SetServerSidePrepare(false);
            throw;
        }
    }

    void Exec(const QString& sql) { Execute(sql, {}, 30); }

    // SQLCancel on the statement while it executes (ODBC lets another thread call it).
    std::function<void()> Canceller() override {
        std::shared_ptr<RunningStatement> running = running_;
        return [running] {
            std::lock_guard lock(running->mutex);
            if (running->stmt != SQL_NULL_HSTMT) SQLCancel(running->stmt);
        };
    }

private:
    struct RunningStatement {
        std::mutex mutex;
        SQLHSTMT stmt = SQL_NULL_HSTMT;
    };
    template <typename F> SQLRETURN Running(SQLHSTMT stmt, F&& execute) {
        {
            std::lock_guard lock(running_->mutex);
            running_->stmt = stmt;
        }
        const SQLRETURN rc = execute();
        std::lock_guard lock(running_->mutex);
        running_->stmt = SQL_NULL_HSTMT;
        return rc;
    }
    std::shared_ptr<RunningStatement> running_ = std::make_shared<RunningStatement>();

    std::unique_ptr<RowSource> Run(const QString& sql, const QList<platform::Value>& params,
                                   int commandTimeout) {
        const bool prepare = !params.isEmpty();
        SQLHSTMT stmt = prepare ? TakePrepared(sql) : SQL_NULL_HSTMT;
        const bool prepared = stmt != SQL_NULL_HSTMT;
        if (!prepared)
            Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt), SQL_HANDLE_DBC, dbc_,
                  "ODBC: não foi possível preparar o comando.");
        auto rows = std::make_unique<OdbcRows>(shared_from_this(), stmt);
        SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(qMax(0, commandTimeout))), 0);
        if (prepared) SQLFreeStmt(stmt, SQL_RESET_PARAMS);
        std::deque<ParamBuffer> buffers;
        for (int i = 0; i < params.size(); ++i) Bind(stmt, i + 1, params[i], buffers.emplace_back());
        if (!prepare) {
            const SQLRETURN rc = Running(stmt, [&] { return SQLExecDirectW(stmt, const_cast<SQLWCHAR*>(W(sql)), SQL_NTS); });
            Check(rc, SQL_HANDLE_STMT, stmt, "ODBC: falha ao executar o comando.");
        } else {
            if (!prepared)
                Check(SQLPrepareW(stmt, const_cast<SQLWCHAR*>(W(sql)), SQL_NTS), SQL_HANDLE_STMT, stmt,
                      "ODBC: falha ao executar o comando.");
            Check(Running(stmt, [&] { return SQLExecute(stmt); }), SQL_HANDLE_STMT, stmt,
                  "ODBC: falha ao executar o comando.");
        }
        rows->Start(prepare);
        if (const SQLHSTMT kept = rows->Release()) KeepPrepared(sql, kept);
        return rows;
    }

    SQLHSTMT TakePrepared(const QString& sql) {
        for (auto it = prepared_.begin(); it != prepared_.end(); ++it)
            if (it->first == sql) {
                const SQLHSTMT stmt = it->second;
                prepared_.erase(it);
                return stmt;
            }
        return SQL_NULL_HSTMT;
    }
    void KeepPrepared(const QString& sql, SQLHSTMT stmt) {
        if (prepared_.size() >= kPreparedKept) {
            SQLFreeHandle(SQL_HANDLE_STMT, prepared_.front().second);
            prepared_.erase(prepared_.begin());
        }
        prepared_.emplace_back(sql, stmt);
    }
    void FlushPrepared() {
        if (dbc_ != SQL_NULL_HDBC)
            for (const auto& kept : prepared_) SQLFreeHandle(SQL_HANDLE_STMT, kept.second);
        prepared_.clear();
    }

    // Rows of one array INSERT: few statements, and the texts of a batch stay small.
    static constexpr int kArrayBatchRows = 5000;
    static constexpr int kArrayMinRows = 100;

    // The INSERT of a batch as arrays ("INSERT INTO t (a, b) SELECT * FROM
    // unnest(?::pg_catalog.int4[], ?::pg_catalog.bpchar[])"), with the columns' types as the
    // server has them, named by their catalog names: those take no length ("character"
    // alone would be char(1) and cut the texts), so the INSERT pads, rounds or refuses a
    // value as it does any other; empty when a column is not found or its type does not go
    // into an array literal.
    QString ArrayInsertOf(const QString& table, const QStringList& columns, int commandTimeout) {
        QHash<QString, QPair<QString, bool>> types;  // attname: type, whether arrays hold it
        auto rows = Execute(QStringLiteral(
                                "SELECT a.attname::text, pg_catalog.quote_ident(n.nspname) || '.' || pg_catalog.quote_ident(t.typname), "
                                "CASE WHEN t.typcategory <> 'A' AND t.typdelim = ',' THEN 1 ELSE 0 END "
                                "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
                                "JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace "
                                "WHERE a.attrelid = pg_catalog.to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped"),
                            {BulkName(table)}, commandTimeout);
        QList<platform::Value> row;
        while (rows->Next(row))
            if (row.size() == 3) types.insert(row[0].ToString(), {row[1].ToString(), row[2].ToInt64() == 1});
        QStringList names, casts;
        for (const QString& c : columns) {
            const QString name = BulkName(c);
            // A plain name is folded to lower case, as the server folds it.
            const auto it = types.constFind(name == c ? c.toLower() : c);
            if (it == types.constEnd() || !it->second || it->first.isEmpty()) return {};
            names << name;
            casts << "?::" + it->first + "[]";
        }
        return "INSERT INTO " + BulkName(table) + " (" + names.join(", ") + ") SELECT * FROM unnest(" +
               casts.join(", ") + ')';
    }

    // A value as an element of an array literal: NULL, an integer's digits, or any other
    // value's text (COPY's form) between double quotes with '"' and '\' escaped.
    static void AppendArrayElement(QString& out, const platform::Value& v) {
        using K = platform::Value::Kind;
        switch (v.kind()) {
        case K::Empty:
        case K::Null: out += QLatin1String("NULL"); return;
        case K::Integer: {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, v.ToInt64()).ptr;
            out += QLatin1String(digits, end - digits);
            return;
        }
        case K::Date:
            out += u'"';
            out += QLatin1String(StampText(v.ToDateTime()));
            out += u'"';
            return;
        default: break;
        }
        const QString text = v.ToString();
        out += u'"';
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (ch != u'"' && ch != u'\\') continue;
            out += QStringView(text).mid(from, i - from);
            out += u'\\';
            from = i;
        }
        out += QStringView(text).mid(from);
        out += u'"';
    }

    // psqlODBC's own connection attribute for UseServerSidePrepare (new statements).
    void SetServerSidePrepare(bool on) {
        constexpr SQLINTEGER kPgOptServerSidePrepare = 65540;
        SQLSetConnectAttr(dbc_, kPgOptServerSidePrepare, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? 1 : 0)), 0);
    }

    void End(SQLSMALLINT how) {
        inTransaction_ = false;
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        Check(rc, SQL_HANDLE_DBC, dbc_, "ODBC: falha ao encerrar a transação.");
    }

    static void Bind(SQLHSTMT stmt, int n, const platform::Value& v, ParamBuffer& b) {
        using K = platform::Value::Kind;
        SQLSMALLINT ctype = SQL_C_WCHAR, sqltype = SQL_WVARCHAR;
        SQLPOINTER data = nullptr;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLLEN buflen = 0;
        switch (v.kind()) {
        case K::Empty:
        case K::Null:
            b.indicator = SQL_NULL_DATA;
            ctype = SQL_C_CHAR;
            sqltype = SQL_VARCHAR;
            size = 1;
            break;
        case K::Integer:
            b.integer = v.ToInt64();
            ctype = SQL_C_SBIGINT; sqltype = SQL_BIGINT; data = &b.integer;
            break;
        case K::Double:
            b.real = v.ToDouble();
            ctype = SQL_C_DOUBLE; sqltype = SQL_DOUBLE; data = &b.real;
            break;
        case K::Boolean:
            b.bit = v.ToBool() ? 1 : 0;
            ctype = SQL_C_BIT; sqltype = SQL_BIT; data = &b.bit;
            break;
        case K::Date: {
            const QDateTime dt = v.ToDateTime();
            b.stamp.year = static_cast<SQLSMALLINT>(dt.date().year());
            b.stamp.month = static_cast<SQLUSMALLINT>(dt.date().month());
            b.stamp.day = static_cast<SQLUSMALLINT>(dt.date().day());
            b.stamp.hour = static_cast<SQLUSMALLINT>(dt.time().hour());
            b.stamp.minute = static_cast<SQLUSMALLINT>(dt.time().minute());
            b.stamp.second = static_cast<SQLUSMALLINT>(dt.time().second());
            b.stamp.fraction = static_cast<SQLUINTEGER>(dt.time().msec()) * 1000000u;
            ctype = SQL_C_TYPE_TIMESTAMP; sqltype = SQL_TYPE_TIMESTAMP; data = &b.stamp;
            size = 23;
            digits = 3;
            break;
        }
        case K::Decimal:
        case K::Text: {
            b.text = v.ToString().toStdU16String();
            if (v.kind() == K::Decimal) sqltype = SQL_DECIMAL;
            data = b.text.data();
            b.indicator = static_cast<SQLLEN>(b.text.size() * sizeof(char16_t));
            buflen = b.indicator;
            size = qMax<SQLULEN>(1, b.text.size());
            if (v.kind() == K::Decimal) {
                const qsizetype point = v.ToString().indexOf('.');
                digits = point < 0 ? 0 : static_cast<SQLSMALLINT>(v.ToString().size() - point - 1);
            }
            break;
        }
        }
        Check(SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(n), SQL_PARAM_INPUT, ctype, sqltype,
                               size, digits, data, buflen, &b.indicator),
              SQL_HANDLE_STMT, stmt, "ODBC: falha ao associar parâmetro.");
    }

    SQLHDBC dbc_;
    QString dbms_;
    unsigned generation_ = 1;
    bool inTransaction_ = false;
    static constexpr size_t kPreparedKept = 16;
    std::vector<std::pair<QString, SQLHSTMT>> prepared_;  // oldest first
};

OdbcRows::OdbcRows(std::shared_ptr<OdbcSession> session, SQLHSTMT stmt)
    : session_(std::move(session)), stmt_(stmt), generation_(session_->Generation()) {}

OdbcRows::~OdbcRows() { Free(); }

bool OdbcRows::Alive() const { return session_->IsOpen() && session_->Generation() == generation_; }

void OdbcRows::Free() {
    if (stmt_ == SQL_NULL_HSTMT) return;
    if (Alive()) {
        SQLCloseCursor(stmt_);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    }
    stmt_ = SQL_NULL_HSTMT;
}

void OdbcRows::Start(bool keep) {
    for (;;) {
        SQLSMALLINT n = 0;
        Check(SQLNumResultCols(stmt_, &n), SQL_HANDLE_STMT, stmt_, "ODBC: falha ao ler o resultado.");
        if (n > 0) {
            Describe();
            return;
        }
        SQLLEN count = -1;
        if (SQL_SUCCEEDED(SQLRowCount(stmt_, &count)) && count >= 0)
            affected_ = (affected_ < 0 ? 0 : affected_) + count;
        const SQLRETURN rc = SQLMoreResults(stmt_);
        if (rc == SQL_NO_DATA) break;
        Check(rc, SQL_HANDLE_STMT, stmt_, "ODBC: falha ao ler o resultado.");
    }
    done_ = true;
    if (keep) {
        SQLFreeStmt(stmt_, SQL_CLOSE);
        kept_ = true;
    } else {
        Free();
    }
}

void OdbcRows::Describe() {
    SQLSMALLINT n = 0;
    SQLNumResultCols(stmt_, &n);
    columns_.resize(static_cast<size_t>(n));
    for (SQLSMALLINT i = 1; i <= n; ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        Check(SQLDescribeColW(stmt_, static_cast<SQLUSMALLINT>(i), name, 255, &len, &type, &size,
                              &digits, &nullable),
              SQL_HANDLE_STMT, stmt_, "ODBC: falha ao ler as colunas.");
        columns_[static_cast<size_t>(i - 1)] = {
            QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<qsizetype>(len, 255)), type, size};
    }
    std::vector<BoundColumn> bound(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i)
        if (!BindingFor(columns_[i].type, columns_[i].size, bound[i].ctype, bound[i].width)) return;
    SQLLEN rowBytes = 0;
    for (const BoundColumn& b : bound) rowBytes += b.width + static_cast<SQLLEN>(sizeof(SQLLEN));
    blockRows_ = static_cast<SQLULEN>(qBound<SQLLEN>(16, kBlockBytes / qMax<SQLLEN>(1, rowBytes), kMaxBlockRows));
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows_), 0)))
        return;
    SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0);
    for (size_t i = 0; i < bound.size(); ++i) {
        BoundColumn& b = bound[i];
        b.cells.reset(new char[static_cast<size_t>(b.width) * blockRows_]);
        b.ind.resize(blockRows_);
        Check(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), b.ctype, b.cells.get(), b.width, b.ind.data()),
              SQL_HANDLE_STMT, stmt_, "ODBC: falha ao associar coluna.");
    }
    bound_ = std::move(bound);
    block_ = true;
}

bool OdbcRows::FetchBlock() {
    fetched_ = 0;
    at_ = 0;
    positioned_.reset();
    const SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) return false;
    Check(rc, SQL_HANDLE_STMT, stmt_, "ODBC: falha ao ler a linha.");
    return fetched_ > 0;
}

bool OdbcRows::Next(QList<platform::Value>& row) {
    if (done_) return false;
    if (!Alive())
        throw Error(kErrClosed, QStringLiteral("Operação não permitida: a conexão está fechada."));
    if (block_) {
        if (at_ >= fetched_ && !FetchBlock()) {
            done_ = true;
            Free();
            return false;
        }
        row.resize(static_cast<qsizetype>(columns_.size()));
        for (size_t i = 0; i < columns_.size(); ++i) {
            const BoundColumn& b = bound_[i];
            const SQLLEN bytes = b.ind[at_];
            if ((b.ctype == SQL_C_WCHAR || b.ctype == SQL_C_CHAR) &&
                (bytes == SQL_NO_TOTAL || bytes > b.width - (b.ctype == SQL_C_CHAR ? 1 : 2))) {
                // Longer than the size the driver declared (an unbounded varchar comes
                // as 255): the value is read whole from the driver, in pieces.
                row[static_cast<qsizetype>(i)] = ReadLong(static_cast<SQLUSMALLINT>(i + 1), columns_[i]);
                continue;
            }
            row[static_cast<qsizetype>(i)] = CellValue(columns_[i].type, b.ctype, b.cells.get() + at_ * b.width, bytes);
        }
        ++at_;
        return true;
    }
    const SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) {
        done_ = true;
        Free();
        return false;
    }
    Check(rc, SQL_HANDLE_STMT, stmt_, "ODBC: falha ao ler a linha.");
    row.resize(static_cast<qsizetype>(columns_.size()));
    for (size_t i = 0; i < columns_.size(); ++i)
        row[static_cast<qsizetype>(i)] = Read(static_cast<SQLUSMALLINT>(i + 1), columns_[i].type);
    return true;
}

platform::Value OdbcRows::Read(SQLUSMALLINT col, SQLSMALLINT type) {
    SQLLEN ind = 0;
    auto get = [&](SQLSMALLINT ctype, SQLPOINTER p, SQLLEN len) {
        Check(SQLGetData(stmt_, col, ctype, p, len, &ind), SQL_HANDLE_STMT, stmt_,
              "ODBC: falha ao ler o campo.");
        return ind != SQL_NULL_DATA;
    };
    switch (type) {
    case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: {
        qint64 v = 0;
        return get(SQL_C_SBIGINT, &v, 0) ? platform::Value(v) : platform::Value::Null();
    }
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: {
        double v = 0;
        return get(SQL_C_DOUBLE, &v, 0) ? platform::Value(v) : platform::Value::Null();
    }
    case SQL_BIT: {
        unsigned char v = 0;
        return get(SQL_C_BIT, &v, 0) ? platform::Value(v != 0) : platform::Value::Null();
    }
    case SQL_TYPE_DATE: case SQL_TYPE_TIMESTAMP: case SQL_DATETIME: {
        SQLWCHAR b[48];
        get(SQL_C_WCHAR, b, sizeof b);
        return CellValue(type, SQL_C_WCHAR, b, ind == SQL_NULL_DATA ? ind : qMin<SQLLEN>(ind, 47 * 2));
    }
    default: break;
    }
    return ReadText(col, type);
}

platform::Value OdbcRows::ReadLong(SQLUSMALLINT col, const ColumnInfo& info) {
    if (!positioned_.has_value() || *positioned_ != at_) {
        // The driver serves SQLGetData on one row of the block once the cursor stands on it.
        const SQLRETURN rc = SQLSetPos(stmt_, static_cast<SQLSETPOSIROW>(at_ + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE);
        if (!SQL_SUCCEEDED(rc))
            throw Error(kErrGeneral, QStringLiteral("O valor da coluna %1 não cabe no espaço que o driver informou "
                                                    "e o driver não permite lê-lo por partes.")
                                         .arg(info.name));
        positioned_ = at_;
    }
    return ReadText(col, info.type);
}

platform::Value OdbcRows::ReadText(SQLUSMALLINT col, SQLSMALLINT type) {
    // Text (and whatever else, as its text), read in pieces of any length.
    SQLLEN ind = 0;
    if (buffer_.size() < 4096) buffer_.resize(4096);
    QString text;
    for (;;) {
        const SQLRETURN rc = SQLGetData(stmt_, col, SQL_C_WCHAR, buffer_.data(),
                                        static_cast<SQLLEN>(buffer_.size() * sizeof(SQLWCHAR)), &ind);
        if (rc == SQL_NO_DATA) break;
        Check(rc, SQL_HANDLE_STMT, stmt_, "ODBC: falha ao ler o campo.");
        if (ind == SQL_NULL_DATA) return platform::Value::Null();
        const qsizetype room = static_cast<qsizetype>(buffer_.size()) - 1;
        const qsizetype got = (ind == SQL_NO_TOTAL || ind / 2 > room) ? room : ind / 2;
        text.append(QStringView(reinterpret_cast<const char16_t*>(buffer_.data()), got));
        if (rc == SQL_SUCCESS) break;  // SQL_SUCCESS_WITH_INFO: more to come
    }
    if (type == SQL_DECIMAL || type == SQL_NUMERIC) return DecimalValue(std::move(text));
    return platform::Value(text);
}

} // namespace

std::shared_ptr<Session> OpenOdbc(const QString& odbcString, int connectionTimeout) {
    SQLHENV env = Environment();
    SQLHDBC dbc = SQL_NULL_HDBC;
    Check(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_HANDLE_ENV, env,
          "ODBC: não foi possível criar a conexão.");
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(qMax(0, connectionTimeout))), 0);
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(W(odbcString)), SQL_NTS,
                                           nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        Error e = Diagnose(SQL_HANDLE_DBC, dbc, QStringLiteral("ODBC: falha na conexão."));
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        bool known = false;
        if (!e.Unreachable() && (e.SqlState().startsWith("08") || e.SqlState() == "HYT00") &&
            !ServerAnswers(odbcString, connectionTimeout, known) && known)
            throw Error(e.Number(), e.Text(), e.SqlState(), true);
        throw e;
    }
    auto session = std::make_shared<OdbcSession>(dbc);
    if (session->DbmsName().startsWith("PostgreSQL", Qt::CaseInsensitive))
        session->Exec(QStringLiteral("SET standard_conforming_strings = on"));
    return session;
}

} // namespace db::detail
