#pragma once
// The users' log-on passwords (usuarios.us_senha). A password is stored as a salted, slow
// hash: "$pbkdf2-sha256$<iterations>$<salt>$<key>", salt and key in base64, the key
// derived from the password's UTF-8 text with PBKDF2-HMAC-SHA256. Rows written before
// hold the password in the reversible scramble; such a value still logs on, and the
// log-on then rewrites it as a hash.

#include "Connection.h"

#include <QString>

namespace schema {

// A new hash of the password, with a fresh random salt.
QString HashUserPassword(const QString& password);

// Whether a stored value is a hash of this form (rather than a scrambled password).
bool IsPasswordHash(const QString& stored);

struct PasswordCheck {
    bool matches = false;  // the typed password is the stored one
    bool rehash = false;   // it matched a scrambled value, which is to be rewritten
};

// Compares the typed password with the stored value exactly: against the hash, or
// against the unscrambled text of an older value (one that cannot be unscrambled
// matches nothing).
PasswordCheck CheckUserPassword(const QString& stored, const QString& typed);

// The log-on's check of a user: reads the user's us_senha (Null read as an empty text),
// checks the typed password and, when it matched a scrambled value, rewrites it as a hash
// (only over that same value, so a password changed meanwhile stays). False when the user
// does not exist or the password differs. Raises db::Error on a database failure.
bool CheckLogonPassword(db::Connection& cn, const QString& user, const QString& typed);

// The same check telling its outcome: no such user, a wrong password, or accepted (a
// scrambled value rewritten as a hash as above).
enum class LogonCheck { Accepted, NoSuchUser, WrongPassword };
LogonCheck CheckLogonUser(db::Connection& cn, const QString& user, const QString& typed);

} // namespace schema
