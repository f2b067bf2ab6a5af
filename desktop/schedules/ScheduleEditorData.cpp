/*
 * Runs the read-only queries behind the schedule editor and turns their rows into plain structs
 * and lists. Each function works on the connection it is given and keeps nothing between calls.
 * GroupCondition supplies the filter for the operation lists and for the count of automated
 * operations, so they agree on what belongs to a group. Database errors are not caught here and
 * reach the caller.
 */
#include "ScheduleEditorData.h"

namespace schedules {

namespace {

QString GroupCondition(OperationGroup group, bool unlocked) {
    if (group == OperationGroup::WithKind) return QStringLiteral("oe_tipo is not null");
    if (group == OperationGroup::Automated)
        return QStringLiteral("(oe_tipo is not null and oe_tipo <> '' and oe_tipo <> ' ' and oe_tipo <> 'C')");
    QString c = QStringLiteral("oe_tipo is null or oe_tipo = '' or oe_tipo = ' '");
    if (unlocked) c += QStringLiteral(" or oe_tipo = 'C'");
    // The brackets matter: callers append "and ...", which binds tighter than "or" and would
    // otherwise restrict only the last alternative.
    return QLatin1Char('(') + c + QLatin1Char(')');
}

} // namespace

StoredSchedule ReadStoredSchedule(db::Connection& cn, const QString& code) {
    StoredSchedule s;
    {
        db::Recordset rs = cn.Execute(QStringLiteral("select pg_tp_prog, pg_dia, pg_cd_operacao from tabprogramacao "
                                                     "where pg_cd_prog = ?"),
                                      {code});
        // Kind and day come from the first row only, but every row is visited, since any of them
        // may carry operation 980.
        for (bool first = true; !rs.Eof(); rs.MoveNext(), first = false) {
            if (first) {
                s.kind = rs.Field(0).ToString().trimmed();
                s.day = rs.Field(1).ToString().trimmed();
            }
            if (rs.Field(2).ToString().trimmed() == QLatin1String("980")) s.autoExport = true;
        }
    }
    db::Recordset rs = cn.Execute(QStringLiteral("select hr_hora from tabhorario where hr_cd_prog = ?"), {code});
    for (; !rs.Eof(); rs.MoveNext()) s.times << rs.Field(0).ToString();
    return s;
}

// The chosen and offered lists differ only in "in" against "not in" over the same subquery.
QList<OperationLine> ScheduleOperations(db::Connection& cn, const QString& code, OperationGroup group,
                                        bool unlocked, bool chosen) {
    const QString sql =
        QStringLiteral("select distinct oe_cd_operacao, oe_ds_operacao from taboperacao where ") +
        GroupCondition(group, unlocked) + QStringLiteral(" and oe_cd_operacao ") +
        (chosen ? QStringLiteral("in") : QStringLiteral("not in")) +
        QStringLiteral(" (select pg_cd_operacao from tabprogramacao where pg_cd_prog = ?) "
                       "order by oe_ds_operacao, oe_cd_operacao");
    QList<OperationLine> lines;
    db::Recordset rs = cn.Execute(sql, {code});
    for (; !rs.Eof(); rs.MoveNext()) lines << OperationLine{rs.Field(0).ToString(), rs.Field(1).ToString()};
    return lines;
}

bool ExportOperationsRegistered(db::Connection& cn) {
    // count(*) yields one row even for an empty table, so it is read without an Eof test.
    return cn.Execute(QStringLiteral("select count(*) from taboperacao where oe_exp = 'S'"))[0].ToInt64() > 0;
}

bool AutomatedOperationsRegistered(db::Connection& cn) {
    return cn.Execute(QStringLiteral("select count(*) from taboperacao where ") +
                      GroupCondition(OperationGroup::Automated, false))[0]
               .ToInt64() > 0;
}

CleanupSetting ReadCleanupSetting(db::Connection& cn) {
    CleanupSetting c;
    db::Recordset rs = cn.Execute(QStringLiteral("select pa_limpeza, pa_periodo_limpeza from parametros"));
    if (rs.Eof()) return c;
    c.active = rs.Field(0).ToString().trimmed() == QLatin1String("S");
    const platform::Value period = rs.Field(1);
    // A null or blank period leaves months unset, which stays distinct from a stored 0.
    if (!period.IsNull() && !period.ToString().trimmed().isEmpty()) c.months = int(period.ToInt64());
    return c;
}

std::optional<QDate> LatestEndorsementSent(db::Connection& cn) {
    const platform::Value v = cn.Execute(QStringLiteral("select max(av_data_envio) from averbacao"))[0];
    // max() over no rows gives null, not an empty result.
    if (v.IsNull()) return std::nullopt;
    const QDate d = v.ToDateTime().date();
    if (!d.isValid()) return std::nullopt;
    return d;
}

} // namespace schedules
