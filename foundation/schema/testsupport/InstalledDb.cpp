/*
 * Creates a database from its install script, optionally upgrades it, and holds the connection
 * that tests work through. The constructor takes one of two paths, and afterwards either pg_ or
 * access_ is set, which the accessors use to choose their source. The global kind flags are shared
 * by the whole process, so two of these objects should not overlap: the end of one resets the
 * globals for the other.
 */
#include "InstalledDb.h"

#include "Globals.h"
#include "InstallTables.h"
#include "NewDatabase.h"
#include "SchemaUpgrade.h"

#include <QFile>
#include <stdexcept>

namespace dbtest {

QString ProgramFile(const QString& name)
{
    // The macro must expand to a string literal, since it is joined with "/" at compile time.
    return QStringLiteral(MERVAN_PROGRAM_DIR "/") + name;
}

std::unique_ptr<QProcess> StartProgram(const QString& name, const QString& home, const QStringList& args)
{
    auto p = std::make_unique<QProcess>();
    // Starts from the parent's environment, so only the four variables below differ in the child.
    // It has to be set before start() to take effect.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MERVAN_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", "pt_BR.UTF-8");
    env.insert("LC_ALL", "pt_BR.UTF-8");
    p->setProcessEnvironment(env);
    p->start(ProgramFile(name), args);
    // start() does not wait, so a program that cannot be started shows only when the caller waits
    // for it. Destroying the QProcess kills a child that is still running.
    return p;
}

QString InstallScript(const QString& name)
{
    QFile f(ProgramFile(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("missing install script " + f.fileName()).toStdString());
    return QString::fromUtf8(f.readAll());
}

InstalledDb::InstalledDb(Kind kind, Stage stage, const QString& accessFolder) : kind_(kind)
{
    // Comes before the kind flag is set, because the destructor relies on this same call to clear
    // that flag.
    ResetGlobals();
    if (kind == Kind::PostgreSql) {
        IsPostgreSql = true;
        pg_ = std::make_unique<PgTestDatabase>();
        pg_->Connection().Execute(InstallScript(schema::InstallScriptName(DbKind::PostgreSql)));
    } else {
        IsAccess = true;
        QString folder = accessFolder;
        if (folder.isEmpty()) {
            // Held as a member because QTemporaryDir deletes its folder when destroyed; a folder
            // passed in by the caller is left in place.
            accessDir_ = std::make_unique<QTemporaryDir>();
            folder = accessDir_->path();
        }
        // As the installation makes it (mervan-newdb).
        const QString file = folder + QStringLiteral("/mervan.mdb");
        const QString script = InstallScript(schema::InstallScriptName(DbKind::Access));
        const QString failure = schema::CreateAccessDatabase(file, script);
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        accessConnectionString_ = schema::AccessConnectionString(file);
        access_ = std::make_unique<db::Connection>();
        access_->Open(accessConnectionString_);
    }
    if (stage == Stage::Upgraded)
        schema::UpgradeSchema(Connection());
}

InstalledDb::~InstalledDb()
{
    // Null on PostgreSQL. The Access connection is closed before accessDir_ removes the folder
    // that holds its file.
    if (access_)
        access_->Close();
    ResetGlobals();
}

db::Connection& InstalledDb::Connection()
{
    return pg_ ? pg_->Connection() : *access_;
}

QString InstalledDb::ConnectionString() const
{
    return pg_ ? pg_->ConnectionString() : accessConnectionString_;
}

std::unique_ptr<db::Connection> InstalledDb::OpenAnother() const
{
    auto cn = std::make_unique<db::Connection>();
    cn->Open(ConnectionString());
    return cn;
}

const PgTestDatabase& InstalledDb::Pg() const
{
    // Only the PostgreSQL path creates pg_, so asking on the other kind is a mistake in the test
    // and raises an error.
    if (!pg_)
        throw std::logic_error("InstalledDb::Pg() on an Access-kind database");
    return *pg_;
}

} // namespace dbtest
