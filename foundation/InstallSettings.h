#pragma once
// The installation's built-in settings: values the programs need that are neither in
// mervan.ini nor in the database, such as default passwords. They live in one place, the
// file "instalacao.ini" beside the programs (lines "KEY = value", keys in any case), and
// each has the default value the installation has always used. They are never logged or
// shown.

#include <QString>

// The names of the settings, with their defaults.
namespace installsettings {
// Password of the database user when mervan.ini holds none, and of the Access file.
inline constexpr const char* kDbPassword = "DBPASSWORD";            // default "pirnek"
// Password of the PostgreSQL superuser that creates the user and the database.
inline constexpr const char* kPgSuperPassword = "PGSUPERPASSWORD";  // default "vantrice"
} // namespace installsettings

// The setting's value from instalacao.ini, or its default when the file or the key is
// missing (or the value empty).
QString InstallSetting(const char* key);

// Shorthands for the two passwords.
QString DefaultDbPassword();
QString PgSuperuserPassword();
