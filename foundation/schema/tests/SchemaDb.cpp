/*
 * Builds a fresh database from its first-install script, upgrades it and opens connections to it.
 * One of pg_ and sqlite_ is filled, and the accessors choose by whether pg_ is set. The kind flags
 * are global and reset at both ends of an object's life, so destroying one object clears the flags
 * another still relies on.
 */
#include "SchemaDb.h"

#include "Globals.h"
#include "SchemaUpgrade.h"

#include <QFile>
#include <stdexcept>

namespace schematest {

QString InstallScript(const QString& name)
{
    QFile f(QStringLiteral(MERVAN_PROGRAM_DIR "/") + name);
    // Throws instead of returning empty text, which would hide a missing script.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("missing install script " + f.fileName()).toStdString());
    return QString::fromUtf8(f.readAll());
}

InstalledDb::InstalledDb(Kind kind) : kind_(kind)
{
    ResetGlobals();
    if (kind == Kind::PostgreSql) {
        IsPostgreSql = true;
        pg_ = std::make_unique<dbtest::PgTestDatabase>();
        pg_->Connection().Execute(InstallScript(QStringLiteral("mervan.sql")));
    } else {
        IsAccess = true;
        sqlite_ = std::make_unique<dbtest::SqliteTestDatabase>();
        sqlite_->Connection().Execute(InstallScript(QStringLiteral("mervan_access.sql")));
    }
    // Runs last: it needs the script's tables and the kind flag.
    schema::UpgradeSchema(Connection());
}

InstalledDb::~InstalledDb()
{
    ResetGlobals();
}

db::Connection& InstalledDb::Connection()
{
    return pg_ ? pg_->Connection() : sqlite_->Connection();
}

QString InstalledDb::ConnectionString() const
{
    return pg_ ? pg_->ConnectionString() : sqlite_->ConnectionString();
}

std::unique_ptr<db::Connection> InstalledDb::OpenAnother() const
{
    auto cn = std::make_unique<db::Connection>();
    cn->Open(ConnectionString());
    return cn;
}

} // namespace schematest
