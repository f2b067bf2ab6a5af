/*
 * Maps the four options of the parametros row between "S"/"N" text and the booleans of
 * SystemProperties, and decides who may change them. Reading needs no transaction; storing looks
 * at the table and writes under one lock. SaveProperties refreshes the running program's
 * InsuredRestriction only after the store has succeeded.
 */
#include "PropertiesLogic.h"

#include "ProgramState.h"
#include "UserRights.h"

namespace mainwin {

namespace {

bool Ticked(const platform::Value& v) { return v.ToString().trimmed() != QLatin1String("N"); }
QString Flag(bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

bool MayOpenProperties()
{
    return CurrentUser == schema::kBuiltInUser || schema::HasUserRight(UserRights, schema::UserRight::Users);
}

SystemProperties ReadProperties(db::Connection& cn)
{
    auto rs = cn.Execute("select pa_averba, pa_vercxpostal, pa_envialogs, pa_userseg from parametros");
    if (rs.Eof()) return {};
    // The values are matched by position, so the select list, this list and the fields of
    // SystemProperties must keep one order.
    return {Ticked(rs[0]), Ticked(rs[1]), Ticked(rs[2]), Ticked(rs[3])};
}

void StoreProperties(db::Connection& cn, const SystemProperties& p)
{
    const QList<platform::Value> values{Flag(p.averba), Flag(p.verCxPostal), Flag(p.enviaLogs), Flag(p.userSeg)};
    cn.BeginLockedTrans(QStringLiteral("parametros"));
    try {
        if (cn.Execute("select count(*) from parametros")[0].ToInt64() == 0)
            cn.ExecuteNonQuery(
                "Insert into parametros (pa_averba,pa_vercxpostal,pa_envialogs,pa_userseg) values (?, ?, ?, ?)", values);
        else
            cn.ExecuteNonQuery(
                "update parametros set pa_averba = ?, pa_vercxpostal = ?, pa_envialogs = ?, pa_userseg = ?", values);
        cn.CommitTrans();
    } catch (...) {
        if (cn.IsOpen() && cn.InTransaction()) {
            // A failing rollback is swallowed so that the caller gets the original error.
            try { cn.RollbackTrans(); } catch (const db::Error&) {}
        }
        throw;
    }
}

void SaveProperties(db::Connection& cn, const SystemProperties& p)
{
    StoreProperties(cn, p);
    InsuredRestriction = Flag(p.userSeg);
}

} // namespace mainwin
