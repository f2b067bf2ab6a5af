/*
 * Works out the report window's starting period and loads its choices from the database. The
 * restricted queries bind the user's name, the others read whole tables. The print code takes some
 * of these strings apart again, so their separators and field order must match what
 * InsuredCondition, RunStatistic and RunInternational expect.
 */
#include "ReportLists.h"

#include "FuncUtils.h"
#include "UserRights.h"

namespace reports {

// For 15/03/2024 this gives 01/02/2024 to 29/02/2024; for a day in January 2025 the year steps
// back too, giving 01/12/2024 to 31/12/2024.
Period DefaultPeriod(const QDate& today) {
    const int month = today.month() == 1 ? 12 : today.month() - 1;
    const int year = today.month() == 1 ? today.year() - 1 : today.year();
    // The month's length is taken in the current year: for December it does not matter,
    // and a previous February lies in the current year.
    const int last = UltimoDiaMes(month, today.year());
    return {QDate(year, month, 1).toString("dd/MM/yyyy"),
            QString("%1/%2/%3").arg(last, 2, 10, QChar('0')).arg(month, 2, 10, QChar('0')).arg(year)};
}

QList<InsuredEntry> LoadInsuredEntries(db::Connection& cn, bool restricted, const QString& user) {
    db::Recordset rs = restricted
        ? cn.Execute("Select sg_fantasia,sg_cgc_averbacao,sg_cxpostal,sg_cgc_seguradora From Segurados, ususegurado "
                     "Where ug_usuario = ? And ug_segurado_cxpostal = sg_cxpostal And ug_segurado_cgc = sg_cgc_averbacao "
                     "Order By sg_fantasia",
                     {user}, db::CursorKind::Static)
        : cn.Execute("Select sg_fantasia,sg_cgc_averbacao,sg_cxpostal,sg_cgc_seguradora From Segurados Order By sg_fantasia",
                     {}, db::CursorKind::Static);
    QList<InsuredEntry> entries;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString name = rs.Field("sg_fantasia").ToString();
        const QString box = rs.Field("sg_cxpostal").ToString();
        InsuredEntry e;
        // A party without a name leaves both display texts empty but still gets an entry with its
        // key, so the same index means the same party in all three lists.
        if (!name.isEmpty()) {
            e.cliente = FixedWidth(name, 15) + "-" + box;
            e.cliente2 = FixedWidth(name, 15);
        }
        e.cgc = rs.Field("sg_cgc_averbacao").ToString() + "," + box + "," + rs.Field("sg_cgc_seguradora").ToString();
        entries << e;
    }
    return entries;
}

// Unlike VisibleGroups, this does not look at a group's members; GroupMembers cuts the parties a
// limited user may not see when the report is printed.
QList<GroupEntry> LoadGroupEntries(db::Connection& cn, bool restricted, const QString& user) {
    db::Recordset rs = restricted
        ? cn.Execute("Select grupo.gr_nome,grupo.gr_cd_grupo From grupo Where " + schema::OwnGroupCondition() +
                         " Order By grupo.gr_nome",
                     {user}, db::CursorKind::Static)
        : cn.Execute("Select grupo.gr_nome,grupo.gr_cd_grupo From grupo Order By grupo.gr_nome", {},
                     db::CursorKind::Static);
    QList<GroupEntry> groups;
    for (; !rs.Eof(); rs.MoveNext())
        groups << GroupEntry{rs.Field("gr_nome").ToString(), rs.Field("gr_cd_grupo").ToString()};
    return groups;
}

QStringList LoadBrokersOrImporters(db::Connection& cn, bool brokers) {
    db::Recordset rs = brokers
        ? cn.Execute("select des_cnpj_cpf, des_razao, des_fantasia, des_terminal from avi_despachante order by des_cnpj_cpf")
        : cn.Execute("select imp_cnpj_cpf, imp_nome from avi_importador order by imp_cnpj_cpf");
    // The text before the first "-" must be the number alone, since RunInternational cuts the
    // entry there to filter by it.
    QStringList items;
    for (; !rs.Eof(); rs.MoveNext())
        items << rs.Field(0).ToString() + "-" + rs.Field(brokers ? "des_fantasia" : "imp_nome").ToString();
    return items;
}

} // namespace reports
