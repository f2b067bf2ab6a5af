/*
 * Builds the statements, checks and saves behind the rights, field-rule and stipulation windows,
 * without touching a window. Reads come back as statement text with its bound values, for the
 * caller to run, while SaveRights and CheckTomadorRule use the connection themselves. Stipulation
 * entries should pass CheckStipulation before they reach the insert or update builders, which do
 * not check them again. Company numbers are written left-filled to fifteen digits, and lookups
 * allow for that form.
 */
#include "RightsLogic.h"

#include "Database.h"
#include "FuncUtils.h"
#include "NumberedError.h"
#include "Regional.h"
#include "SqlBuilder.h"
#include "UserRights.h"

#include <QDateTime>

namespace parties {

using browser::SqlStatement;

// The comparison is exact, so "serie" in lower case gives an empty code, which CheckTomadorRule
// refuses.
QString TomadorFieldCode(const QString& entry) {
    if (entry == "Serie") return "AV_SERIE";
    if (entry == "Filial") return "AV_FILIAL";
    return {};
}

TomadorCheck CheckTomadorRule(db::Connection& cn, bool isNew, const QString& fieldEntry, const QString& company) {
    TomadorCheck c;
    c.field = TomadorFieldCode(fieldEntry);
    if (c.field.isEmpty()) {
        c.refusals << QString::fromUtf8("Valor do campo inválido. Alteração recusada.");
        return c;
    }
    if (isNew) {
        // The number is filled before comparing: 11222333000181 is looked up as 011222333000181. A
        // count without grouping returns exactly one row, so its first value can be read without
        // an end test.
        const qint64 n = cn.Execute("select count(*) from TabTomador where tom_cnpj_cpf = ? and tom_campo = ? "
                                    "and tom_status = 'S'",
                                    {PadLeftWith(company, "0", 15), c.field})[0]
                             .ToInt64();
        if (n > 0)
            c.refusals << QString::fromUtf8("Dados já cadastrados para este CNPJ + Campo Averbação. Alteração recusada.");
    }
    // Runs after a duplicate was found too, so one call can return two refusals. The copy keeps
    // the caller's text out of the check's reach.
    QString copy = company;
    if (!IsValidCnpj(copy)) c.refusals << QString::fromUtf8("CGC inválido. Alteração recusada.");
    return c;
}

SqlStatement RightsUserStatement(const QString& restriction, const QString& loggedUser) {
    if (!schema::UserRestricted(restriction, loggedUser)) return {"Select * from usuarios ", {}};
    return {"Select * from usuarios where us_usuario = ?", {loggedUser}};
}

// Mailbox and company number must both match a grant, since parties can share a mailbox. Matching
// on the mailbox alone would hide ungranted parties.
SqlStatement UngrantedPartiesStatement(const QString& user) {
    return {"select sg_cxpostal, sg_fantasia, sg_cgc_averbacao from segurados where not exists "
            "(select 1 from ususegurado where ug_usuario = ? and ug_segurado_cxpostal = sg_cxpostal "
            "and ug_segurado_cgc = sg_cgc_averbacao) order by sg_fantasia",
            {user}};
}

SqlStatement GrantedPartiesStatement(const QString& user) {
    // "BASE" gets the whole party list without a look at ususegurado, so rows stored there for it
    // do not affect the result.
    if (user == "BASE")
        return {"select segurados.sg_cxpostal,segurados.sg_cgc_averbacao,segurados.sg_fantasia from segurados "
                "order by segurados.sg_fantasia",
                {}};
    return {"select sg_cxpostal, sg_cgc_averbacao, sg_fantasia from ususegurado inner join segurados on "
            "ug_segurado_cxpostal = sg_cxpostal and ug_segurado_cgc = sg_cgc_averbacao where ug_usuario = ? "
            "order by sg_fantasia",
            {user}};
}

bool MayChangeRights(const QString& restriction, const QString& loggedUser) {
    return !schema::UserRestricted(restriction, loggedUser);
}

QString SaveRights(db::Connection& cn, const QString& user, const QList<GroupParty>& parties,
                   const QString& loggedUser) {
    try {
        // Under the user's lock: a second workstation's save of his rights waits, then
        // replaces this one whole.
        cn.BeginLockedTrans(QStringLiteral("ususegurado:") + user);
        // The inner try starts only after the transaction has begun, so a failure to get the lock
        // is not followed by a rollback. Later failures are rolled back and rethrown, and the
        // outer catch turns them into the returned text.
        try {
            // The list replaces the old rights whole, so an empty one leaves the user with none. A
            // caller must pass every party to be kept, not just the added ones.
            cn.ExecuteNonQuery("delete from ususegurado where ug_usuario = ?", {user});
            // Only the database's own time function is spliced into the text; the four other
            // values stay bound.
            const QString insert = QString("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc, "
                                           "ug_data_ult_atz, ug_usu_ult_atz) values (?, ?, ?, %1, ?)")
                                       .arg(SqlNowFunction());
            for (const GroupParty& p : parties) cn.ExecuteNonQuery(insert, {user, p.mailbox, p.company, loggedUser});
            cn.CommitTrans();
        } catch (...) {
            cn.RollbackTrans();
            throw;
        }
    } catch (const std::exception& e) {
        return platform::ErrorText(e);
    }
    return {};
}

SqlStatement StipulationListStatement(const QString& mailbox, const QString& company) {
    return {"select es_cnpjcpf_cliente, es_razao, es_fantasia, es_seguradora, es_data_inic, es_data_fin, es_filial, "
            "es_us_inc, es_dt_inc, es_us_ult_atz, es_dt_ult_atz from TabEstipulacao where es_cxpostal = ? "
            "and es_cnpjcpf_segurado in (?, ?)",
            {mailbox, company, PadLeftWith(company.trimmed(), "0", 15)}};
}

int CheckStipulation(const StipulationEntry& e, QString* message) {
    const struct { bool refused; const char* text; } checks[] = {
        {e.client.trimmed().isEmpty(), "O Campo CNPJ não pode ser vazio!"},
        {e.fantasia.trimmed().isEmpty(), "O Campo Fantasia não pode ser vazio!"},
        {!platform::ParseRegionalDate(e.start).isValid(), "O Campo Inicio não é uma data valida!"},
        {!platform::ParseRegionalDate(e.end).isValid(), "O Campo Fim não é uma data valida!"},
    };
    // The first failing check wins and its position becomes the code: an empty client together
    // with a bad start date gives 1, not 3. The message pointer may be null.
    for (int i = 0; i < 4; ++i)
        if (checks[i].refused) {
            if (message) *message = QString::fromUtf8(checks[i].text);
            return i + 1;
        }
    return 0;
}

namespace {

// Turns 31/01/2026 into 2026-01-31. An invalid date would become an empty string, hence the need
// for CheckStipulation beforehand.
QString IsoDate(const QString& typed) { return platform::ParseRegionalDate(typed).toString("yyyy-MM-dd"); }

// The columns that an insert and a change both write, in their order.
template <class Add>
void StipulationFields(const StipulationEntry& e, const QString& user, Add add) {
    add("es_cnpjcpf_cliente", PadLeftWith(e.client.trimmed(), "0", 15), ftText);
    add("es_razao", e.razao.trimmed(), ftText);
    add("es_fantasia", e.fantasia.trimmed(), ftText);
    add("es_seguradora", e.insurer.trimmed(), ftText);
    add("es_data_inic", IsoDate(e.start), ftText);
    add("es_data_fin", IsoDate(e.end), ftText);
    add("es_filial", e.branches == "SIM" ? "S" : "N", ftText);
    add("es_us_ult_atz", user, ftText);
    // Passed as raw SQL, since as text the function's name would be stored instead of the time.
    add("es_dt_ult_atz", SqlNowFunction(), ftRaw);
}

} // namespace

QString StipulationInsertSql(const QString& mailbox, const QString& company, const StipulationEntry& e,
                             const QString& user) {
    MakeInsertSql sql;
    sql.DoNew();
    auto add = [&](const QString& f, const QString& v, int kind) { sql.NewField(f, v, kind, "YYYY-MM-DD", true); };
    add("es_cxpostal", mailbox, ftText);
    add("es_cnpjcpf_segurado", PadLeftWith(company.trimmed(), "0", 15), ftText);
    StipulationFields(e, user, add);
    add("es_us_inc", user, ftText);
    add("es_dt_inc", SqlNowFunction(), ftRaw);
    return sql.SQL("tabEstipulacao");
}

QString StipulationUpdateSql(const QString& mailbox, const QString& company, const QString& chosenClient,
                             const StipulationEntry& e, const QString& user) {
    MakeUpdateSql sql;
    sql.DoNew();
    StipulationFields(e, user, [&](const QString& f, const QString& v, int kind) {
        sql.NewField(f, v, kind, "DD/MM/YYYY", QString(), true);
    });
    sql.NewWhere("es_cxpostal", mailbox, ftText, QString(), "=", true);
    // chosenClient finds the existing row, while e.client is the value written, so a change can
    // also replace the client number. chosenClient is compared as given, without filling.
    sql.NewWhere("es_cnpjcpf_cliente", chosenClient, ftText, QString(), "=", true);
    // The party's number as stored, or left-filled as this window inserts it.
    return sql.SQL("tabEstipulacao") + " AND es_cnpjcpf_segurado IN (" + db::Connection::Quote(company) + ", " +
           db::Connection::Quote(PadLeftWith(company.trimmed(), "0", 15)) + ")";
}

QString StipulationCellText(int column, const platform::Value& value) {
    // The branches column shows "NAO" even for a null, so it is never blank.
    if (value.IsNull() || value.IsEmpty()) return column == 7 ? "NAO" : QString();
    if (column == 7) return value.ToString() == "S" ? "SIM" : "NAO";
    if (column == 4) return value.ToString().trimmed();
    // Columns 9 and 10, like 12 and 13, are the date and the time of a moment, so the same value
    // gives 20/12/2026 in one and 09:30:00 in the other.
    const bool date = column == 5 || column == 6 || column == 9 || column == 12;
    const bool time = column == 10 || column == 13;
    if (!date && !time) return value.ToString();
    QDateTime dt;
    if (value.IsDate()) {
        dt = value.ToDateTime();
    } else {
        // The file database hands dates written as text back as that text.
        const QString t = value.ToString().trimmed();
        // Cutting to 19 characters drops fractions of a second. A bare 2026-01-01 fails both full
        // patterns and is read by the third as the start of that day. Text that fits none of them
        // is shown as stored.
        dt = QDateTime::fromString(t.left(19), "yyyy-MM-dd HH:mm:ss");
        if (!dt.isValid()) dt = QDateTime::fromString(t.left(19), "yyyy-MM-ddTHH:mm:ss");
        if (!dt.isValid()) dt = QDate::fromString(t.left(10), "yyyy-MM-dd").startOfDay();
        if (!dt.isValid()) return t;
    }
    return dt.toString(date ? "dd/MM/yyyy" : "HH:mm:ss");
}

} // namespace parties
