// The upgrade procedure and the four lists as the server receives them, through the
// recording backend: what runs at every run, the version gate, the list chosen by the kind
// flags, the SQL Server, Oracle and Access statement texts, the data corrections' loops.

#include "Database.h"
#include "DialectForms.h"
#include "Globals.h"
#include "Recorder.h"
#include "SchemaUpgrade.h"
#include "SqlDialect.h"
#include "TestSupport.h"
#include "UpgradeLists.h"
#include "Views.h"

#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace schema;
using platform::Value;

namespace {

// ListPart also uses this text as its marker, so it must match the upgrade's query letter for
// letter. If it did not, indexOf would give -1 and the cut would start at statement 0, counting
// the view drops as part of the list.
const QString kVersionQuery = "select pa_versao from parametros";
// Sent at every run, after the view drops and before the version query. The two blanks before
// "from" belong to the compared text.
const QString kGroupQuery = "select sg_fantasia,sg_cgc_seguradora  from segurados where sg_fantasia LIKE 'GRUPO%'";

// SQL Server has no flag here: passing it clears all three, and CurrentDbKind takes "no flag" as
// SQL Server. The 2005 and 2008 flags are left as they are, so a test that sets them has to reset
// the globals itself.
void SetKind(DbKind kind) {
    IsPostgreSql = kind == DbKind::PostgreSql;
    IsOracle = kind == DbKind::Oracle;
    IsAccess = kind == DbKind::Access;
}

// A successful answer. With an empty row list it still carries its columns, which is how the tests
// tell "no row" from a query that failed.
db::Result Rows(const QStringList& columns, const QList<QList<Value>>& rows) { return {columns, rows, -1, {}}; }

// gtest builds a new fixture for each test, so recorded statements and message boxes start empty.
// The kind flags and MainConnection are globals that outlive it, which is why both ends of a test
// reset them.
class UpgradeRecorded : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }

    // Runs UpgradeSchema on MainConnection opened on the recorder; pa_versao answers
    // `version` unless the test scripted the query itself.
    QStringList Upgrade(DbKind kind, const QString& version = "999") {
        // The kind comes first because UpgradeSchema picks its list from these flags.
        SetKind(kind);
        // The default "999" differs from the suite's own digits, "1301", so the version counts as
        // changed and the list runs. Passing VersionDigits() instead makes the upgrade skip the
        // list.
        rec.Answer(kVersionQuery, Rows({"pa_versao"}, {{version}}));
        MainConnection.Open("DSN=recorded");
        UpgradeSchema();
        // Holds what was sent since the recorder was last cleared, so a test that upgrades several
        // times clears it before each pass.
        return rec.Sql();
    }
    // The statements between the version query and the view creations.
    static QStringList ListPart(const QStringList& sql) {
        // A run starts with three view drops, the group query and the version query, so the marker
        // is at index 4 and the list starts at 5. This holds while the group query finds no rows;
        // an update after it would move both by one.
        const qsizetype from = sql.indexOf(kVersionQuery) + 1;
        // The last three statements are the view creations. A PostgreSQL run sends 261 statements:
        // 261 - 5 - 3 = 253 for the list. With an unchanged version there are 8, which leaves an
        // empty list.
        return sql.mid(from, sql.size() - from - 3);
    }

    db::Recorder rec;
    testsupport::ScriptedMsgBoxes boxes;
};

TEST_F(UpgradeRecorded, UnchangedVersionRunsOnlyTheStepsOfEveryRun) {
    // The blanks around the digits check that the stored version is trimmed before it is compared:
    // "  1301 " still counts as unchanged.
    const QStringList sql = Upgrade(DbKind::PostgreSql, "  " + VersionDigits() + " ");
    // The whole sequence is compared, so order matters as well as content. Views go before the
    // list and come back after it, since a server such as PostgreSQL refuses to change the type of
    // a column that a view uses.
    QStringList expected = ViewDropStatements();
    expected << kGroupQuery << kVersionQuery << ViewCreateStatements();
    EXPECT_EQ(sql, expected);
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(UpgradeRecorded, EachKindRunsItsWholeList) {
    // Statements sent by one list run (the edition fix sends its query and, with no row,
    // its update; the fill-in sends its query).
    struct Case { DbKind kind; int statements; QString first; QString last; };
    // The numbers count statements sent, not list entries: one edition fix accounts for two.
    // Adding a statement to a list means raising its number here, and the SQL Server and Access
    // numbers are repeated in the failure tests below.
    const QList<Case> cases = {
        {DbKind::PostgreSql, 253, "ALTER TABLE averbacao add column av_tipo varchar(1)",
         "ALTER TABLE parametros ADD pa_exec_passo int"},
        {DbKind::SqlServer, 244, "ALTER TABLE averbacao add av_status_tarvine varchar(1) null",
         "ALTER TABLE parametros add pa_exec_passo int null"},
        {DbKind::Oracle, 93, "ALTER TABLE averbacao add av_tipo varchar(1) null",
         "ALTER TABLE parametros add pa_exec_passo int null"},
        {DbKind::Access, 21, kEditionQuery, "Alter Table parametros add pa_exec_passo int null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        rec.Clear();
        // Upgrade opens MainConnection again for the next kind, so the previous connection is
        // closed first.
        MainConnection.Close();
        const QStringList sql = Upgrade(c.kind);
        // With the recorder's default answer the group query returns no rows, so no rename follows
        // it and the version query is the fifth statement.
        EXPECT_EQ(sql.mid(0, 4), (QStringList(ViewDropStatements()) << kGroupQuery));
        EXPECT_EQ(sql.mid(sql.size() - 3), ViewCreateStatements());
        const QStringList list = ListPart(sql);
        EXPECT_EQ(list.size(), c.statements);
        // Calling first() or last() on an empty list is not allowed, so the test ends here when
        // the list did not run.
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.first(), c.first);
        EXPECT_EQ(list.last(), c.last);
    }
}

TEST_F(UpgradeRecorded, SqlServerVariantsAndUnknownKindsShareTheirLists) {
    // SQL Server 2000, 2005, 2008 take the SQL Server list; no flag at all too.
    for (bool* flag : {&IsSqlServer2005, &IsSqlServer2008, static_cast<bool*>(nullptr)}) {
        // Clears the flag set by the previous pass, so that each variant is tried alone. The null
        // pointer stands for the pass in which no flag is set.
        ResetGlobals();
        if (flag) *flag = true;
        EXPECT_TRUE(IsSqlServerKind(CurrentDbKind()));
        // Compares addresses: the variants must get the very same list object, and a separate list
        // with equal statements would not pass.
        EXPECT_EQ(&UpgradeListFor(CurrentDbKind()), &UpgradeListFor(DbKind::SqlServer));
    }
    ResetGlobals();
    // Shows that PostgreSQL is tested before Oracle. The lines below leave the Oracle flag on and
    // add Access, which shows Oracle ahead of Access.
    IsPostgreSql = IsOracle = true;  // the order of the tests decides
    EXPECT_EQ(CurrentDbKind(), DbKind::PostgreSql);
    IsPostgreSql = false;
    IsAccess = true;
    EXPECT_EQ(CurrentDbKind(), DbKind::Oracle);
}

// Statements of each list checked by text, with the order of some pairs.
TEST_F(UpgradeRecorded, KeyStatementsOfEachList) {
    // The text is compared whole, so letter case, double blanks and a trailing blank, as in
    // "Delete From AV_Count_Filial01 ", all count.
    struct Key { DbKind kind; QString sql; };
    // The same change often differs by server: pa_dt_email_cnx is datetime on SQL Server,
    // timestamp on Oracle and date on Access. Index names differ too. PostgreSQL keeps them unique
    // within a schema, so idx_status belongs to tabAverbaRejeitados and averbacao gets
    // idx_averba_status, while SQL Server needs them unique only within a table and uses
    // idx_status on averbacao.
    const QList<Key> present = {
        {DbKind::PostgreSql, "ALTER TABLE taboperacao add column oe_arq_mes char(1) DEFAULT 'N'::bpchar"},
        {DbKind::PostgreSql, "ALTER TABLE taboperacao ADD COLUMN oe_arq_mes char(1)"},
        {DbKind::PostgreSql, "ALTER TABLE taboperacao ALTER COLUMN oe_arq_mes SET DEFAULT 'N'"},
        {DbKind::PostgreSql, "ALTER TABLE selecionados ALTER COLUMN sl_reenvio SET DEFAULT 0"},
        {DbKind::PostgreSql, "ALTER TABLE recebidos add column re_redisp char(3) DEFAULT '0'::bpchar"},
        {DbKind::PostgreSql, "Drop Index idx_averba_cgc_se_num_dt_ems_fl"},
        {DbKind::PostgreSql, "ALTER TABLE selecionados ALTER sl_referencia TYPE varchar(41)"},
        {DbKind::PostgreSql, "alter table tabAverbaRejeitados add COLUMN ar_status varchar(1) null"},
        {DbKind::PostgreSql, "CREATE INDEX idx_status ON tabAverbaRejeitados (ar_status)"},
        {DbKind::PostgreSql, "CREATE INDEX idx_averba_status ON averbacao (av_status)"},
        {DbKind::PostgreSql, "CREATE INDEX idx_averba2_Data_embarque ON averbacao2 (av_dt_Emb)"},
        {DbKind::PostgreSql, "CREATE INDEX idx_cnpj ON avi_importador USING btree (imp_cnpj_cpf)"},
        {DbKind::PostgreSql, "insert into TabSeguradora (seg_fantasia,seg_us_inc,seg_dt_inc) values('ACE','BASE',now())"},
        {DbKind::PostgreSql, "select sg_cxpostal,sg_cgc_averbacao,sg_fantasia from segurados where "
                                 "trim(sg_fantasia_kvl) = '' or sg_fantasia_kvl is null"},
        {DbKind::PostgreSql, "ALTER TABLE recebidos ALTER re_arquivo TYPE varchar(100)"},
        {DbKind::PostgreSql, "Insert into tabTipoMov(mv_id,mv_desc) values ('4','Respons.de Terceiros')"},
        {DbKind::SqlServer, "ALTER TABLE taboperacao add oe_arq_mes char(1) DEFAULT 'N'"},
        {DbKind::SqlServer, "ALTER TABLE taboperacao add oe_ativo char(1) DEFAULT 'S'"},
        {DbKind::SqlServer, "ALTER TABLE selecionados add sl_reenvio int DEFAULT 0"},
        {DbKind::SqlServer, "ALTER TABLE recebidos add re_redisp char(3) DEFAULT '0'"},
        {DbKind::SqlServer, "ALTER TABLE taboperacao add oe_pasta varchar(120) null"},
        {DbKind::SqlServer, "Drop Index averbacao.idx_averba_av_cgc_serie_nume"},
        {DbKind::SqlServer, "ALTER TABLE destinos_selecionados ALTER COLUMN se_referencia varchar(41) NULL"},
        {DbKind::SqlServer, "ALTER TABLE recebidos ALTER COLUMN re_arq_gerado varchar(100) NULL"},
        {DbKind::SqlServer, "alter table tabAverbaRejeitados add ar_status varchar(1) null"},
        {DbKind::SqlServer, "CREATE INDEX idx_status ON averbacao (av_status)"},
        {DbKind::SqlServer, "CREATE INDEX idx_Data_embarque ON averbacao2 (av_dt_Emb)"},
        {DbKind::SqlServer, "ALTER TABLE averbacao add av_dt_emb datetime null"},
        {DbKind::SqlServer, "ALTER TABLE averbacao add av_data_prot_sefaz smalldatetime null"},
        {DbKind::SqlServer, "ALTER TABLE parametros add pa_dt_email_cnx datetime null"},
        {DbKind::SqlServer, "insert into TabSeguradora (seg_fantasia,seg_us_inc,seg_dt_inc) values('ZURICH','BASE',getdate())"},
        {DbKind::SqlServer, "select sg_cxpostal,sg_cgc_averbacao,sg_fantasia from segurados where "
                                "rtrim(ltrim(sg_fantasia_kvl)) = '' or sg_fantasia_kvl is null"},
        {DbKind::Oracle, "Drop index averbacao.idx_averba_av_cgc_serie_nume"},
        {DbKind::Oracle, "Drop index idxaverbacgcsenumdtemsfl"},
        {DbKind::Oracle, "CREATE UNIQUE INDEX idxaverbacgcsenumdtemsfltpd ON averbacao (av_serie, av_numero, "
                             "av_cgc, av_cxpostal, av_data_emissao, av_filial, av_tipo_docto)"},
        {DbKind::Oracle, "Delete From AV_Count_Filial01 "},
        {DbKind::Oracle, "CREATE SEQUENCE avi_despachante_seq MINVALUE 1 MAXVALUE 999999999999999999999999999 "
                             "INCREMENT BY 1 START WITH 1 CACHE 20 NOORDER NOCYCLE"},
        {DbKind::Oracle, "CREATE OR REPLACE TRIGGER avi_impostos_tri BEFORE INSERT ON avi_impostos FOR EACH ROW "
                             "BEGIN SELECT avi_impostos_seq.NEXTVAL INTO :NEW.aim_id FROM DUAL; END;"},
        {DbKind::Oracle, "ALTER TRIGGER avi_mercadorias_tri ENABLE"},
        {DbKind::Oracle, "ALTER TABLE recebidos MODIFY re_arquivo varchar(100)"},
        {DbKind::Oracle, "ALTER TABLE parametros add pa_dt_email_cnx timestamp null"},
        {DbKind::Access, "ALTER TABLE usuarios add column us_acertaPermi varchar(2)"},
        {DbKind::Access, "Alter Table parametros add pa_dt_email_cnx date null"},
        {DbKind::Access, kEditionUpdate},
    };
    // Statements a kind's list must not have.
    const QList<Key> absent = {
        {DbKind::PostgreSql, "CREATE INDEX idx_status ON averbacao (av_status)"},
        {DbKind::Oracle, kEditionQuery},
        {DbKind::Oracle, "ALTER TABLE averbacao add av_rcac varchar(20) null"},
        {DbKind::Oracle, "CREATE TABLE tabdocumentos (dc_descricao varchar(15))"},
        {DbKind::Access, "Delete From AV_Count_Filial01 "},
    };
    // Each list is recorded once, under its kind, and all the checks below read these copies.
    QMap<DbKind, QStringList> lists;
    for (DbKind kind : {DbKind::PostgreSql, DbKind::SqlServer, DbKind::Oracle, DbKind::Access}) {
        rec.Clear();
        MainConnection.Close();
        lists[kind] = ListPart(Upgrade(kind));
    }
    for (const Key& k : present) EXPECT_TRUE(lists[k.kind].contains(k.sql)) << int(k.kind) << ": " << qPrintable(k.sql);
    for (const Key& k : absent) EXPECT_FALSE(lists[k.kind].contains(k.sql)) << int(k.kind) << ": " << qPrintable(k.sql);

    // Positions are those of the first occurrence, so for a statement that a list sends twice the
    // earlier one is compared.
    auto before = [&](DbKind kind, const QString& a, const QString& b) {
        const QStringList& l = lists[kind];
        // Both contains() tests are needed: a missing first statement has index -1, which is less
        // than any real position and would pass the comparison alone.
        EXPECT_TRUE(l.contains(a) && l.contains(b) && l.indexOf(a) < l.indexOf(b))
            << int(kind) << ": " << qPrintable(a) << " before " << qPrintable(b);
    };
    // oe_tipo comes before the edition fix on PostgreSQL, after it on SQL Server.
    before(DbKind::PostgreSql, "ALTER TABLE taboperacao add column oe_tipo char(1) NULL", kEditionQuery);
    before(DbKind::SqlServer, kEditionUpdate, "ALTER TABLE taboperacao add oe_tipo char(1) null");
    // The insurer rows: ARGOS goes between ARGO and BERKLEY.
    for (DbKind kind : {DbKind::PostgreSql, DbKind::SqlServer}) {
        const QString now = kind == DbKind::PostgreSql ? "now()" : "getdate()";
        const QString argo = "insert into TabSeguradora (seg_fantasia,seg_us_inc,seg_dt_inc) values('ARGO','BASE'," + now + ")";
        const QString argos = "Delete From TabSeguradora where seg_fantasia='ARGOS' ";
        // The delete has to be the very next statement after the ARGO insert, not just a later
        // one. If both were missing, -1 would be compared with 0 and the check would still fail.
        EXPECT_EQ(lists[kind].indexOf(argos), lists[kind].indexOf(argo) + 1);
        // tabTipoDoc is emptied after its creation and before its rows.
        before(kind, "delete from tabTipoDoc ", "Insert into tabTipoDoc(dc_id,dc_desc) values ('1','Manifesto')");
        before(kind, "Drop Table TMP_TABSEGCNX", "Delete From AV_Count_Filial01 ");
    }
    // On Oracle each keyed international table: table, sequence, trigger, enabling.
    const QStringList& ora = lists[DbKind::Oracle];
    // A regular expression given to QStringList::indexOf has to match the whole string, hence the
    // closing ".*". It stands for the column list, which is not checked here.
    const qsizetype t = ora.indexOf(QRegularExpression("CREATE TABLE avi_importador \\(.*"));
    // Stops before a -1 is used as an index in the lines below.
    ASSERT_GE(t, 0);
    // The order is a dependency: the trigger is created on the table and takes its ids from the
    // sequence's NEXTVAL, and it must exist before it can be enabled.
    EXPECT_TRUE(ora[t + 1].startsWith("CREATE SEQUENCE avi_importador_seq "));
    EXPECT_TRUE(ora[t + 2].startsWith("CREATE OR REPLACE TRIGGER avi_importador_tri "));
    EXPECT_EQ(ora[t + 3], "ALTER TRIGGER avi_importador_tri ENABLE");
    EXPECT_EQ(ora[t + 4], "CREATE INDEX idx_cnpj ON avi_importador (imp_cnpj_cpf)");
}

TEST_F(UpgradeRecorded, AFailingStatementDoesNotStopTheList) {
    // Every other statement fails, the view drops and creations included.
    int n = 0;
    // The counter is captured by reference and runs on through the upgrade. The first statement
    // answered here fails (1 % 2 is 1), the second succeeds with an empty result, and so on.
    rec.SetDefault([&n](const db::RecordedStatement&) {
        return ++n % 2 ? db::Result::Fail(db::Error(42, "refused")) : db::Result{};
    });
    const QStringList sql = Upgrade(DbKind::SqlServer);
    // The same 244 as in a run without failures. The edition fix sends its update whether its
    // query fails or returns no row, and the fill-in sends no update in either case, so failures
    // do not change the count.
    EXPECT_EQ(ListPart(sql).size(), 244);
    EXPECT_EQ(sql.mid(sql.size() - 3), ViewCreateStatements());
    // The failures fall on the first and third view drops, and the group query, sent fourth,
    // succeeds. A different number of drops could turn that query into a failure, which does show
    // a message.
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(UpgradeRecorded, VersionQueryFailureShowsItsMessageAndRunsTheList) {
    // The steps are written out here because Upgrade would script a good answer for the version
    // query.
    SetKind(DbKind::Access);
    rec.Answer(kVersionQuery, db::Result::Fail(db::Error(7, "column \"pa_versao\" does not exist")));
    MainConnection.Open("DSN=recorded");
    UpgradeSchema();
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].text, "Erro ao verificar versao do sistema : column \"pa_versao\" does not exist");
    EXPECT_EQ(boxes.Shown()[0].icon, platform::MsgIcon::Critical);
    // The full Access count: a version that cannot be read is treated as changed.
    EXPECT_EQ(ListPart(rec.Sql()).size(), 21);
}

TEST_F(UpgradeRecorded, MissingParametersRowRunsTheList) {
    SetKind(DbKind::Access);
    rec.Answer(kVersionQuery, Rows({"pa_versao"}, {}));
    MainConnection.Open("DSN=recorded");
    // VersionChanged is called directly, and each new Answer for the same query takes the place of
    // the one before. No row, a null and a different text all count as changed.
    EXPECT_TRUE(VersionChanged());
    rec.Answer(kVersionQuery, Rows({"pa_versao"}, {{Value::Null()}}));
    EXPECT_TRUE(VersionChanged());
    rec.Answer(kVersionQuery, Rows({"pa_versao"}, {{"13.0.1"}}));  // written with dots: changed
    EXPECT_TRUE(VersionChanged());
    // The stored form is the joined digits, "1301", which is why the dotted spelling of the same
    // version above did not match.
    rec.Answer(kVersionQuery, Rows({"pa_versao"}, {{VersionDigits()}}));
    EXPECT_FALSE(VersionChanged());
}

TEST_F(UpgradeRecorded, ClosedConnectionFailsEveryStatementSilently) {
    SetKind(DbKind::PostgreSql);
    UpgradeSchema();  // MainConnection never opened
    EXPECT_TRUE(rec.Sql().isEmpty());
    // The version check and the group correction report their failures.
    EXPECT_EQ(boxes.Shown().size(), 2);
}

TEST(VersionDigits, JoinsTheNumbersWithoutLeadingZeros) {
    // Each number loses its leading zeros but a zero keeps one digit: "13.00.0001" gives 13, 0 and
    // 1, so "1301", the same as "13.0.1". Zeros at the end of a number stay, as in "10.10.10".
    const QList<std::pair<QString, QString>> cases = {
        {"13.00.0001", "1301"}, {"8.04.0002", "842"}, {"1.3.1", "131"}, {"13.0.1", "1301"}, {"10.10.10", "101010"}};
    for (const auto& [version, digits] : cases) EXPECT_EQ(VersionDigits(version), digits) << qPrintable(version);
    // Tied to the suite's current version, so this expected text changes with it.
    EXPECT_EQ(VersionDigits(), "1301");  // the suite's version, 13.0.1
}

TEST_F(UpgradeRecorded, EditionFixUpdatesOnlyAnEmptyOrUnreadableFlag) {
    // The field updates tells whether the fix must write the flag. Either stored letter, N or S,
    // is left alone; a null, an empty text, a missing row or column and a failed query all lead to
    // the update.
    struct Case { const char* name; db::Result answer; bool updates; };
    const QList<Case> cases = {
        {"null", Rows({"pa_averba"}, {{Value::Null()}}), true},
        {"empty", Rows({"pa_averba"}, {{""}}), true},
        {"N", Rows({"pa_averba"}, {{"N"}}), false},
        {"S", Rows({"pa_averba"}, {{"S"}}), false},
        {"no row", Rows({"pa_averba"}, {}), true},
        {"no column", Rows({"pa_outro"}, {{"S"}}), true},
        {"query fails", db::Result::Fail(db::Error(1, "no table")), true},
    };
    SetKind(DbKind::Access);
    MainConnection.Open("DSN=recorded");
    for (const Case& c : cases) {
        // Without this, an update sent for an earlier case would still be found by contains()
        // below.
        rec.Clear();
        rec.Answer(kEditionQuery, c.answer);
        // A list of a single step, handed over directly, so neither the kind flags nor the version
        // check play a part. The step's text is empty because the edition fix sends its own query.
        RunUpgradeList(MainConnection, {{StepKind::EditionFix, {}}});
        EXPECT_EQ(rec.Sql().contains(kEditionUpdate), c.updates) << c.name;
    }
}

TEST_F(UpgradeRecorded, FantasyNameFillQuotesTheValuesAndSkipsBlankNames) {
    // Any text will do: the step runs the query it is given and reads the columns of the answer.
    const QString query = "select fill";
    rec.Answer(query, Rows({"sg_cxpostal", "sg_cgc_averbacao", "sg_fantasia"},
                           {{"00001234", "11222333000144", "ALFA LOG "},
                            {"00001235", "11222333000145", "   "},
                            {"00001236", "11222333000146", Value::Null()},
                            {"00001237", Value::Null(), "D'OURO"}}));
    MainConnection.Open("DSN=recorded");
    // Rows whose name is null or just blanks are skipped. The blank test does not change what is
    // written: "ALFA LOG " keeps its trailing blank. A quote in a name is doubled, and a null key
    // becomes '' in the condition.
    const ListRun run = RunUpgradeList(MainConnection, {{StepKind::FantasyNameFill, query}});
    EXPECT_EQ(rec.Sql(), (QStringList{query,
        "update segurados set sg_fantasia_kvl = 'ALFA LOG '  where sg_cxpostal='00001234'  and sg_cgc_averbacao='11222333000144'",
        "update segurados set sg_fantasia_kvl = 'D''OURO'  where sg_cxpostal='00001237'  and sg_cgc_averbacao=''"}));
    // One query and two updates; the two skipped rows send nothing.
    EXPECT_EQ(run.sent, 3);
    EXPECT_EQ(run.failed, 0);
}

TEST_F(UpgradeRecorded, GroupNamesBecomeShortNamesPerInsurer) {
    // "GRUPO" alone is included because the LIKE pattern also matches a name with nothing after
    // the prefix; it becomes "G.".
    rec.Answer(kGroupQuery, Rows({"sg_fantasia", "sg_cgc_seguradora"},
                                 {{"GRUPO ALFA", "123"}, {"GRUPO", "456"}, {"GRUPO D'OR", Value::Null()}}));
    MainConnection.Open("DSN=recorded");
    // The new names no longer begin with GRUPO, so the next run's query does not find them again.
    // That lets this step run at every upgrade. Each update names both the old name and the
    // insurer, so the same name under another insurer is not touched by it.
    FixGroupInsurerNames();
    EXPECT_EQ(rec.Sql(), (QStringList{kGroupQuery,
        "Update segurados set sg_fantasia='G. ALFA'    where sg_fantasia='GRUPO ALFA'      and sg_cgc_seguradora='123'",
        "Update segurados set sg_fantasia='G.'    where sg_fantasia='GRUPO'      and sg_cgc_seguradora='456'",
        "Update segurados set sg_fantasia='G. D''OR'    where sg_fantasia='GRUPO D''OR'      and sg_cgc_seguradora=''"}));
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(UpgradeRecorded, GroupNameFailureShowsItsMessageAndTheUpgradeGoesOn) {
    rec.Answer(kGroupQuery, Rows({"sg_fantasia", "sg_cgc_seguradora"}, {{"GRUPO A", "1"}, {"GRUPO B", "2"}}));
    // The failure is scripted under the full text of the first update, so its blanks must agree
    // with what the routine sends.
    rec.Answer("Update segurados set sg_fantasia='G. A'    where sg_fantasia='GRUPO A'      and sg_cgc_seguradora='1'",
               db::Result::Fail(db::Error(5, "deadlock")));
    // The version is unchanged, so the list is skipped and the recording holds little more than
    // the group correction and the view statements.
    const QStringList sql = Upgrade(DbKind::PostgreSql, VersionDigits());
    // Checked with ASSERT because the lines below read the first box.
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].text, "Erro ao corrigir  none fantasia dos segurados: deadlock");
    EXPECT_EQ(boxes.Shown()[0].icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(boxes.Shown()[0].title.isEmpty());
    EXPECT_FALSE(sql.join('\n').contains("GRUPO B"));  // the routine ended at the failure
    EXPECT_TRUE(sql.contains(kVersionQuery));
    EXPECT_EQ(sql.mid(sql.size() - 3), ViewCreateStatements());
}



// Each statement the upgrade sends to SQL Server or Oracle, and the dialect routines the
// windows take their forms from, use that server's own form of the constructs that differ
// (dbtest::ForeignDialectForms).
TEST_F(UpgradeRecorded, EachServerGetsItsOwnDialectsForms) {
    for (const DbKind kind : {DbKind::SqlServer, DbKind::Oracle}) {
        rec.Clear();
        // "0" differs from the suite's digits, so the list is sent.
        QStringList sql = Upgrade(kind, "0");
        // Guards against an empty pass: with no statements there would be no foreign form to
        // report, and the final check would succeed without testing anything.
        ASSERT_GT(ListPart(sql).size(), 10);
        // SqlNowFunction takes no kind and goes by the global flags, so this text has to be built
        // after Upgrade has set them.
        const QString routines = "select " + ConcatText(kind, {"a", "b"}) + ", " + DayRendering(kind, "f") + ", " +
                                 TimeRendering(kind, "f") + ", " + SqlNowFunction() + " from t";
        EXPECT_EQ(routines, kind == DbKind::Oracle
                                ? "select a||b, to_char(f, 'dd/mm/yyyy'), to_char(f, 'hh24:mi:ss'), sysdate from t"
                                : "select a+b, convert(char(10), f, 103), convert(char(8), f, 114), getdate() from t");
        // Joined to the recorded statements so that one call checks both.
        sql << routines;
        EXPECT_EQ(dbtest::ForeignDialectForms(kind, sql), QStringList());
    }
}

// The checker itself finds each construct in another server's form.
TEST(DialectForms, EachForeignFormIsFound) {
    // The rownum cases turn on order: Oracle numbers rows before it sorts them, so a limit beside
    // "order by" would pick 100 rows first and sort those. The accepted form sorts in an inner
    // query and limits outside. Constructs inside a quoted literal are not reported, and SQL
    // Server 2008 is held to the SQL Server forms.
    const struct {
        DbKind kind;
        const char* statement;
        bool foreign;
    } cases[] = {
        {DbKind::SqlServer, "update t set d = getdate()", false},
        {DbKind::SqlServer, "update t set d = now()", true},
        {DbKind::SqlServer, "update t set d = sysdate", true},
        {DbKind::Oracle, "update t set d = sysdate", false},
        {DbKind::Oracle, "update t set d = sysdate()", true},
        {DbKind::Oracle, "update t set d = getdate()", true},
        {DbKind::SqlServer2008, "select a+b from t", false},
        {DbKind::SqlServer2008, "select a||b from t", true},
        {DbKind::Oracle, "select a||'-'||b from t", false},
        {DbKind::Oracle, "select a+'-'+b from t", true},
        {DbKind::SqlServer, "select top 100 a from t order by a", false},
        {DbKind::SqlServer, "select a from t order by a limit 100", true},
        {DbKind::SqlServer, "select a from t where rownum <= 100", true},
        {DbKind::Oracle, "select * from (select a from t order by a) where rownum <= 100", false},
        {DbKind::Oracle, "select a from t where rownum <= 100 order by a", true},
        {DbKind::Oracle, "select top 100 a from t order by a", true},
        {DbKind::SqlServer, "select convert(char(10), f, 103) from t", false},
        {DbKind::SqlServer, "select to_char(f, 'dd/mm/yyyy') from t", true},
        {DbKind::Oracle, "select to_char(f, 'dd/mm/yyyy') from t where g > to_date('01/02/2024','DD/MM/YYYY')", false},
        {DbKind::Oracle, "select convert(char(10), f, 103) from t", true},
        {DbKind::Oracle, "select 'now() || getdate() top 1' from t", false},
        {DbKind::PostgreSql, "select a from t where rownum <= 1 order by a", false},
    };
    // Checks whether anything is reported, not which construct. The statement text is printed on a
    // mismatch to tell the cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(dbtest::ForeignDialectForms(c.kind, {c.statement}).isEmpty(), !c.foreign) << c.statement;
}

} // namespace
