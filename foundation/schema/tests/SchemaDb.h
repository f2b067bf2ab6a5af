#pragma once
// Databases made by the first-install scripts, for the schema tests: the scripts as the
// build writes them beside the programs, run on a fresh PostgreSQL database or a fresh
// Access-kind file database, with the kind flags set while the object lives.

#include "DbTestSupport.h"

#include <QString>
#include <memory>

namespace schematest {

// The text of a first-install script of the build's program folder ("mervan.sql", ...).
QString InstallScript(const QString& name);

// A fresh database of one kind with its first-install script and the schema upgrade run,
// as a new installation's first log-on leaves it.
class InstalledDb {
public:
    enum class Kind { PostgreSql, Access };
    explicit InstalledDb(Kind kind);
    ~InstalledDb();
    Kind kind() const { return kind_; }
    db::Connection& Connection();
    // A further connection of its own to the same database.
    std::unique_ptr<db::Connection> OpenAnother() const;
    QString ConnectionString() const;

private:
    Kind kind_;
    std::unique_ptr<dbtest::PgTestDatabase> pg_;
    std::unique_ptr<dbtest::SqliteTestDatabase> sqlite_;
};

// The kinds to run a database test on: PostgreSQL only when a test server is configured.
inline const char* KindName(InstalledDb::Kind kind)
{
    return kind == InstalledDb::Kind::PostgreSql ? "PostgreSql" : "Access";
}

} // namespace schematest

// Skips the test on PostgreSQL when no test server is configured.
#define SCHEMA_REQUIRE_KIND(kind)                                                         \
    do {                                                                                  \
        if ((kind) == ::schematest::InstalledDb::Kind::PostgreSql)                        \
            MERVAN_REQUIRE_PG();                                                          \
    } while (0)
