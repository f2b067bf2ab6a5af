/*
 * Supplies the layouts and rows of the endorsement reports, which are looked up by template name.
 * RegisterEndorsementReports ties each entry of one table to a function that fills the title and
 * heading and then hands over to the national, statistic or international builder. A builder sets
 * columns, groups and totals, derives the field list from them and leaves a statement to be run
 * when the report is drawn. The select list, rows.fields and the order by must agree with the
 * layout, since values are passed by position and groups depend on the sorting.
 */
#include "EndorsementReports.h"

#include "Globals.h"
#include "NumberedError.h"
#include "ReportFormula.h"

#include <QHash>
#include <QRegularExpression>

namespace reports {

using platform::ReportColumn;
using platform::ReportLayout;
using platform::ReportRequest;
using platform::ReportRows;
using platform::Value;

namespace {

const QString kAmount = QStringLiteral("#,##0.00");
const QString kDate = QStringLiteral("dd/mm/yyyy");

// Analytic and Summary share NationalReport; a Summary prints only its group totals.
enum class Family { Analytic, Summary, Statistic, International };

// A template's class: its family, title, extra column and how it groups.
struct ReportClassRow {
    const char* templateName;   // without the "S_" of the other database kinds
    Family family;
    const char* title;
    bool byCompany = false;     // national: group by av_cgc, else av_cxpostal
    const char* extraField = nullptr;
    const char* extraHeader = nullptr;
    // In a national row this replaces the grouping by party. The International rows all set it,
    // since that builder has no other group to fall back on.
    const char* outerGroup = nullptr;  // international, and the insurance-line complement
    const char* innerGroup = nullptr;
};

// The table is built once, on first use. A new report of an existing family needs only a row here,
// as registration walks the whole list.
const QList<ReportClassRow>& ClassRows() {
    using F = Family;
    static const QList<ReportClassRow> rows = {
        {"new_MERVANANALGERAL.rpt", F::Analytic, "Relatório Analítico Geral", true},
        {"new_MERVANANALGERAL_CXP.rpt", F::Analytic, "Relatório Analítico Geral"},
        {"new_mervananalgeral_CANC.rpt", F::Analytic, "Relatório Analítico - Cancelados", true, "av_data_can_kvl", "Cancelado"},
        {"new_MERVANANALGERAL_CANC_CXP.rpt", F::Analytic, "Relatório Analítico - Cancelados", false, "av_data_can_kvl", "Cancelado"},
        {"new_MERVANANALGERALOBS.rpt", F::Analytic, "Relatório Analítico com Observação", true, "av_obs", "Observação"},
        {"new_MERVANANALGERALOBS_CXP.rpt", F::Analytic, "Relatório Analítico com Observação", false, "av_obs", "Observação"},
        {"NEW_mervananalgeralTpDoc_CXP.rpt", F::Analytic, "Relatório Analítico com Tipo Docto.", false, "av_tipo_docto", "Tp. Docto"},
        {"new_MERVANANALORDEST.rpt", F::Analytic, "Relatório Analítico por Origem/Destino", true, "av_destino_complem", "Compl."},
        {"new_MERVANANALORDEST_CXP.rpt", F::Analytic, "Relatório Analítico por Origem/Destino", false, "av_destino_complem", "Compl."},
        {"new_MERVANANALITICORAMO.rpt", F::Analytic, "Relatório Analítico por Ramo", true, "av_ramo", "Ramo"},
        {"new_MERVANANALITICORAMO_CXP.rpt", F::Analytic, "Relatório Analítico por Ramo", false, "av_ramo", "Ramo"},
        {"new_MERVANANALITICOSERIE.rpt", F::Analytic, "Relatório Analítico por Série", true},
        {"new_MERVANANALITICOSERIE_CXP.rpt", F::Analytic, "Relatório Analítico por Série"},
        {"NEW_mervananalgeralTX_CXP.rpt", F::Analytic, "Relatório Analítico - Outras Taxas", false, "av_txrcfdc", "Tx. RCF-DC"},
        {"new_MervanResumo.rpt", F::Summary, "Relatório Resumo por Origem/Destino", true},
        {"new_MervanResumo_CXP.rpt", F::Summary, "Relatório Resumo por Origem/Destino"},
        {"new_MervanResucliente.rpt", F::Summary, "Relatório Resumo por Cliente"},
        {"new_nwcomplmervanresumoramo_CXP.rpt", F::Summary, "Relatório Resumo por Ramo - Consolidado", false, nullptr, nullptr,
         "av_ramo"},
        {"new_nwMervanResumoRamo.rpt", F::Summary, "Relatório Resumo por Ramo", true},
        {"new_nwMervanResumoRamo_CXP.rpt", F::Summary, "Relatório Resumo por Ramo"},
        {"new_nwMervanResuTMov_CXP.rpt", F::Summary, "Relatório Resumo por Tipo de Movimento"},
        {"S_new_nwMervanResuTProp_CXP.rpt", F::Summary, "Relatório Resumo - Transporte Próprio"},
        {"porcentagem.rpt", F::Statistic, "Relatório Estatístico"},
        {"AVIDespachanteXImportador.rpt", F::International, "Averbações Internacionais por Despachante e Importador", false,
         nullptr, nullptr, "des_cnpj_cpf", "imp_cnpj_cpf"},
        {"AVIImportadorDespachante.rpt", F::International, "Averbações Internacionais por Importador e Despachante", false,
         nullptr, nullptr, "imp_cnpj_cpf", "des_cnpj_cpf"},
        {"AVIImportador.rpt", F::International, "Averbações Internacionais por Importador", false, nullptr, nullptr,
         "imp_cnpj_cpf"},
    };
    return rows;
}

// The captions of the group fields.
QString CaptionOf(const QString& field) {
    static const QHash<QString, QString> captions = {
        {"av_cgc", "CNPJ: "}, {"av_cxpostal", "Caixa Postal: "}, {"av_serie", QString::fromUtf8("Série: ")},
        {"av_origem", "Origem: "}, {"av_ramo", "Ramo: "}, {"av_transportadora", "Transportadora: "},
        {"av_tipo_movto", "Tipo de Movimento: "}, {"av_trans_proprio", QString::fromUtf8("Transporte Próprio: ")},
        {"des_cnpj_cpf", "Despachante: "}, {"imp_cnpj_cpf", "Importador: "}};
    // A field without a caption of its own is shown by its name: av_destino gives "av_destino: ".
    return captions.value(field, field + ": ");
}

// The column of a sort entry "+{Averbacao_Consulta.AV_Serie}".
QString SortColumn(const QString& entry) {
    static const QRegularExpression re(R"(^\+\{[A-Za-z_]+\.([A-Za-z0-9_]+)\}$)");
    const QRegularExpressionMatch m = re.match(entry.trimmed());
    if (!m.hasMatch()) throw platform::NumberedError(20515, QString::fromUtf8("Erro na ordenação: ") + entry);
    return m.captured(1).toLower();
}

// Collects the lines under the title from the request's formulas. A missing formula reads as empty
// and its line is left out, so reports that do not set it need no special case.
QStringList Heading(const ReportRequest& r) {
    QStringList lines;
    const QString from = FormulaValue(r, "DataInicial"), to = FormulaValue(r, "DataFinal");
    if (!from.isEmpty() || !to.isEmpty()) lines << QString::fromUtf8("Período: ") + from + " a " + to;
    const QString filter = FormulaValue(r, "Filtro").trimmed();
    if (!filter.isEmpty()) lines << filter;
    QStringList earlier;
    // Periods 2 to 4 are listed only where they have a start, and the end is printed as it comes.
    // Filling %2 and %3 in a single arg call keeps a percent sign in the first text from being
    // taken for a placeholder.
    for (int k = 2; k <= 4; ++k) {
        const QString a = FormulaValue(r, QString("dataini%1").arg(k)), b = FormulaValue(r, QString("datafim%1").arg(k));
        if (!a.isEmpty()) earlier << QString("%1: %2 a %3").arg(k).arg(a, b);
    }
    if (!earlier.isEmpty()) lines << QString::fromUtf8("Períodos anteriores - ") + earlier.join("; ");
    const QString hour = FormulaValue(r, "Hora");
    if (!hour.isEmpty()) lines << "Emitido em " + hour;
    return lines;
}

// Rows of a statement, read through a forward row set each time the report is drawn.
void StreamRows(ReportRows& rows, const QString& sql, const QList<Value>& params) {
    // The statement and its params are captured by value because the function runs after the
    // builder has returned. The field count is taken at this moment, so rows.fields must be filled
    // before StreamRows is called.
    rows.stream = [sql, params, n = rows.fields.size()](const platform::ReportRowSink& sink) {
        QList<Value> row;
        row.reserve(n);
        for (db::Recordset rs = MainConnection.Execute(sql, params); !rs.Eof(); rs.MoveNext()) {
            // One list is reused for all rows, so a sink that keeps a row must copy it.
            row.clear();
            for (int i = 0; i < n; ++i) row << rs.Field(i);
            sink(row);
        }
    };
}

// The columns a layout reads: its columns' fields, then its group fields.
QStringList FieldsOf(const ReportLayout& layout) {
    // Group fields that are not printed still have to be selected. One that is already a column,
    // such as av_serie used as a subgroup, is not added twice.
    QStringList fields;
    for (const ReportColumn& col : layout.columns) fields << col.field;
    for (const QString& f : {layout.groupField, layout.subGroupField})
        if (!f.isEmpty() && !fields.contains(f)) fields << f;
    return fields;
}

// Builds the reports on averbacao. The selection formula becomes the where clause, and the sort
// fields decide both the row order and, unless the class has an outer group, the subgroup.
void NationalReport(const ReportClassRow& c, const ReportRequest& r, ReportLayout& layout, ReportRows& rows) {
    const platform::SqlFragment where = platform::TranslateSelectionFormula(r.selectionFormula);
    QStringList sorts;
    for (const QString& s : r.sortFields) sorts << SortColumn(s);
    const QString party = c.byCompany ? "av_cgc" : "av_cxpostal";
    QStringList order;
    // With an outer group there is no subgroup, and the sort fields only order the rows inside the
    // group.
    if (c.outerGroup) {
        layout.groupField = c.outerGroup;
        layout.groupCaption = CaptionOf(c.outerGroup);
        order << c.outerGroup;
    } else {
        layout.groupField = party;
        layout.groupCaption = CaptionOf(party);
        order << party;
        if (!sorts.isEmpty()) {
            // The first sort field doubles as the subgroup. Grouping by av_cgc with sorts av_serie
            // and av_numero gives "order by av_cgc, av_serie, av_numero" and a subgroup for each
            // series.
            layout.subGroupField = sorts.first();
            layout.subGroupCaption = CaptionOf(sorts.first());
        }
    }
    // The group field stays first so that the rows of a group come together; a sort field that
    // repeats it is skipped.
    for (const QString& s : sorts)
        if (!order.contains(s)) order << s;
    layout.columns = {{QString::fromUtf8("Série"), "av_serie", 0.6, 1, {}, {}, 5},
                      {QString::fromUtf8("Número"), "av_numero", 1.1, 1, {}, "000000000000"},
                      {QString::fromUtf8("Emissão"), "av_data_emissao", 1, 1, kDate},
                      {"Embarque", "av_dt_emb", 1, 1, kDate},
                      {"Origem", "av_origem", 0.75},
                      {"Destino", "av_destino", 0.75},
                      {"Transportadora", "av_transportadora", 2, 1, {}, {}, 20}};
    // The extra column goes in before the value is appended, which keeps the amount at the right
    // edge. Observations get a wider column and a limit of 80 characters.
    if (c.extraField) {
        ReportColumn extra{QString::fromUtf8(c.extraHeader), c.extraField, QString(c.extraField) == "av_obs" ? 2.4 : 0.9};
        if (QString(c.extraField) == "av_obs") extra.chars = 80;
        if (QString(c.extraField) == "av_data_can_kvl") extra.format = kDate;
        layout.columns << extra;
    }
    layout.columns << ReportColumn{"Valor", "av_valor", 1.3, 2, kAmount};
    layout.totalFields = {"av_valor"};
    layout.countInTotals = true;
    layout.totalsOnly = c.family == Family::Summary;
    if (layout.totalsOnly) {
        // Totals only: the groups' lines carry the count and the value.
        layout.columns = {{QString(), "av_serie", 5}, {"Valor", "av_valor", 1.3, 2, kAmount}};
    }
    // Taken only now, when columns and groups are final; a column changed after this point would
    // not be in the select.
    const QStringList fields = FieldsOf(layout);
    rows.fields = fields;
    StreamRows(rows,
               "select " + fields.join(", ") + " from averbacao" + (where.sql.isEmpty() ? "" : " where " + where.sql) +
                   " order by " + order.join(", "),
               where.params);
}

// Prints tabrelcli as it stands. The request's selection formula and sort fields are not used
// here, so the table must already hold the figures wanted.
void StatisticReport(const ReportRequest&, ReportLayout& layout, ReportRows& rows) {
    layout.columns = {{"Transportadora", "cli_transp1", 2.2, 1, {}, {}, 20}, {"CNPJ", "cli_cnpj1", 1.6, 1, {}, "000000000000000"}};
    // Adds a count and a value column for each of four periods, cli_qtde1 and cli_valor1 up to
    // cli_qtde4 and cli_valor4, and totals all eight.
    for (int k = 1; k <= 4; ++k) {
        layout.columns << ReportColumn{QString("Qtde %1").arg(k), QString("cli_qtde%1").arg(k), 0.7, 2}
                       << ReportColumn{QString("Valor %1").arg(k), QString("cli_valor%1").arg(k), 1.2, 2, kAmount};
        layout.totalFields << QString("cli_qtde%1").arg(k) << QString("cli_valor%1").arg(k);
    }
    // There are no groups in this layout, so the columns alone make up the field list.
    for (const ReportColumn& c : layout.columns) rows.fields << c.field;
    StreamRows(rows, "select " + rows.fields.join(", ") + " from tabrelcli order by cli_transp1, cli_cnpj1", {});
}

// Builds the reports on consulta_avirelat. Unlike the national builder it takes its order from the
// class and not from the request's sort fields.
void InternationalReport(const ReportClassRow& c, const ReportRequest& r, ReportLayout& layout, ReportRows& rows) {
    const platform::SqlFragment where = platform::TranslateSelectionFormula(r.selectionFormula);
    layout.groupField = c.outerGroup;
    layout.groupCaption = CaptionOf(c.outerGroup);
    QStringList order{c.outerGroup};
    // A report by importer alone has no inner group and goes straight on to date and number.
    if (c.innerGroup) {
        layout.subGroupField = c.innerGroup;
        layout.subGroupCaption = CaptionOf(c.innerGroup);
        order << c.innerGroup;
    }
    // With importer outside and forwarder inside, the rows are ordered by imp_cnpj_cpf,
    // des_cnpj_cpf, avi_dt_saida, avi_num_di.
    order << "avi_dt_saida" << "avi_num_di";
    layout.columns = {{"DI", "avi_num_di", 1.5, 1, {}, "000000000000"},
                      {QString::fromUtf8("Saída"), "avi_dt_saida", 1.25, 1, kDate},
                      {QString::fromUtf8("Desembaraço"), "avi_dt_desembaraco", 1.3, 1, kDate},
                      {"Transportador", "avi_transportador", 1.5, 1, {}, {}, 50},
                      {"Importador", "imp_nome", 1.5, 1, {}, {}, 60},
                      {"Despachante", "des_razao", 1.5, 1, {}, {}, 100},
                      {"Mercadorias", "avi_tot_merc", 1.45, 2, kAmount},
                      {"Impostos", "avi_tot_impostos_rec", 1.3, 2, kAmount}};
    layout.totalFields = {"avi_tot_merc", "avi_tot_impostos_rec"};
    layout.countInTotals = true;
    const QStringList fields = FieldsOf(layout);
    rows.fields = fields;
    StreamRows(rows,
               "select " + fields.join(", ") + " from consulta_avirelat" +
                   (where.sql.isEmpty() ? "" : " where " + where.sql) + " order by " + order.join(", "),
               where.params);
}

} // namespace

// Finds the first formula of that name, whatever its case, and returns its value without the
// quotes. "Filtro='D''AVILA'" gives D'AVILA. A missing formula gives an empty text, just like one
// that is set to nothing.
QString FormulaValue(const ReportRequest& request, const QString& name) {
    for (const QString& f : request.formulas) {
        // Splits at the first equals sign, so the value itself may contain more of them.
        const int eq = f.indexOf('=');
        if (eq < 0 || f.left(eq).trimmed().compare(name, Qt::CaseInsensitive) != 0) continue;
        QString v = f.mid(eq + 1).trimmed();
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (v.size() >= 2 && v.startsWith('\'') && v.endsWith('\'')) v = v.mid(1, v.size() - 2);
        return v.replace("''", "'");
    }
    return QString();
}

void RegisterEndorsementReports() {
    for (const ReportClassRow& c : ClassRows()) {
        // Captures the table row by value, so the registered function does not depend on the loop
        // variable.
        const auto cls = [c](const ReportRequest& r, ReportLayout& layout, ReportRows& rows) {
            layout.title = QString::fromUtf8(c.title);
            layout.headingLines = Heading(r);
            switch (c.family) {
            case Family::Statistic: StatisticReport(r, layout, rows); break;
            case Family::International: InternationalReport(c, r, layout, rows); break;
            // Analytic and Summary both come here.
            default: NationalReport(c, r, layout, rows); break;
            }
        };
        const QString name = QString::fromUtf8(c.templateName);
        platform::RegisterReport(name, cls);
        // The same function also answers to the S_ name. The one template already listed with that
        // prefix is registered once, not as S_S_.
        if (!name.startsWith("S_", Qt::CaseInsensitive)) platform::RegisterReport("S_" + name, cls);
    }
}

} // namespace reports
