/*
 * Checks what a schedule editor holds and writes it as rows of tabprogramacao and tabhorario, for
 * both editions. A check returns an empty optional to let the save go on, and the writers turn
 * database errors into a Failed outcome after rolling back. An existing schedule is replaced by
 * deleting its rows and inserting them again under the same code, while a new one takes its code
 * inside the transaction. Checks and writers derive kind and day from the same entry through
 * ScheduleKindAndDay, so both judge the same values. WriteSchedule does not repeat the checks, so
 * CheckSchedule has to come first.
 */
#include "ScheduleSave.h"

#include "Counters.h"
#include "DbError.h"
#include "ScheduleRules.h"

#include <optional>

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

// A schedule that can never run is refused: day 00, a date that does not exist, no
// weekday, no time.
std::optional<SaveOutcome> CheckDayAndTimes(const KindAndDay& kd, const QString& dayOfMonth, const QStringList& times) {
    // The raw box text is tested as well as the derived day, because ScheduleKindAndDay only
    // formats the number: "45" arrives as kind "M", day "45", and DayOfMonthLeft is what refuses
    // it. "00" needs its own test, since DayOfMonthLeft accepts it.
    if (kd.kind == QLatin1String("M") && (kd.day == QLatin1String("00") || !DayOfMonthLeft(dayOfMonth)))
        return Refusal(kInvalidDay, QStringLiteral("Aviso"));
    if (kd.kind == QLatin1String("E") && !ParseDate(kd.day))
        return Refusal(kInvalidDate, QStringLiteral("Aviso"));
    // "S" is the kind left over when day and date are blank, so an entry with nothing filled in is
    // refused here.
    if (kd.kind == QLatin1String("S") && kd.day.isEmpty())
        return Refusal(QStringLiteral("Dia(s) de programação não selecionado(s)!"), QStringLiteral("Aviso"));
    if (times.isEmpty())
        return Refusal(QStringLiteral("Horario não selecionado"), QStringLiteral("Aviso"));
    return std::nullopt;
}

// Meant for catch blocks: it does nothing when the transaction never began, and it swallows a
// database error of the rollback itself so that the first error is the one reported.
void RollBack(db::Connection& saving) {
    if (!saving.InTransaction()) return;
    try {
        saving.RollbackTrans();
    } catch (const db::Error&) {
    }
}

// A schedule has one row per operation, and each row repeats the same kind and day.
void InsertOperation(db::Connection& saving, const QString& code, const KindAndDay& kd, const QString& op) {
    saving.ExecuteNonQuery(QStringLiteral("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, "
                                          "pg_cd_operacao) values (?, ?, ?, ?)"),
                           {code, kd.kind, kd.day, op});
}

void InsertTimes(db::Connection& saving, const QString& code, const QStringList& times) {
    for (const QString& t : times)
        saving.ExecuteNonQuery(QStringLiteral("insert into tabhorario (hr_cd_prog, hr_hora) values (?, ?)"),
                               {code, t});
}

void WriteCleanupSetting(db::Connection& main, const ScheduleEntry& e) {
    const QString period = e.period.trimmed();
    // A blank period is stored as 0. CheckSchedule lets a blank one through only when the clean-up
    // is not ticked.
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
        // Tested before the row is added, so ten operations pass and the eleventh throws.
        // WriteSchedule calls this inside its try, so the throw becomes a Failed outcome with
        // nothing changed in the schedule.
        if (kept.size() == 10)
            throw db::Error(9, QStringLiteral("Subscrito fora do intervalo"));
        kept << rs.Field(0).ToString();
    }
    return kept;
}

void DeleteSchedule(db::Connection& cn, const QString& code) {
    // Begun outside the try, so a failure to begin goes straight to the caller. Later failures are
    // rolled back and thrown on, unlike in the save functions, which return an outcome.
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

std::optional<SaveOutcome> CheckSchedule(db::Connection& main, const ScheduleEntry& e) {
    const QString period = e.period.trimmed();
    // LeadingNumber gives 0 for a text without digits, so "abc" is refused here like "1". The box
    // itself accepts 1, through PeriodAfterChange, but a ticked clean-up needs at least 2.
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
        // Stored after the period checks, so a refused period never reaches the parameters, and
        // before the export, day and time checks, whose refusals leave it stored.
        WriteCleanupSetting(main, e);
    } catch (const db::Error& err) {
        return Failure(err);
    }
    if (e.exportTicked && e.exportOperations.isEmpty())
        return Refusal(QStringLiteral("Você solicitou a realização de exportação mas não escolheu nehuma "
                                      "operação de exportação."));
    const KindAndDay kd = ScheduleKindAndDay(e.dayOfMonth, e.date, e.weekdays);
    return CheckDayAndTimes(kd, e.dayOfMonth, e.times);
}

SaveOutcome WriteSchedule(db::Connection& saving, const ScheduleEntry& e) {
    const KindAndDay kd = ScheduleKindAndDay(e.dayOfMonth, e.date, e.weekdays);
    SaveOutcome done;
    try {
        // An existing schedule is rewritten under its code's lock: a second workstation
        // saving it at the same moment waits, then replaces this save whole.
        if (e.code.isEmpty())
            saving.BeginWriteTrans();
        else
            saving.BeginLockedTrans(QStringLiteral("tabprogramacao:") + e.code);
        QStringList kept;
        QString code = e.code;
        if (!code.isEmpty()) {
            // Read before the deletes below, because the query finds these operations through the
            // very rows about to go. With the access code accepted nothing is carried over, and
            // the operations come from the entry alone.
            if (!e.unlocked) kept = KeptOperations(saving, code);
            saving.ExecuteNonQuery(QStringLiteral("delete from tabhorario where hr_cd_prog = ?"), {code});
            saving.ExecuteNonQuery(QStringLiteral("delete from tabprogramacao where pg_cd_prog = ?"), {code});
        } else {
            code = schema::TakeScheduleCode(saving);
        }
        auto operation = [&](const QString& op) { InsertOperation(saving, code, kd, op); };
        operation(QStringLiteral("001"));
        InsertTimes(saving, code, e.times);
        // The kept operations depend on this tick too: when an existing schedule is saved without
        // it, their old rows are deleted and not written back.
        if (e.exportTicked) {
            for (const QString& op : e.exportOperations) operation(op);
            for (const QString& op : kept) operation(op);
        }
        if (e.autoExport) operation(QStringLiteral("980"));
        for (const QString& op : e.automatedProcesses) operation(op);
        saving.CommitTrans();
        // Set after the commit, so an outcome that carries a code belongs to a schedule that was
        // stored.
        done.code = code;
    } catch (const db::Error& err) {
        RollBack(saving);
        return Failure(err);
    }
    return done;
}

SaveOutcome SaveSchedule(db::Connection& main, db::Connection& saving, const ScheduleEntry& e) {
    if (std::optional<SaveOutcome> refused = CheckSchedule(main, e)) return *refused;
    return WriteSchedule(saving, e);
}

std::optional<QString> TimeHeldElsewhere(db::Connection& cn, const QStringList& times) {
    const QStringList first = times.mid(0, 7);
    // An empty list would produce "in ()", which is not a valid condition, so it counts as no
    // clash.
    if (first.isEmpty()) return std::nullopt;
    QStringList marks;
    QList<platform::Value> values;
    for (const QString& t : first) {
        marks << QStringLiteral("?");
        values << t;
    }
    // Only question marks are put into the SQL text and the times are bound: two times give "in
    // (?,?)". The ordering makes the reported code the first one among several holders.
    db::Recordset rs = cn.Execute(
        QStringLiteral("select hr_cd_prog from tabhorario where hr_hora in (%1) order by hr_cd_prog").arg(marks.join(',')),
        values);
    if (rs.Eof()) return std::nullopt;
    return rs.Field(0).ToString();
}

std::optional<SaveOutcome> CheckCarrierSchedule(const CarrierScheduleEntry& e) {
    const KindAndDay kd = ScheduleKindAndDay(e.dayOfMonth, e.date, e.weekdays);
    // The day is judged before the times, and an empty time list is refused here, so the loop
    // below has at least one time to look at.
    if (std::optional<SaveOutcome> refused = CheckDayAndTimes(kd, e.dayOfMonth, e.times)) return refused;
    // A time the editor let through incomplete ("08:  ") would never run.
    for (const QString& t : e.times)
        if (!IsCompleteTime(t)) return Refusal(kInvalidTime, QStringLiteral("Erro"));
    return std::nullopt;
}

SaveOutcome SaveCarrierSchedule(db::Connection& saving, const CarrierScheduleEntry& e) {
    // The editor may already have run these checks, but running them here too means that no caller
    // can write an entry that fails them.
    if (std::optional<SaveOutcome> refused = CheckCarrierSchedule(e)) return *refused;
    const KindAndDay kd = ScheduleKindAndDay(e.dayOfMonth, e.date, e.weekdays);
    SaveOutcome done;
    try {
        if (e.code.isEmpty())
            saving.BeginWriteTrans();
        else
            saving.BeginLockedTrans(QStringLiteral("tabprogramacao:") + e.code);
        QString code = e.code;
        // The search for times held elsewhere belongs to new schedules alone. A changed schedule
        // goes straight to the rewrite, even if its new times are used by another.
        if (!code.isEmpty()) {
            saving.ExecuteNonQuery(QStringLiteral("delete from tabhorario where hr_cd_prog = ?"), {code});
            saving.ExecuteNonQuery(QStringLiteral("delete from tabprogramacao where pg_cd_prog = ?"), {code});
        } else {
            // The lock first: a second workstation saving a new schedule waits here, so it
            // cannot pass the check with a time this one is about to take.
            schema::LockParametersRow(saving);
            if (const std::optional<QString> held = TimeHeldElsewhere(saving, e.times)) {
                // This return does not pass through the catch block, so the transaction, and with
                // it the lock on the parameters row, has to be ended here.
                RollBack(saving);
                return Refusal(QStringLiteral("A programação código: ") + *held +
                               QStringLiteral(" já possui estes horários programados ou alguns destes horários."));
            }
            code = schema::TakeScheduleCode(saving);
        }
        InsertOperation(saving, code, kd, QStringLiteral("001"));
        InsertTimes(saving, code, e.times);
        // The entry's list is written as it stands. Unlike WriteSchedule, nothing is read back
        // from the old rows, so an operation missing from the list is dropped from the schedule.
        for (const QString& op : e.operations) InsertOperation(saving, code, kd, op);
        if (e.autoExport) InsertOperation(saving, code, kd, QStringLiteral("980"));
        saving.CommitTrans();
        done.code = code;
    } catch (const db::Error& err) {
        RollBack(saving);
        return Failure(err);
    }
    return done;
}

} // namespace schedules
