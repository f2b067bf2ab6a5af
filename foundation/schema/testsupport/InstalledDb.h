#pragma once
// The database fixture of the suite's tests and benchmarks (link mervan_schematestsupport):
// a fresh database of one kind as a new installation's first log-on leaves it, made by the
// first-install script that the build writes into its program folder and the schema
// upgrade; on PostgreSQL a fresh database of the test server (dbtest::PgTestDatabase), on
// the Access kind a fresh mervan.mdb. The kind flags (IsPostgreSql, IsAccess) are set while
// the object lives.
//
//   class OnEachKind : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
//   protected:
//       void SetUp() override {
//           MERVAN_REQUIRE_KIND(GetParam());
//           db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
//       }
//       std::unique_ptr<dbtest::InstalledDb> db_;
//   };
//   INSTANTIATE_TEST_SUITE_P(Kinds, OnEachKind,
//       ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
//       [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

#include "DbTestSupport.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace dbtest {

// A file of the build's program folder (build/bin): a program or a first-install script.
QString ProgramFile(const QString& name);

// Starts that program as a child with MERVAN_HOME at the program folder home, offscreen,
// in the pt_BR.UTF-8 locale; the caller waits for it to start and to end.
std::unique_ptr<QProcess> StartProgram(const QString& name, const QString& home, const QStringList& args = {});

// The text of a first-install script of the build's program folder ("mervan.sql", ...).
// Raises std::runtime_error when it is missing.
QString InstallScript(const QString& name);

class InstalledDb {
public:
    enum class Kind { PostgreSql, Access };
    // Upgraded: the first-install script and the schema upgrade, as the first log-on leaves
    // the database; ScriptOnly: the first-install script alone, before that upgrade.
    enum class Stage { Upgraded, ScriptOnly };

    // accessFolder: the folder where the Access kind's mervan.mdb is made (a program folder
    // of the test's own); by default a temporary folder of its own. Raises db::Error or
    // std::runtime_error on failure.
    explicit InstalledDb(Kind kind, Stage stage = Stage::Upgraded, const QString& accessFolder = QString());
    ~InstalledDb();
    InstalledDb(const InstalledDb&) = delete;
    InstalledDb& operator=(const InstalledDb&) = delete;

    Kind kind() const { return kind_; }
    db::Connection& Connection();
    // A further connection of its own to the same database.
    std::unique_ptr<db::Connection> OpenAnother() const;
    QString ConnectionString() const;
    // The PostgreSQL kind's database and login role (name, user, password).
    const PgTestDatabase& Pg() const;

private:
    Kind kind_;
    std::unique_ptr<PgTestDatabase> pg_;
    std::unique_ptr<QTemporaryDir> accessDir_;
    QString accessConnectionString_;
    std::unique_ptr<db::Connection> access_;
};

// The kind's name, for the names of parameterized tests ("PostgreSql", "Access").
inline const char* KindName(InstalledDb::Kind kind)
{
    return kind == InstalledDb::Kind::PostgreSql ? "PostgreSql" : "Access";
}

} // namespace dbtest

// Skips the test on PostgreSQL when no test server is configured.
#define MERVAN_REQUIRE_KIND(kind)                                                         \
    do {                                                                                  \
        if ((kind) == ::dbtest::InstalledDb::Kind::PostgreSql)                            \
            MERVAN_REQUIRE_PG();                                                          \
    } while (0)
