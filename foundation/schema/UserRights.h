#pragma once
// Users' rights and the per-user restriction to granted insured parties.
//
// A user's rights are upper-case letters in usuarios.us_perminew, one per right; a right
// holds when its letter stands anywhere in the text. The user editor writes the letters
// of the ticked boxes in the order of UserRight below ("CSTLAMUI" for all of them).

#include <QList>
#include <QString>

namespace schema {

enum class UserRight : char {
    Connection = 'C',        // "Conexão": the connection toolbar button
    Select = 'S',            // "Selecionar": the files-to-send button
    Query = 'T',             // "Consultar": the query button
    Log = 'L',               // "Log": the log button
    RemoteConfig = 'A',      // "Conf. Remoto": the scheduler configuration button
    ConnectionConfig = 'M',  // "Conf. Conexão": the connection configuration button
    Users = 'U',             // "Usuários": the users button
    Export = 'I',            // "Exportação": the export button of the endorsement search
};

// Every right, in the editor's order.
const QList<UserRight>& AllUserRights();
inline const QString kAllUserRightLetters = QStringLiteral("CSTLAMUI");

// The built-in first user, who always sees every insured party and group, and the user
// who sees the traffic query's extra view button.
inline const QString kBuiltInUser = QStringLiteral("BASE");
inline const QString kAdminUser = QStringLiteral("ADMIN");

bool HasUserRight(const QString& perminew, UserRight right);
// The letters of the given rights in the editor's order, each once.
QString UserRightLetters(const QList<UserRight>& rights);

// The per-user restriction: on when the parameters row's pa_userseg is "S" and the user
// is not the built-in user; lists of insured parties, endorsements and groups are then
// limited to what the user was granted.
bool UserRestricted(const QString& paUserseg, const QString& user);

// SQL conditions for restricted lists, each with one "?" to bind to the user's name:
//  - an insured party (or an endorsement of one) whose mailbox and company number are the
//    given column expressions is granted to the user in ususegurado;
//  - a group belongs to the user (gr_usu_ult_atz).
QString GrantedPartyCondition(const QString& mailboxColumn, const QString& companyColumn);
QString OwnGroupCondition();

} // namespace schema
