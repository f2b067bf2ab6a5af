#include "Connection.h"

#include "Backend.h"
#include "Paths.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <atomic>
#include <cstring>
#include <ctime>

namespace db {

namespace {

using Attributes = QList<QPair<QString, QString>>;

// Splits "k1=v1;k2={v;2};k3="v3"" into its attributes. A value in braces may hold ";"
// ("}}" is a "}" inside it); a value in double or single quotes too (a doubled quote is
// the quote itself). Keys and unquoted values are trimmed.
Attributes ParseAttributes(const QString& s) {
    Attributes out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype eq = s.indexOf('=', i);
        const qsizetype semi = s.indexOf(';', i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {  // a piece without "=": skipped
            if (semi < 0) break;
            i = semi + 1;
            continue;
        }
        const QString key = s.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && s[i] == ' ') ++i;
        QString value;
        if (i < n && (s[i] == '{' || s[i] == '"' || s[i] == '\'')) {
            const QChar close = s[i] == '{' ? QChar('}') : s[i];
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) { value += close; i += 2; continue; }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            const qsizetype next = s.indexOf(';', i);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = s.indexOf(';', i);
            value = s.mid(i, (next < 0 ? n : next) - i).trimmed();
            i = next < 0 ? n : next + 1;
        }
        if (!key.isEmpty()) out.append({key, value});
    }
    return out;
}

} // namespace

namespace detail {
QString AttributeOf(const QString& connectionString, const QString& key) {
    for (const auto& [k, v] : ParseAttributes(connectionString))
        if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
    return {};
}
} // namespace detail

namespace {

QString Get(const Attributes& a, const QString& key) {
    for (const auto& [k, v] : a)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
    return {};
}
bool Has(const Attributes& a, const QString& key) {
    for (const auto& kv : a)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString Join(const Attributes& a) {
    QStringList parts;
    for (const auto& [k, v] : a) parts << k + '=' + (k.compare("DRIVER", Qt::CaseInsensitive) == 0
                                                       ? '{' + v + '}' : ConnValue(v));
    return parts.join(';');
}

// psqlODBC takes the values of UID, DATABASE, SERVER and PORT as they stand, braces
// included, and undoes the braces of the other attributes (PWD among them). Those four are
// therefore written bare; one that cannot be (it holds ";" or starts with "{") goes in
// their place into the driver's pqopt attribute, in libpq's own quoting.
QString JoinForPsqlOdbc(const Attributes& a) {
    static const std::pair<const char*, const char*> bare[] = {
        {"UID", "user"}, {"Username", "user"}, {"DATABASE", "dbname"},
        {"SERVER", "host"}, {"Servername", "host"}, {"PORT", "port"}};
    QStringList parts, pqopt;
    for (const auto& [k, v] : a) {
        const char* libpq = nullptr;
        for (const auto& [odbc, name] : bare)
            if (k.compare(QLatin1String(odbc), Qt::CaseInsensitive) == 0) libpq = name;
        if (k.compare("pqopt", Qt::CaseInsensitive) == 0) {
            pqopt.prepend(v);
        } else if (!libpq) {
            parts << k + '=' + (k.compare("DRIVER", Qt::CaseInsensitive) == 0 ? '{' + v + '}' : ConnValue(v));
        } else if (v.contains(';') || v.startsWith('{')) {
            QString quoted = v;
            quoted.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
            pqopt << QString::fromLatin1(libpq) + "='" + quoted + '\'';
        } else {
            parts << k + '=' + v;
        }
    }
    if (!pqopt.isEmpty()) parts << "pqopt=" + ConnValue(pqopt.join(' '));
    return parts.join(';');
}

// A control character, a NUL above all, would cut the string or change it on its way to
// the driver: dropping the port, the user and the password after a NUL in SERVER.
bool HasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// OLE DB attributes and their ODBC names, per provider; attributes not listed are
// dropped (ODBC does not know them).
struct Mapping { const char* oledb; const char* odbc; };

Attributes MapOleDb(const Attributes& in, const QString& driver,
                    std::initializer_list<Mapping> map) {
    Attributes out;
    if (!driver.isEmpty()) out.append({QStringLiteral("DRIVER"), driver});
    for (const Mapping& m : map) {
        const QString key = QString::fromLatin1(m.oledb);
        if (Has(in, key)) out.append({QString::fromLatin1(m.odbc), Get(in, key)});
    }
    return out;
}

// The OLE DB attributes of an MSDASQL string; whatever else it holds is ODBC's own.
bool IsOleDbOnly(const QString& key) {
    static const QStringList keys = {
        "Provider", "Persist Security Info", "Prompt", "Mode", "Connect Timeout",
        "General Timeout", "OLE DB Services", "Locale Identifier", "Window Handle",
        "Extended Properties", "Integrated Security", "Data Source", "Initial Catalog",
        "User ID", "Password", "Location"};
    for (const QString& k : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// libpq's parameters for the attributes of a PostgreSQL string (psqlODBC's names, in any
// case), then those of its data source. Values go as they are: libpq takes each apart.
QList<QPair<QString, QString>> LibpqParameters(const Attributes& string, const Attributes& dataSource) {
    const auto pick = [&](std::initializer_list<const char*> keys) -> std::pair<bool, QString> {
        for (const Attributes* a : {&string, &dataSource})
            for (const char* k : keys)
                if (Has(*a, QString::fromLatin1(k))) return {true, Get(*a, QString::fromLatin1(k))};
        return {false, QString()};
    };
    QList<QPair<QString, QString>> p;
    const struct { const char* libpq; std::initializer_list<const char*> odbc; } map[] = {
        {"host", {"SERVER", "Servername"}},
        {"port", {"PORT"}},
        {"dbname", {"DATABASE"}},
        {"user", {"UID", "Username", "User"}},
        {"password", {"PWD", "Password"}},
        {"sslmode", {"SSLmode"}},
    };
    for (const auto& m : map) {
        const auto [found, value] = pick(m.odbc);
        if (found && !value.isEmpty()) p.append({QString::fromLatin1(m.libpq), value});
        else if (std::strcmp(m.libpq, "port") == 0) p.append({QStringLiteral("port"), QStringLiteral("5432")});
    }
    return p;
}

} // namespace

QString ConnValue(const QString& value) {
    bool plain = value == value.trimmed();
    for (QChar c : value)
        if (c == ';' || c == '{' || c == '}' || c == '=' || c == '"' || c == '\'') plain = false;
    if (plain) return value;
    QString v = value;
    v.replace('}', QStringLiteral("}}"));
    return '{' + v + '}';
}

ConnectionTarget TranslateConnectionString(const QString& connectionString) {
    const Attributes in = ParseAttributes(connectionString);
    if (HasControlCharacter(connectionString)) {
        QString where;
        for (const auto& [k, v] : in)
            if (HasControlCharacter(k) || HasControlCharacter(v)) {
                where = ' ' + QStringLiteral("em %1").arg(HasControlCharacter(k) ? QStringLiteral("um nome") : k);
                break;
            }
        throw Error(kErrBadConnectionString,
                    QStringLiteral("A cadeia de conexão tem um caractere de controle%1.").arg(where));
    }
    const QString provider = Get(in, "Provider").trimmed();
    ConnectionTarget t;

    if (provider.startsWith("SQLOLEDB", Qt::CaseInsensitive)) {
        t.backend = Backend::Odbc;
        t.odbcString = Join(MapOleDb(in, "SQL Server",
                                     {{"Data Source", "SERVER"}, {"Initial Catalog", "DATABASE"},
                                      {"User ID", "UID"}, {"Password", "PWD"}}));
        return t;
    }
    if (provider.startsWith("MSDAORA", Qt::CaseInsensitive)) {
        t.backend = Backend::Odbc;
        t.odbcString = Join(MapOleDb(in, "Oracle",
                                     {{"Data Source", "DBQ"}, {"User ID", "UID"},
                                      {"Password", "PWD"}}));
        return t;
    }
    if (!provider.isEmpty() && !provider.startsWith("MSDASQL", Qt::CaseInsensitive))
        throw Error(kErrBadConnectionString,
                    QStringLiteral("Provedor não disponível: %1").arg(provider));

    const QString driver = Get(in, "DRIVER");
    if (driver.contains("Microsoft Access Driver", Qt::CaseInsensitive)) {
        t.backend = Backend::Sqlite;
        t.file = platform::FromWindowsPath(Get(in, "DBQ"));
        if (t.file.isEmpty())
            throw Error(kErrBadConnectionString, QStringLiteral("DBQ não informado."));
        return t;
    }

    // ODBC proper: the OLE DB wrapper's own names become ODBC's, the rest stays.
    Attributes out;
    for (const auto& kv : in)
        if (!IsOleDbOnly(kv.first)) out.append(kv);
    if (Has(in, "Extended Properties")) out += ParseAttributes(Get(in, "Extended Properties"));
    const Mapping map[] = {{"Data Source", "DSN"}, {"Initial Catalog", "DATABASE"},
                           {"User ID", "UID"}, {"Password", "PWD"}};
    for (const Mapping& m : map)
        if (Has(in, m.oledb) && !Has(out, m.odbc)) out.append({m.odbc, Get(in, m.oledb)});
    if (!Has(out, "DRIVER") && !Has(out, "DSN") && !Has(out, "FILEDSN"))
        throw Error(kErrBadConnectionString,
                    QStringLiteral("A cadeia de conexão não informa o driver nem a fonte de dados."));
    // psqlODBC reads a whole result into memory unless told to use a server cursor; and
    // it sends a statement with its parameters in one exchange when it puts the values
    // into the statement itself (its own quoting, aware of standard strings). With
    // server-side prepare a run inside a transaction takes two: the savepoint that keeps
    // an error to its own statement goes alone, where here it leads the statement's text.
    if (driver.contains("PostgreSQL", Qt::CaseInsensitive)) {
        const std::pair<const char*, const char*> options[] = {
            {"UseDeclareFetch", "1"}, {"Fetch", "2000"}, {"UseServerSidePrepare", "0"}};
        for (const auto& [key, value] : options)
            if (!Has(out, key)) out.append({QString::fromLatin1(key), QString::fromLatin1(value)});
    }
    t.backend = Backend::Odbc;
    t.odbcString = driver.contains("PostgreSQL", Qt::CaseInsensitive) ? JoinForPsqlOdbc(out) : Join(out);
    if (PostgresOverOdbc()) return t;
    if (driver.contains("PostgreSQL", Qt::CaseInsensitive)) {
        t.backend = Backend::Libpq;
        t.pgParameters = LibpqParameters(out, {});
    } else if (driver.isEmpty() && Has(out, "DSN")) {
        // A data source of the PostgreSQL driver: its attributes from the ODBC
        // configuration, those of the string before them.
        const detail::DataSource dsn = detail::ReadDataSource(Get(out, "DSN"));
        if (dsn.driver.contains("PostgreSQL", Qt::CaseInsensitive) ||
            dsn.driver.contains("psqlodbc", Qt::CaseInsensitive)) {
            t.backend = Backend::Libpq;
            t.pgParameters = LibpqParameters(out, dsn.attributes);
        }
    }
    return t;
}

namespace {

// While TZ is unset, the C library reads /etc/localtime again for every local-time
// conversion (a file-system call for each date a result holds). Naming that same file in
// TZ keeps the local time as it is and lets the library keep the zone loaded.
void KeepLocalTimeZoneLoaded() {
#ifdef Q_OS_UNIX
    static const bool done = [] {
        if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
        return true;
    }();
    (void)done;
#endif
}

} // namespace

namespace {
std::atomic<bool> g_postgresOverOdbc{false};
} // namespace

void SetPostgresOverOdbc(bool odbc) { g_postgresOverOdbc = odbc; }
bool PostgresOverOdbc() { return g_postgresOverOdbc; }

Connection::Connection() = default;
Connection::~Connection() {
    try { Close(); } catch (...) {}
}

template <typename F> auto Connection::Keeping(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const Error& e) {
        *lastError_ = e;
        throw;
    }
}

void Connection::Open(const QString& connectionString) {
    Close();
    // The errors kept belong to the session that raised them, not to the new one.
    lastError_->reset();
    KeepLocalTimeZoneLoaded();
    connectionString_ = connectionString;
    Keeping([&] {
        // Translated first also when recorded, so that a test sees a string no backend serves.
        const ConnectionTarget t = TranslateConnectionString(connectionString);
        if (auto recorded = detail::OpenRecorded(connectionString)) {
            session_ = recorded;
            return;
        }
        session_ = t.backend == Backend::Sqlite  ? detail::OpenSqlite(t.file, connectionTimeout_)
                   : t.backend == Backend::Libpq ? detail::OpenLibpq(t.pgParameters, connectionTimeout_)
                                                 : detail::OpenOdbc(t.odbcString, connectionTimeout_);
    });
}

bool Connection::IsOpen() const { return session_ && session_->IsOpen(); }

std::function<void()> Connection::Canceller() const {
    if (!session_) return [] {};
    std::function<void()> cancel = session_->Canceller();
    if (!cancel) return [] {};
    return cancel;
}

void Connection::Close() {
    inTransaction_ = false;
    if (!session_) return;
    auto s = std::move(session_);
    session_.reset();
    s->Close();
}

Backend Connection::BackendKind() const { return IsOpen() ? session_->Kind() : Backend::None; }
QString Connection::DbmsName() const { return IsOpen() ? session_->DbmsName() : QString(); }

void Connection::RequireOpen() const {
    if (!IsOpen())
        throw Error(kErrClosed, QStringLiteral("Operação não permitida: a conexão está fechada."));
}

Recordset Connection::Execute(const QString& sql, const QList<platform::Value>& params,
                              CursorKind cursor) {
    return Keeping([&] {
        RequireOpen();
        Recordset rs(cursor == CursorKind::Static ? session_->ExecuteWhole(sql, params, commandTimeout_)
                                                  : session_->Execute(sql, params, commandTimeout_),
                     cursor);
        rs.KeepErrorsIn(lastError_);
        return rs;
    });
}

qint64 Connection::ExecuteNonQuery(const QString& sql, const QList<platform::Value>& params) {
    return Keeping([&] {
        RequireOpen();
        auto rows = session_->ExecuteWhole(sql, params, commandTimeout_);
        QList<platform::Value> row;
        while (!rows->Columns().isEmpty() && rows->Next(row)) {}
        return rows->RecordsAffected();
    });
}

qint64 Connection::WriteRows(const QString& table, const QStringList& columns, const RowFeed& next) {
    return Keeping([&] {
        RequireOpen();
        return session_->WriteRows(table, columns, next, inTransaction_, commandTimeout_);
    });
}

qint64 Connection::WriteRows(const QString& table, const QStringList& columns,
                             const QList<QList<platform::Value>>& rows) {
    qsizetype at = 0;
    return WriteRows(table, columns, [&](QList<platform::Value>& row) {
        if (at >= rows.size()) return false;
        row = rows[at++];
        return true;
    });
}

void Connection::BeginTrans() {
    Keeping([&] {
        RequireOpen();
        if (inTransaction_) throw Error(kErrGeneral, QStringLiteral("Já existe uma transação aberta."));
        session_->Begin();
        inTransaction_ = true;
    });
}

void Connection::BeginWriteTrans() {
    Keeping([&] {
        RequireOpen();
        if (inTransaction_) throw Error(kErrGeneral, QStringLiteral("Já existe uma transação aberta."));
        session_->BeginWrite();
        inTransaction_ = true;
    });
}

void Connection::BeginLockedTrans(const QString& key) {
    BeginWriteTrans();
    try {
        LockKey(key);
    } catch (...) {
        try { RollbackTrans(); } catch (const Error&) {}
        throw;
    }
}

void Connection::LockKey(const QString& key) {
    const QString dbms = DbmsName();
    if (dbms.contains(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive)) {
        // The key's first 8 bytes of SHA-256: the same number in every process.
        const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
        qint64 number = 0;
        for (int i = 0; i < 8; ++i) number = (number << 8) | static_cast<unsigned char>(hash[i]);
        Execute(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {platform::Value(number)}).Close();
    } else if (dbms.contains(QStringLiteral("SQL Server"), Qt::CaseInsensitive)) {
        ExecuteNonQuery(QStringLiteral("EXEC sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
                                       "@LockOwner = 'Transaction'"),
                        {platform::Value(key.left(255))});
    }
}

void Connection::CommitTrans() {
    Keeping([&] {
        RequireOpen();
        if (!inTransaction_) throw Error(kErrGeneral, QStringLiteral("Nenhuma transação aberta."));
        inTransaction_ = false;
        session_->Commit();
    });
}

void Connection::RollbackTrans() {
    Keeping([&] {
        RequireOpen();
        if (!inTransaction_) throw Error(kErrGeneral, QStringLiteral("Nenhuma transação aberta."));
        inTransaction_ = false;
        session_->Rollback();
    });
}

QString Connection::Quote(const QString& text) {
    QString t = text;
    t.replace('\'', QStringLiteral("''"));
    return '\'' + t + '\'';
}

QString Connection::QuoteName(const QString& name) {
    bool plain = !name.isEmpty() && !name[0].isDigit();
    for (QChar c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) plain = false;
    if (plain) return name;
    QString n = name;
    n.replace('"', QStringLiteral("\"\""));
    return '"' + n + '"';
}

} // namespace db
