/*
 * Turns two constant tables, national and international, into the parallel lists that describe the
 * endorsement grid. The options pick the table; for the international one, the two party columns
 * are then filled in according to which party leads. Grid code and the filter in
 * EndorsementQuery.cpp address columns by 1-based number, so the order of the table rows is part
 * of the contract.
 */
#include "EndorsementColumns.h"

namespace endorsements {

namespace {

// One grid column. The type code decides how a national filter compares the field: TE and TC as
// text, D followed by a digit as a decimal number, DC as a rendered day and H as a rendered time.
// A new code needs a branch in EndorsementColumnCondition, otherwise filtering on that column adds
// no condition.
struct ColumnDef {
    const char* title;
    const char* field;
    const char* type;
    short width;
};

// Row order fixes the column numbers: inserting or moving a row shifts each later column, and
// KeyColumns below must be renumbered with it. AV_Data_Inc stands here twice, once as DC and once
// as H, so a field name alone does not identify a column; the filter tells the day from the time
// by the type at the column's number.
const ColumnDef kNational[] = {
    {"Nome", "SG_Fantasia", "TE", 15},
    {"CNPJ", "AV_CGC", "TE", 15},
    {"Filial", "AV_Filial", "TE", 6},
    {"Série", "AV_Serie", "TE", 5},
    {"Número", "AV_Numero", "TE", 12},
    {"Ramo", "AV_Ramo", "TE", 8},
    {"Emissão", "AV_Data_Emissao", "DC", 10},
    {"Embarque", "AV_Dt_Emb", "DC", 10},
    {"Hora", "av_hora_emb", "TE", 5},
    {"Chancela", "av_data_chancela", "TE", 10},
    {"Hora", "av_hora_chancela", "TE", 7},
    {"Envio", "av_data_envio", "TE", 10},
    {"Hora", "av_hora_envio", "TE", 7},
    {"Ori", "av_origem", "TE", 4},
    {"Des", "av_destino", "TE", 4},
    {"UR", "av_urbano", "TE", 4},
    {"Valor", "AV_Valor", "D2", 15},
    {"Container", "AV_Container", "D2", 15},
    {"Acessórios", "AV_Genset", "D2", 15},
    {"Impostos", "AV_Imposto", "D2", 15},
    {"Lucros", "Av_Lucros_Esp", "D2", 15},
    {"Frete", "Av_Frete", "D2", 15},
    {"Despesas", "Av_Despesa", "D2", 15},
    {"T.Mov.", "AV_TIPO_MOVTO", "TC", 10},
    {"WEB", "AV_TIPO", "TC", 6},
    {"T.Docto.", "AV_TIPO_DOCTO", "TC", 15},
    {"ID do Segurado", "AV_CD_Ident_Cli", "TE", 14},
    {"Nome-Averbação", "AV_Transportadora", "TE", 15},
    {"Tp. merc.", "av_tipo_merc", "TE", 10},
    {"Dt.Inclusão ", "AV_Data_Inc", "DC", 10},
    {"Hr.Inclusão ", "AV_Data_Inc", "H", 10},
    {"Usu.Incl.", "AV_Usu_Inc", "TE", 15},
    {"DANCTE/DANFE", "av_cod_dan", "TE", 44},
    {"Lote", "AV_nomeout", "TE", 20},
    {"Exportado", "AV_status", "TE", 8},
    {"Exportado Canc.", "AV_status_can", "TE", 16},
    {"Dt.Canc.KVL.", "AV_data_can_kvl", "DC", 11},
    {"Hr.Canc.KVL", "AV_hora_can_kvl", "TE", 11},
    {"Dt.Canc.SEFAZ", "AV_data_can_sefaz", "DC", 15},
    {"Hr.Canc.SEFAZ", "AV_hora_can_sefaz", "TE", 15},
    {"Protocolo Canc.SEFAZ", "av_prot_can_sefaz", "TE", 21},
    {"Vl.Original", "AV_ddr_valor_alterado", "D2", 15},
};

// Columns 2 and 3 are the two party columns, filled in by the option.
const ColumnDef kInternational[] = {
    {"Id banco", "avi_id", "TE", 0},
    {"", "", "TE", 20},
    {"", "", "TE", 20},
    {"Nº DI", "avi_num_di", "TE", 10},
    {"Dt. desembaraço", "avi_dt_desembaraco", "DC", 15},
    {"Dt. chancela", "avi_dt_chancela", "DC", 15},
    {"Hr. chancela", "avi_hr_chancela", "H", 15},
    {"Via transp.", "avi_via_transporte", "TE", 10},
    {"Conhec. com VR declarado", "avi_conhec_com_vr_declarado", "TE", 20},
    {"Cód. país orig.", "avi_pais_orig_cd", "TE", 15},
    {"País orig.", "avi_pais_orig_desc", "TE", 20},
    {"Local orig. cód.", "avi_local_orig_cd", "TE", 15},
    {"Local orig.", "avi_local_orig_desc", "TE", 20},
    {"Dt. saída", "avi_dt_saida", "DC", 15},
    {"Cód. país dest.", "avi_pais_dest_cd", "TE", 15},
    {"País dest.", "avi_pais_dest_desc", "TE", 20},
    {"Província dest.", "avi_uf_provincia_dest", "TE", 20},
    {"Cód. cidade dest.", "avi_cidade_dest_cd", "TE", 20},
    {"Cidade dest.", "avi_cidade_dest_desc", "TE", 20},
    {"Cód. local dest.", "avi_local_dest_cd", "TE", 15},
    {"Local dest.", "avi_local_dest_desc", "TE", 20},
    {"Dt. chegada", "avi_dt_chegada", "DC", 15},
    {"Val. merc. moeda neg.", "avi_val_merc_moeda_neg", "D2", 20},
    {"Cód. moeda frete", "avi_moeda_frete_cd", "TE", 20},
    {"Moeda frete", "avi_moeda_frete_desc", "TE", 20},
    {"Val. frete", "avi_val_frete", "D2", 20},
    {"Cód. luc. esp.", "avi_moeda_luc_esp_cd", "TE", 15},
    {"Moeda luc. esp.", "avi_moeda_luc_esp_desc", "TE", 20},
    {"Val. luc. esp.", "avi_val_luc_esp", "D2", 20},
    {"Cód. desp.", "avi_moeda_desp_cd", "TE", 15},
    {"Moeda desp.", "avi_moeda_desp_desc", "TE", 20},
    {"Val. desp.", "avi_val_desp", "D2", 20},
    {"Val. impostos", "avi_val_impostos", "D2", 20},
    {"Val. benef. fisc.", "avi_val_benef_fisc", "D2", 20},
    {"Nome veic.", "avi_nome_veic", "TE", 15},
    {"Cód. veic.", "avi_veic_cd", "TE", 10},
    {"Veic. próp.", "avi_veic_prop", "TE", 10},
    {"Transportador", "avi_transportador", "TE", 20},
    {"Placa veíc.", "avi_placa_veic", "TE", 15},
    {"Cód. bandeira", "avi_bandeira_cd", "TE", 15},
    {"Bandeira", "avi_bandeira_desc", "TE", 20},
    {"Tot. trib. susp.", "avi_tot_trib_susp_reais", "D2", 20},
    {"Tot. II rec.", "avi_tot_ii_recolher_reais", "D2", 20},
    {"Tot. II susp.", "avi_tot_ii_susp_reais", "D2", 20},
    {"Tot. IPI rec.", "avi_tot_ipi_recolher_reais", "D2", 20},
    {"Tot. IPI susp.", "avi_tot_ipi_susp_reais", "D2", 20},
    {"Tot. ICMS", "avi_tot_icms_reais", "D2", 20},
    {"Tp. doc.", "avi_tp_docto", "TE", 10},
    {"Desc. doc.", "avi_desc_docto", "TE", 20},
    {"Nº doc.", "avi_num_docto", "TE", 10},
    {"Nº doc. master", "avi_num_docto_master", "TE", 15},
    {"Tp. manifesto", "avi_tp_manifesto", "TE", 15},
    {"Num. manifesto", "avi_num_manifesto", "TE", 15},
    {"Op. FUNDAP", "avi_campo_op_fundap", "TE", 15},
    {"Cód. tp. consig.", "avi_cd_tipo_consigntario", "TE", 20},
    {"Nº doc. consig.", "avi_num_docto_consignatario", "TE", 20},
    {"Consignatário", "avi_nome_consignatario", "TE", 20},
    {"Us. inc.", "avi_us_inc", "TE", 15},
    {"Dt. inc.", "avi_dt_inc", "TE", 17},
    {"Us. atz.", "avi_us_atz", "TE", 15},
    {"Dt. atz.", "avi_dt_atz", "TE", 17},
};

// The array length is deduced from the table, so adding a row needs no count to be updated. All
// four lists grow by one element in each pass, which keeps element k - 1 of every list on the same
// grid column; Count() relies on this, as it measures only the titles.
template <size_t N>
void Build(EndorsementColumnSet& set, const ColumnDef (&defs)[N]) {
    for (const ColumnDef& d : defs) {
        set.ColumnTypes << QString::fromUtf8(d.type);
        set.ColumnWidths << d.width;
        set.ColumnFields << QString::fromUtf8(d.field);
        set.ColumnTitles << QString::fromUtf8(d.title);
    }
}

} // namespace

EndorsementColumnSet DefineEndorsementColumns(bool national, bool importer) {
    EndorsementColumnSet set;
    if (national) {
        set.caption = QString::fromUtf8("Averbações do Segurado");
        Build(set, kNational);
        // Numbers are 1-based while the lists are 0-based: 3 means element 2, AV_Filial, and 26
        // means element 25, AV_TIPO_DOCTO. The sequence is the lookup order, not the display
        // order, so it must not be sorted.
        set.KeyColumns = {3, 4, 5, 8, 28, 26};
        return set;
    }
    set.caption = importer ? QStringLiteral("Importador") : QStringLiteral("Despachante");
    Build(set, kInternational);
    const QString importerTitle = QStringLiteral("Importador"), dispatcherTitle = QStringLiteral("Despachante");
    // Runs after Build, since the elements must exist before they can be replaced. Indices 1 and 2
    // are grid columns 2 and 3. With importer set, column 2 becomes Importador over imp_nome and
    // column 3 Despachante over des_fantasia; without it the two swap. Title and field must change
    // together, or a heading would stand over the other party's name. Width 20 and type TE stay as
    // the table gives them.
    set.ColumnTitles[1] = importer ? importerTitle : dispatcherTitle;
    set.ColumnFields[1] = importer ? "imp_nome" : "des_fantasia";
    set.ColumnTitles[2] = importer ? dispatcherTitle : importerTitle;
    set.ColumnFields[2] = importer ? "des_fantasia" : "imp_nome";
    set.KeyColumns = {1, 2, 3, 4, 5, 6};
    return set;
}

} // namespace endorsements
