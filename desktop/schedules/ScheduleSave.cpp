#include "ScheduleSave.h"

#include "Counters.h"
#include "DbError.h"
#include "ScheduleRules.h"

namespace schedules {

namespace {

SaveOutcome Refusal(const QString& message, const QString& title = QString()) {
    SaveOutcome o;
    o.kind = SaveOutcome::Kind::Refused;
    o.message = message;
    o.title = title;
    return o;
}

SaveOutcome Failure(const platform::NumberedError& e) {
    SaveOutcome o;
    o.kind = SaveOutcome::Kind::Failed;
    o.message = kSaveErrorPrefix + QString::number(e.Number()) + QStringLiteral(" - ") + e.Text();
    return o;
}

void WriteCleanupSetting(db::Connection& main, const ScheduleEntry& e) {
    const QString period = e.period.trimmed();
    const qint64 months = period.isEmpty() ? 0 : LeadingNumber(period);
    main.ExecuteNonQuery(QStringLiteral("update parametros set pa_limpeza = ?, pa_periodo_limpeza = ?"),
                         {e.cleanupTicked ? QStringLiteral("S") : QStringLiteral("N"), platform::Value(months)});
}

} // namespace

QStringList KeptOperations(db::Connection& cn, const QString& code) {
    QStringList kept;
    db::Recordset rs = cn.Execute(
        QStringLiteral("select distinct pg_cd_operacao from tabprogramacao inner join taboperacao "
                       "on pg_cd_operacao = oe_cd_operacao where pg_cd_prog = ? and oe_tipo = 'C' "
                       "and oe_antes_cnx = 'N' order by pg_cd_operacao"),
        {code});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (kept.size() == 10)
            throw db::Error(9, QStringLiteral("Subscrito fora do intervalo"));
        kept << rs.Field(0).ToString();
    }
    return kept;
}

void DeleteSchedule(db::Connection& cn, const QString& code) {
    cn.BeginTrans();
    try {
        cn.ExecuteNonQuery(QStringLiteral("delete from tabhorario where hr_cd_prog = ?"), {code});
        cn.ExecuteNonQuery(QStringLiteral("delete from tabprogramacao where pg_cd_prog = ?"), {code});
        cn.CommitTrans();
    } catch (...) {
        if (cn.InTransaction()) cn.RollbackTrans();
        throw;
    }
}

SaveOutcome SaveSchedule(db::Connection& main, db::Connection& saving, const ScheduleEntry& e) {
    const QString period = e.period.trimmed();
    if (e.cleanupTicked && !period.isEmpty() && LeadingNumber(period) < 2) {
        SaveOutcome o = Refusal(QStringLiteral("O valor mínimo para o período das limpezas é de 2 meses"),
                                QStringLiteral("AVISO"));
        o.periodEmptied = true;
        return o;
    }
    if (e.cleanupTicked && period.isEmpty())
        return Refusal(QStringLiteral("É necessário escolher um período para a limpeza automátizada"),
                       QStringLiteral("Aviso"));
    try {
        WriteCleanupSetting(main, e);
    } catch (const db::Error& err) {
        return Failure(err);
    }
    if (e.exportTicked && e.exportOperations.isEmpty())
        return Refusal(QStringLiteral("Você solicitou a realização de exportação mas não escolheu nehuma "
                                      "operação de exportação."));
    const KindAndDay kd = ScheduleKindAndDay(e.dayOfMonth, e.date, e.weekdays);
    // A schedule that can never run is refused: day 00 and a date that does not exist.
    if (kd.kind == QLatin1String("M") && (kd.day == QLatin1String("00") || !DayOfMonthLeft(e.dayOfMonth)))
        return Refusal(kInvalidDay, QStringLiteral("Aviso"));
    if (kd.kind == QLatin1String("E") && !ParseDate(kd.day))
        return Refusal(kInvalidDate, QStringLiteral("Aviso"));
    if (kd.kind == QLatin1String("S") && kd.day.isEmpty())
        return Refusal(QStringLiteral("Dia(s) de programação não selecionado(s)!"), QStringLiteral("Aviso"));
    if (e.times.isEmpty())
        return Refusal(QStringLiteral("Horario não selecionado"), QStringLiteral("Aviso"));

    SaveOutcome done;
    try {
        saving.BeginTrans();
        QStringList kept;
        QString code = e.code;
        if (!code.isEmpty()) {
            if (!e.unlocked) kept = KeptOperations(saving, code);
            saving.ExecuteNonQuery(QStringLiteral("delete from tabhorario where hr_cd_prog = ?"), {code});
            saving.ExecuteNonQuery(QStringLiteral("delete from tabprogramacao where pg_cd_prog = ?"), {code});
        } else {
            code = schema::TakeScheduleCode(saving);
        }
        auto operation = [&](const QString& op) {
            saving.ExecuteNonQuery(QStringLiteral("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, "
                                                  "pg_cd_operacao) values (?, ?, ?, ?)"),
                                   {code, kd.kind, kd.day, op});
        };
        operation(QStringLiteral("001"));
        for (const QString& t : e.times)
            saving.ExecuteNonQuery(QStringLiteral("insert into tabhorario (hr_cd_prog, hr_hora) values (?, ?)"),
                                   {code, t});
        if (e.exportTicked) {
            for (const QString& op : e.exportOperations) operation(op);
            for (const QString& op : kept) operation(op);
        }
        if (e.autoExport) operation(QStringLiteral("980"));
        for (const QString& op : e.automatedProcesses) operation(op);
        saving.CommitTrans();
        done.code = code;
    } catch (const db::Error& err) {
        if (saving.InTransaction()) {
            try {
                saving.RollbackTrans();
            } catch (const db::Error&) {
            }
        }
        return Failure(err);
    }
    return done;
}

} // namespace schedules
