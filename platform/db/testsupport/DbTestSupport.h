#pragma once
// Database fixtures for the tests of every folder (link mervan_dbtestsupport):
//  - PgTestDatabase: a fresh PostgreSQL database, with a login role of its own that owns
//    it, on the server that scripts/test starts; dropped (with its role) at the end;
//  - SqliteTestDatabase: a fresh Access-kind file database (SQLite) in a temporary folder.
// Both give a connection string of the suite's own form and an open connection.
//
//   TEST(Schema, CreatesTables) {
//       MERVAN_REQUIRE_PG();
//       dbtest::PgTestDatabase pg;
//       pg.Connection().ExecuteNonQuery("create table t (a int)");
//   }
//
// The server's coordinates come from MERVAN_TEST_PGHOST, MERVAN_TEST_PGPORT,
// MERVAN_TEST_PGSUPERUSER and MERVAN_TEST_PGSUPERPASS. scripts/test always sets them;
// a bare run of a test executable without them skips the PostgreSQL tests.

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace dbtest {

// True when the test server's coordinates are in the environment.
bool HavePgServer();
QString PgHost();
int PgPort();
QString PgSuperUser();
QString PgSuperPassword();

// True in the run of the tests where PostgreSQL goes through psqlODBC rather than libpq
// (MERVAN_TEST_PG_BACKEND=odbc, see scripts/test).
bool PgOverOdbcRun();
// The backend that serves the test server's connections in this run.
inline db::Backend PgBackend() { return PgOverOdbcRun() ? db::Backend::Odbc : db::Backend::Libpq; }

// Opens the connection on the given backend for PostgreSQL (Libpq or Odbc), whatever the
// run's choice, which stays as it was.
void OpenOnBackend(db::Connection& connection, const QString& connectionString, db::Backend backend);

// The suite's PostgreSQL connection string for the test server ("Provider=MSDASQL.1;
// DRIVER={PostgreSQL};DATABASE=...;SERVER=...;PORT=...;UID=...;PWD=...").
QString PgConnectionString(const QString& database, const QString& user,
                           const QString& password);
// As the test server's superuser.
QString PgSuperConnectionString(const QString& database = QStringLiteral("postgres"));

// A new name, unique over the processes and the calls of this run ("mt_<pid>_<n>"),
// lower case, fit for a PostgreSQL database or role.
QString UniqueName(const QString& prefix = QStringLiteral("mt"));

class PgTestDatabase {
public:
    // Creates role Name() with password Password() (LOGIN CREATEDB) and database Name()
    // owned by it, and opens Connection() on it. Raises db::Error on failure.
    PgTestDatabase();
    // Closes every connection to the database, drops it and its role.
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    const QString& Name() const { return name_; }   // database and role name
    const QString& User() const { return name_; }
    QString Password() const { return QStringLiteral("pirnek"); }
    QString ConnectionString() const;
    db::Connection& Connection() { return *connection_; }

private:
    QString name_;
    std::unique_ptr<db::Connection> connection_;
};

// Drops a database and a role of that name when they exist (for tests whose code under
// test creates them itself); errors are ignored.
void DropPgDatabaseAndRole(const QString& name);

class SqliteTestDatabase {
public:
    // A new empty file "mervan.mdb" in a temporary folder of its own, opened.
    SqliteTestDatabase();
    ~SqliteTestDatabase();
    QString Folder() const { return dir_.path(); }
    QString File() const { return dir_.path() + QStringLiteral("/mervan.mdb"); }
    // "driver={Microsoft Access Driver (*.mdb)}; DBQ=<folder>\mervan.mdb; uid=Admin;Pwd=;"
    QString ConnectionString() const;
    db::Connection& Connection() { return *connection_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> connection_;
};

// One test database of either kind, for tests that run the same on both (check
// HavePgServer before asking for PostgreSQL).
class AnyTestDatabase {
public:
    explicit AnyTestDatabase(bool postgres);
    bool IsPostgres() const { return pg_ != nullptr; }
    QString ConnectionString() const { return pg_ ? pg_->ConnectionString() : lite_->ConnectionString(); }
    db::Connection& Connection() { return pg_ ? pg_->Connection() : lite_->Connection(); }

private:
    std::unique_ptr<PgTestDatabase> pg_;
    std::unique_ptr<SqliteTestDatabase> lite_;
};

// Runs psql on the database with the given arguments (its password given through the
// environment); its exit code, and its error output in *errors when given.
int RunPsql(const PgTestDatabase& database, const QStringList& arguments, QByteArray* errors = nullptr);

} // namespace dbtest

// Skips the current test when no PostgreSQL test server is configured.
#define MERVAN_REQUIRE_PG()                                                               \
    do {                                                                                  \
        if (!::dbtest::HavePgServer())                                                    \
            GTEST_SKIP() << "no PostgreSQL test server (MERVAN_TEST_PGHOST unset)";       \
    } while (0)
