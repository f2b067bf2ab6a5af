/*
 * Turns the window's choices into a filled report request and prints it, or hands over to a PDF
 * summary. PrintReport checks the period, resets the control and branches by kind: international
 * and statistic have their own routines, two summaries go to SummaryReports, and the rest take a
 * template from a table. The branches share one request, whose formulas, selection formula and
 * sort entries must be in place before control.PrintReport runs. Standard exceptions raised on the
 * way end in a message box instead of reaching the caller.
 */
#include "ReportPrint.h"

#include "FuncUtils.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "Parameters.h"
#include "Statistics.h"
#include "SummaryReports.h"

#include <QCoreApplication>
#include <QDate>

namespace reports {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

const QString kNational = QStringLiteral("{Averbacao_Consulta.");
const QString kInternational = QStringLiteral("{consulta_avirelat.");

// Text that does not fit the pattern gives an invalid date. CheckPeriod refuses it first, so the
// later conversions get readable dates.
QDate ReadDate(const QString& text) { return QDate::fromString(text, "dd/MM/yyyy"); }

// "yyyy,mm,dd", the form of the formulas' date(...).
QString PeriodText(const QString& text) { return ReadDate(text).toString("yyyy,MM,dd"); }

// Formulas are kept by position, so gaps are filled with empty strings: setting index 3 when only
// 0 and 1 exist leaves index 2 empty.
void SetFormula(platform::ReportRequest& r, int index, const QString& text) {
    while (r.formulas.size() <= index) r.formulas << QString();
    r.formulas[index] = text;
}

// One row of the national templates: the sort entries and the template with and without
// "Agrupa por CNPJ"; the summary by insurance line prints a first template before it.
struct TemplateRow {
    ReportKind kind;
    Totalling totalling;
    // Bare column names in sort order; PrintReport wraps them, so AV_Serie becomes
    // "+{Averbacao_Consulta.AV_Serie}".
    QStringList sorts;
    QString ticked;
    QString notTicked;
    // Stays empty in rows that print one template; PrintReport tests firstTicked to decide on the
    // extra run.
    QString firstTicked = {};
    QString firstNotTicked = {};
};

const QList<TemplateRow>& Templates() {
    using K = ReportKind;
    using T = Totalling;
    // A pair of kind and totalling stands here at most once, as the lookup expects. Rows with two
    // equal template names print alike whether or not the box is ticked. A pair without a row,
    // such as Summary with Geral, ends in PrintReport's error 20504.
    static const QList<TemplateRow> rows = {
        {K::Analytic, T::Geral, {"AV_Serie", "AV_Numero"}, "new_MERVANANALGERAL.rpt", "new_MERVANANALGERAL_CXP.rpt"},
        {K::Analytic, T::Cancelado, {"AV_Serie", "AV_Numero"}, "new_mervananalgeral_CANC.rpt",
         "new_MERVANANALGERAL_CANC_CXP.rpt"},
        {K::Analytic, T::GeralObs, {"AV_Serie", "AV_Numero"}, "new_MERVANANALGERALOBS.rpt",
         "new_MERVANANALGERALOBS_CXP.rpt"},
        {K::Analytic, T::GeralTpDocto, {"AV_Serie", "AV_Numero", "AV_Tipo_Docto", "AV_Data_Emissao"},
         "NEW_mervananalgeralTpDoc_CXP.rpt", "NEW_mervananalgeralTpDoc_CXP.rpt"},
        {K::Analytic, T::Origem, {"AV_Origem", "AV_Destino", "AV_Serie", "AV_Numero", "av_destino_complem"},
         "new_MERVANANALORDEST.rpt", "new_MERVANANALORDEST_CXP.rpt"},
        {K::Analytic, T::Ramo, {"AV_Ramo", "AV_Serie", "AV_Numero"}, "new_MERVANANALITICORAMO.rpt",
         "new_MERVANANALITICORAMO_CXP.rpt"},
        {K::Analytic, T::Serie, {"AV_Serie", "AV_Numero"}, "new_MERVANANALITICOSERIE.rpt",
         "new_MERVANANALITICOSERIE_CXP.rpt"},
        {K::Analytic, T::OutrasTaxas, {"AV_Serie", "AV_Numero"}, "NEW_mervananalgeralTX_CXP.rpt",
         "NEW_mervananalgeralTX_CXP.rpt"},
        {K::Summary, T::Origem, {"AV_Origem", "AV_Destino"}, "new_MervanResumo.rpt", "new_MervanResumo_CXP.rpt"},
        {K::Summary, T::Cliente, {"AV_Transportadora"}, "new_MervanResucliente.rpt", "new_MervanResucliente.rpt"},
        {K::Summary, T::Ramo, {"AV_Ramo", "AV_Origem", "AV_Destino"}, "new_nwMervanResumoRamo.rpt",
         "new_nwMervanResumoRamo_CXP.rpt", "new_nwcomplmervanresumoramo_CXP.rpt", "new_nwComplMervanResumoRamo_CXP.rpt"},
        {K::Summary, T::TpMovto, {"AV_Tipo_Movto"}, "new_nwMervanResuTMov_CXP.rpt", "new_nwMervanResuTMov_CXP.rpt"},
        {K::Summary, T::TranspProp, {"av_trans_proprio"}, "S_new_nwMervanResuTProp_CXP.rpt",
         "S_new_nwMervanResuTProp_CXP.rpt"},
    };
    return rows;
}

// The national template on the database kind: "S_" before it except on PostgreSQL; the
// own-transport summary carries its "S_" on every kind.
QString Prefixed(const QString& name, DbKind kind) {
    if (name == QLatin1String("S_new_nwMervanResuTProp_CXP.rpt")) return name;
    return platform::ReportTemplateFor(name, kind == DbKind::PostgreSql);
}

void SetTemplate(platform::ReportRequest& r, const QString& name, const PrintContext& cx) {
    // Trailing slashes go first, so "C:/App/" and "C:/App" both give "C:/App/rpt/" before the
    // template name.
    QString folder = cx.programFolder;
    while (folder.endsWith('/') || folder.endsWith('\\')) folder.chop(1);
    r.reportFileName = folder + "/rpt/" + name;
    // The report classes read through the program's own connection: the text names the
    // data source and user, never the password.
    r.connect = "DSN=" + cx.dataSource + ";UID=" + cx.dbUser;
}

// The insured parties' condition of a list of "mailbox + company" keys.
QString ListCondition(const QStringList& keys) {
    QStringList items;
    for (const QString& k : keys) items << "'" + FormulaText(k) + "'";
    return kNational + "av_cxpostalcgc} in [" + items.join(",") + "] and ";
}

// The members of a group, cut for a limited user to his own insured parties.
QStringList GroupMembers(const PrintContext& cx, const QString& code) {
    QString sql = "select gi_cxpostal, gi_cgc_averba from grupo_item where gi_cd_grupo = ?";
    QList<platform::Value> params{code};
    // A group offered to a limited user may hold parties not granted to him, because
    // LoadGroupEntries does not look at members; they drop out here.
    if (cx.limited) {
        sql += " and exists (select 1 from ususegurado where ug_usuario = ? and ug_segurado_cxpostal = gi_cxpostal "
               "and ug_segurado_cgc = gi_cgc_averba)";
        params << cx.user;
    }
    QStringList keys;
    // Mailbox first, then company, with nothing between: the order of av_cxpostalcgc, which
    // ListCondition compares these keys with.
    for (db::Recordset rs = cx.cn->Execute(sql, params); !rs.Eof(); rs.MoveNext())
        keys << rs.Field("gi_cxpostal").ToString() + rs.Field("gi_cgc_averba").ToString();
    return keys;
}

// Gives either an empty string or a condition ending in "and ", so PrintReport can append the date
// condition without a check. Only an unlimited user who chose neither a party nor a group gets the
// empty string, which leaves all parties in; a limited user gets the list of his own keys instead.
QString InsuredCondition(const PrintInput& in, const PrintContext& cx) {
    if (in.insured == InsuredChoice::Segurados) {
        // The pieces are read from index 1: company at 1 and mailbox at 2.
        QStringList parts{QString(), QString(), QString(), QString()};
        SplitThree(parts, in.chosenCgc);
        return kNational + "AV_CGC}='" + FormulaText(parts[1]) + "' And " + " " + kNational + "AV_CxPostal}='" +
            FormulaText(parts[2]) + "' And ";
    }
    if (in.insured == InsuredChoice::Grupo) return ListCondition(GroupMembers(cx, in.groupCode));
    if (!cx.limited) return QString();
    QStringList keys;
    for (const QString& entry : in.insuredKeys) {
        QStringList parts{QString(), QString(), QString(), QString()};
        SplitThree(parts, entry);
        // Turns the entry's order round: "12345678000190,40012345,..." becomes
        // "4001234512345678000190", the form GroupMembers also builds.
        keys << parts[2] + parts[1];
    }
    return ListCondition(keys);
}

// Both ends are included, and the dates must already be "yyyy,mm,dd": November 2026 gives ">=
// date(2026,11,01)" and "<= date(2026,11,30)".
QString DateCondition(const QString& table, const QString& column, const QString& start, const QString& end) {
    return table + column + "} >= date(" + start + ") and " + table + column + "} <= date(" + end + ")";
}

// The pattern takes months and days with or without a leading zero, so 2026-11-5 gives 05/11/2026;
// unreadable text gives an empty string.
QString DayMonthYear(const QString& ymd) {
    const QDate d = QDate::fromString(ymd, "yyyy-M-d");
    return d.toString("dd/MM/yyyy");
}

void RunInternational(platform::ReportControl& control, const PrintInput& in, const PrintContext& cx,
                      const QString& start, const QString& end) {
    platform::ReportRequest& r = control.request;
    SetFormula(r, 2, "Hora ='" + cx.now.toString("dd/MM/yyyy hh:mm:ss") + "'");
    SetFormula(r, 3, QString::fromUtf8("Filtro ='Data de saída'"));
    const bool broker = in.intl == IntlChoice::Despachante, importer = in.intl == IntlChoice::Importador;
    if ((broker || importer) && in.brokerOrImporter.isEmpty()) {
        MsgBox(broker ? kSelectBroker : kSelectImporter);
        return;
    }
    if (broker || importer) {
        // The entry is "number-name", so "56789012000134-Porto Seco" filters by 56789012000134,
        // and further dashes in the name change nothing.
        const QString number = in.brokerOrImporter.section('-', 0, 0).trimmed();
        r.selectionFormula =
            kInternational + (broker ? "des_cnpj_cpf}='" : "imp_cnpj_cpf}='") + FormulaText(number) + "'";
    }
    SetTemplate(r,
                broker ? "AVIDespachanteXImportador.rpt"
                       : (in.byBroker ? "AVIImportadorDespachante.rpt" : "AVIImportador.rpt"),
                cx);
    QString column = "avi_dt_saida";
    if (!in.byShipment) {
        MsgBox(kClearanceNotice);
        column = "avi_dt_desembaraco";
    }
    const QString condition = DateCondition(kInternational, column, start, end);
    // Without a broker or importer filter the formula is still empty, and joining it would put a
    // stray "and" at the front.
    const QString formula = r.selectionFormula.trimmed();
    r.selectionFormula = formula.isEmpty() ? condition : formula + " and " + condition;
    control.PrintReport();
}

void RunStatistic(platform::ReportControl& control, const PrintInput& in, const PrintContext& cx) {
    // A refusal returns before the release guard exists, so this workstation does not release a
    // claim it did not get.
    if (!schema::verHoraemissaoRelEstatis(*cx.cn, cx.now)) {
        MsgBox(schema::kStatisticsBlockedMessage, MsgButtons::OK, MsgIcon::Exclamation, "Mervan");
        return;
    }
    // Once claimed, the claim is released on every path, a failure's included.
    struct Release {
        db::Connection& cn;
        ~Release() {
            // An exception leaving a destructor would end the program, so a failed release is
            // shown and goes no further.
            try {
                schema::ReleaseStatisticsClaim(cn);
            } catch (const std::exception& e) {
                MsgBox(QString::fromUtf8(e.what()));
            }
        }
    } release{*cx.cn};
    MsgBox(kStatisticsWait, MsgButtons::OK, MsgIcon::Exclamation, "Mervan");
    StatisticsInput s;
    s.start = ReadDate(in.startText);
    s.end = ReadDate(in.endText);
    if (in.insured == InsuredChoice::Segurados) {
        // Cut by position, not by comma: 15 characters of company, one separator, then 8 of
        // mailbox. The mailbox starts at 16 only when the company number fills its 15 characters.
        s.company = in.chosenCgc.left(15);
        s.mailbox = in.chosenCgc.mid(16, 8);
    }
    s.byShipment = in.byShipment;
    s.limited = cx.limited;
    s.user = cx.user;
    const StatisticsResult t = CriaTabsRelCli(*cx.cn, cx.kind, s);
    // Any other outcome ends without a print, and the guard still releases the claim.
    if (t.outcome != TableOutcome::Built) return;
    platform::ReportRequest& r = control.request;
    const char* const names[] = {"dataini2='", "datafim2='", "dataini3='", "datafim3='", "dataini4='", "datafim4='"};
    // Index 0 of the periods is skipped: i = 0 and 1 take the start and end of period 1, 2 and 3
    // those of period 2, 4 and 5 those of period 3. Together they fill formulas 7 to 12.
    for (int i = 0; i < 6; ++i) {
        const int k = 1 + i / 2;
        SetFormula(r, 7 + i, QString(names[i]) + DayMonthYear(i % 2 ? t.ends[k] : t.starts[k]) + "'");
    }
    SetTemplate(r, cx.kind == DbKind::PostgreSql ? "porcentagem.rpt" : "S_porcentagem.rpt", cx);
    control.PrintReport();
}

} // namespace

// An undoubled quote would close the formula's literal early: D'Oeste becomes D''Oeste.
QString FormulaText(const QString& value) {
    QString out = value;
    return out.replace('\'', "''");
}

PeriodCheck CheckPeriod(const PrintInput& in) {
    const PeriodCheck invalid{kInvalidDate, kInvalidDateTitle, false};
    for (const QString& t : {in.startText, in.endText}) {
        if (!ReadDate(t).isValid()) return invalid;
        const int month = t.mid(3, 2).toInt();
        if (month < 1 || month > 12) return invalid;
    }
    // The limit applies only when filtering by shipment: a start of 30/06/2007 is refused and
    // 01/07/2007 passes, while a period by issue date may start earlier.
    if (in.byShipment && ReadDate(in.startText) < QDate(2007, 7, 1)) return {kStartTooEarly, kInvalidDateTitle, true};
    return {};
}

void PrintReport(platform::ReportControl& control, const PrintInput& given, const PrintContext& cx) {
    PrintInput in = given;
    if (in.totalling == Totalling::Cliente) in.groupByCompany = false;
    QCoreApplication::processEvents();
    const PeriodCheck check = CheckPeriod(in);
    if (!check.message.isEmpty()) {
        MsgBox(check.message, MsgButtons::OK, check.exclamation ? MsgIcon::Exclamation : MsgIcon::Information, check.title);
        return;
    }
    try {
        // Sort entries are appended further down, so a control used before must be cleared or the
        // earlier report's entries would stay in front.
        control.Reset();
        platform::ReportRequest& r = control.request;
        const QString start = PeriodText(in.startText), end = PeriodText(in.endText);
        SetFormula(r, 0, "DataInicial ='" + FormulaText(in.startText) + "'");
        SetFormula(r, 1, "DataFinal ='" + FormulaText(in.endText) + "'");
        if (in.kind == ReportKind::International) {
            RunInternational(control, in, cx, start, end);
            return;
        }
        const bool statistic = in.kind == ReportKind::Statistic;
        const bool summaries = in.kind == ReportKind::Summary &&
            (in.totalling == Totalling::Filial || in.totalling == Totalling::Repetidos);
        // The statistic gets its dates and party through StatisticsInput and the two PDF summaries
        // through SummaryInput, so only the reports from the template table need a selection
        // formula.
        if (!statistic && !summaries) {
            const QString column = in.byShipment ? "av_dt_Emb" : "av_data_emissao";
            r.selectionFormula = InsuredCondition(in, cx) + DateCondition(kNational, column, start, end) + " and " +
                kNational + "AV_Tipo_Movto}<>'5'";
            if (in.totalling == Totalling::Cancelado) r.selectionFormula += " and ToText(" + kNational + "av_data_can_kvl}) <> '' ";
        }
        // Index 2 is left as an empty string here; the international report, which has already
        // returned, uses it for the time.
        SetFormula(r, 3, in.byShipment ? "Filtro = 'Por data de Embarque ' " : QString::fromUtf8("Filtro = 'Por data de Emissão ' "));
        SetFormula(r, 4, "Hora = '" + cx.now.toString("dd/MM/yy-hh:mm") + "'");
        if (statistic) {
            RunStatistic(control, in, cx);
            return;
        }
        SummaryInput s{ReadDate(in.startText), ReadDate(in.endText), in.byShipment, cx.limited, cx.user};
        if (summaries && in.totalling == Totalling::Filial) {
            // Only a single chosen party narrows the branch summary, by the first nine characters
            // of its entry: 12345678000190 gives 123456780.
            CriaRelFi(*cx.cn, s, in.insured == InsuredChoice::Segurados ? in.chosenCgc.left(9) : QString(), cx.owner);
            return;
        }
        if (summaries) {
            CriaRelRep(*cx.cn, s, cx.owner);
            return;
        }
        const TemplateRow* row = nullptr;
        for (const TemplateRow& t : Templates())
            if (t.kind == in.kind && t.totalling == in.totalling) row = &t;
        // Reached when no totalling is selected or the pair has no row; the handler below shows
        // the message.
        if (!row) throw platform::NumberedError(20504, QString::fromUtf8("Não é possível abrir o relatório"));
        for (int i = 0; i < row->sorts.size(); ++i) r.sortFields << "+" + kNational + row->sorts[i] + "}";
        // Only the summary by insurance line fills firstTicked, so it prints twice. Just the
        // template name changes between the runs; formulas, selection and sort entries serve both.
        if (!row->firstTicked.isEmpty()) {
            SetTemplate(r, Prefixed(in.groupByCompany ? row->firstTicked : row->firstNotTicked, cx.kind), cx);
            control.PrintReport();
        }
        SetTemplate(r, Prefixed(in.groupByCompany ? row->ticked : row->notTicked, cx.kind), cx);
        control.PrintReport();
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()));
    }
}

} // namespace reports
