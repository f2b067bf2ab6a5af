#pragma once
// A new, empty Access-kind file database (mervan.mdb, an SQLite file) with the base
// tables of the Access kind, for a new installation of the carriers' edition: the file
// that the installation otherwise supplies. The schema upgrade extends it at the first
// log-on as it extends any other database.

#include <QString>

namespace schema {

// The first-install script of the Access kind, written beside the programs.
inline const QString kAccessScriptName = QStringLiteral("mervan_access.sql");

// The connection string of an Access file database (the suite's form, with the file in
// Windows form and the installation's Access password).
QString AccessConnectionString(const QString& file);

// Creates `file` and runs `script` (statements separated by ";") on it. Refuses, without
// touching anything, when the file exists already; on a failure the half-made file is
// removed. Returns an empty text on success, else the message saying what failed.
QString CreateAccessDatabase(const QString& file, const QString& script);

// The same with the script read from `scriptFile`.
QString CreateAccessDatabaseFromFile(const QString& file, const QString& scriptFile);

} // namespace schema
