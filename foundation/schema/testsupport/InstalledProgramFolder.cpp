/*
 * Sets up a temporary program folder, installs a database for it, and then writes the ini files
 * that lead programs to that database. The database comes first because the PostgreSQL settings
 * are read from it.
 */
#include "InstalledProgramFolder.h"

#include "Scramble.h"

#include <QDir>

namespace dbtest {

InstalledProgramFolder::InstalledProgramFolder(InstalledDb::Kind kind) : kind_(kind) {
    QDir(home_.Path()).mkdir("LOG");
    {
        testsupport::ScriptedMsgBoxes boxes;  // the upgrade's boxes, if any
        db_ = std::make_unique<InstalledDb>(kind, InstalledDb::Stage::Upgraded, home_.Path());
    }
    if (kind == InstalledDb::Kind::PostgreSql) {
        const PgTestDatabase& pg = db_->Pg();
        // The user and password are written through EncodeText, while server and database name
        // stay plain; the port goes to instalacao.ini below.
        home_.Write("mervan.ini", ("SERVER = " + PgHost() + "\r\nDATABASE = " + pg.Name() + "\r\nUSER = " +
                                   EncodeText(pg.User()) + "\r\nPASS = " + EncodeText(pg.Password()) + "\r\n")
                                      .toLatin1());
        home_.Write("instalacao.ini", "PGPORT = " + QByteArray::number(PgPort()) + "\r\n");
    } else {
        home_.Write("mervan.ini", "SERVER = local\r\nTIPOSERVER = ACCESS\r\n");
    }
}

// Lets go of the database while home_ still exists, since the Access file lies in that folder.
InstalledProgramFolder::~InstalledProgramFolder() { db_.reset(); }

void InstalledProgramFolder::InsertRow(const QString& table, const QMap<QString, platform::Value>& columns) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
    Db().ExecuteNonQuery("INSERT INTO " + table + " (" + columns.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")",
                         columns.values());
}

} // namespace dbtest
