// The PostgreSQL backend on libpq: one session per connection, statements with their
// parameters as text (the server gives each its column's type), forward results from a
// server cursor in blocks, bulk writes by COPY FROM STDIN on the same session.

#include "Backend.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>
#include <poll.h>
#include <vector>

#include <libpq-fe.h>

namespace db::detail {

namespace {

// Rows a FETCH asks the server for.
constexpr int kBlockRows = 2000;
// The savepoint that stands for the caller's transaction inside the layer's own (a
// failing statement inside a transaction keeps to the savepoint "mervan_stmt").
constexpr char kCallerSavepoint[] = "mervan_tx";

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

bool Failed(const PGresult* r) {
    if (!r) return true;
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR ||
           s == PGRES_PIPELINE_ABORTED;
}

QString Utf8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The server's error as a db::Error: its severity and message (and detail), its SQLSTATE.
// A session that lost its server is told unreachable.
Error ResultError(PGconn* conn, const PGresult* r) {
    const bool lost = PQstatus(conn) == CONNECTION_BAD;
    QString state = r ? Utf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    QString text;
    if (r && PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) {
        text = Utf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        const QString severity = Utf8(PQresultErrorField(r, PG_DIAG_SEVERITY));
        if (!severity.isEmpty()) text = severity + QStringLiteral(": ") + text;
        const QString detail = Utf8(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL));
        if (!detail.isEmpty()) text += QStringLiteral("; ") + detail;
    } else {
        text = (r ? Utf8(PQresultErrorMessage(r)) : Utf8(PQerrorMessage(conn))).simplified();
    }
    if (text.isEmpty()) text = QStringLiteral("PostgreSQL: falha ao executar o comando.");
    if (state.isEmpty() && lost) state = QStringLiteral("08006");
    return Error(kErrGeneral, text, state, lost);
}

// SAVEPOINT, RELEASE [SAVEPOINT] and ROLLBACK TO [SAVEPOINT]: the caller's own savepoints.
// They run as they are: under the layer's statement savepoint, its release would release
// the caller's savepoint with it.
bool IsSavepointCommand(const QByteArray& text) {
    const QByteArray t = text.trimmed().toUpper();
    return t.startsWith("SAVEPOINT ") || t.startsWith("RELEASE ") ||
           (t.startsWith("ROLLBACK") && t.mid(8).trimmed().startsWith("TO "));
}

// What a statement's text is, read once: whether it is one statement, whether a server
// cursor can serve it, and the text with its "?" marks numbered for the server.
struct Scanned {
    QByteArray text;    // UTF-8, "?" turned into "$1", "$2", ... when asked
    bool single = true;
    bool query = false;  // SELECT, WITH, VALUES or TABLE, without INTO
    int marks = 0;
};

bool WordAt(const QString& s, qsizetype i, QLatin1StringView w) {
    if (i + w.size() > s.size() || QStringView(s).mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype e = i + w.size();
    return e == s.size() || !(s[e].isLetterOrNumber() || s[e] == '_');
}

Scanned Scan(const QString& sql, bool numberMarks) {
    Scanned r;
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    bool seenWord = false, sawEnd = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (sawEnd && !c.isSpace()) r.single = false;
        if (c == '\'' || c == '"') {
            const bool escapes = c == '\'' && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e');
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && sql[j] == '\\') { j += 2; continue; }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            qsizetype j = sql.indexOf('\n', i);
            j = j < 0 ? n : j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int depth = 1;
            qsizetype j = i + 2;
            while (j < n && depth > 0) {
                if (sql[j] == '/' && j + 1 < n && sql[j + 1] == '*') { ++depth; j += 2; }
                else if (sql[j] == '*' && j + 1 < n && sql[j + 1] == '/') { --depth; j += 2; }
                else ++j;
            }
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == '$') {
            // A dollar-quoted text: $tag$ ... $tag$.
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_')) ++j;
            if (j < n && sql[j] == '$' && (j == i + 1 || !sql[i + 1].isDigit())) {
                const QString tag = sql.mid(i, j - i + 1);
                const qsizetype close = sql.indexOf(tag, j + 1);
                const qsizetype end = close < 0 ? n : close + tag.size();
                out += QStringView(sql).mid(i, end - i);
                i = end;
                continue;
            }
        }
        if (c == '?' ) {
            ++r.marks;
            if (numberMarks) {
                out += '$';
                out += QString::number(r.marks);
                ++i;
                continue;
            }
        }
        if (c == ';') sawEnd = true;
        if (c.isLetter() && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == '_'))) {
            if (!seenWord) {
                seenWord = true;
                r.query = WordAt(sql, i, QLatin1StringView("select")) || WordAt(sql, i, QLatin1StringView("with")) ||
                          WordAt(sql, i, QLatin1StringView("values")) || WordAt(sql, i, QLatin1StringView("table"));
            } else if (WordAt(sql, i, QLatin1StringView("into"))) {
                r.query = false;  // SELECT ... INTO makes a table; WITH ... INSERT INTO writes
            } else if (WordAt(sql, i, QLatin1StringView("insert")) || WordAt(sql, i, QLatin1StringView("update")) ||
                       WordAt(sql, i, QLatin1StringView("delete"))) {
                // A data-modifying WITH cannot feed a cursor; SELECT ... FOR UPDATE can.
                if (!sql.left(i).trimmed().endsWith(QLatin1String("for"), Qt::CaseInsensitive)) r.query = false;
            }
        }
        out += c;
        ++i;
    }
    if (!r.single) r.query = false;
    r.text = out.toUtf8();
    return r;
}

// A parameter as the server reads it from text; null for Null and Empty.
struct Param {
    QByteArray text;
    bool null = false;
};

Param ParamOf(const platform::Value& v) {
    using K = platform::Value::Kind;
    switch (v.kind()) {
    case K::Empty:
    case K::Null: return {QByteArray(), true};
    case K::Date: return {StampText(v.ToDateTime()), false};
    case K::Integer: return {QByteArray::number(v.ToInt64()), false};
    default: return {v.ToString().toUtf8(), false};
    }
}

// One statement of a pipeline: its text and its parameters. A statement prepared at the
// server is sent by its name: `prepare` parses the text under that name (no parameters,
// its result a plain success), `prepared` runs the named statement with the parameters.
struct Command {
    enum class Kind { Text, Prepare, Prepared };
    Command(QByteArray text, std::vector<Param> values = {}) : sql(std::move(text)), params(std::move(values)) {}
    static Command Prepare(QByteArray text, QByteArray name) {
        Command c(std::move(text));
        c.kind = Kind::Prepare;
        c.name = std::move(name);
        return c;
    }
    static Command Run(QByteArray name, std::vector<Param> values) {
        Command c({}, std::move(values));
        c.kind = Kind::Prepared;
        c.name = std::move(name);
        return c;
    }
    QByteArray sql;
    std::vector<Param> params;
    Kind kind = Kind::Text;
    QByteArray name;
};

Command Plain(const char* sql) { return {QByteArray(sql), {}}; }

// How a column's text becomes a Value, by the column's type.
enum class ColumnKind { Text, Integer, Real, Decimal, Boolean, Stamp };

ColumnKind KindOf(Oid type) {
    switch (type) {
    case 20: case 21: case 23: case 26: return ColumnKind::Integer;  // int8, int2, int4, oid
    case 700: case 701: return ColumnKind::Real;                    // float4, float8
    case 1700: return ColumnKind::Decimal;                          // numeric
    case 16: return ColumnKind::Boolean;
    case 1082: case 1114: case 1184: return ColumnKind::Stamp;      // date, timestamp, timestamptz
    default: return ColumnKind::Text;
    }
}

platform::Value CellValue(ColumnKind kind, const char* s, int n) {
    switch (kind) {
    case ColumnKind::Integer: {
        qint64 v = 0;
        const auto [end, ec] = std::from_chars(s, s + n, v);
        if (ec == std::errc() && end == s + n) return platform::Value(v);
        break;
    }
    case ColumnKind::Real: {
        double v = 0;
        const auto [end, ec] = std::from_chars(s, s + n, v);
        if (ec == std::errc() && end == s + n) return platform::Value(v);
        break;
    }
    case ColumnKind::Decimal: return platform::Value::Decimal(QString::fromLatin1(s, n));
    case ColumnKind::Boolean: return platform::Value(n > 0 && s[0] == 't');
    case ColumnKind::Stamp: {
        const QDateTime dt = ParseStamp(s, n);
        if (dt.isValid()) return platform::Value(dt);
        break;
    }
    case ColumnKind::Text: break;
    }
    return platform::Value(QString::fromUtf8(s, n));
}

// The columns of a result: names and how each is read.
struct Columns {
    QStringList names;
    std::vector<ColumnKind> kinds;

    explicit Columns(const PGresult* r) {
        const int n = PQnfields(r);
        kinds.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            names << QString::fromUtf8(PQfname(r, i));
            kinds.push_back(KindOf(PQftype(r, i)));
        }
    }
    Columns() = default;

    // Reads a row into `out`. When `out` still holds, untouched, the row read before it
    // from the same result, a cell whose text repeats that row's keeps its value in place:
    // consecutive rows share many values, and a value not built again costs nothing.
    void Read(const PGresult* r, int row, QList<platform::Value>& out) {
        const int n = static_cast<int>(kinds.size());
        // Untouched: `out` still shares the block of values kept here (a write to it would
        // have made it a copy of its own).
        const bool follows = r == lastResult_ && row == lastRow_ + 1 && out.size() == n &&
                             out.constData() == kept_.constData() && cells_.size() == kinds.size();
        kept_ = QList<platform::Value>();  // let go, so that `out` is written in place
        cells_.resize(kinds.size());
        out.resize(n);
        platform::Value* values = out.data();
        for (int c = 0; c < n; ++c) {
            Cell& cell = cells_[static_cast<size_t>(c)];
            const bool null = PQgetisnull(r, row, c);
            const char* text = null ? nullptr : PQgetvalue(r, row, c);
            const int length = null ? -1 : PQgetlength(r, row, c);
            if (follows && length == cell.length &&
                (null || std::memcmp(text, cell.text, static_cast<size_t>(length)) == 0)) {
                cell.text = text;
                continue;
            }
            cell = {text, length};
            if (null) {
                values[c] = platform::Value::Null();
                continue;
            }
            const ColumnKind kind = kinds[static_cast<size_t>(c)];
            values[c] = kind == ColumnKind::Stamp ? StampValue(c, text, length) : CellValue(kind, text, length);
        }
        lastResult_ = r;
        lastRow_ = row;
        kept_ = out;
    }

private:
    // The value of a date or time stamp column's text. Recent texts are kept with their
    // values, each in the slot its text hashes to, so a column of few dates reads each
    // once and a column of all different ones pays one comparison a cell.
    platform::Value StampValue(int column, const char* text, int length) {
        if (length > static_cast<int>(sizeof SeenStamp::text)) return CellValue(ColumnKind::Stamp, text, length);
        if (stamps_.empty()) stamps_.resize(kinds.size());
        std::vector<SeenStamp>& seen = stamps_[static_cast<size_t>(column)];
        if (seen.empty()) seen.resize(kStampsKept);
        quint32 hash = 2166136261u;  // FNV-1a
        for (int i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
        SeenStamp& slot = seen[hash % kStampsKept];
        if (slot.length == length && std::memcmp(slot.text, text, static_cast<size_t>(length)) == 0) return slot.value;
        slot.value = CellValue(ColumnKind::Stamp, text, length);
        std::memcpy(slot.text, text, static_cast<size_t>(length));
        slot.length = length;
        return slot.value;
    }

    struct SeenStamp {
        char text[40];
        int length = -1;
        platform::Value value;
    };
    static constexpr size_t kStampsKept = 64;
    std::vector<std::vector<SeenStamp>> stamps_;  // by column, kStampsKept slots each
    // The text of each cell of the row read last (null: length -1), inside its result.
    struct Cell {
        const char* text = nullptr;
        int length = -1;
    };
    std::vector<Cell> cells_;
    const PGresult* lastResult_ = nullptr;
    int lastRow_ = -1;
    QList<platform::Value> kept_;  // shares the values of the row read last
};

qint64 Affected(const PGresult* r) {
    const char* t = PQcmdTuples(const_cast<PGresult*>(r));
    if (!t || !*t) return -1;
    return QByteArray(t).toLongLong();
}

class PgSession;

// The rows of a result that came whole.
class PgResultRows : public RowSource {
public:
    PgResultRows(std::shared_ptr<PgSession> session, Result result, qint64 affected);
    QStringList Columns() const override { return columns_.names; }
    bool Next(QList<platform::Value>& row) override {
        if (at_ >= PQntuples(result_.get())) return false;
        columns_.Read(result_.get(), at_++, row);
        return true;
    }
    qint64 RecordsAffected() const override { return affected_; }
    bool Alive() const override;

private:
    std::shared_ptr<PgSession> session_;
    unsigned generation_;
    Result result_;
    struct Columns columns_;
    int at_ = 0;
    qint64 affected_;
};

// The rows of a server cursor, fetched a block at a time.
class PgCursorRows : public RowSource {
public:
    PgCursorRows(std::shared_ptr<PgSession> session, QByteArray name, Result first, int timeout);
    ~PgCursorRows() override;
    QStringList Columns() const override { return columns_.names; }
    bool Next(QList<platform::Value>& row) override;
    qint64 RecordsAffected() const override { return -1; }
    bool Alive() const override;
    // The block asked for ahead, or the error that asking gave.
    void Delivered(Result block, std::optional<Error> error) {
        ahead_ = std::move(block);
        aheadError_ = std::move(error);
        waiting_ = false;
    }

private:
    void CloseCursor();
    void Take(Result block);

    std::shared_ptr<PgSession> session_;
    unsigned generation_;
    unsigned epoch_;
    QByteArray name_;
    Result block_;
    struct Columns columns_;
    int at_ = 0;
    bool open_ = true;  // the cursor still exists at the server
    int timeout_;
    bool waiting_ = false;  // the next block is on its way
    Result ahead_;
    std::optional<Error> aheadError_;
};

class PgSession : public Session, public std::enable_shared_from_this<PgSession> {
public:
    explicit PgSession(PGconn* conn)
        : conn_(conn), cancel_(PQgetCancel(conn), [](PGcancel* c) { if (c) PQfreeCancel(c); }) {}
    ~PgSession() override { Close(); }

    // The cancel request's object is made once, at the start: PQcancel on it touches
    // nothing of the connection, so any thread may send it.
    std::function<void()> Canceller() override {
        std::shared_ptr<PGcancel> c = cancel_;
        return [c] {
            if (!c) return;
            char err[256];
            PQcancel(c.get(), err, sizeof err);
        };
    }

    Backend Kind() const override { return Backend::Libpq; }
    QString DbmsName() const override { return QStringLiteral("PostgreSQL"); }
    bool IsOpen() const override { return conn_ != nullptr; }
    unsigned Generation() const { return generation_; }
    unsigned Epoch() const { return epoch_; }
    PGconn* Handle() const { return conn_; }

    void Close() override {
        if (!conn_) return;
        ++generation_;
        // Statements run beside a forward row set outside a transaction belong to the
        // layer's own transaction: they are kept, as the caller never asked for one.
        try {
            if (ownTx_ && callerSavepoint_)
                Simple(QByteArray("ROLLBACK TO SAVEPOINT ") + kCallerSavepoint + "; COMMIT", 0);
            else if (ownTx_ && !callerTx_)
                Simple("COMMIT", 0);
        } catch (const Error&) {}
        PQfinish(conn_);
        conn_ = nullptr;
        prefetching_ = nullptr;
        ownTx_ = callerTx_ = callerSavepoint_ = false;
        cursors_ = 0;
        prepared_.clear();
        seen_.clear();
    }

    std::unique_ptr<RowSource> Execute(const QString& sql, const QList<platform::Value>& params,
                                       int commandTimeout) override {
        return Run(sql, params, commandTimeout, true);
    }
    std::unique_ptr<RowSource> ExecuteWhole(const QString& sql, const QList<platform::Value>& params,
                                            int commandTimeout) override {
        return Run(sql, params, commandTimeout, false);
    }

    void Begin() override {
        if (ownTx_) {
            // Forward row sets hold the layer's transaction: the caller's nests in it.
            Simple(QByteArray("SAVEPOINT ") + kCallerSavepoint, 0);
            callerSavepoint_ = true;
        } else {
            Simple("BEGIN", 0);
            callerSavepoint_ = false;
        }
        callerTx_ = true;
    }
    void Commit() override { EndCallerTx(true); }
    void Rollback() override { EndCallerTx(false); }

    qint64 WriteRows(const QString& table, const QStringList& columns, const RowFeed& next, bool,
                     int commandTimeout) override;

    // Cursor row sets tell the session when their cursor ends.
    void CursorClosed(const QByteArray& name, bool stillOpen, int timeout) {
        if (cursors_ > 0) --cursors_;
        if (!conn_) return;
        if (cursors_ == 0 && ownTx_ && !callerTx_) {
            // The last one: ending the layer's transaction closes it too.
            Simple("COMMIT", timeout);
            ownTx_ = false;
            ++epoch_;
            return;
        }
        if (stillOpen) Guarded({{"CLOSE " + name, {}}}, timeout);
    }

    // Runs the commands in one exchange; inside a transaction under a savepoint, so that
    // a failure leaves the transaction as it was. Returns the commands' results.
    std::vector<Result> Guarded(std::vector<Command> commands, int timeout) {
        return Finish(SendGuarded(std::move(commands)), timeout);
    }

    // What was sent and is still to be read.
    struct Sent {
        size_t commands = 0;
        bool guarded = false;
    };

    Sent SendGuarded(std::vector<Command> commands) {
        Settle();
        Sent sent{commands.size(), ownTx_ || callerTx_};
        if (sent.guarded) {
            commands.insert(commands.begin(), Plain("SAVEPOINT mervan_stmt"));
            commands.push_back(Plain("RELEASE SAVEPOINT mervan_stmt"));
            sent.commands += 2;
        }
        SendPipeline(commands);
        return sent;
    }

    // `look`, when given, sees every result (the savepoint's among them) before a failure
    // is raised.
    std::vector<Result> Finish(const Sent& sent, int timeout,
                               const std::function<void(const std::vector<Result>&)>& look = {}) {
        std::vector<Result> results = ReadPipeline(sent.commands, timeout);
        if (look) look(results);
        for (Result& r : results)
            if (Failed(r.get())) {
                const Error e = ResultError(conn_, r.get());
                if (sent.guarded && PQstatus(conn_) == CONNECTION_OK)
                    Simple("ROLLBACK TO SAVEPOINT mervan_stmt; RELEASE SAVEPOINT mervan_stmt", 0);
                throw e;
            }
        if (sent.guarded) {
            results.erase(results.begin());
            results.pop_back();
        }
        return results;
    }

    // A text of one or more statements without parameters, in one exchange; the results
    // of its statements. Raises the first error.
    std::vector<Result> Simple(const QByteArray& sql, int timeout) {
        Settle();
        if (!PQsendQuery(conn_, sql.constData())) throw ResultError(conn_, nullptr);
        std::vector<Result> results;
        Deadline d(timeout);
        while (PGresult* r = Await(d)) results.emplace_back(r);
        Check(results);
        return results;
    }

    // A cursor's next block, asked for before its rows are read so that the server
    // works meanwhile; read when the cursor comes to it, or before anything else goes
    // to the server.
    void Prefetch(PgCursorRows* cursor, const QByteArray& fetch, int timeout) {
        Settle();
        prefetch_ = SendGuarded({{fetch, {}}});
        prefetching_ = cursor;
        timeoutOfPrefetch_ = timeout;
    }
    void Settle();

private:
    friend class PgCursorRows;

    // A time limit for one exchange; at its end the statement is cancelled and the
    // server's answer (an error) awaited.
    struct Deadline {
        explicit Deadline(int seconds) {
            if (seconds > 0) { timer.start(); ms = seconds * 1000LL; }
        }
        int Remaining() const {
            if (ms < 0) return -1;
            return static_cast<int>(qMax<qint64>(0, ms - timer.elapsed()));
        }
        QElapsedTimer timer;
        qint64 ms = -1;
    };

    // The next result of the exchange, or null at the end of a command's results.
    PGresult* Await(Deadline& d) {
        while (PQisBusy(conn_)) {
            pollfd p{PQsocket(conn_), POLLIN, 0};
            const int rc = poll(&p, 1, d.Remaining());
            if (rc == 0) {
                Cancel();
                d.ms = -1;
                continue;
            }
            if (rc < 0 && errno == EINTR) continue;
            if (!PQconsumeInput(conn_)) break;
        }
        return PQgetResult(conn_);
    }

    void Cancel() {
        if (PGcancel* c = PQgetCancel(conn_)) {
            char err[256];
            PQcancel(c, err, sizeof err);
            PQfreeCancel(c);
        }
    }

    void Check(const std::vector<Result>& results) {
        for (const Result& r : results)
            if (Failed(r.get())) throw ResultError(conn_, r.get());
        if (PQstatus(conn_) == CONNECTION_BAD) throw ResultError(conn_, nullptr);
    }

    // Sends the commands as one pipeline (read with ReadPipeline).
    void SendPipeline(const std::vector<Command>& commands) {
        if (!PQenterPipelineMode(conn_)) throw ResultError(conn_, nullptr);
        std::vector<const char*> values;
        for (const Command& c : commands) {
            values.clear();
            for (const Param& p : c.params) values.push_back(p.null ? nullptr : p.text.constData());
            const int n = static_cast<int>(values.size());
            const bool sent =
                c.kind == Command::Kind::Prepare
                    ? PQsendPrepare(conn_, c.name.constData(), c.sql.constData(), 0, nullptr)
                : c.kind == Command::Kind::Prepared
                    ? PQsendQueryPrepared(conn_, c.name.constData(), n, values.data(), nullptr, nullptr, 0)
                    : PQsendQueryParams(conn_, c.sql.constData(), n, nullptr, values.data(), nullptr, nullptr, 0);
            if (!sent) {
                const Error e = ResultError(conn_, nullptr);
                Drain();
                throw e;
            }
        }
        if (!PQpipelineSync(conn_)) {
            const Error e = ResultError(conn_, nullptr);
            Drain();
            throw e;
        }
    }

    // Reads one result for each command sent (an aborted one for those after a failure).
    std::vector<Result> ReadPipeline(size_t commands, int timeout) {
        std::vector<Result> results;
        Deadline d(timeout);
        for (size_t i = 0; i < commands; ++i) {
            Result r(Await(d));
            if (!r) break;  // the connection is lost
            // Whatever else the command gave, up to the end of its results.
            while (PGresult* more = Await(d)) {
                if (PQresultStatus(more) == PGRES_PIPELINE_SYNC) { PQclear(more); break; }
                PQclear(more);
            }
            results.push_back(std::move(r));
        }
        // Up to the synchronisation point.
        for (;;) {
            PGresult* r = Await(d);
            if (!r) break;
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync) break;
        }
        PQexitPipelineMode(conn_);
        if (results.size() < commands) throw ResultError(conn_, nullptr);
        return results;
    }

    std::vector<Result> Pipeline(const std::vector<Command>& commands, int timeout) {
        Settle();
        SendPipeline(commands);
        return ReadPipeline(commands.size(), timeout);
    }

    void Drain() {
        while (PGresult* r = PQgetResult(conn_)) PQclear(r);
        PQexitPipelineMode(conn_);
    }

    // A statement with parameters that gives no rows (the INSERT or UPDATE of a loop over
    // rows) is prepared at the server the second time its text comes, and from then on
    // only bound and run: the server neither parses nor plans it at every row. A few are
    // kept per session; the server holds them to the session's end.
    static constexpr int kMaxPrepared = 16;
    static constexpr int kMaxSeen = 256;
    struct Prepared {
        QByteArray name;
        int marks = 0;
    };

    std::unique_ptr<RowSource> RunPrepared(const QString& sql, const Prepared p, const QList<platform::Value>& params,
                                           int timeout) {
        if (p.marks > params.size())
            throw Error(kErrGeneral,
                        QStringLiteral("O comando tem mais marcadores de parâmetro (%1) do que valores (%2).")
                            .arg(p.marks).arg(params.size()),
                        QStringLiteral("07002"));
        std::vector<Param> values;
        values.reserve(static_cast<size_t>(params.size()));
        for (const platform::Value& v : params) values.push_back(ParamOf(v));
        std::vector<Result> results;
        try {
            results = Guarded({Command::Run(p.name, std::move(values))}, timeout);
        } catch (const Error& e) {
            // A statement the server no longer holds (a DEALLOCATE or DISCARD run by the
            // caller) ran nothing: it runs again from its text.
            if (e.SqlState() != QLatin1String("26000") || PQstatus(conn_) != CONNECTION_OK) throw;
            prepared_.remove(sql);
            return Run(sql, params, timeout, false);
        }
        return std::make_unique<ListRowSource>(QStringList(), QList<QList<platform::Value>>(),
                                               results.empty() ? -1 : Affected(results[0].get()));
    }

    std::unique_ptr<RowSource> Run(const QString& sql, const QList<platform::Value>& params, int timeout,
                                   bool forward) {
        if (!params.isEmpty()) {
            const auto kept = prepared_.constFind(sql);
            if (kept != prepared_.cend()) return RunPrepared(sql, *kept, params, timeout);
        }
        const Scanned s = Scan(sql, !params.isEmpty());
        std::vector<Param> values;
        values.reserve(static_cast<size_t>(params.size()));
        for (const platform::Value& v : params) values.push_back(ParamOf(v));
        if (s.marks > params.size())
            // Refused as the other servers refuse it, never run with nulls for the rest.
            throw Error(kErrGeneral,
                        QStringLiteral("O comando tem mais marcadores de parâmetro (%1) do que valores (%2).")
                            .arg(s.marks).arg(params.size()),
                        QStringLiteral("07002"));
        if (forward && s.query) return OpenCursor(s.text, std::move(values), timeout);

        std::vector<Result> results;
        const bool inTx = ownTx_ || callerTx_;
        if (inTx && params.isEmpty() && s.single && IsSavepointCommand(s.text)) {
            results = Simple(s.text, timeout);
        } else if (!params.isEmpty() && s.single && !s.query && !IsSavepointCommand(s.text)) {
            if (seen_.contains(sql) && prepared_.size() < kMaxPrepared) {
                // The second time: parsed under a name in the same exchange, kept once
                // the server took it (whether or not the run then failed).
                const QByteArray name = "mervan_p" + QByteArray::number(++preparedSeq_);
                const Sent sent =
                    SendGuarded({Command::Prepare(s.text, name), Command::Run(name, std::move(values))});
                results = Finish(sent, timeout, [&](const std::vector<Result>& all) {
                    const Result& prepare = all[sent.guarded ? 1 : 0];
                    if (!Failed(prepare.get())) {
                        prepared_.insert(sql, Prepared{name, s.marks});
                        seen_.remove(sql);
                    }
                });
            } else {
                results = Guarded({{s.text, std::move(values)}}, timeout);
                const bool rows = std::any_of(results.begin(), results.end(), [](const Result& r) {
                    return PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQnfields(r.get()) > 0;
                });
                if (!rows && prepared_.size() < kMaxPrepared) {
                    if (seen_.size() >= kMaxSeen) seen_.clear();
                    seen_.insert(sql);
                }
            }
        } else if (!params.isEmpty() || (inTx && s.single)) {
            results = Guarded({{s.text, std::move(values)}}, timeout);
        } else if (!inTx) {
            results = Simple(s.text, timeout);
        } else {
            // A script inside a transaction: its savepoint goes first on its own, since a
            // script the server cannot parse runs none of its statements.
            Simple("SAVEPOINT mervan_stmt", 0);
            try {
                results = Simple(s.text, timeout);
            } catch (const Error&) {
                if (PQstatus(conn_) == CONNECTION_OK)
                    Simple("ROLLBACK TO SAVEPOINT mervan_stmt; RELEASE SAVEPOINT mervan_stmt", 0);
                throw;
            }
            Simple("RELEASE SAVEPOINT mervan_stmt", 0);
        }
        // The first result with columns, after the rows affected of those before it.
        qint64 affected = -1;
        for (Result& r : results) {
            if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQnfields(r.get()) > 0)
                return std::make_unique<PgResultRows>(shared_from_this(), std::move(r), affected);
            const qint64 n = Affected(r.get());
            if (n >= 0) affected = (affected < 0 ? 0 : affected) + n;
        }
        return std::make_unique<ListRowSource>(QStringList(), QList<QList<platform::Value>>(), affected);
    }

    std::unique_ptr<RowSource> OpenCursor(const QByteArray& text, std::vector<Param> values, int timeout) {
        const QByteArray name = "mervan_c" + QByteArray::number(++cursorSeq_);
        Command declare{"DECLARE " + name + " NO SCROLL CURSOR FOR " + text, std::move(values)};
        Command fetch{"FETCH FORWARD " + QByteArray::number(kBlockRows) + " FROM " + name, {}};
        std::vector<Result> results;
        if (!ownTx_ && !callerTx_) {
            // A transaction of the layer's own holds the cursor.
            results = Pipeline({Plain("BEGIN"), std::move(declare), std::move(fetch)}, timeout);
            for (Result& r : results)
                if (Failed(r.get())) {
                    const Error e = ResultError(conn_, r.get());
                    if (PQstatus(conn_) == CONNECTION_OK) Simple("ROLLBACK", 0);
                    throw e;
                }
            ownTx_ = true;
            ++epoch_;
            results.erase(results.begin());
        } else {
            results = Guarded({std::move(declare), std::move(fetch)}, timeout);
        }
        ++cursors_;
        return std::make_unique<PgCursorRows>(shared_from_this(), name, std::move(results[1]), timeout);
    }

    void EndCallerTx(bool commit) {
        callerTx_ = false;
        if (callerSavepoint_) {
            callerSavepoint_ = false;
            Simple(commit ? QByteArray("RELEASE SAVEPOINT ") + kCallerSavepoint
                          : QByteArray("ROLLBACK TO SAVEPOINT ") + kCallerSavepoint + "; RELEASE SAVEPOINT " +
                                kCallerSavepoint,
                   0);
            if (cursors_ == 0 && ownTx_) {
                ownTx_ = false;
                ++epoch_;
                Simple("COMMIT", 0);
            }
            return;
        }
        // Cursors opened inside the caller's transaction end with it.
        ++epoch_;
        cursors_ = 0;
        Simple(commit ? "COMMIT" : "ROLLBACK", 0);
    }

    PGconn* conn_;
    std::shared_ptr<PGcancel> cancel_;
    unsigned generation_ = 1;
    unsigned epoch_ = 1;          // changes whenever a transaction holding cursors ends
    bool ownTx_ = false;          // the layer's transaction for forward row sets
    bool callerTx_ = false;       // the caller's BeginTrans
    bool callerSavepoint_ = false;  // ... held as a savepoint inside the layer's own
    int cursors_ = 0;
    unsigned cursorSeq_ = 0;
    PgCursorRows* prefetching_ = nullptr;  // the cursor whose next block is on its way
    Sent prefetch_;
    int timeoutOfPrefetch_ = 0;
    QHash<QString, Prepared> prepared_;  // by the caller's text
    QSet<QString> seen_;                 // texts with parameters run once, without rows
    unsigned preparedSeq_ = 0;
};

PgResultRows::PgResultRows(std::shared_ptr<PgSession> session, Result result, qint64 affected)
    : session_(std::move(session)), generation_(session_->Generation()), result_(std::move(result)),
      columns_(result_.get()), affected_(affected) {}

bool PgResultRows::Alive() const { return session_->IsOpen() && session_->Generation() == generation_; }

PgCursorRows::PgCursorRows(std::shared_ptr<PgSession> session, QByteArray name, Result first, int timeout)
    : session_(std::move(session)), generation_(session_->Generation()), epoch_(session_->Epoch()),
      name_(std::move(name)), columns_(first.get()), timeout_(timeout) {
    Take(std::move(first));
}

PgCursorRows::~PgCursorRows() {
    try {
        if (waiting_) session_->Settle();
        CloseCursor();
    } catch (const Error&) {}
}

bool PgCursorRows::Alive() const { return session_->IsOpen() && session_->Generation() == generation_; }

// A block arrived: a short one is the last (the cursor is closed at once); after a full
// one the next is asked for ahead.
void PgCursorRows::Take(Result block) {
    block_ = std::move(block);
    at_ = 0;
    if (PQntuples(block_.get()) < kBlockRows) CloseCursor();
    else session_->Prefetch(this, "FETCH FORWARD " + QByteArray::number(kBlockRows) + " FROM " + name_, timeout_);
    waiting_ = open_;
}

void PgCursorRows::CloseCursor() {
    if (!open_) return;
    open_ = false;
    if (!Alive() || session_->Epoch() != epoch_) return;
    session_->CursorClosed(name_, true, timeout_);
}

bool PgCursorRows::Next(QList<platform::Value>& row) {
    if (!Alive()) throw Error(kErrClosed, QStringLiteral("Operação não permitida: a conexão está fechada."));
    if (at_ >= PQntuples(block_.get())) {
        if (!open_) return false;
        if (waiting_) session_->Settle();
        if (aheadError_) {
            const Error e = *aheadError_;
            aheadError_.reset();
            open_ = false;
            throw e;
        }
        if (!ahead_) {
            if (session_->Epoch() != epoch_)
                throw Error(kErrClosed, QStringLiteral("Operação não permitida: o recordset está fechado "
                                                       "(a transação que o continha terminou)."));
            std::vector<Result> r = session_->Guarded(
                {{"FETCH FORWARD " + QByteArray::number(kBlockRows) + " FROM " + name_, {}}}, timeout_);
            ahead_ = std::move(r[0]);
        }
        Take(std::move(ahead_));
        if (PQntuples(block_.get()) == 0) return false;
    }
    columns_.Read(block_.get(), at_++, row);
    return true;
}

void PgSession::Settle() {
    PgCursorRows* cursor = std::exchange(prefetching_, nullptr);
    if (!cursor || !conn_) return;
    try {
        std::vector<Result> r = Finish(prefetch_, timeoutOfPrefetch_);
        cursor->Delivered(std::move(r[0]), std::nullopt);
    } catch (const Error& e) {
        cursor->Delivered(Result(), e);
    }
}

// ---- Bulk writes ----------------------------------------------------------------------

// A value in COPY's text form (backslash, tab, newline and carriage return escaped; Null
// as \N), appended to the line.
void AppendCopyValue(QByteArray& line, const platform::Value& v) {
    const Param p = ParamOf(v);
    if (p.null) { line += "\\N"; return; }
    bool plain = true;
    for (const char c : p.text) plain = plain && c != '\\' && c != '\t' && c != '\n' && c != '\r';
    if (plain) { line += p.text; return; }
    for (const char c : p.text) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
}

// The line of COPY's input that the server names in its error context ("COPY t, line 3,
// column ..." in the server's language): the first number after the table's name.
qint64 CopyLineOf(const PGresult* r) {
    const QString context = Utf8(PQresultErrorField(r, PG_DIAG_CONTEXT));
    static const QRegularExpression line(QStringLiteral("^COPY [^,]*, \\D*(\\d+)"));
    const QRegularExpressionMatch m = line.match(context);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

qint64 PgSession::WriteRows(const QString& table, const QStringList& columns, const RowFeed& next, bool,
                            int commandTimeout) {
    QStringList names;
    for (const QString& c : columns) names << BulkName(c);
    const QByteArray copy = ("COPY " + BulkName(table) + " (" + names.join(", ") + ") FROM STDIN").toUtf8();
    // Inside a transaction the call keeps to a savepoint of its own; outside, the one
    // statement is all or nothing by itself.
    const bool inTx = ownTx_ || callerTx_;
    if (inTx) Simple("SAVEPOINT mervan_stmt", 0);
    const auto undo = [&] {
        if (inTx && PQstatus(conn_) == CONNECTION_OK)
            Simple("ROLLBACK TO SAVEPOINT mervan_stmt; RELEASE SAVEPOINT mervan_stmt", 0);
    };
    Settle();
    Deadline d(commandTimeout);
    if (!PQsendQuery(conn_, copy.constData())) {
        const Error e = ResultError(conn_, nullptr);
        undo();
        throw e;
    }
    Result start(Await(d));
    if (!start || PQresultStatus(start.get()) != PGRES_COPY_IN) {
        const Error e = ResultError(conn_, start.get());
        while (PGresult* r = PQgetResult(conn_)) PQclear(r);
        undo();
        throw e;
    }
    start.reset();
    qint64 rows = 0;
    QByteArray chunk;
    chunk.reserve(1 << 17);
    QList<platform::Value> row;
    bool sent = true;
    QString feedError;
    try {
        while (sent && next(row)) {
            for (qsizetype c = 0; c < columns.size(); ++c) {
                if (c) chunk += '\t';
                AppendCopyValue(chunk, c < row.size() ? row[c] : platform::Value::Null());
            }
            chunk += '\n';
            ++rows;
            if (chunk.size() >= (1 << 16)) {
                sent = PQputCopyData(conn_, chunk.constData(), static_cast<int>(chunk.size())) == 1;
                chunk.clear();
            }
        }
    } catch (...) {
        PQputCopyEnd(conn_, "cancelled by the caller");
        while (PGresult* r = PQgetResult(conn_)) PQclear(r);
        undo();
        throw;
    }
    if (sent && !chunk.isEmpty()) sent = PQputCopyData(conn_, chunk.constData(), static_cast<int>(chunk.size())) == 1;
    if (sent) PQputCopyEnd(conn_, nullptr);
    std::vector<Result> results;
    while (PGresult* r = Await(d)) results.emplace_back(r);
    for (const Result& r : results)
        if (Failed(r.get())) {
            const Error e = ResultError(conn_, r.get());
            const qint64 line = CopyLineOf(r.get());
            undo();
            throw RowError(e, line > 0 ? line - 1 : -1);
        }
    if (PQstatus(conn_) == CONNECTION_BAD || !sent) {
        const Error e = ResultError(conn_, nullptr);
        throw e;
    }
    if (inTx) Simple("RELEASE SAVEPOINT mervan_stmt", 0);
    return rows;
}

} // namespace

std::shared_ptr<Session> OpenLibpq(const QList<QPair<QString, QString>>& parameters, int connectionTimeout) {
    std::deque<QByteArray> texts;
    std::vector<const char*> keys, values;
    const auto add = [&](const QByteArray& k, const QByteArray& v) {
        texts.push_back(k);
        keys.push_back(texts.back().constData());
        texts.push_back(v);
        values.push_back(texts.back().constData());
    };
    QString host, port;
    for (const auto& [k, v] : parameters) {
        add(k.toUtf8(), v.toUtf8());
        if (k == QLatin1String("host")) host = v;
        if (k == QLatin1String("port")) port = v;
    }
    add("client_encoding", "UTF8");
    // Standard strings (a backslash is an ordinary character, as the quoting routine
    // expects) and dates written year first. A forward row set is a cursor read to its end,
    // so the server plans it for the whole result, not for its first tenth (a grouped
    // summary planned for its first rows ran five times slower than the same query).
    add("options", "-c standard_conforming_strings=on -c DateStyle=ISO -c cursor_tuple_fraction=1");
    if (connectionTimeout > 0) add("connect_timeout", QByteArray::number(qMax(2, connectionTimeout)));
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!conn) throw Error(kErrGeneral, QStringLiteral("PostgreSQL: não foi possível criar a conexão."), "08001", false);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString text = QString::fromUtf8(PQerrorMessage(conn)).simplified();
        PQfinish(conn);
        // A server that answered refused the connection (password, database, rights);
        // one that does not answer on its port is unreachable.
        bool ok = false;
        const quint16 p = port.toUShort(&ok);
        const bool probe = !host.isEmpty() && !host.startsWith('/') && !host.contains(',') && ok;
        const bool unreachable = probe && !TcpAnswers(host, p, connectionTimeout);
        throw Error(kErrGeneral, text.isEmpty() ? QStringLiteral("PostgreSQL: falha na conexão.") : text,
                    unreachable ? QStringLiteral("08001") : QStringLiteral("08004"), unreachable);
    }
    // Notices (a "drop ... if exists" that found nothing) are not the program's output.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    return std::make_shared<PgSession>(conn);
}

} // namespace db::detail
