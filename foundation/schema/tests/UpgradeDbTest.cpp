// The upgrade on real databases: a PostgreSQL database made by mervan.sql and upgraded has
// every table, column, index and view of the endorsement, side, international and work
// tables; a second list run changes only the data; a failing statement does not stop the
// list; the views and the data corrections give the rows they must. The Access list runs
// on the SQLite file database.

#include "DbTestSupport.h"
#include "AverbacaoRows.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "SchemaColumns.h"
#include "SchemaUpgrade.h"
#include "TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace schema;
using platform::Value;
using dbtest::InstalledDb;

namespace {

// Takes the first field of every row, so queries that need several columns join them into one text
// with ||.
QStringList Texts(db::Connection& cn, const QString& sql, const QList<Value>& params = {}) {
    QStringList out;
    for (db::Recordset rs = cn.Execute(sql, params); !rs.Eof(); rs.MoveNext()) out << rs.Field(0).ToString();
    return out;
}

// The marker keeps a missing row apart from a row with empty text, which would otherwise look the
// same in a failed comparison.
QString One(db::Connection& cn, const QString& sql, const QList<Value>& params = {}) {
    const QStringList t = Texts(cn, sql, params);
    return t.isEmpty() ? QStringLiteral("<no row>") : t.first();
}

// The columns of a PostgreSQL table in order, as "name type[ default d][ not null]".
QStringList PgColumns(db::Connection& cn, const QString& table) {
    // Read from the catalog so that type, default and not null land in one text, such as "oe_ativo
    // character(1) default 'S'::bpchar". lower(?) lets callers pass a name as the schema writes
    // it, since PostgreSQL folds unquoted names. The left join keeps columns without a default,
    // attnum > 0 leaves out system columns, and dropped columns stay in the catalog and must be
    // filtered. An unknown table gives an empty list, not an error.
    return Texts(cn,
                 "select a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || "
                 "coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '') || "
                 "case when a.attnotnull then ' not null' else '' end "
                 "from pg_attribute a join pg_class c on c.oid = a.attrelid "
                 "join pg_namespace n on n.oid = c.relnamespace and n.nspname = 'public' "
                 "left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
                 "where c.relname = lower(?) and a.attnum > 0 and not a.attisdropped order by a.attnum",
                 {table});
}

QStringList PgColumnNames(db::Connection& cn, const QString& table) {
    QStringList names;
    // The name is everything before the first blank: "av_valor numeric(11,2)" gives av_valor.
    for (const QString& c : PgColumns(cn, table)) names << c.section(' ', 0, 0);
    return names;
}

// A column with an empty PostgreSQL type does not exist on that kind and is left out by default.
// The Access test passes false, because there every declared column is expected. Names are lowered
// to match what the PostgreSQL catalog stores.
QSet<QString> LowerNames(const Columns& columns, bool skipMissingOnPg = true) {
    QSet<QString> names;
    for (const Column& c : columns)
        if (!skipMissingOnPg || !c.type.pg.isEmpty()) names << c.name.toLower();
    return names;
}

// Used where only the presence of columns matters: as sets, two lists compare equal whatever their
// order.
QSet<QString> AsSet(const QStringList& l) { return QSet<QString>(l.begin(), l.end()); }

// Everything the schema consists of: columns with types and defaults, indexes, constraints,
// views and sequences of the public schema.
QStringList PgSchemaSnapshot(db::Connection& cn) {
    // Every part is sorted by its own text, so two snapshots of the same schema are equal as
    // lists. The position of a column in its table is not part of the text, so a changed column
    // order shows only through definitions that list columns.
    QStringList s = Texts(cn,
        "select c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || "
        "coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '') || case when a.attnotnull then ' nn' else '' end "
        "from pg_attribute a join pg_class c on c.oid = a.attrelid "
        "join pg_namespace n on n.oid = c.relnamespace and n.nspname = 'public' "
        "left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
        "where c.relkind in ('r', 'v') and a.attnum > 0 and not a.attisdropped order by 1");
    s += Texts(cn, "select indexdef from pg_indexes where schemaname = 'public' order by 1");
    s += Texts(cn, "select conname || ' ' || pg_get_constraintdef(oid) from pg_constraint "
                   "where connamespace = 'public'::regnamespace order by 1");
    // The whole view definition is compared, so a view that was dropped and made again passes only
    // if its text is the same.
    s += Texts(cn, "select viewname || ' ' || definition from pg_views where schemaname = 'public' order by 1");
    s += Texts(cn, "select sequencename from pg_sequences where schemaname = 'public' order by 1");
    return s;
}

// The upgrade runs its statement list when the stored version differs from the program's. Storing
// '1' makes the next UpgradeSchema run the whole list on a database that is already up to date.
void ForceListRun(db::Connection& cn) { cn.ExecuteNonQuery("update parametros set pa_versao = '1'"); }

class PgUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: the skip leaves SetUp before a PostgreSQL database is asked for, and
        // GoogleTest then does not run the test body.
        MERVAN_REQUIRE_PG();
        db_ = std::make_unique<InstalledDb>(InstalledDb::Kind::PostgreSql);
    }
    db::Connection& cn() { return db_->Connection(); }
    std::unique_ptr<InstalledDb> db_;
    // Constructed with the fixture, so before SetUp builds the database; messages raised during
    // the install and first upgrade are recorded too.
    testsupport::ScriptedMsgBoxes boxes;
};

} // namespace

// The catalog is compared with the column lists declared in the program and with literal
// definitions. The fixture has already installed and upgraded the database, so the body only
// reads.
TEST_F(PgUpgrade, InstalledAndUpgradedDatabaseHasEveryTableColumnIndexAndView) {
    // This covers only the steps that report to the user. A failing list statement shows no
    // message, as AFailingStatementDoesNotStopTheList proves, so the catalog checks below are what
    // reveals one.
    EXPECT_TRUE(boxes.Shown().isEmpty()) << qPrintable(boxes.Texts().join('\n'));

    // The endorsement tables: 100 columns of averbacao, averbacao2 without the three
    // outside-firm and automatic statuses.
    EXPECT_EQ(AverbacaoAllColumns().size(), 100);
    // Compared as sets, so an extra column fails just as a missing one does.
    EXPECT_EQ(AsSet(PgColumnNames(cn(), "averbacao")), LowerNames(AverbacaoAllColumns()));
    EXPECT_EQ(AsSet(PgColumnNames(cn(), "averbacao2")), LowerNames(Averbacao2AllColumns()));
    const QStringList averbacao = PgColumns(cn(), "averbacao");
    // The whole text must match, so an unexpected default or not null on one of these columns
    // fails as well.
    for (const char* c : {"av_dt_emb date", "av_data_inc timestamp without time zone", "av_valor numeric(11,2)",
                          "av_hrs_averb numeric(3,0)", "av_cod_dan character varying(44)", "av_data_can_kvl date"})
        EXPECT_TRUE(averbacao.contains(c)) << c;

    // The international tables, their history twins with the same columns and a plain key.
    struct Avi { const char* table; const char* log; const Columns& columns; };
    // A null log marks a table without a history twin, here avi_importador and avi_despachante.
    const QList<Avi> avi = {{"avi_averba_internacional", "avi_averba_internacional_log", AviAverbaInternacionalColumns()},
                            {"avi_importador", nullptr, AviImportadorColumns()},
                            {"avi_impostos", "avi_impostos_log", AviImpostosColumns()},
                            {"avi_mercadorias", "avi_mercadorias_log", AviMercadoriasColumns()},
                            {"avi_despachante", nullptr, AviDespachanteColumns()}};
    for (const Avi& a : avi) {
        QSet<QString> expected = LowerNames(a.columns);
        // This column is in the table and its history twin but not in the declared list, so it is
        // added to the expected set by hand.
        if (QLatin1String(a.table) == QLatin1String("avi_averba_internacional")) expected << "avi_via_transporte_desc";
        EXPECT_EQ(AsSet(PgColumnNames(cn(), a.table)), expected) << a.table;
        if (a.log) {
            EXPECT_EQ(AsSet(PgColumnNames(cn(), a.log)), expected) << a.log;
        }
    }
    // The main tables number their rows from a sequence. The history twin below has the same
    // bigint id without a default, so an insert there must bring the id along.
    EXPECT_EQ(PgColumns(cn(), "avi_despachante").first(),
              "des_id bigint default nextval('avi_despachante_des_id_seq'::regclass) not null");
    EXPECT_EQ(PgColumns(cn(), "avi_impostos_log").first(), "aim_id bigint not null");
    EXPECT_TRUE(PgColumns(cn(), "avi_averba_internacional").contains("avi_num_di character varying(12) not null"));
    EXPECT_TRUE(PgColumns(cn(), "avi_averba_internacional").contains("avi_hr_chancela time without time zone"));
    EXPECT_FALSE(PgColumnNames(cn(), "avi_averba_internacional").contains("avi_tot_pispasep"));

    // The columns the list adds to the other tables, with their types and defaults.
    const QList<std::pair<QString, QString>> added = {
        {"parametros", "pa_userseg character varying(1)"},
        {"parametros", "pa_periodo_limpeza integer"},
        {"parametros", "pa_dt_ult_limpeza date"},
        {"parametros", "pa_emissao_relestati timestamp without time zone"},
        {"parametros", "pa_log_geral character(1)"},
        {"parametros", "pa_ip_sched character varying(30)"},
        {"parametros", "pa_email_senha character varying(255)"},  // holds the sealed password
        {"parametros", "pa_limpenvia_tempo character varying(2)"},
        {"parametros", "pa_acertadata_fim date"},
        {"parametros", "pa_acertadata_ativo character varying(1)"},
        {"parametros", "pa_dt_email_cnx timestamp without time zone"},
        {"tabapolices", "apo_user_ult_atz character varying(15)"},
        {"destinos", "de_altera_apo character varying(1)"},
        {"destinos", "de_sucursal character varying(3)"},
        {"usuarios", "us_acertapermi character varying(2)"},
        {"segurados", "sg_cgc_seguradora_ext character varying(5)"},
        {"segurados", "sg_apo_58 character varying(20)"},
        {"segurados", "sg_seguradora character varying(20)"},
        {"taboperacao", "oe_pasta character varying(120)"},
        {"taboperacao", "oe_arq_mes character(1) default 'N'::bpchar"},
        {"taboperacao", "oe_arq_ano character(1) default 'N'::bpchar"},
        {"taboperacao", "oe_ativo character(1) default 'S'::bpchar"},
        {"taboperacao", "oe_tipo character(1)"},
        {"taboperacao", "oe_qte_pos_numero character(1)"},
        {"selecionados", "sl_reenvio integer default 0"},
        {"selecionados", "sl_lote character varying(15)"},
        {"selecionados", "sl_referencia character varying(41)"},
        {"destinos_selecionados", "se_referencia character varying(41)"},
        {"recebidos", "re_redisp character(3) default '0'::bpchar"},
        {"recebidos", "re_arq_perfil character varying(100)"},
        {"recebidos", "re_arquivo character varying(100)"},
        {"recebidos", "re_arq_gerado character varying(100)"},
        {"recebidos", "re_dt_erro timestamp without time zone"},
        {"recebidos", "re_erro_dsc character varying(40)"},
        {"programacao", "cnv_exp character varying(50)"},
        {"programacao", "todos_exp character(1)"},
    };
    // Compared with type and default but not position, since the list adds these columns to tables
    // that already have others.
    for (const auto& [table, column] : added)
        EXPECT_TRUE(PgColumns(cn(), table).contains(column)) << qPrintable(table + "." + column);

    // The tables the list creates, with their columns in order.
    const QList<std::pair<QString, QString>> created = {
        {"TMP_TABSEGCNX", "av_cxpostalcgc av_data_envio fantasia cgc usuario"},
        {"ususegurado", "ug_usuario ug_segurado_cxpostal ug_segurado_cgc ug_data_ult_atz ug_usu_ult_atz"},
        {"AV_Count_Filial01", "avc_filtro_relat av_filial_tot av_valor_tot av_filial sg_fantasia sg_cgc_seguradora"},
        {"tabrelcli", "cli_qtde1 cli_valor1 cli_cnpj1 cli_transp1 cli_qtde2 cli_valor2 cli_qtde3 cli_valor3 cli_qtde4 cli_valor4"},
        {"tabdocumentos", "dc_descricao"},
        {"progdestino", "pd_cd_operacao pd_usuario pd_cxpostal pd_data_ult_atz pd_usu_ult_atz"},
        {"TabSemaforoCNVBramo", "tsc_id tsc_parametro tsc_dt_inicio tsc_dt_fim tsc_us_inc tsc_dt_inc tsc_us_atz tsc_dt_atz"},
        {"TabSeguradora", "seg_fantasia seg_us_inc seg_dt_inc"},
        {"TabTomador", "tom_fantasia tom_cnpj_cpf tom_campo tom_valor tom_us_inc tom_dt_inc tom_status tom_us_ult_atz "
                       "tom_dt_ult_atz tom_historico"},
        {"tabTipoMov", "mv_id mv_desc"},
        {"tabTipoDoc", "dc_id dc_desc"},
    };
    // Joined with blanks, so both the names and their order must agree. The names are given in
    // mixed case and folded by PgColumns.
    for (const auto& [table, columns] : created)
        EXPECT_EQ(PgColumnNames(cn(), table).join(' '), columns) << qPrintable(table);
    // For the two wide tables only the number of columns is fixed, and for the first also its last
    // one; a column added to either must be counted here.
    EXPECT_EQ(PgColumnNames(cn(), "tabAverbaRejeitados").size(), 26);
    EXPECT_EQ(PgColumnNames(cn(), "tabAverbaRejeitados").last(), "ar_status");
    EXPECT_EQ(PgColumnNames(cn(), "tmp_apol_vencidas").size(), 19);
    EXPECT_TRUE(PgColumns(cn(), "AV_Count_Filial01").contains("av_valor_tot double precision"));

    // Every index, the two names shared with another table included.
    const QStringList indexes = Texts(cn(), "select indexdef from pg_indexes where schemaname = 'public'");
    // Comparing the full definition checks uniqueness, table and column order at once. Index names
    // are unique within a PostgreSQL schema, so looking for the name alone would not show that it
    // sits on the intended table.
    for (const char* def : {
             "CREATE UNIQUE INDEX idx_averba_cgc_se_num_dt_ems_fl_tpd ON public.averbacao USING btree (av_serie, "
             "av_numero, av_cgc, av_cxpostal, av_data_emissao, av_filial, av_tipo_docto)",
             "CREATE INDEX idx_averba_status ON public.averbacao USING btree (av_status)",
             "CREATE INDEX idx_status_auto ON public.averbacao USING btree (av_status_auto)",
             "CREATE INDEX idx_data_embarque ON public.averbacao USING btree (av_dt_emb)",
             "CREATE INDEX idx_averba2_data_embarque ON public.averbacao2 USING btree (av_dt_emb)",
             "CREATE UNIQUE INDEX idx_avc_filtro_relat ON public.av_count_filial01 USING btree (avc_filtro_relat, "
             "av_filial)",
             "CREATE UNIQUE INDEX idx_averba_cgc_se_num_dt_ems ON public.tabaverbarejeitados USING btree (ar_serie, "
             "ar_numero_docto, ar_cgc, ar_data_emissao)",
             "CREATE INDEX idx_status ON public.tabaverbarejeitados USING btree (ar_status)",
             "CREATE INDEX idx_cnpj ON public.avi_importador USING btree (imp_cnpj_cpf)",
             "CREATE INDEX idx_nome_importador ON public.avi_importador USING btree (imp_nome)",
             "CREATE UNIQUE INDEX avi_mercadoria_pkey ON public.avi_mercadorias USING btree (mer_id)",
             "CREATE UNIQUE INDEX tabtomador_pkey ON public.tabtomador USING btree (tom_cnpj_cpf, tom_campo, "
             "tom_status, tom_historico)",
             "CREATE UNIQUE INDEX mv_tp_mov ON public.tabtipomov USING btree (mv_id)",
             "CREATE UNIQUE INDEX dc_tp_doc ON public.tabtipodoc USING btree (dc_id)"})
        EXPECT_TRUE(indexes.contains(def)) << def;

    // The views, with their columns.
    EXPECT_EQ(PgColumnNames(cn(), "consulta_prontos_expedidos").size(), 13);
    EXPECT_EQ(PgColumnNames(cn(), "consulta_enviados").last(), "de_nome");
    EXPECT_EQ(PgColumnNames(cn(), "consulta_avirelat").join(' '),
              "des_cnpj_cpf imp_cnpj_cpf avi_num_di avi_dt_desembaraco avi_dt_saida avi_transportador "
              "avi_tot_impostos_rec avi_tot_impostos_susp avi_tot_merc imp_nome des_razao des_terminal avi_us_inc "
              "avi_dt_inc avi_us_atz avi_dt_atz");

    // The code rows and the insurers.
    EXPECT_EQ(Texts(cn(), "select mv_id || '=' || mv_desc from tabTipoMov order by mv_id").join(';'),
              "1=Normal;2=Cancelado;3=Cortesia;4=Respons.de Terceiros;5=TESTE;6=CTe Complementar;7=CTe Subcontr.");
    EXPECT_EQ(Texts(cn(), "select dc_id || '=' || dc_desc from tabTipoDoc order by dc_id").join(';'),
              "1=Manifesto;2=Conhecimento;3=Nota Fiscal;4=Ordem de Carga;5=Outros;6=Teste");
    // Only rows marked BASE with a date are read, which shows that the list fills both audit
    // columns; the 14 names are in alphabetical order.
    EXPECT_EQ(Texts(cn(), "select seg_fantasia from TabSeguradora where seg_us_inc = 'BASE' and seg_dt_inc is not null "
                          "order by seg_fantasia").join(' '),
              "ACE ARGO BERKLEY BRADESCO CHUBB HDI ITAU LIBERTY MAPFRE ROYAL SOLVERA TOKIO UNIBANCO ZURICH");
    EXPECT_EQ(One(cn(), "select pa_averba from parametros"), "S");
}

// Each edit below tests one policy of the list: work tables are emptied, document types are
// restored in full, movement types only get their missing rows, and insurer rows already present
// are kept.
TEST_F(PgUpgrade, SecondListRunChangesNothingButTheData) {
    // Taken before any edit; the edits touch rows only, so a difference afterwards can come only
    // from the second run.
    const QStringList before = PgSchemaSnapshot(cn());
    cn().ExecuteNonQuery("insert into TMP_TABSEGCNX (AV_CXPOSTALCGC, USUARIO) values ('x', 'BASE')");
    cn().ExecuteNonQuery("insert into AV_Count_Filial01 (avc_filtro_relat, av_filial) values ('f', '001')");
    // ARGOS is not the seeded ARGO; the run must remove this row.
    cn().ExecuteNonQuery("insert into TabSeguradora (seg_fantasia) values ('ARGOS')");
    // The changed user shows whether the row survives: deleting and inserting it again would bring
    // BASE back.
    cn().ExecuteNonQuery("update TabSeguradora set seg_us_inc = 'KEPT' where seg_fantasia = 'ACE'");
    cn().ExecuteNonQuery("update tabTipoDoc set dc_desc = 'Editado' where dc_id = '2'");
    cn().ExecuteNonQuery("insert into tabTipoDoc values ('9', 'Extra')");
    cn().ExecuteNonQuery("update tabTipoMov set mv_desc = 'Editado' where mv_id = '2'");
    cn().ExecuteNonQuery("delete from tabTipoMov where mv_id = '7'");
    // Without this the stored version could match and the list would be skipped, which would leave
    // the schema unchanged for the wrong reason.
    ForceListRun(cn());

    UpgradeSchema(cn());

    EXPECT_EQ(PgSchemaSnapshot(cn()), before);
    EXPECT_EQ(One(cn(), "select count(*) from TMP_TABSEGCNX"), "0");
    EXPECT_EQ(One(cn(), "select count(*) from AV_Count_Filial01"), "0");
    EXPECT_EQ(One(cn(), "select count(*) from TabSeguradora where seg_fantasia = 'ARGOS'"), "0");
    EXPECT_EQ(One(cn(), "select seg_us_inc from TabSeguradora where seg_fantasia = 'ACE'"), "KEPT");
    // The edited text of type 2 is back to Conhecimento and the extra type 9 is gone, so local
    // changes to this table do not outlive a list run.
    EXPECT_EQ(Texts(cn(), "select dc_desc from tabTipoDoc order by dc_id").join(';'),
              "Manifesto;Conhecimento;Nota Fiscal;Ordem de Carga;Outros;Teste");
    // Here the edit of type 2 stays and only the deleted type 7 returns: existing rows are left
    // alone.
    EXPECT_EQ(Texts(cn(), "select mv_desc from tabTipoMov order by mv_id").join(';'),
              "Normal;Editado;Cortesia;Respons.de Terceiros;TESTE;CTe Complementar;CTe Subcontr.");
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(PgUpgrade, UnchangedVersionLeavesTheWorkTablesAlone) {
    // The blanks around the version show that it is compared trimmed; a plain comparison would see
    // a difference and run the list, emptying both work tables.
    cn().ExecuteNonQuery("update parametros set pa_versao = ?", {" " + VersionDigits() + " "});
    cn().ExecuteNonQuery("insert into TMP_TABSEGCNX (AV_CXPOSTALCGC, USUARIO) values ('x', 'BASE')");
    cn().ExecuteNonQuery("insert into AV_Count_Filial01 (avc_filtro_relat, av_filial) values ('f', '001')");
    UpgradeSchema(cn());
    // One row left in each work table proves that the list was skipped, because a list run empties
    // them.
    EXPECT_EQ(One(cn(), "select count(*) from TMP_TABSEGCNX"), "1");
    EXPECT_EQ(One(cn(), "select count(*) from AV_Count_Filial01"), "1");
    EXPECT_EQ(PgColumnNames(cn(), "consulta_enviados").size(), 13);  // the views came back
}

// The keys are tested by inserting, not by reading the catalog: first a row that differs in one
// key column, which must pass, then an exact repeat, which must throw.
TEST_F(PgUpgrade, SideTableKeysRefuseDuplicates) {
    cn().ExecuteNonQuery("insert into AV_Count_Filial01 (avc_filtro_relat, av_filial) values ('f', '001')");
    cn().ExecuteNonQuery("insert into AV_Count_Filial01 (avc_filtro_relat, av_filial) values ('f', '002')");
    // No transaction has been begun, so the failed insert is undone alone and later statements
    // still work. Inside one, PostgreSQL would refuse everything up to the rollback.
    EXPECT_THROW(cn().ExecuteNonQuery("insert into AV_Count_Filial01 (avc_filtro_relat, av_filial) values ('f', '001')"),
                 db::Error);
    const QString rejected = "insert into tabAverbaRejeitados (ar_serie, ar_numero_docto, ar_cgc, ar_data_emissao) "
                             "values ('1', '000001', '11222333000144', '2026-01-02')";
    cn().ExecuteNonQuery(rejected);
    EXPECT_THROW(cn().ExecuteNonQuery(rejected), db::Error);
    // The document key: another branch office or document type is another document.
    const auto doc = [&](const QString& filial, const QString& tipoDocto) {
        // Only the branch office and document type vary; the other five columns of the unique
        // index stay the same, so any conflict depends on these two arguments.
        dbtest::InsertEndorsement(cn(), {{"av_serie", "1"},
                                         {"av_numero", "000000000001"},
                                         {"av_cgc", "11222333000144"},
                                         {"av_cxpostal", "00001234"},
                                         {"av_data_emissao", "2026-01-02"},
                                         {"av_filial", filial},
                                         {"av_tipo_docto", tipoDocto}});
    };
    doc("N.Inf", "2");
    doc("001", "2");
    doc("N.Inf", "3");
    // Repeats the first document exactly, after two variants of it were accepted.
    EXPECT_THROW(doc("N.Inf", "2"), db::Error);
}

TEST(PgUpgradeFailures, AFailingStatementDoesNotStopTheList) {
    MERVAN_REQUIRE_PG();
    // ScriptOnly leaves the upgrade to the test, so the tables can be dropped between the install
    // script and the first list run.
    InstalledDb db(InstalledDb::Kind::PostgreSql, InstalledDb::Stage::ScriptOnly);
    db::Connection& cn = db.Connection();
    // Statements of groups 1, 8 and 10 fail on the missing tables; the rest still runs.
    cn.ExecuteNonQuery("drop table tabapolices");
    // Two views read this table, so their creation must fail as well.
    cn.ExecuteNonQuery("drop table destinos_selecionados");
    // Created after the database, so it records only the messages of the run under test.
    testsupport::ScriptedMsgBoxes boxes;
    UpgradeSchema(cn);
    // These checks look for results in different parts of the list: added columns, a widened or
    // added text column, code rows and a view that does not need the dropped tables.
    EXPECT_TRUE(PgColumnNames(cn, "averbacao").contains("av_status_can"));
    EXPECT_TRUE(PgColumns(cn, "recebidos").contains("re_arquivo character varying(100)"));
    EXPECT_EQ(One(cn, "select count(*) from tabTipoDoc"), "6");
    EXPECT_EQ(One(cn, "select count(*) from pg_views where viewname = 'consulta_avirelat'"), "1");
    // The two views over destinos_selecionados could not be made.
    EXPECT_EQ(One(cn, "select count(*) from pg_views where viewname like 'consulta_%'"), "1");
    // Failures of list statements are not shown to the user.
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(PgUpgrade, SendViewsGiveOneRowPerDestination) {
    cn().ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome) values ('00000001', 'UM'), ('00000002', 'DOIS')");
    // One row for each status that matters: REF1 is ready, REF2 has an error, REF3 is sent and
    // REF4 is dispatched.
    cn().ExecuteNonQuery("insert into selecionados (sl_referencia, sl_status, sl_arquivo) values "
                         "('REF1', 'PRONTOS', 'a'), ('REF2', 'COM ERRO', 'b'), ('REF3', 'ENVIADOS', 'c'), "
                         "('REF4', 'EXPEDIDO', 'd')");
    // REF1 goes to two destinations. REF4 points to 00000009, which has no row in destinos.
    cn().ExecuteNonQuery("insert into destinos_selecionados (se_referencia, se_CxPostal) values "
                         "('REF1', '00000001'), ('REF1', '00000002'), ('REF2', '00000001'), ('REF3', '00000002'), "
                         "('REF4', '00000009')");
    // REF1 appears once per destination, DOIS first because the joined text is sorted. REF2 is
    // left out for its status, and REF4 yields no row because its destination is unknown.
    EXPECT_EQ(Texts(cn(), "select sl_referencia || ' ' || de_nome from consulta_prontos_expedidos order by 1").join(';'),
              "REF1 DOIS;REF1 UM");
    // Only the sent row is here, so no ordering is needed for a stable result.
    EXPECT_EQ(Texts(cn(), "select sl_referencia || ' ' || de_nome from consulta_enviados").join(';'), "REF3 DOIS");
}

// One declaration gets several goods lines and several tax lines. Joining both to the header at
// once would multiply them, so the view has to add up each kind separately.
TEST_F(PgUpgrade, AviRelatCountsEachTaxAndGoodsValueOnce) {
    cn().ExecuteNonQuery("insert into avi_importador (imp_cnpj_cpf, imp_nome) values ('I1', 'IMPORTADOR')");
    cn().ExecuteNonQuery("insert into avi_despachante (des_cnpj_cpf, des_razao, des_terminal) values ('D1', 'DESP', 'T1')");
    // The ids are generated by the database, so they are read back instead of assumed to be 1.
    const QString imp = One(cn(), "select imp_id from avi_importador");
    const QString des = One(cn(), "select des_id from avi_despachante");
    // The placeholders are, in order, the declaration number, the broker id, the goods value and
    // the second suspended tax. Freight 10, state tax 1 and the first suspended tax 5 are the same
    // for every header.
    const QString header = "insert into avi_averba_internacional (avi_num_di, avi_cd_importador, avi_cd_despachante, "
                           "avi_val_merc_moeda_neg, avi_val_frete, avi_tot_icms_reais, avi_tot_trib_susp_reais, "
                           "avi_tot_ii_susp_reais) values (?, " + imp + ", ?, ?, 10, 1, 5, ?)";
    cn().ExecuteNonQuery(header, {"DI-FULL", des.toLongLong(), 100, 2});
    // The null summand would make a plain addition null; the expected 5.00 requires it to count as
    // 0.
    cn().ExecuteNonQuery(header, {"DI-EMPTY", des.toLongLong(), 50, Value::Null()});
    // No broker has id 999, since only one was inserted, so this declaration must not appear in
    // the view.
    cn().ExecuteNonQuery(header, {"DI-NOBROKER", 999, 1, 1});
    const QString full = One(cn(), "select avi_id from avi_averba_internacional where avi_num_di = 'DI-FULL'");
    // Two goods lines, and with the null below four tax lines. A direct join would give 2 * 4 = 8
    // rows, with taxes of 90 * 2 = 180 and goods of 7 * 4 = 28 instead of 90 and 7.
    for (int v : {3, 4}) cn().ExecuteNonQuery("insert into avi_mercadorias (mer_cd_averba, mer_val_uni) values (" + full + ", ?)", {v});
    for (int v : {20, 30, 40}) cn().ExecuteNonQuery("insert into avi_impostos (aim_cd_averba, aim_val) values (" + full + ", ?)", {v});
    // A tax line without a value must not turn the sum into null.
    cn().ExecuteNonQuery("insert into avi_impostos (aim_cd_averba, aim_val) values (" + full + ", null)");

    // In SQL, || with a null operand gives null, so a single null total would blank the whole text
    // of that row and fail the comparison.
    const QStringList rows = Texts(cn(),
        "select avi_num_di || ' ' || avi_tot_impostos_rec || ' ' || avi_tot_impostos_susp || ' ' || avi_tot_merc || ' ' "
        "|| imp_nome || ' ' || des_razao || ' ' || des_terminal from consulta_avirelat order by avi_num_di");
    // DI-FULL: 100 + 10 + 1 + (20 + 30 + 40); suspended 5 + 2; goods 3 + 4. DI-EMPTY: no
    // lines and a null summand, each counted as 0. DI-NOBROKER has no broker row.
    EXPECT_EQ(rows, (QStringList{"DI-EMPTY 61.00 5.00 0 IMPORTADOR DESP T1", "DI-FULL 201.00 7.00 7.00 IMPORTADOR DESP T1"}));
}

// The views are made again at every upgrade, even when the version is unchanged: nothing here
// forces a list run.
TEST_F(PgUpgrade, OldAviRelatDefinitionIsReplaced) {
    cn().ExecuteNonQuery("drop view consulta_avirelat");
    cn().ExecuteNonQuery("create view consulta_avirelat as select avi_id from avi_averba_internacional");
    UpgradeSchema(cn());
    EXPECT_EQ(PgColumnNames(cn(), "consulta_avirelat").size(), 16);
}

// The parties cover the group-name correction and the filling of the second trade name. Each row
// has its own mailbox code, which also fixes the order in which the results are read.
TEST_F(PgUpgrade, DataCorrectionsKeepQuotesAndOnlyFillWhatIsEmpty) {
    const QString party = "insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia, "
                          "sg_fantasia_kvl) values (?, ?, ?, ?, ?)";
    // This row and the next share name and insurer number; both must be corrected, not just the
    // first one found.
    cn().ExecuteNonQuery(party, {"00000001", "A1", "123", "GRUPO ALFA", "KVL"});
    cn().ExecuteNonQuery(party, {"00000002", "A2", "123", "GRUPO ALFA", "KVL"});
    cn().ExecuteNonQuery(party, {"00000003", "A3", "456", "GRUPO", "KVL"});
    // Without an insurer number the group name is left as it is.
    cn().ExecuteNonQuery(party, {"00000004", "A4", Value::Null(), "GRUPO NULO", "KVL"});
    // The quote inside the name must survive the correction, which would break if the name were
    // pasted unescaped into a statement.
    cn().ExecuteNonQuery(party, {"00000005", "A5", "789", "GRUPO D'OR", "KVL"});
    // A second name made only of blanks counts as empty and is filled from the first.
    cn().ExecuteNonQuery(party, {"00000006", "A6", "1", "ALFA LOG", "   "});
    // An empty first name gives nothing to copy, so the null second name must stay null.
    cn().ExecuteNonQuery(party, {"00000007", "A7", "1", "", Value::Null()});
    cn().ExecuteNonQuery(party, {"00000008", "A8", "1", "O'BRIEN", Value::Null()});
    // The second name is already set and must not be overwritten.
    cn().ExecuteNonQuery(party, {"00000009", "A9", "1", "NOVO", "ANTIGO"});
    cn().ExecuteNonQuery("update parametros set pa_averba = null");
    ForceListRun(cn());

    UpgradeSchema(cn());

    // A null is shown as a dash, so it can be told from empty text: the seventh party gives "|-",
    // an empty first name and a null second one.
    EXPECT_EQ(Texts(cn(), "select coalesce(sg_fantasia, '-') || '|' || coalesce(sg_fantasia_kvl, '-') from segurados "
                          "order by sg_cxpostal").join(';'),
              "G. ALFA|KVL;G. ALFA|KVL;G.|KVL;GRUPO NULO|KVL;G. D'OR|KVL;ALFA LOG|ALFA LOG;|-;O'BRIEN|O'BRIEN;NOVO|ANTIGO");
    EXPECT_EQ(One(cn(), "select pa_averba from parametros"), "S");
    // The same column with a value already set: the run fills only a null, so the N must stay.
    cn().ExecuteNonQuery("update parametros set pa_averba = 'N'");
    ForceListRun(cn());
    UpgradeSchema(cn());
    EXPECT_EQ(One(cn(), "select pa_averba from parametros"), "N");
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

// The Access list on the SQLite file database: a database whose tables predate the
// list's columns gets them, and the edition fix.
TEST(AccessUpgrade, ListAddsItsColumnsOnTheFileDatabase) {
    // This database is built by hand to look old, so InstalledDb, which would run the script and
    // upgrade, cannot be used and the flag is set here.
    ResetGlobals();
    IsAccess = true;
    dbtest::SqliteTestDatabase file;
    db::Connection& cn = file.Connection();
    // The tables have just enough columns to exist. Version '1' makes the list run, and pa_averba
    // is left null so that its default can be checked.
    for (const char* t : {"create table parametros (pa_versao varchar(10), pa_averba varchar(1))",
                          "insert into parametros (pa_versao) values ('1')",
                          "create table usuarios (us_usuario varchar(15))",
                          "create table destinos (de_cxpostal varchar(8))",
                          "create table recebidos (re_referencia varchar(50))"})
        cn.ExecuteNonQuery(t);
    testsupport::ScriptedMsgBoxes boxes;
    UpgradeSchema(cn);
    auto columns = [&cn](const QString& table) { return Texts(cn, "select name from pragma_table_info('" + table + "')"); };
    // The first two columns come from the create statement above; the others were appended in the
    // order of the list.
    EXPECT_EQ(columns("parametros").join(' '),
              "pa_versao pa_averba pa_email_usu pa_email_senha pa_LimpEnvia_Ativo pa_LimpEnvia_tempo pa_limpeza "
              "pa_periodo_limpeza pa_dt_ult_limpeza pa_dt_email_cnx pa_exec_prog pa_exec_horario pa_exec_passo");
    EXPECT_EQ(columns("usuarios").join(' '), "us_usuario us_acertaPermi");
    EXPECT_EQ(columns("destinos").join(' '), "de_cxpostal de_altera_apo de_codseguradora de_sucursal");
    EXPECT_EQ(columns("recebidos").join(' '), "re_referencia re_dt_exportado re_dt_erro re_erro_dsc re_sql_pendente");
    // The null left by the insert was filled with S, the same value as on PostgreSQL.
    EXPECT_EQ(One(cn, "select pa_averba from parametros"), "S");
    // The group-name correction found no segurados table: its message, and the run went on.
    EXPECT_EQ(boxes.Shown().size(), 1);
    ResetGlobals();
}

TEST(AccessUpgrade, InstalledFileDatabaseHasTheEndorsementTablesAndViews) {
    // Declared before the database, so that messages raised while it is installed and upgraded are
    // caught as well.
    testsupport::ScriptedMsgBoxes boxes;
    InstalledDb db(InstalledDb::Kind::Access);
    db::Connection& cn = db.Connection();
    auto columns = [&cn](const QString& table) {
        return AsSet(Texts(cn, "select lower(name) from pragma_table_info('" + table + "')"));
    };
    // False keeps the columns that have no PostgreSQL type, because the Access tables must hold
    // every declared one.
    EXPECT_EQ(columns("averbacao"), LowerNames(AverbacaoAllColumns(), false));
    EXPECT_EQ(columns("averbacao2"), LowerNames(Averbacao2AllColumns(), false));
    EXPECT_EQ(Texts(cn, "select name from sqlite_master where type = 'view' order by name").join(' '),
              "consulta_avirelat consulta_enviados consulta_prontos_expedidos");
    EXPECT_TRUE(boxes.Shown().isEmpty()) << qPrintable(boxes.Texts().join('\n'));
}

// The endorsement tables of the scripts for the kinds that cannot run here: SQL Server
// starts from the first-install columns (its list adds every later one), Oracle has every
// column (its list adds only a few).
TEST(InstallScripts, EndorsementColumnsOfTheServerKinds) {
    // Reads the script as text, so it depends on its layout: the opening bracket ends the first
    // line of the CREATE TABLE, each column has its own line, and the first ");" closes the table.
    auto columnsOf = [](const QString& script, const QString& table) {
        const QString text = dbtest::InstallScript(script);
        // The blank and bracket after the name keep averbacao from matching averbacao2.
        const qsizetype from = text.indexOf("CREATE TABLE " + table + " (\n");
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and
        // cannot be used in a lambda that returns one.
        EXPECT_GE(from, 0) << qPrintable(script + " " + table);
        const QString body = text.mid(from, text.indexOf(");", from) - from);
        QStringList names;
        for (const QString& line : body.split('\n').mid(1)) names << line.trimmed().section(' ', 0, 0).toLower();
        names.removeAll(QString());
        return AsSet(names);
    };
    // SQL Server is compared with the base columns only. LowerNames keeps its default here, so
    // columns without a PostgreSQL type are left out of the expected set for both server kinds.
    EXPECT_EQ(columnsOf("mervansql.sql", "averbacao"), LowerNames(AverbacaoBaseColumns()));
    EXPECT_EQ(columnsOf("oracle.sql", "averbacao"), LowerNames(AverbacaoAllColumns()));
    EXPECT_EQ(columnsOf("oracle.sql", "averbacao2"), LowerNames(Averbacao2AllColumns()));
}

// The group-name correction takes names that begin with "GRUPO" in capitals only, on
// every kind (the file database's LIKE ignored letter case), at every start.
class GroupNamesOnEachKind : public ::testing::TestWithParam<InstalledDb::Kind> {};

// The same six names go through both kinds, because SQLite's LIKE ignores the case of ASCII
// letters while PostgreSQL's does not; a pattern that works on one could change too many rows on
// the other.
TEST_P(GroupNamesOnEachKind, OnlyTheCapitalPrefixIsShortened) {
    MERVAN_REQUIRE_KIND(GetParam());
    testsupport::ScriptedMsgBoxes boxes;
    InstalledDb db(GetParam());
    db::Connection& cn = db.Connection();
    const QStringList names = {"GRUPO ALFA", "Grupon Ltda", "grupo beta", "Grupo Gama", "GRUPON", "gRUPO"};
    for (int i = 0; i < names.size(); ++i)
        cn.ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia) "
                           "values (?, ?, '1', ?)",
                           {QString("0000000%1").arg(i), "A", names[i]});
    // No list run is forced, so the correction has to happen on a plain start too. The second run
    // must change nothing more: "G. ALFA" no longer has the prefix.
    for (int run = 0; run < 2; ++run) UpgradeSchema(cn);
    // GRUPON becomes G.N because the prefix needs no blank after it, while Grupon and gRUPO stay,
    // as not all five letters are capitals.
    EXPECT_EQ(Texts(cn, "select sg_fantasia from segurados order by sg_cxpostal").join(';'),
              "G. ALFA;Grupon Ltda;grupo beta;Grupo Gama;G.N;gRUPO");
    EXPECT_TRUE(boxes.Shown().isEmpty()) << qPrintable(boxes.Texts().join('\n'));
}

// The kind's name becomes the last part of the test name, so a failure shows which database it
// happened on.
INSTANTIATE_TEST_SUITE_P(Kinds, GroupNamesOnEachKind,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });
