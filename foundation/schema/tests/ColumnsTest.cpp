// After the first-install script and the schema upgrade, every column that the tables'
// descriptions name exists in its table with a type that holds its values and with its
// default: on PostgreSQL for every table, on the Access-kind file database for the tables
// that kind has. The scripts themselves are checked against the description they are
// written from.

#include "InstallTables.h"
#include "InstalledDb.h"
#include "SchemaColumns.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using dbtest::InstalledDb;

namespace {

// What a column must be able to hold:
//   "text N"  text of N characters (N 0: any length); fixed-width text counts too
//   "int"     a whole number        "dec"  a decimal number     "date"  a date
//   "ts"      a date with its time  "key"  a whole number the database assigns
struct Expected {
    // Letter case does not matter here: PgColumn lowers both sides of its comparison, SQLite
    // matches table names without regard to case, and the script tests lower the name before they
    // use it as a key.
    QString table;
    QString column;
    QString type;
    // Matched by containment and not by equality, because PostgreSQL reports a default with its
    // cast: 'S'::character varying still holds 'S'. When this is empty, the default is not checked
    // at all.
    QString def;  // a text the column's default must hold, or empty
};

// Turns short lists of name, type and optional default into rows for one table. QStringList::value
// gives an empty string past the end, so a two-item entry such as {"sg_razao", "text 35"} gets an
// empty default and needs no third item.
QList<Expected> Rows(const QString& table, const QList<QStringList>& columns)
{
    QList<Expected> rows;
    for (const QStringList& c : columns)
        rows.append({table, c.value(0), c.value(1), c.value(2)});
    return rows;
}

// Builds the columns that repeat for five branches: a text, a start date and an end date, plus a
// decimal limit when policies is true. With the prefix "apo_", the branch rr gives apo_rr,
// apo_rr_vig_dt_ini, apo_rr_vig_dt_fin and apo_rr_limite. That makes 20 rows with limits and 15
// without.
QList<Expected> Branches(const QString& table, const QString& prefix, bool policies)
{
    QList<Expected> rows;
    for (const char* branch : {"rctrc", "rcfdc", "rctac", "rr", "rctrc_vi"}) {
        const QString b = QString::fromLatin1(branch);
        const QString p = prefix + b;
        // For rctrc_vi the date columns lose their last letter: apo_rctrc_vi_vig_dt_in and
        // apo_rctrc_vi_vig_dt_fi. The limit column keeps its full ending, apo_rctrc_vi_limite.
        const bool vi = b == QLatin1String("rctrc_vi");
        rows.append({table, p, "text 15", {}});
        rows.append({table, p + (vi ? "_vig_dt_in" : "_vig_dt_ini"), "date", {}});
        rows.append({table, p + (vi ? "_vig_dt_fi" : "_vig_dt_fin"), "date", {}});
        if (policies)
            rows.append({table, p + "_limite", "dec", {}});
    }
    return rows;
}

// The parties, users, parameters, operations, exchange and audit tables.
QList<Expected> OwnTables()
{
    // This list has two uses. Its rows are looked up in the installed databases, and its table
    // names decide which tables EveryKindHasTheColumnsOfThePostgreSqlTables compares between the
    // scripts. A table added here is therefore also required of the Access kind and of the other
    // kinds' scripts wherever PostgreSQL's script creates it.
    QList<Expected> e;
    e += Rows("segurados", {{"sg_cxpostal", "text 8"}, {"sg_cgc_averbacao", "text 15"},
                            {"sg_cgc_seguradora", "text 15"}, {"sg_cgc_seguradora_ext", "text 5"},
                            {"sg_fantasia", "text 15"}, {"sg_fantasia_kvl", "text 15"},
                            {"sg_razao", "text 35"}, {"sg_corretor", "text 35"}, {"sg_codigo", "text 10"},
                            {"sg_contato", "text 35"}, {"sg_fone", "text 15"}, {"sg_email", "text 50"},
                            {"sg_dest_tipo", "text 1"}, {"sg_seguradora", "text 20"},
                            {"sg_codseguradora", "text 4"}, {"sg_sucursal", "text 3"},
                            {"sg_averba_desde", "text 19"}, {"sg_data_ult_atz", "ts"}});
    for (const char* b : {"21", "27", "32", "38", "52", "54", "55", "56", "58"})
        e.append({"segurados", QStringLiteral("sg_apo_") + b, "text 20", {}});
    e += Rows("TabSeguradora", {{"seg_fantasia", "text 20"}, {"seg_us_inc", "text 30"}, {"seg_dt_inc", "ts"}});
    e += Rows("tabapolices", {{"apo_cxpostal", "text 8"}, {"apo_dest_tipo", "text 1"},
                              {"apo_status", "text 22"}, {"apo_arquivo", "text 0"},
                              {"apo_data_envio", "ts"}, {"apo_data_ult_atz", "ts"},
                              {"apo_user_ult_atz", "text 15"}});
    e += Branches("tabapolices", "apo_", true);
    e += Rows("TabTomador", {{"tom_fantasia", "text 20"}, {"tom_cnpj_cpf", "text 15"}, {"tom_campo", "text 30"},
                             {"tom_valor", "text 15"}, {"tom_us_inc", "text 30"}, {"tom_dt_inc", "ts"},
                             {"tom_status", "text 1"}, {"tom_us_ult_atz", "text 30"}, {"tom_dt_ult_atz", "ts"},
                             {"tom_historico", "int"}});
    e += Rows("TabEstipulacao", {{"es_cxpostal", "text 8"}, {"es_cnpjcpf_segurado", "text 15"},
                                 {"es_cnpjcpf_cliente", "text 15"}, {"es_razao", "text 35"},
                                 {"es_fantasia", "text 15"}, {"es_seguradora", "text 20"},
                                 {"es_data_inic", "date"}, {"es_data_fin", "date"}, {"es_filial", "text 1"},
                                 {"es_us_inc", "text 15"}, {"es_dt_inc", "ts"}, {"es_us_ult_atz", "text 15"},
                                 {"es_dt_ult_atz", "ts"}});
    // us_senha holds a password hash
    e += Rows("usuarios", {{"us_usuario", "text 15"}, {"us_senha", "text 120"}, {"us_perminew", "text 8"},
                           {"us_acertaPermi", "text 2"}, {"teste", "text 0"}});
    e += Rows("ususegurado", {{"ug_usuario", "text 15"}, {"ug_segurado_cxpostal", "text 8"},
                              {"ug_segurado_cgc", "text 15"}, {"ug_data_ult_atz", "date"},
                              {"ug_usu_ult_atz", "text 20"}});
    e += Rows("grupo", {{"gr_cd_grupo", "text 8"}, {"gr_nome", "text 15"}, {"gr_data_ult_atz", "ts"},
                        {"gr_usu_ult_atz", "text 15"}});
    e += Rows("grupo_item", {{"gi_cd_grupo", "text 8"}, {"gi_cxpostal", "text 8"}, {"gi_cgc_averba", "text 15"},
                             {"gi_data_ult_atz", "ts"}, {"gi_usu_ult_atz", "text 15"}});
    e += Rows("tmp_apol_vencidas", {{"ve_fantasia", "text 15"}, {"ve_cgc", "text 15"},
                                    {"ve_usu_maquina", "text 60"}, {"ve_cxpostal", "text 8"}});
    // The same branch columns as in tabapolices but without the limits, so this table asks for 15
    // of them.
    e += Branches("tmp_apol_vencidas", "ve_", false);
    e += Rows("TMP_TABSEGCNX", {{"AV_CXPOSTALCGC", "text 30"}, {"AV_DATA_ENVIO", "date"}, {"Fantasia", "text 15"},
                                {"CGC", "text 15"}, {"USUARIO", "text 15"}});
    e += Rows("tabrelcli", {{"cli_cnpj1", "text 15"}, {"cli_transp1", "text 20"}});
    for (int p = 1; p <= 4; ++p)
        e += Rows("tabrelcli", {{QString("cli_qtde%1").arg(p), "text 10"}, {QString("cli_valor%1").arg(p), "dec"}});
    // The Access test leaves out the names that begin with pa_acertadata, so a new column with
    // that beginning would be checked on PostgreSQL alone.
    e += Rows("parametros",
              {{"pa_cxpostal", "text 8"}, {"pa_cliente", "text 0"}, {"pa_serie", "text 8"}, {"pa_averba", "text 1"},
               {"pa_versao", "text 4"}, {"pa_userseg", "text 1"}, {"pa_vercxpostal", "text 1"},
               {"pa_envialogs", "text 1"}, {"pa_internet", "text 1"}, {"pa_comp_cnx", "text 15"},
               {"pa_log_geral", "text 1"}, {"pa_dir_recebe", "text 0"}, {"pa_cnv", "text 0"},
               {"pa_cod_prog", "int"}, {"pa_cod_grupo", "int"}, {"pa_sequencia", "int"},
               {"pa_limpeza", "text 1"}, {"pa_periodo_limpeza", "int"}, {"pa_dt_ult_limpeza", "date"},
               {"pa_LimpEnvia_Ativo", "text 1"}, {"pa_LimpEnvia_tempo", "text 2"},
               {"pa_email_smtp", "text 35"}, {"pa_email_from", "text 60"}, {"pa_email_usu", "text 35"},
               {"pa_email_senha", "text 35"}, {"pa_dt_email_cnx", "ts"}, {"pa_status_sched", "text 11"},
               {"pa_ex_sched", "text 15"}, {"pa_ip_sched", "text 30"}, {"pa_oper_sched", "text 47"},
               {"pa_data_cnx", "ts"}, {"pa_prox_horario_sched", "text 17"}, {"pa_data_atual_sched", "text 19"},
               {"pa_cnx_remote_sched", "text 40"}, {"pa_dt_ultscheduler", "ts"}, {"pa_vacuum", "ts"},
               {"pa_up_filial", "text 1"}, {"pa_emissao_relEstati", "ts"}, {"pa_acertadata_inicio", "date"},
               {"pa_acertadata_fim", "date"}, {"pa_acertadata_ativo", "text 1"}});
    // The quotes belong to the wanted default: "'S'" asks for a quoted text literal and not for
    // the bare letter.
    e += Rows("taboperacao",
              {{"oe_cd_operacao", "text 3"}, {"oe_seq", "text 3"}, {"oe_ds_operacao", "text 50"},
               {"oe_atrasado", "text 1"}, {"oe_envia_bip", "text 1"}, {"oe_exp", "text 1"}, {"oe_tipo", "text 1"},
               {"oe_antes_cnx", "text 1"}, {"oe_ativo", "text 1", "'S'"}, {"oe_arq_pasta", "text 120"},
               {"oe_arq_nome", "text 80"}, {"oe_arq_extensao", "text 15"}, {"oe_documento", "text 15"},
               {"oe_fazer_arq_enviado", "text 1"}, {"oe_pasta_move", "text 120"}, {"oe_arq_dia", "text 1"},
               {"oe_arq_mes", "text 1", "'N'"}, {"oe_arq_ano", "text 1", "'N'"}, {"oe_arq_hora", "text 1"},
               {"oe_arq_min", "text 1"}, {"oe_arq_seg", "text 1"}, {"oe_arq_separador", "text 1"},
               {"oe_arq_ext_seq", "text 1"}, {"oe_exp_dir_destino", "text 120"}, {"oe_exp_conversor", "text 12"},
               {"oe_exp_cd_grupo_cli", "text 8"}, {"oe_exp_todos", "text 1"}, {"oe_qte_pos_numero", "text 1"},
               {"oe_data_ult_atz", "ts"}, {"oe_usu_ult_atz", "text 15"}, {"oe_pasta", "text 120"}});
    e += Rows("progdestino", {{"pd_cd_operacao", "text 3"}, {"pd_usuario", "text 15"}, {"pd_cxpostal", "text 8"},
                              {"pd_data_ult_atz", "ts"}, {"pd_usu_ult_atz", "text 20"}});
    e += Rows("tabprogramacao", {{"pg_cd_prog", "text 6"}, {"pg_tp_prog", "text 1"}, {"pg_dia", "text 10"},
                                 {"pg_cd_operacao", "text 3"}, {"pg_atrasado", "text 1"}});
    e += Rows("tabhorario", {{"hr_cd_prog", "text 6"}, {"hr_hora", "text 5"}});
    e += Rows("programacao", {{"pr_cod_prog", "text 6"}, {"pr_Tipo", "text 1"}, {"pr_data_prog", "text 10"},
                              {"pr_horario", "text 5"}});
    // "key" is stricter than "int": the column must be numbered by the database, which the lookups
    // recognise by a nextval default on PostgreSQL and by an integer primary key on the Access
    // kind.
    e += Rows("tabbip", {{"bp_cd_bip", "key"}, {"bp_nome", "text 35"}, {"bp_email", "text 50"},
                         {"bp_ativo", "text 1"}, {"bp_rotinas", "text 0"}});
    e += Rows("destinos", {{"de_cxpostal", "text 8"}, {"de_nome", "text 15"}, {"de_fluxo", "text 10"},
                           {"de_envia", "int"}, {"de_recebe", "int"}, {"de_altera_apo", "text 1"},
                           {"de_codseguradora", "text 4"}, {"de_sucursal", "text 3"}});
    // sl_reenvio is a number, so its default is wanted without quotes, while re_redisp in
    // recebidos is text and wants '0' with them.
    e += Rows("selecionados",
              {{"sl_referencia", "text 41"}, {"sl_reenvio", "int", "0"}, {"sl_arquivo", "text 120"},
               {"sl_tamanho", "int"}, {"sl_tam_cmp", "int"}, {"sl_lote", "text 15"}, {"sl_status", "text 8"},
               {"sl_msgerro", "text 30"}, {"sl_data_sel", "ts"}, {"sl_data_envio", "ts"}, {"sl_data_recep", "ts"},
               {"sl_cod_prog", "text 6"}, {"sl_dest_count", "int"}, {"sl_dest", "text 15"},
               {"sl_processado", "text 1"}});
    e += Rows("destinos_selecionados",
              {{"se_referencia", "text 41"}, {"se_CxPostal", "text 8"}, {"se_data_recep", "ts"}});
    e += Rows("recebidos",
              {{"re_referencia", "text 50"}, {"re_redisp", "text 3", "'0'"}, {"re_arquivo", "text 100"},
               {"re_arq_gerado", "text 100"}, {"re_tamanho", "int"}, {"re_remetente", "text 15"},
               {"re_cxpostal_remetente", "text 8"}, {"re_data_envio", "ts"}, {"re_data_recep", "ts"},
               {"re_averbacao", "text 1"}, {"re_status", "text 1"}, {"re_arq_perfil", "text 100"},
               {"re_dt_exportado", "ts"}, {"re_dt_erro", "ts"}, {"re_erro_dsc", "text 40"}});
    e += Rows("logdelecao", {{"lg_usuario", "text 15"}, {"lg_ocorrencia", "text 100"}, {"lg_data_ult_atz", "ts"}});
    return e;
}

// Tables that only the server kinds have.
QList<Expected> ServerOnlyTables()
{
    // Kept apart from OwnTables because that list is applied to the Access database too. Only the
    // PostgreSQL test adds these rows, and the comparison of the scripts with each other does not
    // ask for these tables.
    QList<Expected> e;
    e += Rows("TabSemaforoCNVBramo",
              {{"tsc_id", "key"}, {"tsc_parametro", "text 300"}, {"tsc_dt_inicio", "ts"}, {"tsc_dt_fim", "ts"},
               {"tsc_us_inc", "text 30"}, {"tsc_dt_inc", "ts"}, {"tsc_us_atz", "text 30"}, {"tsc_dt_atz", "ts"}});
    e += Rows("AV_Count_Filial01", {{"avc_filtro_relat", "text 60"}, {"av_filial_tot", "int"},
                                    {"av_valor_tot", "dec"}, {"av_filial", "text 5"}, {"sg_fantasia", "text 15"},
                                    {"sg_cgc_seguradora", "text 15"}});
    e += Rows("tabAverbaRejeitados",
              {{"ar_data_emissao", "date"}, {"ar_ramo", "text 2"}, {"ar_tp_Docto", "text 1"}, {"ar_cgc", "text 18"},
               {"ar_numero_Docto", "text 6"}, {"ar_placa", "text 7"}, {"er_uf_origem", "text 2"},
               {"er_uf_destino", "text 2"}, {"ar_valor", "dec"}, {"ar_tp_transp", "text 1"},
               {"ar_tp_transp_compl", "text 1"}, {"ar_uf_origem_compl", "text 2"},
               {"ar_uf_destino_compl", "text 2"}, {"ar_tp_merc", "text 4"}, {"ar_serie", "text 3"},
               {"ar_dt_chancela", "text 8"}, {"ar_hora_chancela", "text 8"}, {"ar_tp_veiculo", "text 1"},
               {"ar_cod_merc", "text 5"}, {"ar_status", "text 1"}});
    for (const char* v : {"container", "acessorios", "frete", "despesas", "impostos", "lucros"})
        e.append({"tabAverbaRejeitados", QStringLiteral("ar_vl_") + v, "dec", {}});
    e += Rows("tabdocumentos", {{"dc_descricao", "text 15"}});
    return e;
}

// What a declared type ("varchar(15)", "numeric(15,2)", "timestamp without time zone",
// "bigserial NOT NULL", ...) holds, in the vocabulary above.
QString Holds(QString declared)
{
    // The tests below run from the narrower to the wider, and several depend on that order. Lower
    // case comes first because the patterns and prefixes are written in lower case, while a
    // declared type may hold capitals, as in "NOT NULL".
    declared = declared.toLower().trimmed();
    // Longer names stand before their own beginnings. If "character" came before "character
    // varying", then "character varying(15)" would match the shorter name, the optional length
    // would find no bracket, and the result would be "text 0" instead of "text 15". The pattern is
    // anchored at the start only, so a trailing NOT NULL does no harm.
    static const QRegularExpression textType(
        QStringLiteral("^(character varying|varchar|character|char|bpchar|nvarchar|text)\\s*(\\((\\d+)\\))?"));
    const QRegularExpressionMatch m = textType.match(declared);
    // Group 3 is the number inside the brackets. It is empty for a type without a length, such as
    // "text", which becomes "text 0", the unbounded case.
    if (m.hasMatch())
        return QStringLiteral("text ") + (m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3));
    // Must come before the whole numbers: "integer primary key autoincrement" also starts with
    // "int" and would lose the fact that the database assigns it.
    if (declared.contains(QLatin1String("serial")) || declared.contains(QLatin1String("autoincrement")))
        return QStringLiteral("key");
    // Must come before the plain date, since "datetime" starts with "date" too.
    if (declared.startsWith(QLatin1String("timestamp")) || declared.startsWith(QLatin1String("datetime")))
        return QStringLiteral("ts");
    if (declared.startsWith(QLatin1String("date")))
        return QStringLiteral("date");
    // A numeric without decimals counts as a whole number: "numeric(10)" and "numeric(10,0)"
    // match, "numeric(15,2)" does not and falls through to "dec". \w+ instead of digits lets the
    // "numeric(p,0)" that PgColumn puts together match as well.
    static const QRegularExpression wholeDecimal(QStringLiteral("^numeric\\((\\w+)(,0)?\\)$"));
    if (declared.startsWith(QLatin1String("int")) || declared.startsWith(QLatin1String("bigint"))
        || declared.startsWith(QLatin1String("smallint")) || declared.startsWith(QLatin1String("number"))
        || wholeDecimal.match(declared).hasMatch())
        return QStringLiteral("int");
    if (declared.startsWith(QLatin1String("numeric")) || declared.startsWith(QLatin1String("float"))
        || declared.startsWith(QLatin1String("double")) || declared.startsWith(QLatin1String("real")))
        return QStringLiteral("dec");
    // An unknown type comes back as its own lower-case name. Compatible then accepts it only
    // against the very same name, and the failure message shows what the database really declares.
    return declared;
}

// Whether a column that holds `actual` holds what `expected` asks for: text at least as
// wide (0: unbounded), a date-time where a date is asked, an assigned key where a whole
// number is asked.
bool Compatible(const QString& expected, const QString& actual)
{
    // Examples: wanted "text 15" passes with "text 20" or "text 0" and fails with "text 10".
    // Wanted "text 0" gives want 0, so it asks for a text column without asking for a width.
    if (expected.startsWith(QLatin1String("text ")) && actual.startsWith(QLatin1String("text "))) {
        const int want = expected.mid(5).toInt();
        const int have = actual.mid(5).toInt();
        return have == 0 || have >= want;
    }
    if (expected == actual)
        return true;
    // These last two allowances go one way. A date-time column can hold a date, but a date column
    // would drop the time that a "ts" needs; likewise an assigned key is a whole number, while a
    // plain number does not replace a key.
    if (expected == QLatin1String("date") && actual == QLatin1String("ts"))
        return true;
    return expected == QLatin1String("int") && actual == QLatin1String("key");
}

// The endorsement tables, from the column groups the upgrade is written from.
QList<Expected> EndorsementTables()
{
    // The expected types are not written out by hand here: each one is the description's
    // PostgreSQL type passed through Holds, the same function that reads the database's answer.
    // The rows thus check that the installed tables agree with the description, and a column added
    // to a group is checked without a change here.
    QList<Expected> e;
    auto add = [&e](const QString& table, const schema::Columns& columns) {
        for (const schema::Column& c : columns) {
            if (c.type.pg.isEmpty())  // some columns only SQL Server has
                continue;
            QString holds = Holds(c.type.pg);
            // "bigserial" reads as "key", and Compatible does not accept an "int" column for a
            // "key". Without this step a history twin, whose number is copied and not assigned,
            // would be reported as wrong.
            if (holds == QLatin1String("key") && table.endsWith(QLatin1String("_log")))
                holds = QStringLiteral("int");  // a twin's key is a plain copy of the number
            // The description's default is not carried over, so for these tables only existence
            // and type are checked.
            e.append({table, c.name, holds, {}});
        }
    };
    add("averbacao", schema::AverbacaoAllColumns());
    add("averbacao2", schema::Averbacao2AllColumns());
    // each of the first three international tables has a history twin of the same columns
    for (const QString& suffix : {QString(), QStringLiteral("_log")}) {
        add("avi_averba_internacional" + suffix, schema::AviAverbaInternacionalColumns());
        add("avi_impostos" + suffix, schema::AviImpostosColumns());
        add("avi_mercadorias" + suffix, schema::AviMercadoriasColumns());
        // This column is appended directly because its type comes from a function of its own. It
        // therefore skips the lambda's test for an empty PostgreSQL type and its handling of keys.
        e.append({"avi_averba_internacional" + suffix, "avi_via_transporte_desc",
                  Holds(schema::AviViaTransporteDescType().pg), {}});
    }
    add("avi_importador", schema::AviImportadorColumns());
    add("avi_despachante", schema::AviDespachanteColumns());
    return e;
}

// What the database says about one column, with the type already put into the words of Holds so
// that it can be compared with Expected. A default-constructed value means that the column was not
// found.
struct Actual {
    bool exists = false;
    QString holds;
    QString def;
};

// Reads one column from PostgreSQL's catalogue and rebuilds a declared type from the separate
// catalogue fields, so that Holds can read it like a type from the description. The limit to
// current_schema() keeps a table of the same name in another schema from answering for a missing
// one.
Actual PgColumn(db::Connection& cn, const Expected& e)
{
    db::Recordset rs = cn.Execute(
        "select data_type, character_maximum_length, numeric_scale, column_default "
        "from information_schema.columns where table_schema = current_schema() "
        "and lower(table_name) = lower(?) and lower(column_name) = lower(?)",
        {e.table, e.column});
    if (rs.Eof())
        return {};
    // data_type comes without its size: varchar(15) is reported as "character varying" and 15
    // stands in the next field. Together they give "character varying(15)"; without the length
    // each bounded text would look unbounded and pass as wide enough.
    QString declared = rs.Field(0).ToString();
    // For a numeric only the scale matters, so "p" fills the place of the precision: scale 0 gives
    // "numeric(p,0)", which Holds reads as "int", and scale 2 gives "numeric(p,2)", read as "dec".
    // A numeric declared without precision has a null scale and stays "numeric", also "dec".
    if (!rs.Field(1).IsNull())
        declared += QStringLiteral("(%1)").arg(rs.Field(1).ToString());
    else if (declared == QLatin1String("numeric") && !rs.Field(2).IsNull())
        declared += QStringLiteral("(p,%1)").arg(rs.Field(2).ToString());
    const QString def = rs.Field(3).ToString();
    QString holds = Holds(declared);
    // A serial column does not keep that name in the catalogue. PostgreSQL reports it as an
    // integer or bigint whose default calls nextval on a sequence, so the default is what tells a
    // key from a plain number.
    if ((holds == QLatin1String("int")) && def.startsWith(QLatin1String("nextval(")))
        holds = QStringLiteral("key");
    return {true, holds, def};
}

Actual SqliteColumn(db::Connection& cn, const Expected& e)
{
    db::Recordset rs = cn.Execute(
        "select type, dflt_value, pk from pragma_table_info(?) where lower(name) = lower(?)",
        {e.table, e.column});
    if (rs.Eof())
        return {};
    // the Access kind's "date" holds the time of day too
    QString holds = Holds(rs.Field(0).ToString());
    if (holds == QLatin1String("date"))
        holds = QStringLiteral("ts");
    // pk is the column's position in the primary key, counted from 1, and 0 outside it. SQLite
    // assigns the value of a lone integer primary key itself. The first number of a key of several
    // columns also has pk 1 and reads as "key", which Compatible still accepts where "int" is
    // wanted.
    if (holds == QLatin1String("int") && rs.Field(2).ToInt64() == 1)
        holds = QStringLiteral("key");
    return {true, holds, rs.Field(1).ToString()};
}

// Looks up each expected column through the given function and reports each mismatch without
// stopping, so one run lists all the columns that are missing or too narrow.
void ExpectColumns(db::Connection& cn, const QList<Expected>& expected,
                   Actual (*lookUp)(db::Connection&, const Expected&))
{
    for (const Expected& e : expected) {
        const Actual a = lookUp(cn, e);
        const std::string where = (e.table + "." + e.column).toStdString();
        if (!a.exists) {
            ADD_FAILURE() << where << " is missing";
            // With no column found, holds and def are empty, and going on would add misleading
            // failures about type and default to the one that matters.
            continue;
        }
        EXPECT_TRUE(Compatible(e.type, a.holds))
            << where << ": wanted " << e.type.toStdString() << ", has " << a.holds.toStdString();
        if (!e.def.isEmpty()) {
            EXPECT_TRUE(a.def.contains(e.def)) << where << ": default " << a.def.toStdString();
        }
    }
}

} // namespace

// Joins all three lists, since PostgreSQL has the shared tables, the server-only ones and the
// endorsement tables. The InstalledDb is expected to have had both the first-install script and
// the upgrade run on it.
TEST(SchemaColumns, PostgreSqlHasEveryColumnAfterInstallAndUpgrade)
{
    MERVAN_REQUIRE_PG();
    InstalledDb db(InstalledDb::Kind::PostgreSql);
    ExpectColumns(db.Connection(), OwnTables() + ServerOnlyTables() + EndorsementTables(), PgColumn);
    // positional inserts rely on the deletion log's column order
    db::Recordset rs = db.Connection().Execute(
        "select column_name from information_schema.columns where table_schema = current_schema() "
        "and table_name = 'logdelecao' order by ordinal_position");
    QStringList order;
    for (; !rs.Eof(); rs.MoveNext())
        order << rs.Field(0).ToString();
    // The whole list is compared, so an extra column fails too, even at the end: an insert without
    // column names has to supply values in exactly this order.
    EXPECT_EQ(order, QStringList({"lg_usuario", "lg_ocorrencia", "lg_data_ult_atz"}));
}

// Uses OwnTables alone; the server-only and the endorsement tables are not looked up on this kind.
TEST(SchemaColumns, AccessHasEveryColumnOfItsTablesAfterInstallAndUpgrade)
{
    InstalledDb db(InstalledDb::Kind::Access);
    QList<Expected> own;
    for (const Expected& e : OwnTables())
        if (!e.column.startsWith(QLatin1String("pa_acertadata")))  // no program uses them
            own.append(e);
    ExpectColumns(db.Connection(), own, SqliteColumn);
}

namespace {

// The tables of a first-install script as the build wrote it: each table's column and
// constraint definitions, in order.
QMap<QString, QStringList> ScriptTables(const QString& script)
{
    // The lazy (.*?) ends each match at the first line that starts with ");". A greedy one would
    // run from the first table to the end of the last and return them as one. The pattern also
    // depends on the script's layout, with the opening bracket at the end of its line and the
    // closing one on a line of its own.
    static const QRegularExpression createTable(QStringLiteral("CREATE TABLE (\\w+) \\(\\n(.*?)\\n\\);"),
                                                QRegularExpression::DotMatchesEverythingOption);
    QMap<QString, QStringList> tables;
    for (const QRegularExpressionMatch& m : createTable.globalMatch(script)) {
        QStringList definitions;
        // Splitting at a comma followed by a line break, and not at each comma, keeps
        // "numeric(15,2)" and a primary key of several columns in one piece.
        for (const QString& d : m.captured(2).split(QStringLiteral(",\n")))
            definitions << d.trimmed();
        // Must be asked before the next line stores the name. The assignment would replace the
        // first definition silently, and a table created twice would go unnoticed.
        EXPECT_FALSE(tables.contains(m.captured(1).toLower())) << "twice: " << qPrintable(m.captured(1));
        tables[m.captured(1).toLower()] = definitions;
    }
    return tables;
}

const DbKind kAllKinds[] = {DbKind::PostgreSql, DbKind::SqlServer,
                                        DbKind::Oracle, DbKind::Access};

} // namespace

// Rebuilds, for each kind, the definitions that the description calls for and compares them with
// those parsed from the script, in both directions: nothing described may be missing and nothing
// undescribed may be there.
TEST(InstallScripts, EachKindsScriptCreatesEveryDescribedTableAndColumnOfThatKind)
{
    for (DbKind kind : kAllKinds) {
        const QString name = schema::InstallScriptName(kind);
        SCOPED_TRACE(name.toStdString());
        // Two functions of the same name meet here: dbtest::InstallScript fetches a script by its
        // file name, schema::InstallScript generates the text from the description.
        const QString script = dbtest::InstallScript(name);
        // the build wrote the description as it stands
        EXPECT_EQ(script, schema::InstallScript(kind));
        QMap<QString, QStringList> tables = ScriptTables(script);
        for (const schema::InstallTable& t : schema::InstallTables()) {
            // take() removes the table from the map, so what is left after the loop was never
            // described. It also runs for tables this kind should not have, so that such a table
            // is reported once, below, and not again among the leftovers.
            const QStringList found = tables.take(t.name.toLower());
            if (!schema::Includes(t.kinds, kind)) {
                EXPECT_TRUE(found.isEmpty()) << "created: " << qPrintable(t.name);
                continue;
            }
            QStringList wanted;
            for (const schema::InstallColumn& c : t.columns) {
                if (!schema::Includes(c.kinds, kind))
                    continue;
                const QString& type = c.column.type.For(kind);
                EXPECT_FALSE(type.isEmpty()) << qPrintable(t.name + "." + c.column.name) << " has no type";
                // The parts must come in the script's order, because whole strings are compared. A
                // column c of type varchar(1) with the default 'S' and notNull set gives "c
                // varchar(1) DEFAULT 'S' NOT NULL".
                wanted << c.column.name + ' ' + type + (c.defaultValue.isEmpty() ? "" : " DEFAULT " + c.defaultValue)
                              + (c.notNull ? " NOT NULL" : "");
            }
            if (!t.primaryKey.isEmpty())
                wanted << QStringLiteral("CONSTRAINT %1_pkey PRIMARY KEY (%2)").arg(t.name, t.primaryKey);
            // Both are lists, so the order of the columns counts as well, with the key constraint
            // last. A table absent from the script gives an empty list and fails here.
            EXPECT_EQ(found, wanted) << qPrintable(t.name);
            // Oracle numbers a key by a sequence and a trigger, a PL/SQL block ended by "/"
            if (kind == DbKind::Oracle && !t.NumberedColumn().isEmpty()) {
                EXPECT_TRUE(script.contains("CREATE SEQUENCE " + t.name + "_seq START WITH 1 INCREMENT BY 1;"));
                // The text is matched with its line breaks, so the trigger has to end with END IF,
                // END and the "/" alone on its line directly after the SELECT that fetches the
                // number.
                EXPECT_TRUE(script.contains(QStringLiteral("SELECT %1_seq.NEXTVAL INTO :new.%2 FROM dual;\n"
                                                           "  END IF;\nEND;\n/\n")
                                                .arg(t.name, t.NumberedColumn())));
            }
        }
        // Only tables that no entry of InstallTables took out are still in the map.
        EXPECT_TRUE(tables.isEmpty()) << "not described: " << qPrintable(QStringList(tables.keys()).join(' '));
        // each script leaves the one parameters row
        EXPECT_EQ(script.count("INSERT INTO parametros"), 1);
    }
}

TEST(InstallScripts, EveryKindHasTheColumnsOfThePostgreSqlTables)
{
    // For the tables other than the endorsements' (which differ by kind on purpose, by
    // what each kind's list adds), every table and column PostgreSQL's script creates is
    // created by the scripts of the other kinds.
    QSet<QString> own;
    for (const Expected& e : OwnTables())
        own.insert(e.table.toLower());
    // Reduces a script to the lower-case column names of the shared tables. Types are dropped
    // because they differ from kind to kind. The first word of a definition is the column's name,
    // except in the constraint lines, which are skipped.
    auto columnsOf = [&own](const QString& script) {
        QMap<QString, QStringList> columns;
        const QMap<QString, QStringList> tables = ScriptTables(script);
        for (auto it = tables.begin(); it != tables.end(); ++it) {
            if (!own.contains(it.key()))
                continue;
            for (const QString& d : it.value())
                if (!d.startsWith(QLatin1String("CONSTRAINT")))
                    columns[it.key()] << d.section(' ', 0, 0).toLower();
        }
        return columns;
    };
    const auto pg = columnsOf(dbtest::InstallScript("mervan.sql"));
    // Guards against an empty result: if the script's layout changed and nothing was parsed, the
    // loops below would have nothing to compare and the test would pass.
    ASSERT_TRUE(pg.contains("parametros"));
    for (const char* name : {"mervansql.sql", "oracle.sql", "mervan_access.sql"}) {
        const auto other = columnsOf(dbtest::InstallScript(name));
        // The comparison goes one way: another kind may have more tables or columns than
        // PostgreSQL, but not fewer.
        for (auto it = pg.begin(); it != pg.end(); ++it) {
            ASSERT_TRUE(other.contains(it.key())) << name << " lacks " << it.key().toStdString();
            for (const QString& c : it.value())
                EXPECT_TRUE(other[it.key()].contains(c)) << name << ": " << it.key().toStdString() << "."
                                                         << c.toStdString();
        }
    }
}
