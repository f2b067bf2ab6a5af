/*
 * Decides what the endorsement search window offers and asks for, without touching its controls.
 * SelectionColumns gives the titles and widths of a party list, ReadSelectionList fills it from
 * the database, and FindColumnOfTitle with FindNextInList search the cells already read.
 * ComposeSearch turns the boxes and the chosen party into either a refusal with a focus target or
 * a piece of SQL condition text. Nothing is kept between calls, so the find position must be
 * handed back by the caller. The condition has no "where" of its own and names the joined tables,
 * which the statement around it must list.
 */
#include "EndorsementSearch.h"

#include "Connection.h"
#include "FuncUtils.h"
#include "Regional.h"
#include "SqlDialect.h"
#include "UserRights.h"
#include "modString.h"

namespace endorsements {

using platform::MsgIcon;
using platform::Value;

namespace {

QString Q(const QString& text) { return db::Connection::Quote(text); }

const QString kBlankDate = QStringLiteral("__/__/____");

// A date box counts as blank when it is empty, holds spaces or still shows the bare mask;
// ComposeSearch asks this before parsing, so that a blank box and an impossible date get different
// messages.
bool IsBlankDate(const QString& text) { return text.trimmed().isEmpty() || text == kBlankDate; }

QDate ReadBoxDate(const QString& text) { return platform::ParseRegionalDate(text.trimmed()); }

// Year first with fixed widths, so that the text sorts in date order and does not depend on the
// regional date format the boxes use.
QString D(const QDate& date) { return date.toString("yyyy-MM-dd"); }

SearchNotice Exclamation(const QString& text, const QString& title) { return {text, MsgIcon::Exclamation, title}; }

} // namespace

Period DefaultPeriod(const QDate& today) {
    // The step back starts from day 1, where addMonths never has to shorten the day, and it
    // crosses the year by itself: 15/03/2024 gives 01/02/2024 to 29/02/2024, and 10/01/2026 gives
    // 01/12/2025 to 31/12/2025.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, QDate(first.year(), first.month(), UltimoDiaMes(first.month(), first.year()))};
}

// ---- the selection list --------------------------------------------------------------

SelectionList SelectionColumns(PartyMode mode) {
    SelectionList l;
    switch (mode) {
    case PartyMode::Insured:
        l.titles = {"Nome segurado", "CNPJ segurado", "Terminal segurado"};
        l.widths = {30, 20, 20};
        break;
    case PartyMode::Dispatcher:
        l.titles = {"Nome despachante", "CNPJ despachante", "Terminal despachante"};
        l.widths = {30, 20, 20};
        break;
    case PartyMode::Importer:
        l.titles = {"Nome importador", "CNPJ importador"};
        l.widths = {40, 20};
        break;
    }
    return l;
}

SelectionList ReadSelectionList(db::Connection& connection, PartyMode mode, const QString& user,
                                const QString& insuredRestriction) {
    // The fields below are listed in the order of these titles, since a cell is placed by
    // position: column 2 is the CNPJ and column 3 the terminal, which ComposeSearch receives back
    // as gridCnpj and gridTerminal.
    SelectionList l = SelectionColumns(mode);
    QString sql;
    QList<Value> params;
    QStringList fields;
    switch (mode) {
    case PartyMode::Insured:
        fields = {"sg_fantasia", "sg_cgc_averbacao", "sg_cxpostal"};
        if (!schema::UserRestricted(insuredRestriction, user)) {
            sql = "Select * from segurados order by sg_fantasia";
        } else {
            // A party is identified by terminal and CNPJ together, so both must match the user's
            // entry; joining on one of them could list a party that was not assigned to him.
            sql = "select segurados.* from segurados, ususegurado where ususegurado.ug_segurado_cxpostal = "
                  "segurados.sg_cxpostal and ususegurado.ug_segurado_cgc = segurados.sg_cgc_averbacao and "
                  "ususegurado.ug_usuario = ? order by segurados.sg_fantasia";
            params << Value(user);
        }
        break;
    case PartyMode::Dispatcher:
        fields = {"des_fantasia", "des_cnpj_cpf", "des_terminal"};
        sql = "select des_cnpj_cpf, des_razao, des_fantasia, des_terminal from avi_despachante order by des_fantasia";
        break;
    case PartyMode::Importer:
        fields = {"imp_nome", "imp_cnpj_cpf"};
        sql = "select imp_cnpj_cpf, imp_nome from avi_importador order by imp_nome";
        break;
    }
    for (db::Recordset rs = connection.Execute(sql, params); !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (const QString& f : fields) row << NullTrim(rs[f]);
        l.rows << row;
    }
    // An unrestricted user with an empty table gets an empty list without a message; the text is
    // meant for a missing assignment, not for missing data.
    if (mode == PartyMode::Insured && l.rows.isEmpty() && schema::UserRestricted(insuredRestriction, user))
        l.message = QString::fromUtf8("Nenhum segurado selecionado para o seu usuário. Contate o Administrador do "
                                      "sistema na sua empresa.");
    return l;
}

bool InternationalAvailable(db::Connection& connection, DbKind kind) {
    // The query below reads sqlite_master, which exists in SQLite alone, so the other kinds are
    // answered before it.
    if (kind != DbKind::Access) return true;
    try {
        db::Recordset rs = connection.Execute(
            "select count(*) from sqlite_master where type = 'table' and lower(name) = 'avi_despachante'");
        return !rs.Eof() && rs.Field(0).ToInt64() > 0;
    } catch (const db::Error&) {
        return false;
    }
}

// ---- the find in the list ------------------------------------------------------------

int FindColumnOfTitle(const QString& title) {
    // These texts repeat the titles of SelectionColumns and are compared exactly; a title changed
    // there must be changed here too, or its column becomes 0.
    static const QStringList first = {"Nome segurado", "Nome despachante", "Nome importador"};
    static const QStringList second = {"CNPJ segurado", "CNPJ despachante", "CNPJ importador"};
    static const QStringList third = {"Terminal segurado", "Terminal despachante"};
    if (first.contains(title)) return 1;
    if (second.contains(title)) return 2;
    if (third.contains(title)) return 3;
    return 0;
}

FindStep FindNextInList(const QStringList& cells, int position, const QString& text) {
    const int n = static_cast<int>(cells.size());
    FindStep s;
    // With 5 rows, position 0 or 5 starts at row 1 and position 2 starts at row 3. The rows before
    // the start are not visited in this call.
    s.start = (position == 0 || position == n) ? 1 : position + 1;
    s.position = s.start;
    for (int row = s.start; row <= n; ++row) {
        s.position = row;
        if (cells[row - 1].contains(text, Qt::CaseSensitive)) {
            s.hit = row;
            return s;
        }
    }
    // A search of 5 rows from row 3 without a hit ends at 6. Taking the larger of n and the start
    // keeps the result past the start as well, so an empty list at position 0 gives 2.
    s.position = std::max(n, s.start) + 1;
    return s;
}

// ---- the search ----------------------------------------------------------------------

SearchOutcome ComposeSearch(const SearchInput& in, DbKind kind) {
    SearchOutcome out;
    const QString mensagem = QStringLiteral("Mensagem");
    // The three checks, for every search (and an impossible date refused as such).
    const auto refuse = [&](const QString& text, const QString& title, SearchFocus focus) {
        // The outcome goes back with ok still false and no condition, so a caller must look at ok
        // before using the text.
        out.refusal = Exclamation(text, title);
        out.focus = focus;
        return out;
    };
    const QString blankStart = QString::fromUtf8("Data Inicial não pode estar em branco");
    const QString blankEnd = QString::fromUtf8("Data Final não pode estar em branco");
    const QString invalid = QString::fromUtf8("Data Inválida");
    if (IsBlankDate(in.startText)) return refuse(blankStart, mensagem, SearchFocus::StartDate);
    const QDate d1 = ReadBoxDate(in.startText);
    if (!d1.isValid()) return refuse(invalid, mensagem, SearchFocus::StartDate);
    if (in.dateKind == DateKind::Shipment && d1 < QDate(2007, 7, 1))
        return refuse(QString::fromUtf8("Data Inicial deve ser maior que 01/07/2007."), "Mervan", SearchFocus::StartDate);
    if (IsBlankDate(in.endText)) return refuse(blankEnd, mensagem, SearchFocus::EndDate);
    const QDate d2 = ReadBoxDate(in.endText);
    if (!d2.isValid()) return refuse(invalid, mensagem, SearchFocus::EndDate);
    // Both the national and the international search quote this prepared number, not the text as
    // typed.
    const QString number = in.number.isEmpty() ? QString() : ZeroPad(Value(in.number), 12);
    const QString terminal = in.gridTerminal.trimmed(), cnpj = in.gridCnpj.trimmed();
    QString c;
    if (in.national) {
        const QString join = ConcatText(kind, {"segurados.sg_cxpostal", "segurados.sg_cgc_averbacao"});
        // The order of the cases sets their priority: a number wins over "not exported", which
        // wins over the period. The series counts only together with a number.
        if (!in.number.isEmpty()) {
            out.notices << SearchNotice{QString::fromUtf8("ATENÇÃO: Na pesquisa por número/série o PERÍODO de data e "
                                                          "o SEGURADO são IGNORADOS.")};
            c = in.series.isEmpty() ? "av_numero  = " + Q(number)
                                    : " av_serie = " + Q(in.series) + " and av_numero  = " + Q(number);
        } else if (in.notExported) {
            out.notices << SearchNotice{QString::fromUtf8("ATENÇÃO: Na pesquisa dos não exportados o Período de data "
                                                          "e Segurado é IGNORADO.")};
            c = in.riskExportsPresent
                    ? " year(av_data_inc) >= '2009' and (av_status_tarvine <> 'S' or av_status_tarvine is null)"
                    : "(av_status<> 'S' or av_status is null)";
        } else {
            // Whole days where the column holds a time of day: av_data_inc on every kind,
            // av_dt_emb on SQL Server; every date on the file database, which keeps dates
            // as "yyyy-mm-dd 00:00:00" text.
            const bool file = kind == DbKind::Access;
            switch (in.dateKind) {
            case DateKind::Shipment:
                // As text, "2026-12-31 00:00:00" sorts after "2026-12-31", so a plain <= on the
                // file database would lose the last day.
                c = (file || IsSqlServerKind(kind))
                        ? WholeDaysCondition("AV_Dt_Emb", d1, d2)
                        : " AV_Dt_Emb >='" + D(d1) + "' and AV_Dt_emb <= '" + D(d2) + "'";
                break;
            case DateKind::Emission:
                c = file ? WholeDaysCondition("AV_Data_emissao", d1, d2)
                         : " AV_Data_emissao >='" + D(d1) + "' and AV_data_emissao <= '" + D(d2) + "'";
                break;
            case DateKind::Inclusion: c = WholeDaysCondition("av_data_inc", d1, d2); break;
            }
            // The stored key is the terminal followed directly by the CNPJ: "40012345" and
            // "12345678000190" give "4001234512345678000190".
            c += " and  av_cxpostalcgc = " + Q(terminal + cnpj);
        }
        // A limited user's searches, all of them, stay within his insured parties.
        if (schema::UserRestricted(in.insuredRestriction, in.user))
            c += " and av_cxpostalcgc in (select " +
                 ConcatText(kind, {"ususegurado.ug_segurado_cxpostal", "ususegurado.ug_segurado_cgc"}) +
                 " from ususegurado where ususegurado.ug_usuario = " + Q(in.user) + ")";
        // Ties each endorsement to its own insured party; without it, a statement over both tables
        // would pair every endorsement with every party.
        c += " and av_cxpostalcgc = " + join + " ";
    } else {
        // Stays empty when neither a number nor the shipment date applies; the condition then
        // begins with the joins, without a stray " and ".
        QString first;
        if (!in.number.isEmpty()) {
            out.notices << SearchNotice{QString::fromUtf8("ATENÇÃO: Na pesquisa por número o período de data é "
                                                          "IGNORADO.")};
            first = "avi_num_di=" + Q(number);
        } else if (in.dateKind == DateKind::Shipment) {
            first = " avi_dt_saida >='" + D(d1) + "' and avi_dt_saida <= '" + D(d2) + "'";
        }
        const QString joins = "avi_despachante.des_id = avi_averba_internacional.avi_cd_despachante"
                              " and avi_importador.imp_id=avi_averba_internacional.avi_cd_importador";
        c = first.isEmpty() ? joins : first + " and " + joins;
        // The importer list has no terminal column, so an importer is selected by CNPJ alone, a
        // dispatcher by terminal and CNPJ.
        if (in.importer)
            c += " and avi_importador.imp_cnpj_cpf=" + Q(cnpj);
        else
            c += " and avi_despachante.des_terminal=" + Q(terminal) + " and avi_despachante.des_cnpj_cpf=" + Q(cnpj);
    }
    out.ok = true;
    out.condition = c;
    return out;
}

} // namespace endorsements
