/*
 * Reads the export requests of the last 30 days and turns each into a row of twelve text cells,
 * which FindRequest then searches. The argument text of a request is cut by position into nine
 * fields, and LoadExportRequests picks its cells from them by index, so the field order must stay
 * that of the bridge's command line. For a restricted user the rows are filtered in memory,
 * because mailbox and company exist only inside that text.
 */
#include "ExportRequests.h"

#include "InsuredLists.h"
#include "Regional.h"
#include "UserRights.h"

#include <QSet>

namespace reports {

namespace {

QString Stamp(const platform::Value& v) {
    if (v.IsNull() || v.IsEmpty()) return {};
    const QDateTime t = v.ToDateTime();
    return platform::FormatRegionalDate(t.date()) + " " + t.time().toString("hh:mm:ss");
}

QString YesNo(bool yes) { return yes ? "SIM" : QString::fromUtf8("NÃO"); }

} // namespace

const QStringList& RequestHeaders() {
    static const QStringList h{"Nome segurado", "CNPJ segurado", "Terminal", QString::fromUtf8("Dt.Inclusão"),
                               "Processado", "Inicio Proc.", "Fim Proc.", "Solicitado de", " até", "Todos",
                               "N.Exportados", "Dt.Embarque"};
    return h;
}

const QList<double>& RequestWidths() {
    static const QList<double> w{30, 15, 9, 16, 11, 16, 16, 12, 12, 6, 12, 12};
    return w;
}

// These are the first five headers, so a name's position here is also its cell's position in a
// row.
QStringList SearchColumns() { return RequestHeaders().mid(0, 5); }

// An unknown name gives indexOf -1 and so 0, a column in which FindRequest finds nothing.
int SearchColumnOf(const QString& name) { return static_cast<int>(SearchColumns().indexOf(name)) + 1; }

QStringList SplitRequestArgument(const QString& text) {
    QStringList fields;
    qsizetype pos = 0;
    for (int i = 0; i < 9; ++i) {
        // After the last field pos is one past the end, so the remaining fields come out empty.
        // "1;" gives "1" and eight empty fields.
        if (pos > text.size()) {
            fields << QString();
            continue;
        }
        qsizetype at = text.indexOf(';', pos);
        if (at < 0) at = text.size();
        fields << text.mid(pos, at - pos);
        pos = at + 1;
    }
    return fields;
}

RequestsOutcome LoadExportRequests(db::Connection& cn, RequestFilter filter, const QDate& today, const QString& user,
                                   const QString& restriction) {
    RequestsOutcome out;
    // A restricted user's parties, by mailbox id and company number.
    std::optional<QSet<QString>> own;
    // An unset own means no filter, which differs from an empty set: a restricted user without
    // parties gets the message and no rows.
    if (schema::UserRestricted(restriction, user)) {
        own.emplace();
        // The TAB keeps the two parts apart, so "12" with "3" cannot equal "1" with "23". Both
        // sides of the comparison are trimmed.
        for (const InsuredParty& p : VisibleParties(cn, user, restriction))
            own->insert(p.mailbox.trimmed() + '\t' + p.company.trimmed());
        if (own->isEmpty()) {
            out.message = QString::fromUtf8("Nenhum segurado selecionado para o seu usuário. Contate o "
                                            "Administrador do sistema na sua empresa.");
            return out;
        }
    }
    QString sql = "select tsc_parametro, tsc_dt_inc, tsc_dt_inicio, tsc_dt_fim from tabsemaforocnvbramo "
                  "where tsc_dt_inc >= ?";
    if (filter == RequestFilter::Processed) sql += " and tsc_dt_fim is not null";
    if (filter == RequestFilter::NotProcessed) sql += " and tsc_dt_fim is null";
    sql += " order by tsc_dt_inc, tsc_id";
    // With today 29/12/2026, the first day taken is 29/11/2026.
    for (db::Recordset rs = cn.Execute(sql, {today.addDays(-30)}); !rs.Eof(); rs.MoveNext()) {
        const QStringList f = SplitRequestArgument(rs["tsc_parametro"].IsNull() ? QString()
                                                                                 : rs["tsc_parametro"].ToString());
        // A request for all parties or for a group can have both fields empty, and then it is
        // skipped unless one of the user's parties has both empty too.
        if (own && !own->contains(f[5].trimmed() + '\t' + f[6].trimmed())) continue;
        const bool done = !rs["tsc_dt_fim"].IsNull();
        out.rows.append({f[3].isEmpty() ? "TODOS" : f[3], f[6], f[5], Stamp(rs["tsc_dt_inc"]), YesNo(done),
                         Stamp(rs["tsc_dt_inicio"]), Stamp(rs["tsc_dt_fim"]), f[1], f[2], YesNo(f[0] == "2"),
                         YesNo(f[0] == "1"), YesNo(f[8] == "1")});
    }
    return out;
}

int FindRequest(const QList<QStringList>& rows, int column, const QString& text, int lastFound) {
    // With five rows, lastFound 2 starts at row 3 and lastFound 5 at row 1. A search does not wrap
    // round by itself; its 0, passed back as lastFound, makes the next one start at the top.
    const int start = lastFound == 0 || lastFound == rows.size() ? 1 : lastFound + 1;
    for (int r = start; r <= rows.size(); ++r) {
        const QStringList& cells = rows[r - 1];
        if (column >= 1 && column <= cells.size() && cells[column - 1].contains(text, Qt::CaseSensitive)) return r;
    }
    return 0;
}

} // namespace reports
