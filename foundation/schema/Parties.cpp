/*
 * Brings names and company numbers of insured parties to their stored form and replaces the field
 * rules of TabTomador. Saving a rule never overwrites the old value: under a lock, the row in
 * force is numbered into history, then a new row is inserted, so at each commit the history and
 * the current rule agree.
 */
#include "Parties.h"

#include "Counters.h"
#include "Database.h"

namespace schema {

QString StoredTradeName(const QString& name)
{
    // "Grupo Alfa" gives "G." plus " Alfa", so "G. Alfa"; the blank after the prefix is kept.
    if (name.startsWith(QLatin1String("GRUPO"), Qt::CaseInsensitive))
        return QStringLiteral("G.") + name.mid(5);
    return name;
}

QString PaddedCompanyNumber(const QString& number)
{
    // A number longer than 15 characters is returned whole, not cut.
    return number.rightJustified(15, QLatin1Char('0'));
}

QString PartyKey(const QString& mailbox, const QString& companyNumber)
{
    return mailbox + companyNumber;
}

void SaveTomadorRule(db::Connection& cn, const TomadorRule& rule, const QString& user)
{
    // The look at the rule in force and its replacement under the rule's lock: a second
    // workstation saving the same rule waits here, then retires this one.
    const QString key = QStringLiteral("TabTomador:") + rule.companyNumber + QChar(0x1f) + rule.field;
    // A transaction opened here is also ended here. Inside a caller's transaction only the key is
    // locked, and commit or rollback stays with the caller.
    const bool own = !cn.InTransaction();
    if (own)
        cn.BeginLockedTrans(key);
    else
        cn.LockKey(key);
    try {
        const QString now = SqlNowFunction();
        const qint64 current = cn.Execute(QStringLiteral("select count(*) from TabTomador where tom_cnpj_cpf = ? "
                                                         "and tom_campo = ? and tom_status = 'S'"),
                                          {rule.companyNumber, rule.field})
                                   .Field(0)
                                   .ToInt64();
        if (current > 0) {
            // The row in force carries 0, so with no history the largest is 0 and the retired row
            // gets 1; the next one gets 2.
            const qint64 highest = CounterNumber(
                cn.Execute(QStringLiteral("select max(tom_historico) from TabTomador where tom_cnpj_cpf = ? "
                                          "and tom_campo = ?"),
                           {rule.companyNumber, rule.field})
                    .Field(0));
            cn.ExecuteNonQuery(QStringLiteral("update TabTomador set tom_status = 'N', tom_historico = ?, "
                                              "tom_us_ult_atz = ?, tom_dt_ult_atz = %1 where tom_cnpj_cpf = ? "
                                              "and tom_campo = ? and tom_status = 'S'")
                                   .arg(now),
                               {highest + 1, user, rule.companyNumber, rule.field});
        }
        // The database's time function is SQL text, so it is set in with arg(), which fills both
        // %1 marks at once; the other values are bound.
        cn.ExecuteNonQuery(QStringLiteral("insert into TabTomador (tom_fantasia, tom_cnpj_cpf, tom_campo, tom_valor, "
                                          "tom_us_inc, tom_dt_inc, tom_us_ult_atz, tom_dt_ult_atz, tom_status, tom_historico) "
                                          "values (?, ?, ?, ?, ?, %1, ?, %1, 'S', 0)")
                               .arg(now),
                           {rule.tradeName.toUpper(), PaddedCompanyNumber(rule.companyNumber), rule.field,
                            rule.value.toUpper(), user, user});
        if (own)
            cn.CommitTrans();
    } catch (...) {
        if (own)
            cn.RollbackTrans();
        // Rethrown so that a caller who owns the transaction learns that it must roll back.
        throw;
    }
}

} // namespace schema
