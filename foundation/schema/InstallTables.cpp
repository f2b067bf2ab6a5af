#include "InstallTables.h"

#include <QStringList>

namespace schema {

bool Includes(unsigned kinds, DbKind kind) {
    switch (kind) {
    case DbKind::PostgreSql: return kinds & OnPostgreSql;
    case DbKind::SqlServer2005:
    case DbKind::SqlServer2008:
    case DbKind::SqlServer: return kinds & OnSqlServer;
    case DbKind::Oracle: return kinds & OnOracle;
    case DbKind::Access: return kinds & OnAccess;
    }
    return false;
}

QString InstallTable::NumberedColumn() const {
    for (const InstallColumn& c : columns)
        if (c.column.type == Numbered()) return c.column.name;
    return {};
}

namespace {

// The kinds whose upgrade lists add little: their scripts create the later columns.
constexpr unsigned OnFileAndOracle = OnOracle | OnAccess;

InstallColumn Col(const QString& name, const ColumnType& type, unsigned kinds = OnEveryKind) {
    return {{name, type}, kinds, {}, false};
}
InstallColumn Col(const Column& column, unsigned kinds = OnEveryKind) { return {column, kinds, {}, false}; }
InstallColumn WithDefault(InstallColumn c, const QString& value) {
    c.defaultValue = value;
    return c;
}
InstallColumn NotNull(InstallColumn c) {
    c.notNull = true;
    return c;
}
QList<InstallColumn> Group(const Columns& columns, unsigned kinds = OnEveryKind) {
    QList<InstallColumn> group;
    for (const Column& c : columns) group << Col(c, kinds);
    return group;
}

// ---- National endorsements. ----
// PostgreSQL and SQL Server start from the first columns (the upgrade adds the later
// ones, the document key and averbacao2); av_status_tarvine, which the upgrade adds on
// SQL Server only, is created on PostgreSQL because the programs read it on every kind.
// On Oracle the upgrade adds only the first later columns and the group av_antes_emb to
// av_cod_dan, so the script creates every column (the failing additions are skipped); on
// Access the upgrade touches none of these tables.

InstallTable Averbacao() {
    QList<InstallColumn> c = Group(AverbacaoBaseColumns());
    c << Col(AverbacaoColumn("av_status_tarvine"), OnPostgreSql | OnFileAndOracle);
    c += Group(AverbacaoAllColumns().mid(c.size()), OnFileAndOracle);
    return {"averbacao", OnEveryKind, c, {}, {}};
}

InstallTable Averbacao2() {
    return {"averbacao2", OnFileAndOracle, Group(Averbacao2AllColumns()), {}, {}};
}

// ---- Insured parties, insurers' short names, policies, field rules, stipulations. ----
// TabSeguradora, TabTomador and the newer party and policy columns come from the
// upgrade on the server kinds; on Oracle it adds sg_codseguradora, sg_sucursal and
// apo_user_ult_atz, on Access nothing.

InstallTable Segurados() {
    QList<InstallColumn> c = {
        Col("sg_cxpostal", Text(8)),        Col("sg_cgc_averbacao", Text(15)), Col("sg_cgc_seguradora", Text(15)),
        Col("sg_fantasia", Text(15)),       Col("sg_fantasia_kvl", Text(15)),  Col("sg_razao", Text(35)),
        Col("sg_corretor", Text(35)),       Col("sg_codigo", Text(10)),        Col("sg_contato", Text(35)),
        Col("sg_fone", Text(15)),           Col("sg_email", Text(50)),         Col("sg_dest_tipo", Char(1)),
        Col("sg_averba_desde", Text(30)),   Col("sg_data_ult_atz", Stamp()),
        Col("sg_cgc_seguradora_ext", Text(5), OnFileAndOracle),
        Col("sg_seguradora", Text(20), OnFileAndOracle),
    };
    for (const char* branch : {"21", "27", "32", "38", "52", "54", "55", "56", "58"})
        c << Col(QStringLiteral("sg_apo_%1").arg(branch), Text(20), OnFileAndOracle);
    c << Col("sg_codseguradora", Text(4), OnAccess) << Col("sg_sucursal", Text(3), OnAccess);
    return {"segurados", OnEveryKind, c, {}, {}};
}

InstallTable TabSeguradora() {
    return {"TabSeguradora",
            OnFileAndOracle,
            {NotNull(Col("seg_fantasia", Text(20))), Col("seg_us_inc", Text(30)), Col("seg_dt_inc", Stamp())},
            "seg_fantasia",
            {}};
}

InstallTable TabTomador() {
    return {"TabTomador",
            OnFileAndOracle,
            {Col("tom_fantasia", Text(20)), NotNull(Col("tom_cnpj_cpf", Text(15))),
             NotNull(Col("tom_campo", Text(30))), NotNull(Col("tom_valor", Text(15))), Col("tom_us_inc", Text(30)),
             Col("tom_dt_inc", Stamp()), NotNull(Col("tom_status", Text(1))), Col("tom_us_ult_atz", Text(30)),
             Col("tom_dt_ult_atz", Stamp()), NotNull(Col("tom_historico", Integer()))},
            "tom_cnpj_cpf, tom_campo, tom_status, tom_historico",
            {}};
}

InstallTable TabApolices() {
    QList<InstallColumn> c = {Col("apo_cxpostal", Text(8)), Col("apo_dest_tipo", Char(1))};
    for (const char* branch : {"rctrc", "rcfdc", "rctac", "rr", "rctrc_vi"}) {
        const QString b = QString::fromLatin1(branch);
        // the fifth branch's dates have shorter names
        const bool vi = b == QLatin1String("rctrc_vi");
        c << Col("apo_" + b, Text(15)) << Col("apo_" + b + (vi ? "_vig_dt_in" : "_vig_dt_ini"), PlainDate())
          << Col("apo_" + b + (vi ? "_vig_dt_fi" : "_vig_dt_fin"), PlainDate())
          << Col("apo_" + b + "_limite", Decimal(15, 2));
    }
    c << Col("apo_status", Text(30)) << Col("apo_arquivo", Text(100)) << Col("apo_data_envio", Stamp())
      << Col("apo_data_ult_atz", Stamp()) << Col("apo_user_ult_atz", Text(15), OnAccess);
    return {"tabapolices", OnEveryKind, c, {}, {}};
}

InstallTable TabEstipulacao() {
    return {"tabestipulacao",
            OnEveryKind,
            {Col("es_cxpostal", Text(8)), Col("es_cnpjcpf_segurado", Text(15)), Col("es_cnpjcpf_cliente", Text(15)),
             Col("es_razao", Text(35)), Col("es_fantasia", Text(15)), Col("es_seguradora", Text(20)),
             Col("es_data_inic", PlainDate()), Col("es_data_fin", PlainDate()), Col("es_filial", Char(1)),
             Col("es_us_inc", Text(30)), Col("es_dt_inc", Stamp()), Col("es_us_ult_atz", Text(30)),
             Col("es_dt_ult_atz", Stamp())},
            {},
            {}};
}

// ---- Users and groups of insured parties. ----
// us_senha holds a password hash, hence its width; us_acertaPermi comes from the upgrade,
// and so does the per-user insured-party table ususegurado except on Access.

InstallTable Usuarios() {
    return {"usuarios",
            OnEveryKind,
            {Col("us_usuario", Text(15)), Col("us_senha", Text(120)), Col("us_perminew", Text(20)),
             Col("teste", Text(10))},
            {},
            {}};
}

InstallTable UsuSegurado() {
    return {"ususegurado",
            OnAccess,
            {Col("ug_usuario", Text(15)), Col("ug_segurado_cxpostal", Text(8)), Col("ug_segurado_cgc", Text(15)),
             Col("ug_data_ult_atz", Stamp()), Col("ug_usu_ult_atz", Text(20))},
            {},
            {}};
}

InstallTable Grupo() {
    return {"grupo",
            OnEveryKind,
            {Col("gr_cd_grupo", Text(8)), Col("gr_nome", Text(50)), Col("gr_data_ult_atz", Stamp()),
             Col("gr_usu_ult_atz", Text(20))},
            {},
            {}};
}

InstallTable GrupoItem() {
    return {"grupo_item",
            OnEveryKind,
            {Col("gi_cd_grupo", Text(8)), Col("gi_cxpostal", Text(8)), Col("gi_cgc_averba", Text(15)),
             Col("gi_data_ult_atz", Stamp()), Col("gi_usu_ult_atz", Text(20))},
            {},
            {}};
}

// ---- Report work tables (Access; the other kinds' upgrade creates them). ----
// Rows computed for one report and thrown away afterwards, kept apart by user (and
// computer); the statistics report rebuilds tabrelcli before each use.

InstallTable TmpApolVencidas() {
    QList<InstallColumn> c = {Col("ve_fantasia", Text(15)), Col("ve_cgc", Text(15)), Col("ve_usu_maquina", Text(60)),
                              Col("ve_cxpostal", Text(8))};
    for (const char* branch : {"rctrc", "rcfdc", "rctac", "rr", "rctrc_vi"})
        c << Col(QStringLiteral("ve_%1").arg(branch), Text(15));
    for (const char* branch : {"rctrc", "rcfdc", "rctac", "rr"})
        c << Col(QStringLiteral("ve_%1_vig_dt_ini").arg(branch), PlainDate())
          << Col(QStringLiteral("ve_%1_vig_dt_fin").arg(branch), PlainDate());
    c << Col("ve_rctrc_vi_vig_dt_in", PlainDate()) << Col("ve_rctrc_vi_vig_dt_fi", PlainDate());
    return {"tmp_apol_vencidas", OnAccess, c, {}, {}};
}

InstallTable TmpTabSegCnx() {
    return {"TMP_TABSEGCNX",
            OnAccess,
            {Col("AV_CXPOSTALCGC", Text(30)), Col("AV_DATA_ENVIO", PlainDate()), Col("Fantasia", Text(15)),
             Col("CGC", Text(15)), Col("USUARIO", Text(15))},
            {},
            {}};
}

InstallTable TabRelCli() {
    QList<InstallColumn> c;
    for (int period = 1; period <= 4; ++period) {
        c << Col(QStringLiteral("cli_qtde%1").arg(period), Text(10))
          << Col(QStringLiteral("cli_valor%1").arg(period), Decimal(11, 2));
        if (period == 1) c << Col("cli_cnpj1", Text(15)) << Col("cli_transp1", Text(20));
    }
    return {"tabrelcli", OnAccess, c, {}, {}};
}

// ---- The parameters row. ----
// The installation's identity and options, the counters and the status board between the
// scheduler and the main program; the table holds exactly one row, inserted here (the
// carriers' edition on Access). The upgrade adds the newer columns: on Oracle only the
// clean-up columns, pa_userseg, pa_up_filial and pa_dt_email_cnx, on Access the clean-up
// and alert-mail columns, so those kinds' scripts create the others.

InstallTable Parametros() {
    return {"parametros",
            OnEveryKind,
            {Col("pa_cxpostal", Text(8)), Col("pa_cliente", Text(60)), Col("pa_serie", Text(30)),
             Col("pa_averba", Text(1)), Col("pa_versao", Text(10)), Col("pa_vercxpostal", Text(1)),
             Col("pa_envialogs", Text(1)), Col("pa_internet", Text(1)), Col("pa_comp_cnx", Text(64)),
             Col("pa_dir_recebe", Text(255)), Col("pa_cnv", Text(100)), Col("pa_cod_prog", Integer()),
             Col("pa_cod_grupo", Integer()), Col("pa_sequencia", Integer()), Col("pa_email_smtp", Text(35)),
             Col("pa_email_from", Text(60)), Col("pa_status_sched", Text(11)), Col("pa_ex_sched", Text(64)),
             Col("pa_oper_sched", Text(60)), Col("pa_data_cnx", Stamp()), Col("pa_prox_horario_sched", Text(17)),
             Col("pa_data_atual_sched", Text(19)), Col("pa_cnx_remote_sched", Text(100)),
             Col("pa_dt_ultscheduler", Stamp()), Col("pa_vacuum", Stamp()),
             Col("pa_userseg", Text(1), OnAccess), Col("pa_up_filial", Text(1), OnAccess),
             Col("pa_emissao_relEstati", Stamp(), OnFileAndOracle), Col("pa_log_geral", Char(1), OnFileAndOracle),
             Col("pa_ip_sched", Text(30), OnFileAndOracle), Col("pa_email_usu", Text(35), OnOracle),
             Col("pa_email_senha", Text(35), OnOracle), Col("pa_LimpEnvia_Ativo", Text(1), OnOracle),
             Col("pa_LimpEnvia_tempo", Text(2), OnOracle)},
            {},
            {{"pa_averba", Kinds("'S'", "'S'", "'S'", "'N'")},
             {"pa_vercxpostal", Same("'N'")},
             {"pa_envialogs", Same("'N'")},
             {"pa_internet", Same("'H'")},
             {"pa_cod_prog", Same("0")},
             {"pa_cod_grupo", Same("0")},
             {"pa_sequencia", Same("0")},
             {"pa_status_sched", Same("'INATIVO'")}}};
}

// ---- Operations, programmes and their times, the older programme table, the alert
// recipients. ----
// The upgrade adds the file and folder columns of taboperacao and the partner table
// progdestino on the server kinds, nothing on Oracle and Access.

InstallTable TabOperacao() {
    const unsigned later = OnFileAndOracle;
    return {"taboperacao",
            OnEveryKind,
            {Col("oe_cd_operacao", Text(3)), Col("oe_seq", Text(3)), Col("oe_ds_operacao", Text(50)),
             Col("oe_atrasado", Char(1)), Col("oe_envia_bip", Char(1)), Col("oe_exp", Char(1)),
             Col("oe_exp_dir_destino", Text(120)), Col("oe_exp_conversor", Text(80)),
             Col("oe_exp_cd_grupo_cli", Text(10)), Col("oe_exp_todos", Char(1)), Col("oe_data_ult_atz", Stamp()),
             Col("oe_usu_ult_atz", Text(20)),
             Col("oe_pasta", Text(120), later), Col("oe_arq_nome", Text(80), later),
             Col("oe_arq_dia", Char(1), later), WithDefault(Col("oe_arq_mes", Char(1), later), "'N'"),
             WithDefault(Col("oe_arq_ano", Char(1), later), "'N'"), Col("oe_arq_pasta", Text(120), later),
             Col("oe_arq_hora", Char(1), later), Col("oe_arq_min", Char(1), later), Col("oe_arq_seg", Char(1), later),
             Col("oe_arq_ext_seq", Char(1), later), Col("oe_arq_extensao", Text(15), later),
             Col("oe_arq_separador", Char(1), later), Col("oe_antes_cnx", Char(1), later),
             Col("oe_documento", Text(15), later), Col("oe_fazer_arq_enviado", Char(1), later),
             Col("oe_pasta_move", Text(120), later), WithDefault(Col("oe_ativo", Char(1), later), "'S'"),
             Col("oe_tipo", Char(1), later), Col("oe_qte_pos_numero", Text(1), later)},
            {},
            {}};
}

InstallTable ProgDestino() {
    return {"progdestino",
            OnFileAndOracle,
            {Col("pd_cd_operacao", Text(3)), Col("pd_usuario", Text(15)), Col("pd_cxpostal", Text(8)),
             Col("pd_data_ult_atz", Stamp()), Col("pd_usu_ult_atz", Text(20))},
            {},
            {}};
}

InstallTable TabProgramacao() {
    return {"tabprogramacao",
            OnEveryKind,
            {Col("pg_cd_prog", Text(6)), Col("pg_tp_prog", Text(1)), Col("pg_dia", Text(10)),
             Col("pg_cd_operacao", Text(3)), Col("pg_atrasado", Char(1))},
            {},
            {}};
}

InstallTable TabHorario() {
    return {"tabhorario", OnEveryKind, {Col("hr_cd_prog", Text(6)), Col("hr_hora", Text(5))}, {}, {}};
}

InstallTable Programacao() {
    return {"programacao",
            OnEveryKind,
            {Col("pr_cod_prog", Text(6)), Col("pr_tipo", Text(1)), Col("pr_data_prog", Text(10)),
             Col("pr_horario", Text(8))},
            {},
            {}};
}

InstallTable TabBip() {
    return {"tabbip",
            OnEveryKind,
            {Col("bp_cd_bip", Numbered()), Col("bp_nome", Text(35)), Col("bp_email", Text(50)),
             Col("bp_ativo", Char(1)), Col("bp_rotinas", Text(100))},
            {},
            {}};
}

// ---- Partner mailboxes, files queued for sending with their destinations, received
// files. ----
// The upgrade adds the newer columns (re-send number, packed-file name, hand-over status
// and re-delivery number among them) on the server kinds; on Oracle and Access it adds
// only the partner columns of destinos and the hand-over dates of recebidos.

InstallTable Destinos() {
    return {"destinos",
            OnEveryKind,
            {Col("de_cxpostal", Text(8)), Col("de_nome", Text(15)), Col("de_fluxo", Text(10)),
             Col("de_envia", Integer()), Col("de_recebe", Integer())},
            {},
            {}};
}

InstallTable Selecionados() {
    return {"selecionados",
            OnEveryKind,
            {Col("sl_referencia", Text(41)), Col("sl_arquivo", Text(255)), Col("sl_tamanho", BigInteger()),
             Col("sl_tam_cmp", Integer()), Col("sl_status", Text(8)), Col("sl_msgerro", Text(50)),
             Col("sl_data_sel", Stamp()), Col("sl_data_envio", Stamp()), Col("sl_data_recep", Stamp()),
             Col("sl_cod_prog", Text(6)), Col("sl_dest_count", Integer()), Col("sl_dest", Text(30)),
             Col("sl_processado", Char(1), OnFileAndOracle),
             WithDefault(Col("sl_reenvio", Integer(), OnFileAndOracle), "0"),
             Col("sl_lote", Text(15), OnFileAndOracle)},
            {},
            {}};
}

InstallTable DestinosSelecionados() {
    return {"destinos_selecionados",
            OnEveryKind,
            {Col("se_referencia", Text(41)), Col("se_cxpostal", Text(8)), Col("se_data_recep", Stamp())},
            {},
            {}};
}

InstallTable Recebidos() {
    return {"recebidos",
            OnEveryKind,
            {Col("re_referencia", Text(50)), Col("re_arquivo", Text(100)), Col("re_arq_gerado", Text(100)),
             Col("re_tamanho", Integer()), Col("re_remetente", Text(30)), Col("re_data_envio", Stamp()),
             Col("re_data_recep", Stamp()), Col("re_averbacao", Text(1)),
             Col("re_status", Char(1), OnFileAndOracle),
             WithDefault(Col("re_redisp", Char(3), OnFileAndOracle), "'0'"),
             Col("re_cxpostal_remetente", Text(8), OnFileAndOracle),
             Col("re_arq_perfil", Text(100), OnFileAndOracle)},
            {},
            {}};
}

// ---- The deletion log: one line per deletion a user makes; positional inserts rely on
// its column order. ----

InstallTable LogDelecao() {
    return {"logdelecao",
            OnEveryKind,
            {Col("lg_usuario", Text(20)), Col("lg_ocorrencia", Text(255)), Col("lg_data_ult_atz", Stamp())},
            {},
            {}};
}

QString ColumnDefinition(const InstallColumn& c, DbKind kind) {
    QString d = c.column.name + ' ' + c.column.type.For(kind);
    if (!c.defaultValue.isEmpty()) d += QStringLiteral(" DEFAULT ") + c.defaultValue;
    if (c.notNull) d += QStringLiteral(" NOT NULL");
    return d;
}

QString CreateTable(const InstallTable& table, DbKind kind) {
    QStringList lines;
    for (const InstallColumn& c : table.columns)
        if (Includes(c.kinds, kind)) lines << QStringLiteral("  ") + ColumnDefinition(c, kind);
    if (!table.primaryKey.isEmpty())
        lines << QStringLiteral("  CONSTRAINT %1_pkey PRIMARY KEY (%2)").arg(table.name, table.primaryKey);
    return QStringLiteral("CREATE TABLE %1 (\n%2\n);\n").arg(table.name, lines.join(QStringLiteral(",\n")));
}

QString InsertRow(const InstallTable& table, DbKind kind) {
    QStringList columns, values;
    for (const InstallValue& v : table.row) {
        columns << v.column;
        values << v.literal.For(kind);
    }
    return QStringLiteral("INSERT INTO %1 (%2)\n  VALUES (%3);\n")
        .arg(table.name, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

// Oracle has no self-numbering column: a sequence and a trigger that fills the key of a
// new row that brings none.
QString OracleNumbering(const QString& table, const QString& column) {
    return QStringLiteral("CREATE SEQUENCE %1_seq START WITH 1 INCREMENT BY 1;\n\n"
                          "CREATE OR REPLACE TRIGGER %1_bi BEFORE INSERT ON %1 FOR EACH ROW\n"
                          "BEGIN\n"
                          "  IF :new.%2 IS NULL THEN\n"
                          "    SELECT %1_seq.NEXTVAL INTO :new.%2 FROM dual;\n"
                          "  END IF;\n"
                          "END;\n"
                          "/\n")
        .arg(table, column);
}

} // namespace

const QList<InstallTable>& InstallTables() {
    static const QList<InstallTable> tables = {
        Averbacao(),   Averbacao2(),                                                     // endorsements
        Segurados(),   TabSeguradora(), TabTomador(), TabApolices(), TabEstipulacao(),   // parties
        Usuarios(),    UsuSegurado(),   Grupo(),      GrupoItem(),                       // users
        TmpApolVencidas(), TmpTabSegCnx(), TabRelCli(),                                  // reports
        Parametros(),
        TabOperacao(), ProgDestino(), TabProgramacao(), TabHorario(), Programacao(), TabBip(), // operations
        Destinos(),    Selecionados(), DestinosSelecionados(), Recebidos(),              // exchange
        LogDelecao(),
    };
    return tables;
}

Columns InstallColumnsFor(const InstallTable& table, DbKind kind) {
    Columns columns;
    for (const InstallColumn& c : table.columns)
        if (Includes(c.kinds, kind)) columns.append(c.column);
    return columns;
}

QString InstallScriptName(DbKind kind) {
    switch (kind) {
    case DbKind::PostgreSql: return QStringLiteral("mervan.sql");
    case DbKind::SqlServer2005:
    case DbKind::SqlServer2008:
    case DbKind::SqlServer: return QStringLiteral("mervansql.sql");
    case DbKind::Oracle: return QStringLiteral("oracle.sql");
    case DbKind::Access: return QStringLiteral("mervan_access.sql");
    }
    return {};
}

QString InstallScript(DbKind kind) {
    QStringList parts;
    parts << QStringLiteral("-- The base tables of a new database, written by mervan-schema-scripts from their\n"
                            "-- description (foundation/schema/InstallTables.cpp); change that, not this file.\n");
    for (const InstallTable& t : InstallTables()) {
        if (!Includes(t.kinds, kind)) continue;
        parts << CreateTable(t, kind);
        if (!t.row.isEmpty()) parts << InsertRow(t, kind);
        if (kind == DbKind::Oracle && !t.NumberedColumn().isEmpty())
            parts << OracleNumbering(t.name, t.NumberedColumn());
    }
    return parts.join(QLatin1Char('\n'));
}

} // namespace schema
