/*
 * Uses a time stored in the parameters row as a lock on the statistics report. The stored claim is
 * read, judged by StatisticsClaimFree, then replaced by an update that still expects the value
 * read. ReleaseStatisticsClaim clears it afterwards; a claim left behind lapses by its age.
 */
#include "Parameters.h"

namespace schema {

namespace {

constexpr int kClaimMinutes = 5;
// Losing the race means another workstation has just claimed; one more reading judges
// its claim. More rounds only guard against a database that keeps changing the value.
constexpr int kClaimAttempts = 10;

int MinuteOfDay(const QTime& t)
{
    return t.hour() * 60 + t.minute();
}

} // namespace

bool scheduler_state::IsInactive(const QString& stored)
{
    const QString state = stored.trimmed();
    return state == kInactive || state == kHalted;
}

bool StatisticsClaimFree(const platform::Value& stored, const QDateTime& now)
{
    if (stored.IsNull() || stored.IsEmpty() || stored.ToString().trimmed().isEmpty())
        return true;
    const QDateTime claimed = stored.ToDateTime();
    if (!claimed.isValid() || claimed.date() < now.date())
        return true;
    // Seconds do not count: a claim of 10:00 still holds at 10:04:59 (difference 4) and is free at
    // 10:05:00 (difference 5).
    return MinuteOfDay(now.time()) - MinuteOfDay(claimed.time()) >= kClaimMinutes;
}

bool verHoraemissaoRelEstatis(db::Connection& cn, const QDateTime& now)
{
    const QDateTime claim(now.date(), QTime(now.time().hour(), now.time().minute()));
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        platform::Value stored;
        {
            db::Recordset rs = cn.Execute(QStringLiteral("select pa_emissao_relEstati from parametros"));
            if (rs.Eof())
                return false;
            stored = rs.Field(0);
        }
        if (!StatisticsClaimFree(stored, now))
            return false;
        // Null needs its own statement, since "= null" matches no row in SQL. In both, zero
        // changed rows means that the value moved after it was read.
        const qint64 changed = stored.IsNull() || stored.IsEmpty()
            ? cn.ExecuteNonQuery(QStringLiteral("update parametros set pa_emissao_relEstati = ? "
                                                "where pa_emissao_relEstati is null"),
                                 {claim})
            : cn.ExecuteNonQuery(QStringLiteral("update parametros set pa_emissao_relEstati = ? "
                                                "where pa_emissao_relEstati = ?"),
                                 {claim, stored});
        if (changed != 0)
            return true;
    }
    return false;
}

void ReleaseStatisticsClaim(db::Connection& cn)
{
    // No owner is checked: call this only after a successful claim, or another workstation's claim
    // is cleared.
    cn.ExecuteNonQuery(QStringLiteral("update parametros set pa_emissao_relEstati=null"));
}

} // namespace schema
