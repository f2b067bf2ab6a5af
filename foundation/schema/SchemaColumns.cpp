/*
 * Holds the column vocabulary from which tables are described: small functions give a type's
 * spelling for each database kind, and lists pair those types with column names. The endorsement
 * columns are kept in groups that can be used alone or joined into the full list; the
 * international tables have their own type helpers and share one set of audit columns. Lists
 * returned by reference are built once, at the first call, and then shared, while the joined
 * endorsement lists are fresh copies that a caller may change.
 */
#include "SchemaColumns.h"

namespace schema {

// The three SQL Server kinds share one spelling. The result refers into this object, so it must
// not outlive it: keep the ColumnType, or copy the text, when calling this on a temporary. A value
// outside the enum falls through to the PostgreSQL text.
const QString& ColumnType::For(DbKind kind) const {
    switch (kind) {
    case DbKind::PostgreSql: return pg;
    case DbKind::SqlServer2005:
    case DbKind::SqlServer2008:
    case DbKind::SqlServer: return ss;
    case DbKind::Oracle: return ora;
    case DbKind::Access: return acc;
    }
    return pg;
}

ColumnType Same(const QString& type) { return {type, type, type, type}; }
// The order is PostgreSQL, SQL Server, Oracle, Access. All four are plain texts, so a swapped pair
// compiles and shows up only in the generated SQL. An empty text marks a kind that does not have
// the column.
ColumnType Kinds(const QString& pg, const QString& ss, const QString& ora, const QString& acc) {
    return {pg, ss, ora, acc};
}
ColumnType Text(int n) { return Same(QStringLiteral("varchar(%1)").arg(n)); }
ColumnType FixedChar(int n) { return Same(QStringLiteral("char(%1)").arg(n)); }
// A negative scale is left out of the text: p 3 with s -1 gives "numeric(3)", while 11 and 2 give
// "numeric(11,2)", which holds up to 999999999.99. A scale of 0 is still written.
ColumnType Decimal(int p, int s) {
    return Same(s < 0 ? QStringLiteral("numeric(%1)").arg(p) : QStringLiteral("numeric(%1,%2)").arg(p).arg(s));
}
// SQL Server's smalldatetime is accepted by 2005, which has no date type. It starts at 1900 and
// carries a time of day, so a value meant as a day has to be stored at midnight to compare equal.
ColumnType DateOnly() { return Kinds("date", "smalldatetime", "date", "date"); }
// Oracle's date keeps the time to the second, so it serves here too, but without fractions;
// Stamp() is the type that keeps them there.
ColumnType DateTime() { return Kinds("timestamp", "datetime", "date", "date"); }

// The three servers pad char with blanks to n characters; Access takes varchar instead.
// FixedChar() differs in writing char for Access as well.
ColumnType Char(int n) {
    const QString fixed = QStringLiteral("char(%1)").arg(n);
    return Kinds(fixed, fixed, fixed, QStringLiteral("varchar(%1)").arg(n));
}
// SQL Server knows this type from 2008 on; DateOnly() is the spelling that 2005 takes too.
ColumnType PlainDate() { return Same("date"); }
ColumnType Stamp() { return Kinds("timestamp without time zone", "datetime", "timestamp", "date"); }
ColumnType Integer() { return Kinds("integer", "int", "int", "int"); }
// Oracle's number(15) is the narrowest of the server types: it ends at 999999999999999, while
// bigint reaches 19 digits. A number used on every kind has to stay within 15.
ColumnType BigInteger() { return Kinds("bigint", "bigint", "number(15)", "int"); }
// Oracle's plain number does not count by itself and needs a sequence and trigger. SQLite allows
// AUTOINCREMENT only directly on "integer PRIMARY KEY", so the spelling cannot become "int", and
// the Access text already declares the key: a second PRIMARY KEY clause in the same table would be
// refused.
ColumnType Numbered() {
    return Kinds("serial", "int IDENTITY(1,1)", "number", "integer PRIMARY KEY AUTOINCREMENT");
}

namespace {

// Type vocabulary of the international tables: text is "character varying" on
// PostgreSQL, fixed text is varchar on SQL Server, decimals are number on Oracle.
ColumnType AviText(int n) {
    // Three texts are passed here and in the helpers below, which leaves Access to the default of
    // Kinds().
    const QString v = QStringLiteral("varchar(%1)").arg(n);
    return Kinds(QStringLiteral("character varying(%1)").arg(n), v, v);
}
// Padding differs by kind: "AB" in a column of 5 comes back with three trailing blanks from
// PostgreSQL and Oracle but as "AB" from SQL Server, so compare such values trimmed.
ColumnType AviChar(int n) {
    return Kinds(QStringLiteral("character(%1)").arg(n), QStringLiteral("varchar(%1)").arg(n),
                 QStringLiteral("char(%1)").arg(n));
}
ColumnType AviDate() { return Kinds("date", "datetime", "date"); }
ColumnType AviTimestamp() { return Kinds("timestamp without time zone", "datetime", "timestamp"); }
// The precision counts all digits: 14 and 2 leave twelve before the decimal point.
ColumnType AviDecimal(int p, int s) {
    return Kinds(QStringLiteral("numeric(%1,%2)").arg(p).arg(s), QStringLiteral("numeric(%1,%2)").arg(p).arg(s),
                 QStringLiteral("number(%1,%2)").arg(p).arg(s));
}
// A plain number for columns that hold another row's id. It must not be AviKey(), whose PostgreSQL
// and SQL Server forms would number the column by themselves.
ColumnType AviId() { return Kinds("bigint", "bigint", "number"); }
// The database-assigned key; the history twins take AviLogKey() in its place.
ColumnType AviKey() { return Kinds("bigserial NOT NULL", "int IDENTITY(1,1) NOT NULL", "number NOT NULL"); }

// The four audit columns under a table's prefix.
Columns AviAudit(const QString& prefix) {
    // The prefix brings its own underscore: "avi_" gives avi_us_inc, avi_dt_inc, avi_us_atz and
    // avi_dt_atz.
    return {{prefix + "us_inc", AviText(30)}, {prefix + "dt_inc", AviTimestamp()},
            {prefix + "us_atz", AviText(30)}, {prefix + "dt_atz", AviTimestamp()}};
}

// Groups are appended in the order given and nothing is checked for duplicates: a name present in
// two groups would appear twice in the result.
Columns Join(std::initializer_list<Columns> groups) {
    Columns all;
    for (const Columns& g : groups) all += g;
    return all;
}

} // namespace

const Columns& AverbacaoBaseColumns() {
    // av_cxpostalcgc takes the key built by PartyKey: a mailbox at the 8 characters of av_cxpostal
    // plus a company number padded to 15 makes 23, within its 30. The chancela dates and times are
    // text, unlike av_data_emissao and av_data_envio, so they compare as text and not as dates.
    static const Columns c = {
        {"av_serie", Text(5)},          {"av_numero", Text(12)},        {"av_cgc", Text(15)},
        {"av_tipo_docto", Text(1)},     {"av_tipo_transp", Text(1)},    {"av_tipo_transp_compl", Text(1)},
        {"av_ramo", Text(2)},           {"av_origem", Text(2)},         {"av_destino", Text(2)},
        {"av_urbano", Text(1)},         {"av_tipo_merc", Text(1)},      {"av_cpf", Text(11)},
        {"av_rg", Text(11)},            {"av_cod_libera", Text(15)},    {"av_status", Text(20)},
        {"av_nomeout", Text(20)},       {"av_local_orig", Text(4)},     {"av_tx_ocd", Text(1)},
        {"av_tx_ic", Text(1)},          {"av_tx_ri", Text(1)},          {"av_cd_ident_cli", Text(6)},
        {"av_trans_proprio", Text(1)},  {"av_rr", Text(20)},            {"av_rctrc", Text(20)},
        {"av_rcfdc", Text(20)},         {"av_rctac", Text(20)},         {"av_rctrcvi", Text(15)},
        {"av_ocd", Text(15)},           {"av_ic", Text(15)},            {"av_ri", Text(15)},
        {"av_cxpostal", Text(8)},       {"av_cxpostalcgc", Text(30)},   {"av_tipo_movto", Text(1)},
        {"av_ip_inc", Text(20)},        {"av_usu_ult_atz", Text(10)},   {"av_data_ult_atz", DateTime()},
        {"av_usu_inc", Text(10)},       {"av_data_inc", DateTime()},    {"av_transportadora", Text(20)},
        {"av_data_chancela", Text(8)},  {"av_hora_chancela", Text(8)},  {"av_hora_envio", Text(8)},
        {"av_origem_complem", Text(2)}, {"av_destino_complem", Text(2)}, {"av_placa_veiculo", Text(7)},
        {"av_data_emissao", DateOnly()}, {"av_data_envio", DateOnly()}, {"av_valor", Decimal(11, 2)},
        {"av_txrcfdc", Text(1)},
    };
    return c;
}

const Columns& AverbacaoEarlyColumns() {
    // av_filial, like av_serie in the base group, has 5 characters, which bounds the value that a
    // TabTomador rule can supply for it.
    static const Columns c = {
        {"av_tipo", Text(1)},  {"av_obs", Text(80)},   {"av_filial", Text(5)},
        {"av_rast", Text(1)},  {"av_scolt", Text(1)},  {"av_veic_mp", Text(1)},
        {"av_container", Decimal(11, 2)}, {"av_genset", Decimal(11, 2)},
    };
    return c;
}

const Columns& AverbacaoTenColumns() {
    // av_data_embarque is text of 8 characters; the real date is av_dt_emb, which AverbacaoColumn
    // supplies. Two names here have capitals, and QString comparison minds them, although SQL
    // ignores the case of unquoted names.
    static const Columns c = {
        {"av_data_embarque", Text(8)}, {"av_frete", Decimal(11, 2)},  {"av_despesa", Decimal(11, 2)},
        {"av_Lucros_Esp", Decimal(11, 2)}, {"av_imposto", Decimal(11, 2)}, {"av_cd_merc", Text(5)},
        {"av_rctfc", Text(20)},        {"av_apo_usada", Text(20)},    {"av_Orig_Data", Text(1)},
        {"av_ver_averba", Text(10)},
    };
    return c;
}

const Columns& AverbacaoElevenColumns() {
    // The two cep columns are numeric, so leading zeros are lost: 01234567 reads back as 1234567
    // and has to be filled to 8 digits again when shown.
    static const Columns c = {
        {"av_antes_emb", Text(1)},    {"av_hrs_averb", Decimal(3)},  {"av_cgc_cli_ddr", Text(15)},
        {"av_hora_emb", Text(6)},     {"av_tp_ddr", Text(1)},        {"av_merc_nova", Text(1)},
        {"av_cep_orig", Decimal(8)},  {"av_cep_dest", Decimal(8)},   {"av_tp_viagem", Text(1)},
        {"av_avarias", Decimal(13, 2)}, {"av_cod_dan", Text(44)},
    };
    return c;
}

const Columns& AverbacaoDdrColumns() {
    // The municipio columns are text, so a code's leading zeros survive.
    static const Columns c = {
        {"av_ddr_valor_alterado", Decimal(11, 2)}, {"av_municipio_origem", Text(7)},
        {"av_municipio_destino", Text(7)},
    };
    return c;
}

const Columns& AverbacaoCteColumns() {
    // The cgc columns match the 15 characters of PaddedCompanyNumber. Each moment is split into a
    // date column and an hour text of 5 characters, enough for "hh:mm" but not for seconds.
    static const Columns c = {
        {"av_cgc_cte_remetente", Text(15)}, {"av_cgc_cte_expedidor", Text(15)},
        {"av_cgc_cte_recebedor", Text(15)}, {"av_cgc_cte_destino", Text(15)},
        {"av_cgc_cte_emissor", Text(15)},   {"av_cgc_cte_tomador", Text(15)},
        {"av_data_prot_sefaz", DateOnly()}, {"av_hora_prot_sefaz", Text(5)},
        {"av_prot_can_sefaz", Text(20)},    {"av_data_can_sefaz", DateOnly()},
        {"av_hora_can_sefaz", Text(5)},     {"av_data_can_kvl", DateOnly()},
        {"av_hora_can_kvl", Text(5)},       {"av_status_can", Text(1)},
    };
    return c;
}

Column AverbacaoColumn(const QString& name) {
    // Columns that belong to no group, kept here so that their types are stated once.
    static const Columns singles = {
        {"av_status_tarvine", Text(1)},
        {"av_rcac", Text(20)},
        {"av_status_valdrin", Text(10)},
        {"av_status_auto", Text(10)},
        {"av_dt_emb", Kinds("date", "datetime", "date", "date")},
    };
    for (const Column& c : singles)
        if (c.name == name) return c;
    // An unknown name raises no error: it comes back with a type that is empty for each kind
    // passed to Kinds(), so a misspelt name surfaces only where the type is used. The comparison
    // above is case-sensitive.
    return {name, {}};
}

Columns AverbacaoAllColumns() {
    // The sequence of groups and single columns is the column order of the result. Braces around a
    // single column make it a list of one for Join. The groups bring 95 columns and the singles 5,
    // so 100 in all.
    return Join({AverbacaoBaseColumns(), {AverbacaoColumn("av_status_tarvine")}, AverbacaoEarlyColumns(),
                 {AverbacaoColumn("av_rcac"), AverbacaoColumn("av_status_valdrin"), AverbacaoColumn("av_status_auto")},
                 AverbacaoTenColumns(), {AverbacaoColumn("av_dt_emb")}, AverbacaoElevenColumns(),
                 AverbacaoDdrColumns(), AverbacaoCteColumns()});
}

Columns Averbacao2AllColumns() {
    // Starts from a copy, so the full list stays as it is, and drops three status columns, leaving
    // 97. A column added to any group above therefore arrives here as well, unless it is named in
    // the filter.
    Columns all = AverbacaoAllColumns();
    all.removeIf([](const Column& c) {
        return c.name == "av_status_tarvine" || c.name == "av_status_valdrin" || c.name == "av_status_auto";
    });
    return all;
}

const Columns& AviAverbaInternacionalColumns() {
    // The audit columns stand between the table's own columns and the status, which closes the
    // list. avi_num_di refuses null on PostgreSQL and SQL Server but admits it on Oracle, where an
    // empty text is stored as null. The empty braces in the three SQL Server totals are the
    // absent-column mark of ColumnType.
    static const Columns c = Join({
        {{"avi_id", AviKey()},
         {"avi_dt_chancela", AviDate()},
         {"avi_hr_chancela", Kinds("time without time zone", "varchar(8)", "varchar(8)")},
         {"avi_versao_layout", AviText(3)},
         {"avi_num_di", Kinds("character varying(12) NOT NULL", "varchar(12) NOT NULL", "varchar(12)")},
         {"avi_dt_desembaraco", AviDate()},
         {"avi_cd_importador", AviId()},
         {"avi_cd_despachante", AviId()},
         {"avi_via_transporte", AviChar(2)},
         {"avi_conhec_com_vr_declarado", AviChar(1)},
         {"avi_pais_orig_cd", AviChar(3)},     {"avi_pais_orig_desc", AviText(50)},
         {"avi_local_orig_cd", AviChar(6)},    {"avi_local_orig_desc", AviText(50)},
         {"avi_dt_saida", AviDate()},
         {"avi_pais_dest_cd", AviChar(3)},     {"avi_pais_dest_desc", AviText(50)},
         {"avi_uf_provincia_dest", AviText(50)},
         {"avi_cidade_dest_cd", AviChar(3)},   {"avi_cidade_dest_desc", AviText(50)},
         {"avi_local_dest_cd", AviChar(7)},    {"avi_local_dest_desc", AviText(50)},
         {"avi_dt_chegada", AviDate()},
         {"avi_val_merc_moeda_neg", AviDecimal(14, 2)},
         {"avi_moeda_frete_cd", AviChar(3)},   {"avi_moeda_frete_desc", AviChar(30)},
         {"avi_val_frete", AviDecimal(14, 2)},
         {"avi_moeda_luc_esp_cd", AviChar(3)}, {"avi_moeda_luc_esp_desc", AviText(30)},
         {"avi_val_luc_esp", AviDecimal(14, 2)},
         {"avi_moeda_desp_cd", AviChar(3)},    {"avi_moeda_desp_desc", AviText(30)},
         {"avi_val_desp", AviDecimal(14, 2)},
         {"avi_val_impostos", AviDecimal(14, 2)},
         {"avi_val_benef_fisc", AviDecimal(14, 2)},
         {"avi_nome_veic", AviText(30)},
         {"avi_veic_cd", AviChar(5)},
         {"avi_veic_prop", AviChar(1)},
         {"avi_transportador", AviText(50)},
         {"avi_placa_veic", AviText(15)},
         {"avi_bandeira_cd", AviChar(3)},      {"avi_bandeira_desc", AviText(50)},
         {"avi_tot_trib_susp_reais", AviDecimal(14, 2)},
         {"avi_tot_ii_recolher_reais", AviDecimal(14, 2)},
         {"avi_tot_ii_susp_reais", AviDecimal(14, 2)},
         {"avi_tot_ipi_recolher_reais", AviDecimal(14, 2)},
         {"avi_tot_ipi_susp_reais", AviDecimal(14, 2)},
         {"avi_tot_icms_reais", AviDecimal(14, 2)},
         // Further tax totals that only the SQL Server table has.
         {"avi_tot_pispasep", Kinds({}, "numeric(14,2)", {})},
         {"avi_tot_inss", Kinds({}, "numeric(14,2)", {})},
         {"avi_tot_cofins", Kinds({}, "numeric(14,2)", {})},
         {"avi_tp_docto", AviChar(2)},         {"avi_desc_docto", AviText(15)},
         {"avi_num_docto", AviText(18)},       {"avi_num_docto_master", AviText(18)},
         {"avi_tp_manifesto", AviChar(1)},     {"avi_num_manifesto", AviText(15)},
         {"avi_campo_op_fundap", AviChar(1)},
         {"avi_cd_tipo_consigntario", AviChar(1)},
         {"avi_num_docto_consignatario", AviChar(14)},
         {"avi_nome_consignatario", AviText(60)}},
        AviAudit("avi_"),
        {{"avi_status", AviChar(1)}},
    });
    return c;
}

const Columns& AviImportadorColumns() {
    // imp_cnpj_cpf has the 15 characters of a padded company number.
    static const Columns c = Join({
        {{"imp_id", AviKey()}, {"imp_cnpj_cpf", AviText(15)}, {"imp_nome", AviText(60)}},
        AviAudit("imp_"),
        {{"imp_status", AviChar(1)}},
    });
    return c;
}

const Columns& AviImpostosColumns() {
    // aim_cd_averba is a plain AviId(), so the writer must supply it, whereas aim_id is numbered
    // by the database or, on Oracle, needs a number from elsewhere. There is no status column.
    static const Columns c = Join({
        {{"aim_id", AviKey()}, {"aim_cd_averba", AviId()}, {"aim_cd", AviChar(5)},
         {"aim_desc", AviText(120)}, {"aim_val", AviDecimal(14, 2)}},
        AviAudit("aim_"),
    });
    return c;
}

const Columns& AviMercadoriasColumns() {
    // Quantities and prices differ in scale: mer_qtde keeps five decimals and mer_val_uni two, so
    // 1.23456 units can be stored but a unit price of 1.23456 is rounded to 1.23.
    // mer_qtde_vol_cargas holds whole numbers. This list, too, ends with the audit columns.
    static const Columns c = Join({
        {{"mer_id", AviKey()},
         {"mer_cd_averba", AviId()},
         {"mer_ncm_cd", AviChar(8)},
         {"mer_nmc_desc", AviText(80)},
         {"mer_desc_importador", AviText(200)},
         {"mer_embalagem_cd", AviChar(2)}, {"mer_embalagem_sigla", AviChar(5)}, {"mer_embalagem_nome", AviText(60)},
         {"mer_qtde_vol_cargas", AviDecimal(8, 0)},
         {"mer_qtde", AviDecimal(14, 5)},
         {"mer_val_uni", AviDecimal(14, 2)},
         {"mer_marca", AviText(30)},
         {"mer_uni_qtde_cd", AviChar(3)}, {"mer_uni_qtde_sigla", AviChar(10)}, {"mer_uni_qtde_nome", AviText(20)},
         {"mer_aladi_cd", AviChar(3)}, {"mer_aladi_desc", AviText(120)},
         {"mer_iconterms_cd", AviChar(3)}, {"mer_iconterms_desc", AviText(50)},
         {"mer_uf_provincia_orig", AviText(50)},
         {"mer_cidade_orig_cd", AviText(3)}, {"mer_cidade_orig_desc", AviText(50)},
         {"mer_moeda_fob_cd", AviChar(3)}, {"mer_moeda_fob_desc", AviText(30)}},
        AviAudit("mer_"),
    });
    return c;
}

const Columns& AviDespachanteColumns() {
    // des_status is spelled out because Oracle has varchar(1) here, where AviChar(1) would give
    // char(1).
    static const Columns c = Join({
        {{"des_id", AviKey()}, {"des_terminal", AviText(8)}, {"des_cnpj_cpf", AviText(15)},
         {"des_razao", AviText(100)}, {"des_fantasia", AviText(50)}},
        AviAudit("des_"),
        {{"des_status", Kinds("character(1)", "varchar(1)", "varchar(1)")}},
    });
    return c;
}

// Gives a type without a column, so that users of this text share one width of 40.
ColumnType AviViaTransporteDescType() { return AviText(40); }

} // namespace schema
