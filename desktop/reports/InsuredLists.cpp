/*
 * Reads the insured parties and groups a user may pick from, in display order. Both queries start
 * unrestricted and gain a where clause, with the user's name bound, when schema::UserRestricted
 * says so; null columns arrive as empty strings.
 */
#include "InsuredLists.h"

#include "FuncUtils.h"
#include "UserRights.h"

namespace reports {

namespace {

QString Text(const platform::Value& v) { return v.IsNull() ? QString() : v.ToString(); }

} // namespace

QList<InsuredParty> VisibleParties(db::Connection& cn, const QString& user, const QString& restriction) {
    QString sql = "select sg_cxpostal, sg_fantasia, sg_cgc_averbacao, sg_cgc_seguradora from segurados";
    QList<platform::Value> params;
    if (schema::UserRestricted(restriction, user)) {
        sql += " where " + schema::GrantedPartyCondition("sg_cxpostal", "sg_cgc_averbacao");
        params << user;
    }
    sql += " order by sg_fantasia, sg_cxpostal, sg_cgc_averbacao";
    QList<InsuredParty> parties;
    for (db::Recordset rs = cn.Execute(sql, params); !rs.Eof(); rs.MoveNext())
        parties.append({Text(rs["sg_fantasia"]), Text(rs["sg_cxpostal"]), Text(rs["sg_cgc_averbacao"]),
                        Text(rs["sg_cgc_seguradora"])});
    return parties;
}

QList<InsuredGroup> VisibleGroups(db::Connection& cn, const QString& user, const QString& restriction) {
    QString sql = "select gr_nome, gr_cd_grupo from grupo";
    QList<platform::Value> params;
    if (schema::UserRestricted(restriction, user)) {
        // The double negation drops a group as soon as one member is not granted: with members A
        // and B and only A granted, B makes the subquery return a row. A group without members
        // passes.
        sql += " where " + schema::OwnGroupCondition() +
               " and not exists (select 1 from grupo_item where gi_cd_grupo = gr_cd_grupo and not " +
               schema::GrantedPartyCondition("gi_cxpostal", "gi_cgc_averba") + ")";
        // The name is bound twice, first for the own-group condition and then for the
        // granted-party condition.
        params << user << user;
    }
    sql += " order by gr_nome, gr_cd_grupo";
    QList<InsuredGroup> groups;
    for (db::Recordset rs = cn.Execute(sql, params); !rs.Eof(); rs.MoveNext())
        groups.append({Text(rs["gr_nome"]), Text(rs["gr_cd_grupo"])});
    return groups;
}

QString PartyEntry(const InsuredParty& party) { return FixedWidth(party.name, 15) + "-" + party.mailbox; }

} // namespace reports
