/*
 * Turns one row of the international query into label texts, and an endorsement's taxes and goods
 * into grid cell texts. The labels are driven by a table that pairs a control name with a column
 * and a display form, so the row is looked up by column name and never by position. The two lists
 * share one reader, which builds its select from the same column definitions the grids use, so
 * headers, fields and cells keep one order. No state is kept between calls apart from the constant
 * tables, and a database error passes through to the caller.
 */
#include "InternationalRecordView.h"

#include "Format.h"
#include "FuncUtils.h"
#include "Regional.h"

namespace endorsements {

using platform::Value;

namespace {

// Date and RegionalDate differ: Date has the fixed pattern "dd/mm/yyyy", while RegionalDate
// follows the regional settings and may add the time of day.
enum class Shown { Text, Amount, Date, Time, RegionalDate };

// One label of the view. The control name becomes the key in the labels map, so it must match the
// widget's name letter for letter, odd spellings included; the column is matched without regard to
// case.
struct Field {
    const char* control;
    const char* column;
    Shown shown;
};

// Every label of the view with the column it shows and how.
const Field kFields[] = {
    {"lblImportador", "imp_nome", Shown::Text},
    {"lblCGCImp", "imp_cnpj_cpf", Shown::Text},
    {"lblDespachante", "des_fantasia", Shown::Text},
    {"lblCGCDesp", "des_cnpj_cpf", Shown::Text},
    {"lblNumDI", "avi_num_di", Shown::Text},
    {"lblViaTransp", "avi_via_transporte_desc", Shown::Text},
    {"lblConhecVrDecl", "avi_conhec_com_vr_declarado", Shown::Text},
    {"lblDtDesembaraco", "avi_dt_desembaraco", Shown::RegionalDate},
    {"lblDtChanc", "avi_dt_chancela", Shown::Date},
    {"lblHrChanc", "avi_hr_chancela", Shown::Time},
    {"lblDtSaida", "avi_dt_saida", Shown::Date},
    {"lblDtChegada", "avi_dt_chegada", Shown::Date},
    {"lblCdPaisOrig", "avi_pais_orig_cd", Shown::Text},
    {"lblPaisOrig", "avi_pais_orig_desc", Shown::Text},
    {"lblCdLocalOrig", "avi_local_orig_cd", Shown::Text},
    {"lblLocalOrig", "avi_local_orig_desc", Shown::Text},
    {"lblCdPaisDest", "avi_pais_dest_cd", Shown::Text},
    {"lblPaisDest", "avi_pais_dest_desc", Shown::Text},
    {"lblProvinciaEstDest", "avi_uf_provincia_dest", Shown::Text},
    {"lblCdCidadeDest", "avi_cidade_dest_cd", Shown::Text},
    {"lblCidadeDest", "avi_cidade_dest_desc", Shown::Text},
    {"lblCdLocalDest", "avi_local_dest_cd", Shown::Text},
    {"lblLocalDest", "avi_local_dest_desc", Shown::Text},
    {"lblValMercNeg", "avi_val_merc_moeda_neg", Shown::Amount},
    {"lblCdMoedaFrete", "avi_moeda_frete_cd", Shown::Text},
    {"lblMoedaFrete", "avi_moeda_frete_desc", Shown::Text},
    {"lblValFrete", "avi_val_frete", Shown::Amount},
    {"lblCdMoedaLucEsp", "avi_moeda_luc_esp_cd", Shown::Text},
    {"lblMoedaLucEsp", "avi_moeda_luc_esp_desc", Shown::Text},
    {"lblValLucEsp", "avi_val_luc_esp", Shown::Amount},
    {"lblCdDesp", "avi_moeda_desp_cd", Shown::Text},
    {"lblMoedaDesp", "avi_moeda_desp_desc", Shown::Text},
    {"lblValDesp", "avi_val_desp", Shown::Amount},
    {"lblImpostos", "avi_val_impostos", Shown::Amount},
    {"lblBenefFisc", "avi_val_benef_fisc", Shown::Amount},
    {"lblTotTribSusp", "avi_tot_trib_susp_reais", Shown::Amount},
    {"lblTotIIRec", "avi_tot_ii_recolher_reais", Shown::Amount},
    {"lblTotIISusp", "avi_tot_ii_susp_reais", Shown::Amount},
    {"lblICMSRec", "avi_tot_icms_reais", Shown::Amount},
    {"lblIPIRec", "avi_tot_ipi_recolher_reais", Shown::Amount},
    {"lbTotlIPISusp", "avi_tot_ipi_susp_reais", Shown::Amount},
    {"lblCdVeic", "avi_veic_cd", Shown::Text},
    {"lblNomeVeic", "avi_nome_veic", Shown::Text},
    {"lblPlaca", "avi_placa_veic", Shown::Text},
    {"lblVeicProp", "avi_veic_prop", Shown::Text},
    {"lblTransp", "avi_transportador", Shown::Text},
    {"lblcdBandeira", "avi_bandeira_cd", Shown::Text},
    {"lblBandeira", "avi_bandeira_desc", Shown::Text},
    {"lblTpDoc", "avi_tp_docto", Shown::Text},
    {"lblDocDesc", "avi_desc_docto", Shown::Text},
    {"lblNumDoc", "avi_num_docto", Shown::Text},
    {"lblNumDocMaster", "avi_num_docto_master", Shown::Text},
    {"lblCdConsignatario", "avi_cd_tipo_consigntario", Shown::Text},
    {"lblConsignatario", "avi_num_docto_consignatario", Shown::Text},
    {"lblTpManifesto", "avi_tp_manifesto", Shown::Text},
    {"lblNumManifesto", "avi_num_manifesto", Shown::Text},
    {"lblOperFundap", "avi_campo_op_fundap", Shown::Text},
};

// Finds a column by name with a linear search; with duplicate names the first one wins.
Value FieldOf(const db::ValueRow& row, const QStringList& names, const QString& name) {
    // Both sizes bound the loop, so a row shorter than its name list is never read past its end.
    for (int i = 0; i < names.size() && i < row.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return row[i];
    // Null here ends as an empty label, because every formatter below tests for it first.
    return Value::Null();
}

// Blank text counts as no value too, so a column holding only spaces shows nothing instead of
// being formatted as a number or a date.
bool NoValue(const Value& v) { return v.IsNull() || v.IsEmpty() || v.ToString().trimmed().isEmpty(); }

// An amount without value, or that does not read as a number, shows empty.
QString Amount(const Value& v) {
    // Tested before the conversion, so a missing amount shows empty and not as zero; a stored 0
    // still shows with its two decimals.
    if (NoValue(v)) return {};
    bool ok = false;
    const double d = v.ToDouble(&ok);
    return ok ? platform::FormatGroupedNumber(d, 2) : QString();
}

// A date or a time as the Part writes it; a value that is no date shows as stored.
QString DateText(const Value& v, const QString& pattern) { return NoValue(v) ? QString() : platform::Format(v, pattern); }

// The value in the regional short-date form, with its time of day when it carries one.
QString RegionalDate(const Value& v) {
    if (NoValue(v)) return {};
    // Text stored in the column is not parsed as a date; it is shown as text.
    if (v.kind() != Value::Kind::Date) return NullTrim(v);
    const QDateTime dt = v.ToDateTime();
    const QString day = platform::FormatRegionalDate(dt.date());
    // Midnight stands for "no time", as the two cannot be told apart: 5 March at 00:00:00 shows
    // the day alone, at 14:30 it shows the day followed by " 14:30:00".
    return dt.time() == QTime(0, 0) ? day : day + " " + dt.time().toString("hh:mm:ss");
}

// Formats one list cell by its column's kind, sharing Amount with the labels so that both show
// money alike.
QString Cell(const Value& v, ListColumn::Kind kind) {
    switch (kind) {
    case ListColumn::Text: return NullTrim(v);
    // Up to ten decimals are kept and trailing zeros drop out, so a quantity is not cut to two
    // places as an amount is.
    case ListColumn::Number: return NoValue(v) ? QString() : platform::Format(v, "0.##########");
    case ListColumn::Amount: return Amount(v);
    }
    // Reached only by a kind outside the three listed; a new kind needs its own case or its cells
    // stay empty.
    return {};
}

// Reads one list of an endorsement. Table, key, order and field names go into the SQL as text,
// since identifiers cannot be bound as parameters, so they must be constants of the program; only
// the endorsement id is bound.
QList<QStringList> ListRows(db::Connection& cn, const QList<ListColumn>& columns, const QString& table,
                            const QString& key, const QString& order, const QString& aviId) {
    QStringList fields;
    for (const ListColumn& c : columns) fields << c.field;
    const QString sql = "select " + fields.join(", ") + " from " + table + " where " + key + " = ?" +
                        (order.isEmpty() ? QString() : " order by " + order);
    bool ok = false;
    // The id is bound as a number when it reads as one, so " 123 " goes as 123. Other text, the
    // empty one included, is bound as it came.
    const qlonglong id = aviId.trimmed().toLongLong(&ok);
    QList<QStringList> rows;
    for (db::Recordset rs = cn.Execute(sql, {ok ? Value(id) : Value(aviId)}); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        // The select list was joined from the same columns in the same order, which is why index i
        // serves both the record and the definition.
        for (int i = 0; i < columns.size(); ++i) cells << Cell(rs[i], columns[i].kind);
        rows << cells;
    }
    return rows;
}

} // namespace

InternationalRecordState InternationalRecordView(const db::ValueRow& row, const QStringList& names) {
    InternationalRecordState s;
    for (const Field& f : kFields) {
        const Value v = FieldOf(row, names, f.column);
        QString text;
        switch (f.shown) {
        case Shown::Text: text = NullTrim(v); break;
        case Shown::Amount: text = Amount(v); break;
        case Shown::Date: text = DateText(v, "dd/mm/yyyy"); break;
        case Shown::Time: text = DateText(v, "hh:mm:ss"); break;
        case Shown::RegionalDate: text = RegionalDate(v); break;
        }
        s.labels.insert(f.control, text);
    }
    // Has to follow the loop, which fills the label it tests. Only the description gets the
    // default; the country code label stays as read.
    if (s.labels.value("lblPaisDest").trimmed().isEmpty()) s.labels["lblPaisDest"] = "BRASIL";
    const Value status = FieldOf(row, names, "avi_status");
    // The comparison is exact: "s" or "S " leaves the option off.
    s.exported = !status.IsNull() && status.ToString() == "S";
    return s;
}

// Built on the first call and kept for the rest of the program, so the reference stays valid. The
// order here sets both the select list and the cell order of TaxRows; a column without a kind is
// Text.
const QList<ListColumn>& TaxColumns() {
    static const QList<ListColumn> c{
        {QString::fromUtf8("Código"), 15, Qt::AlignCenter, "aim_cd"},
        {QString::fromUtf8("Descrição"), 60, Qt::AlignLeft, "aim_desc"},
        {"Valor", 20, Qt::AlignRight, "aim_val", ListColumn::Amount},
    };
    return c;
}

// Also the select list of GoodsRows, so every field named here must exist in avi_mercadorias or
// the whole query fails. Quantities are Number, to keep their decimals, and the unit value is
// Amount.
const QList<ListColumn>& GoodsColumns() {
    static const QList<ListColumn> c{
        {"Cd. NCM", 10, Qt::AlignCenter, "mer_ncm_cd"},
        {"Desc. NCM", 40, Qt::AlignLeft, "mer_nmc_desc"},
        {"Desc. Importador", 60, Qt::AlignLeft, "mer_desc_importador"},
        {"Cd. emb.", 10, Qt::AlignCenter, "mer_embalagem_cd"},
        {"Sigla emb.", 10, Qt::AlignLeft, "mer_embalagem_sigla"},
        {"Nome emb.", 40, Qt::AlignLeft, "mer_embalagem_nome"},
        {"Qtde. vol. cargas", 20, Qt::AlignRight, "mer_qtde_vol_cargas", ListColumn::Number},
        {"Qtde. mercadoria", 20, Qt::AlignRight, "mer_qtde", ListColumn::Number},
        {"Val. unit.", 20, Qt::AlignRight, "mer_val_uni", ListColumn::Amount},
        {"Marca", 30, Qt::AlignLeft, "mer_marca"},
        {"Cd. qtde. unit.", 15, Qt::AlignCenter, "mer_uni_qtde_cd"},
        {"Sigla qtde unit.", 15, Qt::AlignLeft, "mer_uni_qtde_sigla"},
        {"Nome qtde unit.", 20, Qt::AlignLeft, "mer_uni_qtde_nome"},
        {"Cd. Aladi", 10, Qt::AlignCenter, "mer_aladi_cd"},
        {"Desc. Aladi", 60, Qt::AlignLeft, "mer_aladi_desc"},
        {"Cd. Iconterms", 15, Qt::AlignCenter, "mer_iconterms_cd"},
        {"Desc. Iconterms", 40, Qt::AlignLeft, "mer_iconterms_desc"},
        {QString::fromUtf8("Uf provícia orig."), 40, Qt::AlignLeft, "mer_uf_provincia_orig"},
        {"Cd. cidade orig.", 15, Qt::AlignCenter, "mer_cidade_orig_cd"},
        {"Cidade orig.", 40, Qt::AlignLeft, "mer_cidade_orig_desc"},
        {"Cd. Moeda FOB", 10, Qt::AlignCenter, "mer_moeda_fob_cd"},
        {"Desc. Moeda FOB", 40, Qt::AlignLeft, "mer_moeda_fob_desc"},
    };
    return c;
}

QList<QStringList> TaxRows(db::Connection& cn, const QString& aviId) {
    return ListRows(cn, TaxColumns(), "avi_impostos", "aim_cd_averba", "aim_cd", aviId);
}

// The empty order leaves out the ORDER BY clause, so the row order may differ between two calls.
QList<QStringList> GoodsRows(db::Connection& cn, const QString& aviId) {
    return ListRows(cn, GoodsColumns(), "avi_mercadorias", "mer_cd_averba", {}, aviId);
}

} // namespace endorsements
