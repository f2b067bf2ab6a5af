/*
 * Gives tests throwaway databases and the connection strings that reach them. Environment
 * variables supply the PostgreSQL server's coordinates; a superuser connection creates a role and
 * a database, and the fixture then works as that role on a connection of its own. The SQLite
 * fixture starts from an empty file in its temporary folder instead. The choice between libpq and
 * ODBC is a setting outside the connection objects: the first PostgreSQL connection string built
 * applies the run's choice, and OpenOnBackend changes it only around one open.
 */
#include "DbTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <atomic>

namespace dbtest {

// The host variable alone decides: the fallback in PgHost does not count as a configured server.
bool HavePgServer() { return !qEnvironmentVariable("MERVAN_TEST_PGHOST").isEmpty(); }
QString PgHost() { return qEnvironmentVariable("MERVAN_TEST_PGHOST", "127.0.0.1"); }
// Gives 0 when the variable is unset or not a number.
int PgPort() { return qEnvironmentVariableIntValue("MERVAN_TEST_PGPORT"); }
QString PgSuperUser() { return qEnvironmentVariable("MERVAN_TEST_PGSUPERUSER", "postgres"); }
QString PgSuperPassword() { return qEnvironmentVariable("MERVAN_TEST_PGSUPERPASS", "vantrice"); }

bool PgOverOdbcRun() { return qEnvironmentVariable("MERVAN_TEST_PG_BACKEND").compare("odbc", Qt::CaseInsensitive) == 0; }

QString PgConnectionString(const QString& database, const QString& user, const QString& password) {
    // The run of the PostgreSQL tests on psqlODBC: every connection to the test server
    // goes through the ODBC backend.
    static const bool applied = [] {
        // Runs on the first call only, so later calls do not overwrite a backend set in the
        // meantime. It takes effect before the string is returned, hence before anything can be
        // opened with it.
        if (PgOverOdbcRun()) db::SetPostgresOverOdbc(true);
        return true;
    }();
    (void)applied;
    return "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=" + db::ConnValue(database) +
           ";SERVER=" + db::ConnValue(PgHost()) + ";PORT=" + QString::number(PgPort()) +
           ";UID=" + db::ConnValue(user) + ";PWD=" + db::ConnValue(password);
}

void OpenOnBackend(db::Connection& connection, const QString& connectionString, db::Backend backend) {
    // A string made by PgConnectionString has already applied the run's choice by now, so that
    // choice is the one saved here and put back on both paths, success and exception.
    const bool before = db::PostgresOverOdbc();
    db::SetPostgresOverOdbc(backend == db::Backend::Odbc);
    try {
        connection.Open(connectionString);
    } catch (...) {
        db::SetPostgresOverOdbc(before);
        throw;
    }
    db::SetPostgresOverOdbc(before);
}

QString PgSuperConnectionString(const QString& database) {
    return PgConnectionString(database, PgSuperUser(), PgSuperPassword());
}

QString UniqueName(const QString& prefix) {
    // The process id separates test executables running at once, the atomic counter the calls
    // within one. With prefix "Mt" in process 412, the first call gives "mt_412_1".
    static std::atomic<int> counter{0};
    return QStringLiteral("%1_%2_%3").arg(prefix.toLower()).arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

namespace {

// A superuser connection to the maintenance database, for creating and dropping.
std::unique_ptr<db::Connection> Super() {
    auto c = std::make_unique<db::Connection>();
    c->SetConnectionTimeout(30);
    c->SetCommandTimeout(60);
    c->Open(PgSuperConnectionString());
    return c;
}

} // namespace

void DropPgDatabaseAndRole(const QString& name) {
    try {
        auto c = Super();
        // The database goes first, because PostgreSQL refuses to drop a role that still owns one.
        // FORCE ends sessions still open on it. Each drop has its own try, so a failure here still
        // lets the role be tried.
        try { c->ExecuteNonQuery("DROP DATABASE IF EXISTS " + db::Connection::QuoteName(name) + " WITH (FORCE)"); } catch (const db::Error&) {}
        try { c->ExecuteNonQuery("DROP ROLE IF EXISTS " + db::Connection::QuoteName(name)); } catch (const db::Error&) {}
    } catch (const db::Error&) {}
}

PgTestDatabase::PgTestDatabase() : name_(UniqueName()) {
    {
        // The role must exist before the database that names it as owner.
        auto c = Super();
        c->ExecuteNonQuery("CREATE ROLE " + db::Connection::QuoteName(name_) + " LOGIN CREATEDB PASSWORD " +
                           db::Connection::Quote(Password()));
        // From template0: template1 may have sessions (the fallback connection of the code
        // under test), and a copy of it waits for them.
        c->ExecuteNonQuery("CREATE DATABASE " + db::Connection::QuoteName(name_) + " OWNER " +
                           db::Connection::QuoteName(name_) + " TEMPLATE template0");
    }
    connection_ = std::make_unique<db::Connection>();
    connection_->SetCommandTimeout(120);
    connection_->Open(ConnectionString());
}

PgTestDatabase::~PgTestDatabase() {
    // Ends the fixture's own session before the drop, which would otherwise have to cut it off.
    connection_->Close();
    DropPgDatabaseAndRole(name_);
}

QString PgTestDatabase::ConnectionString() const { return PgConnectionString(name_, name_, Password()); }

SqliteTestDatabase::SqliteTestDatabase() {
    QFile f(File());
    f.open(QIODevice::WriteOnly);  // an empty file is an empty SQLite database
    f.close();
    connection_ = std::make_unique<db::Connection>();
    connection_->Open(ConnectionString());
}

// Closes before the members go: the temporary folder is declared first and so removed last, after
// the connection has let go of the file.
SqliteTestDatabase::~SqliteTestDatabase() { connection_->Close(); }

QString SqliteTestDatabase::ConnectionString() const {
    return "driver={Microsoft Access Driver (*.mdb)}; DBQ=" + db::ConnValue(Folder() + "\\mervan.mdb") + "; uid=Admin;Pwd=;";
}

AnyTestDatabase::AnyTestDatabase(bool postgres) {
    // Exactly one of the two pointers is set, and the accessors choose by testing pg_.
    if (postgres) pg_ = std::make_unique<PgTestDatabase>();
    else lite_ = std::make_unique<SqliteTestDatabase>();
}

int RunPsql(const PgTestDatabase& database, const QStringList& arguments, QByteArray* errors) {
    QProcess psql;
    // Starts from a copy of the current environment, since the one given to the process replaces
    // the inherited one entirely.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", database.Password());
    psql.setProcessEnvironment(env);
    // -X keeps a user's psqlrc from changing the result. The caller's arguments come after the
    // connection options.
    psql.start("psql", QStringList{"-X", "-q", "-h", PgHost(), "-p", QString::number(PgPort()), "-U", database.User(),
                                   "-d", database.Name()} + arguments);
    psql.waitForFinished(-1);
    if (errors) *errors = psql.readAllStandardError();
    // A crash of psql gives -1, which cannot be mistaken for its own exit codes.
    return psql.exitStatus() == QProcess::NormalExit ? psql.exitCode() : -1;
}

} // namespace dbtest
