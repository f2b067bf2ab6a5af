/*
 * Reads one schedule for the carriers' editor, and the operations that can still be added to it. A
 * schedule is several tabprogramacao lines under one code, one for each operation, so the day rule
 * is taken from one line while the operations are gathered from them all.
 */
#include "CarrierSchedule.h"

namespace schedules {

namespace {

QString Text(const platform::Value& v) { return v.IsNull() || v.IsEmpty() ? QString() : v.ToString(); }

// The statement must select the code first and the description second, and hold exactly one
// placeholder, for the schedule code.
QList<OperationRow> Operations(db::Connection& cn, const QString& sql, const QString& code) {
    QList<OperationRow> rows;
    for (db::Recordset rs = cn.Execute(sql, {code}); !rs.Eof(); rs.MoveNext())
        rows.append({Text(rs.Field(0)), Text(rs.Field(1))});
    return rows;
}

} // namespace

CarrierSchedule LoadCarrierSchedule(db::Connection& cn, const QString& code) {
    CarrierSchedule s;
    bool first = true;
    for (db::Recordset rs = cn.Execute(QStringLiteral("select pg_tp_prog, pg_dia, pg_cd_operacao from tabprogramacao "
                                                      "where pg_cd_prog = ?"),
                                       {code});
         !rs.Eof(); rs.MoveNext()) {
        // The lines are taken to repeat the same kind and day, so the first one is enough. An
        // unknown code has no lines and leaves the defaults.
        if (first) {
            s.kind = Text(rs.Field(0));
            s.day = Text(rs.Field(1));
            first = false;
        }
        // Tested on every line, not just the first: lines "12" and "980" set the mark whatever
        // their order.
        if (Text(rs.Field(2)) == QLatin1String("980")) s.autoExport = true;
    }
    for (db::Recordset rs = cn.Execute(QStringLiteral("select hr_hora from tabhorario where hr_cd_prog = ?"), {code});
         !rs.Eof(); rs.MoveNext())
        s.times << Text(rs.Field(0));
    // The grouping lists an operation once even if two lines hold it.
    s.operations = Operations(
        cn,
        QStringLiteral("select taboperacao.oe_cd_operacao, taboperacao.oe_ds_operacao from taboperacao, tabprogramacao "
                       "where tabprogramacao.pg_cd_prog = ? and tabprogramacao.pg_cd_operacao = taboperacao.oe_cd_operacao "
                       "and taboperacao.oe_tipo is not null group by taboperacao.oe_cd_operacao, "
                       "taboperacao.oe_ds_operacao order by oe_ds_operacao"),
        code);
    return s;
}

QList<OperationRow> AvailableOperations(db::Connection& cn, const QString& code) {
    return Operations(cn,
                      QStringLiteral("select oe_cd_operacao, oe_ds_operacao from taboperacao where oe_cd_operacao not in "
                                     "(select pg_cd_operacao from tabprogramacao where pg_cd_prog = ?) and "
                                     "taboperacao.oe_tipo is not null group by oe_cd_operacao, oe_ds_operacao "
                                     "order by oe_ds_operacao"),
                      code);
}

} // namespace schedules
