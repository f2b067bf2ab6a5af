/*
 * Reads and writes the usuarios table for the user editor. CheckUserName is the gate the
 * insertion, the change and the deletion pass first: its refusal comes back as a UserSaveResult
 * with ok false, while a database failure leaves as an exception. Only the insertion needs a
 * transaction; the other two are one statement each.
 */
#include "UsuariosLogic.h"

#include "DbError.h"
#include "UserPassword.h"

namespace mainwin {

QStringList ListUsers(db::Connection& cn)
{
    QStringList names;
    for (auto rs = cn.Execute("select us_usuario from usuarios order by us_usuario"); !rs.Eof(); rs.MoveNext())
        names << rs[0].ToString();
    return names;
}

StoredUser ReadUser(db::Connection& cn, const QString& name)
{
    auto rs = cn.Execute("select us_perminew from usuarios where us_usuario = ?", {name});
    if (rs.Eof()) return {};
    return {true, rs[0].ToString().trimmed()};
}

// Blankness is judged on the trimmed name but length on the name as typed, so 15 letters and a
// trailing space count 16 and are refused. The table is read last, and only for an insertion.
QString CheckUserName(db::Connection& cn, const QString& name, bool inserting)
{
    if (name.trimmed().isEmpty()) return QString::fromUtf8(usermsg::kBlankName);
    if (name.size() > kUserNameMaxLength) return QString::fromUtf8(usermsg::kTooLong);
    if (inserting && ReadUser(cn, name).found) return QString::fromUtf8(usermsg::kDuplicate);
    return {};
}

UserSaveResult InsertUser(db::Connection& cn, const UserInput& input)
{
    if (const QString refusal = CheckUserName(cn, input.name, true); !refusal.isEmpty()) return {false, refusal};
    // Hashed before the transaction opens, so the lock is not held meanwhile.
    const QString hash = schema::HashUserPassword(input.password);
    // The check again and the insert under the name's lock: a second workstation saving
    // the same new user waits here, then finds it.
    cn.BeginLockedTrans(QStringLiteral("usuarios:") + input.name);
    try {
        const QString refusal = CheckUserName(cn, input.name, true);
        if (refusal.isEmpty())
            cn.ExecuteNonQuery(
                "insert into usuarios (us_usuario, us_senha, us_perminew, us_acertaPermi) values (?, ?, ?, 'OK')",
                {input.name, hash, input.rights});
        // Commits on a refusal too: nothing was inserted then, but the transaction must end before
        // the return.
        cn.CommitTrans();
        if (!refusal.isEmpty()) return {false, refusal};
    } catch (...) {
        // The failure may have closed the connection or ended the transaction. An error of the
        // rollback itself is dropped, so that the caller gets the first one.
        if (cn.IsOpen() && cn.InTransaction()) {
            try { cn.RollbackTrans(); } catch (const db::Error&) {}
        }
        throw;
    }
    return {true, {}};
}

UserSaveResult UpdateUser(db::Connection& cn, const UserInput& input)
{
    const QString refusal = CheckUserName(cn, input.name, false);
    if (!refusal.isEmpty()) return {false, refusal};
    // An empty password leaves us_senha out of the statement; hashing the empty text would
    // overwrite the stored one.
    if (input.password.isEmpty())
        cn.ExecuteNonQuery("update usuarios set us_perminew = ?, us_acertaPermi = 'OK' where us_usuario = ?",
                           {input.rights, input.name});
    else
        cn.ExecuteNonQuery(
            "update usuarios set us_senha = ?, us_perminew = ?, us_acertaPermi = 'OK' where us_usuario = ?",
            {schema::HashUserPassword(input.password), input.rights, input.name});
    return {true, {}};
}

UserSaveResult DeleteUser(db::Connection& cn, const QString& name)
{
    const QString refusal = CheckUserName(cn, name, false);
    if (!refusal.isEmpty()) return {false, refusal};
    cn.ExecuteNonQuery("delete from usuarios where us_usuario = ?", {name});
    return {true, {}};
}

} // namespace mainwin
