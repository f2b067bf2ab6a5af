/*
 * Builds, per database kind, the ordered list of statements and special steps that brings an
 * existing database up to date. The group functions describe tables and columns; a ListWriter made
 * for one kind turns them into that kind's SQL and collects the steps without touching a database.
 * ServerList, BuildOracleList and BuildAccessList call the groups in an order that matters, since
 * a table or column has to exist before a later group extends, indexes or widens it.
 * RunUpgradeList sends the steps one by one and passes over failures, so a list can run again
 * where part of it is already done.
 */
#include "UpgradeLists.h"

#include "Globals.h"
#include "SchemaColumns.h"

namespace schema {

namespace {

// Writes one kind's list in that kind's statement forms.
class ListWriter {
public:
    explicit ListWriter(DbKind kind) : kind_(kind) {}

    // The list's order is the order of execution, and each text is sent as one statement of its
    // own.
    void Sql(const QString& statement) { list_.append({StepKind::Sql, statement}); }
    // What sql means depends on the kind: FantasyNameFill carries its select there, while
    // EditionFix and ClientCursors leave it empty.
    void Step(StepKind kind, const QString& sql = {}) { list_.append({kind, sql}); }

    // From here on PostgreSQL adds columns in the later form ("ADD" without "column").
    void LaterAddForm() { laterForm_ = true; }

    // The forms for SQL Server, Oracle and Access append "null" themselves, so the type must not
    // bring its own there; on PostgreSQL the type goes in as given. With oe_pasta, PostgreSQL gets
    // "add column oe_pasta varchar(120) null" from a type that ends in " null", and SQL Server
    // gets "add oe_pasta varchar(120) null" from the bare type.
    void Add(const QString& table, const QString& column, const QString& type) {
        switch (kind_) {
        case DbKind::PostgreSql:
            Sql(QStringLiteral("ALTER TABLE %1 %2 %3 %4").arg(table, laterForm_ ? "ADD" : "add column", column, type));
            break;
        case DbKind::SqlServer2005:
        case DbKind::SqlServer2008:
        case DbKind::SqlServer:
        case DbKind::Oracle:
            Sql(QStringLiteral("ALTER TABLE %1 add %2 %3 null").arg(table, column, type));
            break;
        case DbKind::Access:
            Sql(QStringLiteral("Alter Table %1 add %2 %3 null").arg(table, column, type));
            break;
        }
    }
    // No test for an empty type here, unlike the list form below: the caller has to pass a column
    // that exists on this kind, or the statement lacks its type.
    void Add(const QString& table, const Column& column) { Add(table, column.name, column.type.For(kind_)); }
    // Columns with an empty type for this kind are passed over, which lets one group serve kinds
    // that differ in their columns.
    void Add(const QString& table, const Columns& columns) {
        for (const Column& c : columns)
            if (!c.type.For(kind_).isEmpty()) Add(table, c);
    }
    // Access and PostgreSQL also write "add column" without "null".
    void AddColumnForm(const QString& table, const QString& column, const QString& type) {
        Sql(QStringLiteral("ALTER TABLE %1 add column %2 %3").arg(table, column, type));
    }

    // A column with a default: one statement on SQL Server; on PostgreSQL the column with
    // its default, the column alone, then the default alone, so that a server that refuses
    // the default in ADD COLUMN still ends with both.
    void AddWithDefault(const QString& table, const QString& column, const QString& type,
                        const QString& pgDefault, const QString& plainDefault) {
        // Where the first statement succeeds, the second fails because the column exists, and the
        // third sets the same default again. This relies on each statement standing alone: inside
        // one PostgreSQL transaction the first failure would block the rest. Only the first form
        // also gives the default to rows already in the table; SET DEFAULT acts on later inserts.
        if (kind_ == DbKind::PostgreSql) {
            Sql(QStringLiteral("ALTER TABLE %1 add column %2 %3 DEFAULT %4").arg(table, column, type, pgDefault));
            Sql(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type));
            Sql(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3").arg(table, column, plainDefault));
        } else {
            Sql(QStringLiteral("ALTER TABLE %1 add %2 %3 DEFAULT %4").arg(table, column, type, plainDefault));
        }
    }

    // Sets the length to n without looking at the present one, so n must not be smaller than what
    // the column already holds. Repeating it with the same n changes nothing, which suits a list
    // that runs more than once.
    void Widen(const QString& table, const QString& column, int n) {
        switch (kind_) {
        case DbKind::PostgreSql:
            Sql(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE varchar(%3)").arg(table, column).arg(n));
            break;
        case DbKind::SqlServer2005:
        case DbKind::SqlServer2008:
        case DbKind::SqlServer:
            Sql(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 varchar(%3) NULL").arg(table, column).arg(n));
            break;
        case DbKind::Oracle:
            Sql(QStringLiteral("ALTER TABLE %1 MODIFY %2 varchar(%3)").arg(table, column).arg(n));
            break;
        // No statement for Access; its list calls none of the widening groups.
        case DbKind::Access:
            break;
        }
    }

    // CREATE TABLE with the kind's column types; `tail` is appended inside the parentheses
    // (a primary-key constraint).
    void CreateTable(const QString& table, const Columns& columns, const QString& tail = {}) {
        // A column with an empty type for the kind is left out of the table. The tail comes last
        // and is not checked against the columns, so a key named in it needs a type on every kind
        // that uses the group.
        QStringList defs;
        for (const Column& c : columns) {
            const QString& type = c.type.For(kind_);
            if (!type.isEmpty()) defs << c.name + ' ' + type;
        }
        if (!tail.isEmpty()) defs << tail;
        Sql(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(", ")));
    }

    // The same text on every kind. A unique index is refused while the table holds duplicates, and
    // since failures are passed over, the table then simply stays without it.
    void CreateIndex(const QString& name, const QString& table, const QString& columns, bool unique = false) {
        Sql(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)").arg(unique ? "UNIQUE " : "", name, table, columns));
    }

    DbKind Kind() const { return kind_; }
    bool Is(DbKind k) const { return kind_ == k; }
    // Moves the list out, so this is the last call on a writer.
    UpgradeList Take() { return std::move(list_); }

private:
    DbKind kind_;
    bool laterForm_ = false;
    UpgradeList list_;
};

// Small column lists written inline in the groups below.
Column C(const QString& name, const ColumnType& type) { return {name, type}; }

// Two averbacao rows may agree in up to six of these seven columns, but not in all of them. The
// text is built during static initialisation, as are the fill queries further down, so the lists
// must not be asked for from another static object's constructor.
const QString kDocumentKey =
    QStringLiteral("av_serie, av_numero, av_cgc, av_cxpostal, av_data_emissao, av_filial, av_tipo_docto");

// ---- Groups shared by the kinds; each writes its statements in the writer's forms. ----

// Group 1: the first averbacao columns and the early parameters, policy, partner and user
// columns.
void EarlyColumns(ListWriter& w) {
    // Only averbacao is extended here: averbacao2 is created in WorkTables with these columns
    // already in it.
    w.Add("averbacao", AverbacaoEarlyColumns());
    w.Add("parametros", Columns{C("pa_userseg", Text(1)), C("pa_up_filial", Text(1))});
    w.Add("tabapolices", C("apo_user_ult_atz", Text(15)));
    w.Add("destinos", C("de_altera_apo", Text(1)));
    w.Add("usuarios", C("us_acertaPermi", Text(2)));
    // The Access list does not call this group and writes these three columns itself, so a change
    // here has to be made there too.
    w.Add("parametros", Columns{C("pa_limpeza", Text(1)), C("pa_periodo_limpeza", Same("int")),
                                C("pa_dt_ult_limpeza", Kinds("date", "datetime", "date", "date"))});
}

// Group 2: the unique document key of averbacao replaces its two earlier keys.
void DocumentKey(ListWriter& w) {
    // The old indexes go before the new one is made. On a second run the drops fail for want of an
    // index and the create fails because it exists, which leaves the key as it is.
    switch (w.Kind()) {
    case DbKind::PostgreSql:
        w.Sql("Drop Index idx_averba_av_cgc_serie_nume");
        w.Sql("Drop Index idx_averba_cgc_se_num_dt_ems_fl");
        w.CreateIndex("idx_averba_cgc_se_num_dt_ems_fl_tpd", "averbacao", kDocumentKey, true);
        break;
    case DbKind::SqlServer2005:
    case DbKind::SqlServer2008:
    case DbKind::SqlServer:
        w.Sql("Drop Index averbacao.idx_averba_av_cgc_serie_nume");
        w.Sql("Drop Index averbacao.idx_averba_cgc_se_num_dt_ems_fl");
        w.CreateIndex("idx_averba_cgc_se_num_dt_ems_fl_tpd", "averbacao", kDocumentKey, true);
        break;
    case DbKind::Oracle:
        w.Sql("Drop index averbacao.idx_averba_av_cgc_serie_nume");
        w.Sql("Drop index idxaverbacgcsenumdtemsfl");
        // The name has 27 characters. The one used on the other servers has 35, more than the 30
        // that older Oracle releases accept.
        w.CreateIndex("idxaverbacgcsenumdtemsfltpd", "averbacao", kDocumentKey, true);
        break;
    case DbKind::Access:
        break;
    }
}

// Group 3: the work and side tables and averbacao2.
void WorkTables(ListWriter& w) {
    // The fourth text is left out, which means "not on Access"; the Access list does not call this
    // group.
    const ColumnType smallDate = Kinds("date", "smalldatetime", "date");
    // This table is dropped and made anew, so its rows are lost whenever the list runs. The other
    // tables of the group are not dropped: where they exist, their CREATE TABLE fails and their
    // rows stay.
    w.Sql("Drop Table TMP_TABSEGCNX");
    w.CreateTable("TMP_TABSEGCNX", {C("AV_CXPOSTALCGC", Text(30)), C("AV_DATA_ENVIO", smallDate),
                                    C("Fantasia", Text(15)), C("CGC", Text(15)), C("USUARIO", Text(15))});
    w.CreateTable("ususegurado", {C("ug_usuario", Text(15)), C("ug_segurado_cxpostal", Text(8)),
                                  C("ug_segurado_cgc", Text(15)),
                                  C("ug_data_ult_atz", Kinds("timestamp", "datetime", "date")),
                                  C("ug_usu_ult_atz", Text(20))});
    Columns vencidas = {C("ve_fantasia", Text(15)), C("ve_cgc", Text(15)), C("ve_usu_maquina", Text(60)),
                        C("ve_cxpostal", Text(8))};
    for (const char* branch : {"rctrc", "rcfdc", "rctac", "rr", "rctrc_vi"})
        vencidas << C(QStringLiteral("ve_%1").arg(branch), Text(15));
    // The date pairs of four branches follow one pattern, for example ve_rr_vig_dt_ini and
    // ve_rr_vig_dt_fin. The fifth, rctrc_vi, ends in "_in" and "_fi" instead and is therefore
    // written out after the loop.
    for (const char* branch : {"rctrc", "rcfdc", "rctac", "rr"}) {
        vencidas << C(QStringLiteral("ve_%1_vig_dt_ini").arg(branch), smallDate)
                 << C(QStringLiteral("ve_%1_vig_dt_fin").arg(branch), smallDate);
    }
    vencidas << C("ve_rctrc_vi_vig_dt_in", smallDate) << C("ve_rctrc_vi_vig_dt_fi", smallDate);
    w.CreateTable("tmp_apol_vencidas", vencidas);
    w.CreateTable("AV_Count_Filial01",
                  {C("avc_filtro_relat", Text(60)), C("av_filial_tot", Kinds("int4", "int", "int")),
                   C("av_valor_tot", Kinds("float8", "float", "numeric")), C("av_filial", Text(5)),
                   C("sg_fantasia", Text(15)), C("sg_cgc_seguradora", Text(15))});
    // One row per avc_filtro_relat and av_filial: a second row with the same pair is refused.
    w.CreateIndex("idx_avc_filtro_relat", "av_count_filial01", "avc_filtro_relat, av_filial", true);
    // Emptied rather than dropped: the rows go whenever the list runs, while the table and its
    // index stay.
    w.Sql("Delete From AV_Count_Filial01 ");
    // A copy, because += on the shared group itself would add the early columns to every later use
    // of it. The columns of later groups are not part of this CREATE TABLE; they reach averbacao2
    // through ALTER TABLE, so this group has to run before them.
    Columns averbacao2 = AverbacaoBaseColumns();
    averbacao2 += AverbacaoEarlyColumns();
    w.CreateTable("averbacao2", averbacao2);
}

// Group 4: insurer codes of partners and insured parties, the first later averbacao columns.
void InsurerCodes(ListWriter& w, bool withServerOnly) {
    w.Add("destinos", Columns{C("de_codseguradora", Text(4)), C("de_sucursal", Text(3))});
    w.Add("segurados", Columns{C("sg_codseguradora", Text(4)), C("sg_sucursal", Text(3))});
    // Oracle passes false and stops here, with the four insurer code columns of destinos and
    // segurados done.
    if (!withServerOnly) return;
    w.Add("segurados", C("sg_cgc_seguradora_ext", Text(5)));
    w.Add("averbacao", AverbacaoColumn("av_rcac"));
    w.Add("averbacao2", AverbacaoColumn("av_rcac"));
    // The two status columns go to averbacao only, while av_rcac goes to both tables.
    // RejectedAndIndexes later builds idx_status_auto on av_status_auto, so this group has to come
    // first in the server lists.
    w.Add("averbacao", AverbacaoColumn("av_status_valdrin"));
    w.Add("averbacao", AverbacaoColumn("av_status_auto"));
}

void TabRelCli(ListWriter& w) {
    Columns c;
    // Period 1 gives four columns on each server. Periods 2 to 4 give two each on PostgreSQL and
    // SQL Server, ten in all, and four each on Oracle, sixteen in all, because CreateTable leaves
    // out the empty types.
    for (int period = 1; period <= 4; ++period) {
        c << C(QStringLiteral("cli_qtde%1").arg(period), Text(10))
          << C(QStringLiteral("cli_valor%1").arg(period), Decimal(11, 2));
        // Periods 2 to 4 carry their client and carrier only in the Oracle table.
        const ColumnType cnpj = period == 1 ? Text(15) : Kinds({}, {}, "varchar(15)");
        const ColumnType transp = period == 1 ? Text(20) : Kinds({}, {}, "varchar(20)");
        c << C(QStringLiteral("cli_cnpj%1").arg(period), cnpj) << C(QStringLiteral("cli_transp%1").arg(period), transp);
    }
    w.CreateTable("tabrelcli", c);
}

// Group 6: the operation columns, three of them with a default.
void OperationColumns(ListWriter& w) {
    const QString t = "taboperacao";
    // PostgreSQL names "null" in the type; the SQL Server form adds it to every column.
    const QString null = w.Is(DbKind::PostgreSql) ? " null" : "";
    w.Add(t, "oe_pasta", "varchar(120)" + null);
    w.Add(t, "oe_arq_nome", "varchar(80)" + null);
    w.Add(t, "oe_arq_dia", "char(1)" + null);
    // PostgreSQL takes the cast text in ADD COLUMN and the plain 'N' in SET DEFAULT; SQL Server
    // sees only the plain one. A changed default therefore has to be changed in both arguments.
    w.AddWithDefault(t, "oe_arq_mes", "char(1)", "'N'::bpchar", "'N'");
    w.AddWithDefault(t, "oe_arq_ano", "char(1)", "'N'::bpchar", "'N'");
    w.Add(t, "oe_arq_pasta", "varchar(120)");
    w.Add(t, "oe_arq_hora", "char(1)");
    w.Add(t, "oe_arq_min", "char(1)");
    w.Add(t, "oe_arq_seg", "char(1)");
    w.Add(t, "oe_arq_ext_seq", "char(1)");
    w.Add(t, "oe_arq_extensao", "varchar(15)");
    w.Add(t, "oe_arq_separador", "char(1)");
    // OperationKindColumns adds this column again; the later statement fails on the existing
    // column and is passed over.
    w.Add(t, "oe_antes_cnx", "char(1)");
    w.Add(t, "oe_documento", "varchar(15)");
    w.Add(t, "oe_fazer_arq_enviado", "char(1)");
    w.Add(t, "oe_pasta_move", "varchar(120)");
    w.AddWithDefault(t, "oe_ativo", "char(1)", "'S'::bpchar", "'S'");
}

// Group 7: tabdocumentos and the send, receive and legacy-programme columns.
void SendReceiveColumns(ListWriter& w) {
    // The server lists are the only callers, so "not PostgreSQL" means SQL Server throughout this
    // group.
    const bool pg = w.Is(DbKind::PostgreSql);
    w.CreateTable("tabdocumentos", {C("dc_descricao", Text(15))});
    w.Add("selecionados", "sl_processado", "char(1)");
    w.AddWithDefault("selecionados", "sl_reenvio", pg ? "integer" : "int", "0", "0");
    w.Add("selecionados", "sl_lote", "varchar(15)");
    w.Add("recebidos", "re_status", "char(1)");
    // char(3) stores the default padded, as '0' and two blanks, which matters to code that
    // compares the text exactly.
    w.AddWithDefault("recebidos", "re_redisp", "char(3)", "'0'::bpchar", "'0'");
    w.Add("recebidos", "re_cxpostal_remetente", "varchar(8)");
    w.Add("recebidos", "re_arq_perfil", "varchar(100)");
    // The type carries "null" itself on PostgreSQL; the other form adds it.
    const QString charNull = pg ? "char(1) null" : "char(1)";
    // A char(1) null on both servers: PostgreSQL has "null" in the type and SQL Server gets it
    // from Add.
    w.Add("programacao", "exporta", charNull);
    w.Add("programacao", "cnv_exp", pg ? "varchar(50) null" : "varchar(50)");
    w.Add("programacao", "importa", charNull);
    w.Add("programacao", "todos_exp", charNull);
}

void ProgDestino(ListWriter& w) {
    // CreateTable appends nothing to a type, so "null" is written in the texts for both servers,
    // unlike the SQL Server types handed to Add.
    w.CreateTable("progdestino", {C("pd_cd_operacao", Kinds("varchar(3) null", "varchar(3) null", {})),
                                  C("pd_usuario", Kinds("varchar(15) null", "varchar(15) null", {})),
                                  C("pd_cxpostal", Kinds("varchar(8) null", "varchar(8) null", {})),
                                  C("pd_data_ult_atz", Kinds("timestamp", "datetime", {})),
                                  C("pd_usu_ult_atz", Kinds("varchar(20) null", "varchar(20) null", {}))});
    w.Add("parametros", "pa_log_geral", "char(1)");
    w.Add("parametros", "pa_ip_sched", "varchar(30)");
    // Both columns hold the same reference, since QueueFileForSending writes one text into the two
    // tables. They have to keep the same width, or a reference that fits one table is refused by
    // the other.
    w.Widen("destinos_selecionados", "se_referencia", 41);
    w.Widen("selecionados", "sl_referencia", 41);
}

void OperationKindColumns(ListWriter& w) {
    w.Add("taboperacao", "oe_tipo", w.Is(DbKind::PostgreSql) ? "char(1) NULL" : "char(1)");
    w.Add("taboperacao", "oe_antes_cnx", "char(1)");
}

// Group 10: the ten averbacao columns, the four group-1 columns once more, averbacao2.
void TenColumns(ListWriter& w) {
    w.Add("averbacao", AverbacaoTenColumns());
    // Where group 1 has done its work, these four statements fail on the existing columns and
    // change nothing. On PostgreSQL they now read "ADD" instead of "add column".
    w.Add("parametros", Columns{C("pa_userseg", Text(1)), C("pa_up_filial", Text(1))});
    w.Add("tabapolices", C("apo_user_ult_atz", Text(15)));
    w.Add("destinos", C("de_altera_apo", Text(1)));
    w.Add("averbacao2", AverbacaoTenColumns());
}

// Group 11: the rejected documents, the alert-mail and send clean-up settings, the status
// and shipment-date indexes.
void RejectedAndIndexes(ListWriter& w) {
    const bool pg = w.Is(DbKind::PostgreSql);
    Columns rejected = {C("ar_data_emissao", Kinds("date", "datetime", {})), C("ar_ramo", Text(2)),
                        C("ar_tp_Docto", Text(1)), C("ar_cgc", Text(18)), C("ar_numero_Docto", Text(6)),
                        C("ar_placa", Text(7)), C("er_uf_origem", Text(2)), C("er_uf_destino", Text(2)),
                        C("ar_valor", Decimal(20, 2)), C("ar_tp_transp", Text(1)), C("ar_tp_transp_compl", Text(1)),
                        C("ar_uf_origem_compl", Text(2)), C("ar_uf_destino_compl", Text(2)), C("ar_tp_merc", Text(4)),
                        C("ar_serie", Text(3)), C("ar_dt_chancela", Text(8)), C("ar_hora_chancela", Text(8)),
                        C("ar_tp_veiculo", Text(1))};
    // Gives six amounts, ar_vl_container to ar_vl_lucros, each with two decimals.
    for (const char* v : {"container", "acessorios", "frete", "despesas", "impostos", "lucros"})
        rejected << C(QStringLiteral("ar_vl_%1").arg(v), Decimal(20, 2));
    rejected << C("ar_cod_merc", Text(5));
    w.CreateTable("tabAverbaRejeitados", rejected);
    // A statement of its own instead of an entry in the column list above, so that a table already
    // there without ar_status gets it too. It has to stand before idx_status, which indexes that
    // column.
    w.Sql(pg ? "alter table tabAverbaRejeitados add COLUMN ar_status varchar(1) null"
             : "alter table tabAverbaRejeitados add ar_status varchar(1) null");
    // A document is held once per series, number, cgc and issue date; a second rejected row with
    // the same four values is refused by this index.
    w.CreateIndex("idx_averba_cgc_se_num_dt_ems", "tabAverbaRejeitados",
                  "ar_serie, ar_numero_docto, ar_cgc, ar_data_emissao", true);
    w.Add("parametros", Columns{C("pa_email_usu", Text(35)), C("pa_email_senha", Text(35))});
    w.CreateIndex("idx_status", "tabAverbaRejeitados", "ar_status");
    w.Add("parametros", Columns{C("pa_LimpEnvia_Ativo", Text(1)), C("pa_LimpEnvia_tempo", Text(2))});
    // Index names are schema-wide on PostgreSQL: the second table of a shared name gets
    // one of its own there, so that both indexes exist.
    w.CreateIndex(pg ? "idx_averba_status" : "idx_status", "averbacao", "av_status");
    w.CreateIndex("idx_status_auto", "averbacao", "av_status_auto");
    // On each table the column comes before its index. In the other order CREATE INDEX would fail
    // on a database without the column, and the index would be missing until the list ran again.
    w.Add("averbacao", AverbacaoColumn("av_dt_emb"));
    w.CreateIndex("idx_Data_embarque", "averbacao", "av_dt_Emb");
    w.Add("averbacao2", AverbacaoColumn("av_dt_emb"));
    w.CreateIndex(pg ? "idx_averba2_Data_embarque" : "idx_Data_embarque", "averbacao2", "av_dt_Emb");
    const ColumnType date = Kinds("date", "datetime", {});
    w.Add("parametros", Columns{C("pa_acertadata_inicio", date), C("pa_acertadata_fim", date),
                                C("pa_acertadata_ativo", Text(1))});
}

// averbacao and averbacao2 are extended alike. Oracle uses this group too, after WorkTables has
// created its averbacao2.
void ElevenColumns(ListWriter& w) {
    w.Add("averbacao", AverbacaoElevenColumns());
    w.Add("averbacao2", AverbacaoElevenColumns());
}

// The international tables; on Oracle each keyed table is followed by its sequence, its
// before-insert trigger and the trigger's enabling.
void InternationalTables(ListWriter& w) {
    // The key is taken from the first column, so a group given to this helper must not be empty
    // and must begin with its key. The constraint's name is passed in because it does not always
    // follow from the table's name.
    auto keyed = [&w](const QString& table, const Columns& columns, const QString& pkey) {
        const QString key = columns.first().name;
        w.CreateTable(table, columns, QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(pkey, key));
        if (!w.Is(DbKind::Oracle)) return;
        // A second run fails on the existing sequence and so leaves its counter alone; dropping it
        // first would start again at 1 and collide with stored keys. With CACHE 20 the numbers
        // stay unique but may have gaps.
        w.Sql(QStringLiteral("CREATE SEQUENCE %1_seq MINVALUE 1 MAXVALUE 999999999999999999999999999 "
                             "INCREMENT BY 1 START WITH 1 CACHE 20 NOORDER NOCYCLE").arg(table));
        // The trigger sets the key on every insert, so a key given in the INSERT is overwritten.
        // For avi_importador the objects are avi_importador_seq and avi_importador_tri.
        w.Sql(QStringLiteral("CREATE OR REPLACE TRIGGER %1_tri BEFORE INSERT ON %1 FOR EACH ROW "
                             "BEGIN SELECT %1_seq.NEXTVAL INTO :NEW.%2 FROM DUAL; END;").arg(table, key));
        w.Sql(QStringLiteral("ALTER TRIGGER %1_tri ENABLE").arg(table));
    };
    // A history twin: the same columns, the key a plain integer without numbering.
    auto twin = [&w](const QString& table, Columns columns) {
        // The columns come by value, so the new key type does not reach the shared group. Without
        // a primary key the log can hold several rows with the same key value, and whoever inserts
        // has to supply that value.
        columns.first().type = Kinds("bigint NOT NULL", "int NOT NULL", "number");
        w.CreateTable(table, columns);
    };
    keyed("avi_averba_internacional", AviAverbaInternacionalColumns(), "avi_averba_internacional_pkey");
    twin("avi_averba_internacional_log", AviAverbaInternacionalColumns());
    // This table and avi_despachante have no log twin; the other three have one.
    keyed("avi_importador", AviImportadorColumns(), "avi_importador_pkey");
    // The trailing blank keeps the statement whole: "ON avi_importador USING btree (imp_nome)" on
    // PostgreSQL and "ON avi_importador (imp_nome)" elsewhere. A btree is PostgreSQL's default, so
    // the index is of the same sort either way.
    const QString btree = w.Is(DbKind::PostgreSql) ? "USING btree " : "";
    w.Sql(QStringLiteral("CREATE INDEX idx_cnpj ON avi_importador %1(imp_cnpj_cpf)").arg(btree));
    w.Sql(QStringLiteral("CREATE INDEX idx_nome_importador ON avi_importador %1(imp_nome)").arg(btree));
    keyed("avi_impostos", AviImpostosColumns(), "avi_impostos_pkey");
    twin("avi_impostos_log", AviImpostosColumns());
    // The constraint's name lacks the final "s" of the table's name; a statement that refers to it
    // has to use this spelling.
    keyed("avi_mercadorias", AviMercadoriasColumns(), "avi_mercadoria_pkey");
    twin("avi_mercadorias_log", AviMercadoriasColumns());
    keyed("avi_despachante", AviDespachanteColumns(), "avi_despachante_pkey");
}

// Has to follow InternationalTables, which creates both tables without this column. Main table and
// log get it together so that a row can be carried over column by column.
void ViaTransporteDesc(ListWriter& w) {
    w.Add("avi_averba_internacional", C("avi_via_transporte_desc", AviViaTransporteDescType()));
    w.Add("avi_averba_internacional_log", C("avi_via_transporte_desc", AviViaTransporteDescType()));
}

void SemaforoBramo(ListWriter& w) {
    const ColumnType ts = Kinds("timestamp without time zone", "datetime", {});
    const ColumnType text30 = Kinds("character varying(30)", "varchar(30)", {});
    // The database numbers tsc_id on both servers, so inserts leave it out. The names are
    // unquoted, and PostgreSQL therefore stores them in lower case.
    w.CreateTable("TabSemaforoCNVBramo",
                  {C("tsc_id", Kinds("bigserial NOT NULL", "int IDENTITY(1,1) NOT NULL", {})),
                   C("tsc_parametro", Kinds("character varying(300)", "varchar(300)", {})),
                   C("tsc_dt_inicio", ts), C("tsc_dt_fim", ts), C("tsc_us_inc", text30), C("tsc_dt_inc", ts),
                   C("tsc_us_atz", text30), C("tsc_dt_atz", ts)},
                  "CONSTRAINT TabSemaforoCNVBramo_pkey PRIMARY KEY (tsc_id)");
}

const QString& EmailCnxType(DbKind kind) {
    // Static because For returns a reference: with a local object the caller would hold a
    // reference to a text that no longer exists.
    static const ColumnType t = Kinds("timestamp without time zone", "datetime", "timestamp", "date");
    return t.For(kind);
}

void ReceivedHandOverColumns(ListWriter& w) {
    const ColumnType ts = Kinds("timestamp without time zone", "datetime", "timestamp", "date");
    // Every kind has a type for these columns, and all the lists include the group: Oracle and
    // Access call it directly, the server lists through PartyPolicyColumns.
    w.Add("recebidos", Columns{C("re_dt_exportado", ts), C("re_dt_erro", ts),
                               C("re_erro_dsc", Kinds("character varying(40)", "varchar(40)", "varchar(40)",
                                                      "varchar(40)"))});
    // "S" while the SQL file a delivery brought may still run once (ReceivedSql.h).
    w.Add("recebidos", C("re_sql_pendente", Char(1)));
}

// The scheduler's record of the programme run in progress: its programme and operation
// codes, its due time and the last step it finished, so that a start after a kill resumes
// the run from the next step, once.
void RunRecordColumns(ListWriter& w) {
    const ColumnType ts = Kinds("timestamp without time zone", "datetime", "timestamp", "date");
    // Nullable and without a default, so the existing parameters row starts with null in all
    // three.
    w.Add("parametros", Columns{C("pa_exec_prog", Text(9)), C("pa_exec_horario", ts), C("pa_exec_passo", Same("int"))});
}

void Insurers(ListWriter& w) {
    // Only the server lists call this group, so anything but PostgreSQL is SQL Server here.
    const QString now = w.Is(DbKind::PostgreSql) ? "now()" : "getdate()";
    w.CreateTable("TabSeguradora", {C("seg_fantasia", Same("varchar(20) NOT NULL")), C("seg_us_inc", Text(30)),
                                    C("seg_dt_inc", Kinds("timestamp", "datetime", {}))},
                  "CONSTRAINT TabSeguradora_pkey PRIMARY KEY (seg_fantasia)");
    for (const char* name : {"ACE", "ARGO", "BERKLEY", "ITAU", "CHUBB", "SOLVERA", "LIBERTY", "HDI", "BRADESCO",
                             "MAPFRE", "TOKIO", "ROYAL", "UNIBANCO", "ZURICH"}) {
        // The primary key makes a repeated insert fail, so a row already there keeps its date and
        // user. A name deleted by hand comes back the next time the list runs.
        w.Sql(QStringLiteral("insert into TabSeguradora (seg_fantasia,seg_us_inc,seg_dt_inc) values('%1','BASE',%2)")
                  .arg(name, now));
        // Once this name has been inserted, a row under a variant spelling of it is removed.
        if (QLatin1String(name) == QLatin1String("ARGO")) w.Sql("Delete From TabSeguradora where seg_fantasia='ARGOS' ");
    }
}

void PartyPolicyColumns(ListWriter& w) {
    w.Add("segurados", C("sg_seguradora", Text(20)));
    for (const char* branch : {"21", "27", "32", "54", "55", "38", "52", "56", "58"})
        w.Add("segurados", C(QStringLiteral("sg_apo_%1").arg(branch), Text(20)));
    // Called from within this group, so it must not be called a second time in ServerList.
    ReceivedHandOverColumns(w);
    w.Add("averbacao", AverbacaoDdrColumns());
    w.Add("averbacao2", AverbacaoDdrColumns());
}

void Tomador(ListWriter& w) {
    const ColumnType ts = Kinds("timestamp", "datetime", {});
    // The key takes in tom_status and tom_historico, so one tom_cnpj_cpf and tom_campo may have
    // several rows as long as one of those two differs. tom_valor lies outside the key: each
    // combination holds a single value.
    w.CreateTable("TabTomador",
                  {C("tom_fantasia", Text(20)), C("tom_cnpj_cpf", Same("varchar(15) NOT NULL")),
                   C("tom_campo", Same("varchar(30) NOT NULL")), C("tom_valor", Same("varchar(15) NOT NULL")),
                   C("tom_us_inc", Text(30)), C("tom_dt_inc", ts), C("tom_status", Same("varchar(1) NOT NULL")),
                   C("tom_us_ult_atz", Text(30)), C("tom_dt_ult_atz", ts),
                   C("tom_historico", Same("integer NOT NULL"))},
                  "CONSTRAINT TabTomador_pkey PRIMARY KEY (tom_cnpj_cpf, tom_campo, tom_status, tom_historico)");
}

// Both tables again, so averbacao2 has to exist by now.
void CteColumns(ListWriter& w) {
    w.Add("averbacao", AverbacaoCteColumns());
    w.Add("averbacao2", AverbacaoCteColumns());
}

void WidenReceivedNames(ListWriter& w) {
    w.Widen("recebidos", "re_arquivo", 100);
    w.Widen("recebidos", "re_arq_gerado", 100);
}

// The users' passwords are stored as hashes, longer than the scrambled texts of old.
void WidenUserPasswords(ListWriter& w) {
    w.Widen("usuarios", "us_senha", 120);
}

// The mail password is stored sealed with its key (MailPassword.h), longer than the clear
// text of old.
void WidenMailPassword(ListWriter& w) {
    // In the server lists RejectedAndIndexes adds this column with 35 characters, so the widening
    // has to come after it; the other way round, a newly added column would stay at 35.
    w.Widen("parametros", "pa_email_senha", 255);
}

// Group 21: the movement and document type code tables; tabTipoDoc is rewritten, tabTipoMov
// only completed.
void CodeTables(ListWriter& w) {
    w.Sql("CREATE TABLE tabTipoMov (mv_id varchar(1) NOT NULL, mv_desc varchar(20), "
          "CONSTRAINT mv_tp_mov PRIMARY KEY (mv_id))");
    // The position in the list is the code: "Normal" is '1' and "CTe Subcontr." is '7'. New
    // entries belong at the end, because inserting one shifts the codes after it. mv_id has room
    // for one character, so a tenth entry would not fit, and mv_desc holds 20, which "Respons.de
    // Terceiros" fills exactly.
    const QStringList movements = {"Normal", "Cancelado", "Cortesia", "Respons.de Terceiros", "TESTE",
                                   "CTe Complementar", "CTe Subcontr."};
    // Codes already present are refused by the primary key and keep their stored description, even
    // where the text here has changed.
    for (int i = 0; i < movements.size(); ++i)
        w.Sql(QStringLiteral("Insert into tabTipoMov(mv_id,mv_desc) values ('%1','%2')").arg(i + 1).arg(movements[i]));
    w.Sql("CREATE TABLE tabTipoDoc (dc_id varchar(1) NOT NULL, dc_desc varchar(20), "
          "CONSTRAINT dc_tp_doc PRIMARY KEY (dc_id))");
    // Emptying the table first lets the inserts below succeed on every run, so a changed
    // description here does reach existing databases, and rows added by hand are lost.
    w.Sql("delete from tabTipoDoc ");
    const QStringList documents = {"Manifesto", "Conhecimento", "Nota Fiscal", "Ordem de Carga", "Outros", "Teste"};
    for (int i = 0; i < documents.size(); ++i)
        w.Sql(QStringLiteral("Insert into tabTipoDoc(dc_id,dc_desc) values ('%1','%2')").arg(i + 1).arg(documents[i]));
}

// FantasyNameFill reads the three selected columns by these names, so they must stay in the
// select. The null test is needed besides the trim, since trim of null is null and does not equal
// an empty text.
const QString kFillQueryPg = QStringLiteral(
    "select sg_cxpostal,sg_cgc_averbacao,sg_fantasia from segurados where trim(sg_fantasia_kvl) = '' or "
    "sg_fantasia_kvl is null");
// rtrim(ltrim()) does the work of trim, which older SQL Server releases do not have.
const QString kFillQuerySs = QStringLiteral(
    "select sg_cxpostal,sg_cgc_averbacao,sg_fantasia from segurados where rtrim(ltrim(sg_fantasia_kvl)) = '' or "
    "sg_fantasia_kvl is null");

// The PostgreSQL and SQL Server lists: the same groups in the same order.
UpgradeList ServerList(DbKind kind) {
    ListWriter w(kind);
    // The function is called with PostgreSql and SqlServer only; UpgradeListFor sends the 2005 and
    // 2008 kinds to the SqlServer list.
    const bool ss = kind == DbKind::SqlServer;
    if (ss) w.Add("averbacao", AverbacaoColumn("av_status_tarvine"));
    EarlyColumns(w);                               // 1
    DocumentKey(w);                                // 2
    // Creates averbacao2, so it stays ahead of every group that adds columns to that table.
    WorkTables(w);                                 // 3
    InsurerCodes(w, true);                         // 4
    TabRelCli(w);                                  // 5
    w.Add("parametros", C("pa_emissao_relEstati", Kinds("timestamp", "datetime", {})));
    OperationColumns(w);                           // 6
    SendReceiveColumns(w);                         // 7
    ProgDestino(w);                                // 8
    // PostgreSQL gets these columns before the edition fix and SQL Server after it; each kind runs
    // the group once.
    if (!ss) OperationKindColumns(w);
    w.Step(StepKind::EditionFix);                  // 9
    if (ss) OperationKindColumns(w);
    // Changes only what Add writes for PostgreSQL from here to the end of the list; SQL Server's
    // text and AddWithDefault are unaffected.
    w.LaterAddForm();
    TenColumns(w);                                 // 10
    RejectedAndIndexes(w);                         // 11
    ElevenColumns(w);                              // 12
    w.Add("taboperacao", "oe_qte_pos_numero", ss ? "varchar(1)" : "character(1)");
    InternationalTables(w);                        // 13
    SemaforoBramo(w);                              // 14
    ViaTransporteDesc(w);
    w.Add("parametros", "pa_dt_email_cnx", EmailCnxType(kind));
    Insurers(w);                                   // 15
    PartyPolicyColumns(w);                         // 16
    Tomador(w);                                    // 17
    // The step carries a query, not an update: the runner reads the rows and sends one update for
    // each party that has a fantasy name.
    w.Step(StepKind::FantasyNameFill, ss ? kFillQuerySs : kFillQueryPg); // 18
    CteColumns(w);                                 // 19
    WidenReceivedNames(w);                         // 20
    CodeTables(w);                                 // 21
    // The widenings stand near the end, after the groups that add columns.
    WidenUserPasswords(w);
    WidenMailPassword(w);
    RunRecordColumns(w);
    return w.Take();
}

UpgradeList BuildOracleList() {
    ListWriter w(DbKind::Oracle);
    // Carries no SQL; RunUpgradeList passes over it without sending anything.
    w.Step(StepKind::ClientCursors);
    EarlyColumns(w);
    DocumentKey(w);
    WorkTables(w);
    InsurerCodes(w, false);
    TabRelCli(w);
    // Groups with an empty Oracle type for every column cannot be added to this list as they
    // stand: ProgDestino, for one, would write "CREATE TABLE progdestino ()".
    ElevenColumns(w);
    InternationalTables(w);
    ViaTransporteDesc(w);
    w.Add("parametros", "pa_dt_email_cnx", EmailCnxType(DbKind::Oracle));
    ReceivedHandOverColumns(w);
    WidenReceivedNames(w);
    WidenUserPasswords(w);
    WidenMailPassword(w);
    RunRecordColumns(w);
    return w.Take();
}

UpgradeList BuildAccessList() {
    ListWriter w(DbKind::Access);
    // Here the edition fix comes first, as none of the steps below touches the flag it reads.
    w.Step(StepKind::EditionFix);
    w.Add("parametros", Columns{C("pa_email_usu", Text(35)), C("pa_email_senha", Text(35)),
                                C("pa_LimpEnvia_Ativo", Text(1)), C("pa_LimpEnvia_tempo", Text(2))});
    // Written as "add column us_acertaPermi varchar(2)", without the "null" that Add would append.
    w.AddColumnForm("usuarios", "us_acertaPermi", "varchar(2)");
    w.Add("parametros", Columns{C("pa_limpeza", Text(1)), C("pa_periodo_limpeza", Same("int")),
                                C("pa_dt_ult_limpeza", Same("date"))});
    w.Add("destinos", Columns{C("de_altera_apo", Text(1)), C("de_codseguradora", Text(4)),
                              C("de_sucursal", Text(3))});
    w.Add("parametros", "pa_dt_email_cnx", EmailCnxType(DbKind::Access));
    // Char(1) makes re_sql_pendente a varchar(1) on Access.
    ReceivedHandOverColumns(w);
    RunRecordColumns(w);
    return w.Take();
}

} // namespace

const UpgradeList& PostgreSqlUpgradeList() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid; the other three lists work the same way.
    static const UpgradeList list = ServerList(DbKind::PostgreSql);
    return list;
}
const UpgradeList& SqlServerUpgradeList() {
    static const UpgradeList list = ServerList(DbKind::SqlServer);
    return list;
}
const UpgradeList& OracleUpgradeList() {
    static const UpgradeList list = BuildOracleList();
    return list;
}
const UpgradeList& AccessUpgradeList() {
    static const UpgradeList list = BuildAccessList();
    return list;
}

const UpgradeList& UpgradeListFor(DbKind kind) {
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added later. Until it has a case of its own, such a kind gets the SQL Server list.
    switch (kind) {
    case DbKind::PostgreSql: return PostgreSqlUpgradeList();
    case DbKind::Oracle: return OracleUpgradeList();
    case DbKind::Access: return AccessUpgradeList();
    case DbKind::SqlServer2005:
    case DbKind::SqlServer2008:
    case DbKind::SqlServer: break;
    }
    return SqlServerUpgradeList();
}

} // namespace schema
