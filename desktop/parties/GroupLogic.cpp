/*
 * Builds the SQL behind the group list and its editor, and deletes or saves a group on the
 * connection it is given. The statement builders run nothing; they return text and parameters, and
 * the parameters must stand in the order of the question marks. DeleteGroup and SaveGroup each run
 * one transaction, and on a std::exception they roll back and return the text made by SaveError
 * instead of throwing. SaveGroup checks neither the name nor the number of members, so
 * GroupSaveRefusal has to be asked first.
 */
#include "GroupLogic.h"

#include "Counters.h"
#include "Database.h"
#include "DbError.h"
#include "InstallTables.h"
#include "UserRights.h"

#include <QRegularExpression>

namespace parties {

using browser::SqlCondition;
using browser::SqlStatement;

using platform::Value;

namespace {

// An error that carries a number shows it; any other exception gets the number 0, so the message
// keeps one form.
QString SaveError(const std::exception& e) {
    if (auto* n = dynamic_cast<const platform::NumberedError*>(&e))
        return QStringLiteral("Erro: %1 - %2").arg(n->Number()).arg(n->Text());
    return QStringLiteral("Erro: 0 - %1").arg(platform::ErrorText(e));
}

// Swallows a failure of the rollback itself, so the error that caused it is the one reported. The
// InTransaction test covers a begin that failed and left nothing to roll back.
void Rollback(db::Connection& cn) {
    try {
        if (cn.InTransaction()) cn.RollbackTrans();
    } catch (const std::exception&) {
    }
}

} // namespace

SqlCondition GroupRestriction(const QString& restriction, const QString& user) {
    if (!schema::UserRestricted(restriction, user)) return {};
    return {schema::OwnGroupCondition(), {Value(user)}};
}

QString DeleteGroup(db::Connection& cn, const QString& code) {
    try {
        cn.BeginTrans();
        // The row counts aren't looked at, so a code that no group has also ends in success.
        cn.ExecuteNonQuery("delete from grupo_item where gi_cd_grupo = ?", {code});
        cn.ExecuteNonQuery("delete from grupo where gr_cd_grupo = ?", {code});
        cn.CommitTrans();
        return {};
    } catch (const std::exception& e) {
        Rollback(cn);
        return SaveError(e);
    }
}

// For an existing group and a restricted user both conditions apply, and the parameters are code,
// then user. Swapping the two blocks is fine only if condition and parameter move together.
SqlStatement CandidateStatement(bool newGroup, const QString& code, bool restricted, const QString& user) {
    SqlStatement s{"select sg_fantasia, sg_cxpostal, sg_cgc_averbacao from segurados", {}};
    QStringList where;
    // Kept apart by the pair itself (not by joined keys, which a NULL would empty).
    if (!newGroup) {
        where << "not exists (select 1 from grupo_item where gi_cd_grupo = ? "
                 "and gi_cxpostal = sg_cxpostal and gi_cgc_averba = sg_cgc_averbacao)";
        s.params << code;
    }
    if (restricted) {
        where << schema::GrantedPartyCondition("sg_cxpostal", "sg_cgc_averbacao");
        s.params << user;
    }
    if (!where.isEmpty()) s.sql += " where " + where.join(" and ");
    s.sql += " order by sg_fantasia";
    return s;
}

// The inner joins mean that a group with no surviving member gives no row at all, and so no name
// either.
SqlStatement MemberStatement(const QString& code) {
    return {"select gr_nome, gi_cxpostal, gi_cgc_averba, sg_fantasia from grupo, grupo_item, segurados "
            "where gr_cd_grupo = ? and gi_cd_grupo = gr_cd_grupo and gi_cxpostal = sg_cxpostal "
            "and gi_cgc_averba = sg_cgc_averbacao order by sg_fantasia",
            {code}};
}

QString GroupSaveRefusal(const QString& name, qint64 members) {
    if (name.isEmpty()) return QString::fromUtf8("Erro. Nome do grupo não informado.");
    if (members == 0) return QString::fromUtf8("Erro.Nenhum segurado selecionado para o grupo.");
    return {};
}

GroupSaveResult SaveGroup(db::Connection& cn, bool isNew, const QString& code, const QString& name,
                          const QList<GroupParty>& members, const QString& user) {
    GroupSaveResult result;
    // A function of the database can't be bound as a value, so its text is joined into the
    // statements below.
    const QString now = SqlNowFunction();
    try {
        // A new group under the counter's lock; a rewrite under its group's lock, so a second
        // workstation's rewrite waits and then replaces this one whole.
        if (isNew)
            cn.BeginWriteTrans();
        else
            cn.BeginLockedTrans(QStringLiteral("grupo:") + code);
        if (isNew) {
            // The code first (the counter's lock opens the transaction); a code that grupo
            // already holds, left by the counter's wrap, is passed over.
            result.code = schema::TakeGroupCode(cn);
            // With n groups stored, n + 1 different codes must include a free one, which bounds
            // the search: 3 groups allow at most 4 looks.
            const qint64 held = cn.Execute("select count(*) from grupo")[0].ToInt64();
            for (qint64 i = 0; i <= held; ++i) {
                if (cn.Execute("select count(*) from grupo where gr_cd_grupo = ?", {result.code})[0].ToInt64() == 0)
                    break;
                result.code = schema::TakeGroupCode(cn);
            }
            cn.ExecuteNonQuery("insert into grupo (gr_cd_grupo, gr_nome, gr_data_ult_atz, gr_usu_ult_atz) values (?, ?, " +
                                   now + ", ?)",
                               {result.code, name.toUpper(), user});
        } else {
            // The grupo row isn't touched on this path, so the name argument has no effect on an
            // existing group.
            result.code = code;
            cn.ExecuteNonQuery("delete from grupo_item where gi_cd_grupo = ?", {code});
        }
        for (const GroupParty& m : members)
            cn.ExecuteNonQuery("insert into grupo_item (gi_cd_grupo, gi_cxpostal, gi_cgc_averba, gi_data_ult_atz, "
                               "gi_usu_ult_atz) values (?, ?, ?, " + now + ", ?)",
                               {result.code, m.mailbox, m.company, user});
        cn.CommitTrans();
        result.ok = true;
    } catch (const std::exception& e) {
        Rollback(cn);
        // The code may already be filled in although the rollback gave it up, so a caller must
        // look at ok before using it.
        result.ok = false;
        result.message = SaveError(e);
    }
    return result;
}

int TextColumnWidth(const QString& table, const QString& column) {
    static const QRegularExpression varchar(QStringLiteral("^varchar\\((\\d+)\\)$"));
    for (const schema::InstallTable& t : schema::InstallTables()) {
        if (t.name.compare(table, Qt::CaseInsensitive) != 0) continue;
        for (const schema::InstallColumn& c : t.columns) {
            if (c.column.name.compare(column, Qt::CaseInsensitive) != 0) continue;
            // The PostgreSQL type is read first and the other one when it is empty. "varchar(40)"
            // gives 40; a type without a declared width, such as "text", gives 0.
            const auto m = varchar.match(c.column.type.pg.isEmpty() ? c.column.type.acc : c.column.type.pg);
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        }
    }
    return 0;
}

} // namespace parties
