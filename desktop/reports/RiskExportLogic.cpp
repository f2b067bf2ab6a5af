/*
 * Checks the choices of a risk export and turns them into the converter's argument, and separately
 * queries and words the summary of endorsements still waiting. The plan side is handed no
 * connection: the first failed check ends it with a refusal text and leaves the arguments empty.
 * The summary side runs one grouped query whose rows arrive in day order, and QueryRiskSummary
 * adds them into day totals and a grand total in a single pass. RowsOfDay then filters that result
 * without another query.
 */
#include "RiskExportLogic.h"

#include "ExportCommand.h"
#include "FuncUtils.h"
#include "Regional.h"
#include "UserRights.h"

namespace reports {

namespace {

QString Text(const platform::Value& v) { return v.IsNull() ? QString() : v.ToString(); }

// The day of the grouped query: a date value, or the text "yyyy-mm-dd" of the file database.
QDate DayOf(const platform::Value& v) {
    if (v.IsDate()) return v.ToDateTime().date();
    // Keeping ten characters drops a time part: "2027-03-05 14:20" gives 5 March 2027. Text of
    // another shape gives an invalid date.
    return QDate::fromString(v.ToString().left(10), Qt::ISODate);
}

// Cuts the time off the inclusion date in the database's own SQL, so that rows of one day fall
// into one group. The default branch counts whole days from SQL Server's base date and turns the
// count back into a date: 5 March 14:20 becomes 5 March 00:00.
QString DayExpression(DbKind kind) {
    switch (kind) {
    case DbKind::PostgreSql: return "cast(av_data_inc as date)";
    case DbKind::Oracle: return "trunc(av_data_inc)";
    case DbKind::Access: return "date(av_data_inc)";
    default: return "DATEADD(DD, 0, DATEDIFF(dd, 0, av_data_inc))";
    }
}

} // namespace

RiskPlan PlanRiskExport(const RiskChoices& c, const ExportLists& lists) {
    RiskPlan plan;
    // The non-empty refusal is what makes ok() false; arguments is still empty wherever this is
    // called.
    auto refuse = [&plan](const QString& text, ExportFocus focus = ExportFocus::None) {
        plan.refusal = text;
        plan.focus = focus;
        return plan;
    };
    if (c.folder.isEmpty()) return refuse("Pasta para destino dos arquivos para Quorvia deverá ser informada.");
    if (const QString r = FolderRefusal(c.folder, false); !r.isEmpty()) return refuse(r);
    const QDate start = platform::ParseRegionalDate(c.start);
    if (!start.isValid()) return refuse("Data inicial inválida. ", ExportFocus::Start);
    const QDate end = platform::ParseRegionalDate(c.end);
    if (!end.isValid()) return refuse("Data final inválida. ", ExportFocus::End);
    if (c.choice == PartyChoice::Group && (c.group < 0 || c.group >= lists.groups.size()))
        return refuse("Você selecionou exportar por grupo mas não escolheu nenhum. Favor selecionar um grupo.");
    // A restricted user who chose every party is refused whatever party holds; with One, the
    // refusal depends on the index lying inside the list. An unrestricted All fails the first half
    // and passes.
    if ((c.choice == PartyChoice::One || (c.restricted && c.choice == PartyChoice::All)) &&
        (c.choice == PartyChoice::All || c.party < 0 || c.party >= lists.parties.size()))
        return refuse("Você selecionou exportar por segurado mas não escolheu nenhum. Favor selecionar um segurado.");
    QString key;
    // Depends on the selected position alone, not on the choice, so a party left selected still
    // supplies the key under All or Group. Without a valid position the key stays empty.
    if (c.party >= 0 && c.party < lists.parties.size()) {
        const InsuredParty& p = lists.parties[c.party];
        key = BlankShifting(p.mailbox + p.company);
    }
    plan.arguments = exportcmd::ConverterArguments({c.notExported ? "1" : "2", start.toString("yyyy/MM/dd"),
                                                    end.toString("yyyy/MM/dd"),
                                                    SelectionField(c.choice, lists, c.party, c.group), c.folder, key,
                                                    "0", "0", "2", "6"});
    return plan;
}

QString RiskSummarySql(DbKind kind, bool restricted) {
    const QString day = DayExpression(kind);
    // The date placeholder comes first and the user's second; QueryRiskSummary fills its parameter
    // list in that order.
    QString inner = "select " + day + " as dt, av_cgc, av_cxpostal, count(*) as qt from averbacao "
                    "where av_data_inc >= ? and (av_status_tarvine is null or av_status_tarvine = 'N')";
    if (restricted) inner += " and " + schema::GrantedPartyCondition("av_cxpostal", "av_cgc");
    inner += " group by " + day + ", av_cgc, av_cxpostal";
    // The names are reduced to one per mailbox and company before the join; several matching rows
    // in segurados would otherwise repeat an endorsement group and inflate the totals. The left
    // join keeps groups that have no name.
    return "select d.dt, d.av_cgc, d.av_cxpostal, d.qt, s.sg_fantasia from (" + inner +
           ") d left join (select sg_cxpostal, sg_cgc_averbacao, min(sg_fantasia) as sg_fantasia from segurados "
           "group by sg_cxpostal, sg_cgc_averbacao) s on s.sg_cxpostal = d.av_cxpostal and s.sg_cgc_averbacao = "
           "d.av_cgc order by d.dt, d.av_cgc, d.av_cxpostal";
}

RiskSummary QueryRiskSummary(db::Connection& cn, DbKind kind, const QString& user, const QString& restriction) {
    RiskSummary s;
    {
        db::Recordset rs = cn.Execute("select max(av_data_inc) as dt from averbacao where av_status_tarvine = 'S'");
        // max() over no rows still returns one row, holding null, so both tests are needed;
        // lastExport then stays invalid and LastExportText says there was none.
        if (!rs.Eof() && !rs["dt"].IsNull()) s.lastExport = rs["dt"].ToDateTime();
    }
    const bool restricted = schema::UserRestricted(restriction, user);
    QList<platform::Value> params{QDateTime(QDate(2009, 1, 1), QTime(0, 0))};
    if (restricted) params << user;
    for (db::Recordset rs = cn.Execute(RiskSummarySql(kind, restricted), params); !rs.Eof(); rs.MoveNext()) {
        RiskPartyRow row;
        row.day = DayOf(rs["dt"]);
        row.count = rs["qt"].ToInt64();
        row.company = Text(rs["av_cgc"]);
        row.mailbox = Text(rs["av_cxpostal"]);
        row.name = rs["sg_fantasia"].IsNull() ? QString::fromUtf8("Não Localizado") : Text(rs["sg_fantasia"]);
        // Comparing with the last day alone is enough because the query orders by day first; in
        // another order one day would be listed twice.
        if (s.days.isEmpty() || s.days.last().day != row.day) s.days.append({row.day, 0});
        s.days.last().count += row.count;
        s.total += row.count;
        s.parties.append(row);
    }
    return s;
}

QString LastExportText(const QDateTime& lastExport) {
    if (!lastExport.isValid()) return QString::fromUtf8("Útima 'Data de Inclusão' exportada inexistente.");
    return QString::fromUtf8("Última EXPORTAÇÃO foi para docs incluidos até ") +
           lastExport.toString("dd/MM/yyyy hh:mm:ss") + ".";
}

QString RiskDayText(const QDate& day) { return day.toString("dd/MM/yyyy"); }

QString MaskedCnpj(const QString& company) {
    // Fourteen digits gain one zero: "12345678000100" becomes "012345678000100" and is shown as
    // "012.345.678/0001-00".
    const QString d = PadLeftWith(company.trimmed(), "0", 15);
    return d.mid(0, 3) + "." + d.mid(3, 3) + "." + d.mid(6, 3) + "/" + d.mid(9, 4) + "-" + d.mid(13);
}

QList<RiskPartyRow> RowsOfDay(const RiskSummary& summary, const QDate& day) {
    QList<RiskPartyRow> rows;
    for (const RiskPartyRow& r : summary.parties)
        if (r.day == day) rows.append(r);
    return rows;
}

} // namespace reports
