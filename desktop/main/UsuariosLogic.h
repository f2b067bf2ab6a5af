#pragma once
// What the user editor decides: the users listed, one user's stored rights, and inserting,
// changing and deleting a user. A password is stored only as HashUserPassword's hash and
// is never read back; values are bound. Raises db::Error on a database failure.

#include "Connection.h"

#include <QString>
#include <QStringList>

namespace mainwin {

namespace usermsg {
inline const char* const kConfirmInsert = "Confirma inclusão do usuario ?";
inline const char* const kConfirmUpdate = "Confirma alteração do usuario ?";
inline const char* const kConfirmDelete = "Deseja realmente excluir o usuario?";
inline const char* const kBlankName = "Nome não pode ser branco.";
inline const char* const kDuplicate = "Usuário já cadastrado.";
// A name longer than the column (the box takes no more; a caller without the box can).
inline const char* const kTooLong = "Nome do usuário com mais de 15 caracteres.";
} // namespace usermsg

// The longest user name (usuarios.us_usuario).
inline constexpr int kUserNameMaxLength = 15;

struct UserInput {
    QString name;      // as typed
    QString password;  // as typed; on a change, empty keeps the stored password
    QString rights;    // letters of the ticked boxes (UserRightLetters)
};

struct UserSaveResult {
    bool ok = false;
    QString message;   // the refusal to show (empty on success)
};

// The users' names, in order.
QStringList ListUsers(db::Connection& cn);
// The stored right letters of a user; found false when there is no such user.
struct StoredUser {
    bool found = false;
    QString rights;
};
StoredUser ReadUser(db::Connection& cn, const QString& name);

// The refusal of a name before anything is asked: blank, too long, or (for an insertion)
// one that exists. Empty when the name may be used.
QString CheckUserName(db::Connection& cn, const QString& name, bool inserting);

// "inclusão": the new user with its hashed password, the letters and us_acertaPermi "OK".
UserSaveResult InsertUser(db::Connection& cn, const UserInput& input);
// "alteração": the letters and, when one was typed, the password of an existing user.
UserSaveResult UpdateUser(db::Connection& cn, const UserInput& input);
// "exclusão": the user's usuarios row only.
UserSaveResult DeleteUser(db::Connection& cn, const QString& name);

} // namespace mainwin
