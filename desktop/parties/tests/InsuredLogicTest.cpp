// The insured-party deletes, the editor's checks and update, and the report, on both kinds;
// failures injected on PostgreSQL.
#include "InsuredLogic.h"
#include "AverbacaoRows.h"
#include "PartiesFixture.h"
#include "TwoWorkstations.h"

#include "Globals.h"
#include "Report.h"
#include "frmAltApo.h"
#include "frmAltApoLogic.h"

#include <QDir>
#include <QTemporaryDir>

using parties::DeleteInsuredParty;
using parties::DeleteTomadorRule;
using parties::ExtensionLeft;
using parties::ExtensionTyped;
using parties::InsuredEdit;
using parties::InsuredEditRefusals;
using parties::InsuredPartyExists;
using parties::InsuredReportFormula;
using parties::InsuredSave;
using parties::InsuredUpdateStatement;
using parties::RegisterInsuredReport;
using parties::RegisterPolicyExpiryReport;
using parties::SaveInsuredEdit;
using parties::kInsuredReportName;

using browser::SqlStatement;

using platform::Value;

namespace {

// Sets three parties on two mailboxes: 111 and 112 share 40000001, and 222 stands alone on
// 40000002. Sharing lets a test tell a match on the mailbox alone from one on mailbox and company
// number together.
class InsuredLogicTest : public PartiesTest {
protected:
    void SetUp() override {
        PartiesTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function. Without this
        // return the inserts below would still run, perhaps with db_ still null.
        if (HasFailure() || IsSkipped()) return;
        AddParty("40000001", "111", "ALFA");
        AddParty("40000001", "112", "ALFA2");
        AddParty("40000002", "222", "BETA");
        // An endorsement's key is the mailbox followed by the company number, so the first eight
        // characters of 40000001111 give back 40000001. That key stands twice, so a delete of
        // party 111 has to take more than one row.
        for (const char* key : {"40000001111", "40000001111", "40000001112", "40000002222"})
            dbtest::InsertEndorsement(Db(), {{"av_cxpostalcgc", key}, {"av_cxpostal", QString(key).left(8)}});
        for (const char* box : {"40000001", "40000002"})
            Db().ExecuteNonQuery("insert into tabapolices (apo_cxpostal) values (?)", {box});
    }
    // The starting point of the edits: party ALFA as stored, with the other members left at their
    // defaults. A test changes just the boxes it is about.
    InsuredEdit Edit() const {
        InsuredEdit e;
        e.mailbox = "40000001";
        e.company = "111";
        e.fantasia = "ALFA";
        return e;
    }
    // Holds the printed PDFs; the directory goes with the fixture object at the end of each test.
    QTemporaryDir tmp_;
};

// The failures are injected by PostgreSQL triggers.
class InsuredLogicTestOnPg : public InsuredLogicTest {};

} // namespace

TEST_P(InsuredLogicTest, DeletingAPartyTakesItsEndorsementsItsMailboxPolicyAndLogsIt) {
    // The delete runs on MainConnection while the checks read through Db(), the test's own
    // connection, so they see committed work and not an open transaction. An empty text means
    // success.
    EXPECT_EQ(DeleteInsuredParty(MainConnection, "ANA", "ALFA", "40000001", "111"), QString());
    // 112 has the same mailbox as the deleted party and must stay: the delete matches both mailbox
    // and company number.
    EXPECT_EQ(Strings("select sg_cgc_averbacao from segurados order by sg_cgc_averbacao"), (QStringList{"112", "222"}));
    EXPECT_EQ(Strings("select av_cxpostalcgc from averbacao order by av_cxpostalcgc"),
              (QStringList{"40000001112", "40000002222"}));
    // The mailbox's policy row goes, though another party shares the mailbox.
    EXPECT_EQ(Strings("select apo_cxpostal from tabapolices"), QStringList{"40000002"});
    EXPECT_EQ(Strings("select lg_ocorrencia from logdelecao"),
              QStringList{"delecao do segurado ALFA, cxpostal=40000001, CGC=111"});
    // The log row also needs its user and its time, which the text compared above does not show.
    EXPECT_EQ(Count("select count(*) from logdelecao where lg_usuario = 'ANA' and lg_data_ult_atz is not null"), 1);
}

TEST_P(InsuredLogicTestOnPg, AFailedPartyDeleteChangesNothing) {
    // The trigger raises when the mailbox's policy row is about to go. Whatever the delete has
    // done by then in the other tables has to be rolled back with it.
    FailOn("tabapolices", "delete", "apo_cxpostal", "40000002");
    const QString error = DeleteInsuredParty(MainConnection, "ANA", "BETA", "40000002", "222");
    // Finding the trigger's own text in the answer shows that the injected failure stopped the
    // delete, not some other error.
    EXPECT_TRUE(error.contains("falha de teste")) << error.toStdString();
    // A transaction left open here would swallow the next work done on this connection.
    EXPECT_FALSE(MainConnection.InTransaction());
    EXPECT_EQ(Count("select count(*) from segurados"), 3);
    EXPECT_EQ(Count("select count(*) from averbacao where av_cxpostalcgc = '40000002222'"), 1);
    EXPECT_EQ(Count("select count(*) from tabapolices"), 2);
    EXPECT_EQ(Count("select count(*) from logdelecao"), 0);
}

TEST_P(InsuredLogicTest, DeletingARuleTakesItsHistoryAndLogsIt) {
    // Two rows of one rule that differ in status and history number, S with 0 and N with 1. Both
    // have to go, so the delete may not narrow by either column. The doubled quote is SQL for the
    // single one in O'HARA.
    for (const auto& [status, hist] : {std::pair{"S", 0}, std::pair{"N", 1}})
        Db().ExecuteNonQuery("insert into TabTomador (tom_fantasia, tom_cnpj_cpf, tom_campo, tom_valor, tom_status, "
                             "tom_historico) values ('O''HARA', '123', 'AV_SERIE', '5', ?, ?)",
                             {status, hist});
    // Same name and number but another field: this row shows that tom_campo takes part in the
    // match.
    Db().ExecuteNonQuery("insert into TabTomador (tom_fantasia, tom_cnpj_cpf, tom_campo, tom_valor, tom_status, "
                         "tom_historico) values ('O''HARA', '123', 'AV_FILIAL', '7', 'S', 0)");
    // The name is passed with its bare apostrophe, which would break the statement if it were
    // pasted into the SQL unescaped.
    EXPECT_EQ(DeleteTomadorRule(MainConnection, "BASE", "O'HARA", "123", "AV_SERIE"), QString());
    EXPECT_EQ(Strings("select tom_campo from TabTomador"), QStringList{"AV_FILIAL"});
    EXPECT_EQ(Strings("select lg_ocorrencia from logdelecao"),
              QStringList{"delecao da tabela de conv.Tomador O'HARA,  CGC=123, Campo=AV_SERIE"});
}

TEST_P(InsuredLogicTest, EditorChecksGiveTheirRefusalsInOrder) {
    const QString inUse = QString::fromUtf8("Nome fantasia já cadastrado para outro segurado. Alteração recusada.");
    const QString badCgc = QString::fromUtf8("CGC inválido. Alteração recusada.");
    const QString group = QString::fromUtf8("Nome fantasia não pode conter a palavra GRUPO. Alteração recusada.");
    // Each case edits party 111 of mailbox 40000001, and refusals come name first, then number. An
    // empty number is not checked. The word GRUPO counts at the start of the name, after blanks
    // and in either case, so "SUL GRUPO" passes. For 112223330001 the weighted sum is 102, which
    // leaves 3 modulo 11 and gives 11 - 3 = 8; with that 8 added the sum is 120, which leaves 10
    // and gives 1. So 81 is right and 82 is wrong.
    const struct { const char* name; const char* cgc; QStringList refusals; } cases[] = {
        {"BETA", "", {inUse}},               // another mailbox and another company number
        {"ALFA2", "", {}},                   // the same mailbox: not counted
        {" BETA ", "12345", {inUse, badCgc}},
        {"ALFA", "11222333000181", {}},       // fourteen digits with right check digits
        {"ALFA", "11222333000182", {badCgc}},
        {"  grupo sul", "", {group}},
        {"SUL GRUPO", "", {}},
    };
    for (const auto& c : cases) {
        // A fresh edit for each case, so that nothing typed in one case reaches the next.
        InsuredEdit e = Edit();
        e.fantasia = QString::fromUtf8(c.name);
        e.cgc = c.cgc;
        EXPECT_EQ(InsuredEditRefusals(MainConnection, e), c.refusals) << c.name << " " << c.cgc;
    }
}

TEST_P(InsuredLogicTest, UpdateWritesTheBoxesAsTheyStandInOneStatement) {
    InsuredEdit e = Edit();
    // The apostrophe and the trailing blank must both arrive in the column: the update neither
    // trims the text nor breaks on the quote.
    e.razao = "D'AVILA LTDA ";
    e.destTipo = "C";
    e.seguradora = "";
    // Index 8 is stored in the column sg_apo_58, as the check below reads it back. A shift in the
    // mapping from index to column would show there.
    e.apo[8] = "58-X";
    // A fourteen-digit number is saved with a zero in front, as fifteen characters. A box of
    // blanks falls back to the company number of the edit, here 111.
    const struct { const char* cgc; const char* saved; } cases[] = {
        {"   ", "111"},  // blank: the party's own company number
        {"11222333000181", "011222333000181"},
    };
    for (const auto& c : cases) {
        e.cgc = c.cgc;
        const SqlStatement s = InsuredUpdateStatement(e);
        // A count of 1 means that the row was found by mailbox and company number. The second pass
        // finds it again because the update leaves sg_cgc_averbacao alone and writes the number to
        // sg_cgc_seguradora.
        EXPECT_EQ(MainConnection.ExecuteNonQuery(s.sql, s.params), 1);
        db::Recordset rs = Db().Execute("select * from segurados where sg_cxpostal = '40000001' and sg_cgc_averbacao = '111'");
        EXPECT_EQ(rs["sg_cgc_seguradora"].ToString(), c.saved);
        EXPECT_EQ(rs["sg_razao"].ToString(), "D'AVILA LTDA ");
        EXPECT_EQ(rs["sg_dest_tipo"].ToString(), "C");
        EXPECT_EQ(rs["sg_apo_58"].ToString(), "58-X");
        EXPECT_FALSE(rs["sg_data_ult_atz"].IsNull());
    }
    EXPECT_TRUE(InsuredPartyExists(MainConnection, "40000001", "111"));
    // A trailing blank makes it another mailbox; the comparison has to be that exact on both
    // database kinds.
    EXPECT_FALSE(InsuredPartyExists(MainConnection, "40000001 ", "111"));
}

TEST_P(InsuredLogicTest, OneNameGivenToTwoPartiesOnTwoWorkstationsAtOnceIsHeldByOne) {
    // Each round two parties of other mailboxes and company numbers, both renamed to one
    // new name at once: one save holds, the other finds the name in use.
    const int rounds = 100;
    // A "5" and seven digits, distinct for each round and side: round 3, side 1 gives 3 * 2 + 1 =
    // 7, so "50000007".
    const auto mailbox = [](int round, int side) { return QStringLiteral("5%1").arg(round * 2 + side, 7, 10, QChar('0')); };
    for (int round = 0; round < rounds; ++round)
        for (int side = 0; side < 2; ++side)
            AddParty(mailbox(round, side), QString::number(300 + side), QStringLiteral("OLD%1").arg(round * 2 + side));
    // Each side builds its own edit and saves through the connection it is handed. MainConnection
    // must not be used in here, or the two sides would not be two workstations.
    const QList<QString> got = dbtest::RaceOnTwoConnections(*db_, rounds, [&](db::Connection& c, int round, int side) {
        InsuredEdit e;
        e.mailbox = mailbox(round, side);
        e.company = QString::number(300 + side);
        e.fantasia = QStringLiteral("RACE%1").arg(round);
        const InsuredSave r = SaveInsuredEdit(c, e);
        // The outcome is turned into a text so that the pair of a round can be counted below;
        // "missing" fits neither count and so fails the round.
        return r == InsuredSave::Saved ? QStringLiteral("saved") : r == InsuredSave::NameInUse ? QStringLiteral("in use")
                                                                                            : QStringLiteral("missing");
    });
    for (int round = 0; round < rounds; ++round) {
        EXPECT_EQ(Count("select count(*) from segurados where sg_fantasia = ?", {QStringLiteral("RACE%1").arg(round)}), 1)
            << round;
        // The answers of side 0 come first and those of side 1 start at index rounds, so round 3
        // is judged by entries 3 and 103. One "saved" and one "in use" rule out that both held or
        // that both were refused.
        EXPECT_EQ(QStringList({got[round], got[rounds + round]}).count("saved"), 1) << round;
        EXPECT_EQ(QStringList({got[round], got[rounds + round]}).count("in use"), 1) << round;
    }
}

TEST_P(InsuredLogicTest, TheSaveRefusesANameInUseAndAMissingRowWritingNothing) {
    InsuredEdit e = Edit();
    e.fantasia = "BETA";
    // BETA belongs to a party with another mailbox and another company number, so the name is
    // refused before the row is written.
    EXPECT_EQ(SaveInsuredEdit(MainConnection, e), InsuredSave::NameInUse);
    e.fantasia = "NOVO";
    // No party has this mailbox, while the name NOVO is free: the refusal can only come from the
    // missing row.
    e.mailbox = "49999999";
    EXPECT_EQ(SaveInsuredEdit(MainConnection, e), InsuredSave::NotFound);
    // The one row is BETA's own; neither refused save has written its name.
    EXPECT_EQ(Count("select count(*) from segurados where sg_fantasia in ('BETA', 'NOVO')"), 1);
    // The same edit with an existing mailbox goes through, so the name NOVO was no obstacle
    // before.
    e.mailbox = "40000001";
    EXPECT_EQ(SaveInsuredEdit(MainConnection, e), InsuredSave::Saved);
    EXPECT_EQ(Strings("select sg_fantasia from segurados where sg_cxpostal = '40000001' and sg_cgc_averbacao = '111'"),
              QStringList{"NOVO"});
    // Holds after all three outcomes: a refusal has to end its transaction just as a save does.
    EXPECT_FALSE(MainConnection.InTransaction());
}

TEST(InsuredExtension, TypedAndLeft) {
    // Two steps: typing keeps the digits and drops separators and letters, and leaving the box
    // pads with zeros to three places. "1,2" is kept as "12" and left as "012"; an empty text
    // stays empty instead of becoming "000".
    const struct { const char* typed; const char* kept; const char* left; } cases[] = {
        {"1", "1", "001"}, {"12", "12", "012"}, {"123", "123", "123"}, {"1,2", "12", "012"},
        {"1.2", "12", "012"}, {"a", "", ""},   {"", "", ""},
    };
    // This test has no fixture, so it sets up the regional settings itself.
    testsupport::RegionalScope regional;
    for (const auto& c : cases) {
        EXPECT_EQ(ExtensionTyped(c.typed), c.kept) << c.typed;
        EXPECT_EQ(ExtensionLeft(ExtensionTyped(c.typed)), c.left) << c.typed;
    }
}

TEST_P(InsuredLogicTest, ReportListsExactlyThePartiesTheUserMaySee) {
    // ANA is granted BETA only. The grant to OTHER on ALFA must not widen what ANA sees.
    Grant("ANA", "40000002", "222");
    Grant("OTHER", "40000001", "111");
    RegisterInsuredReport([]() -> db::Connection& { return MainConnection; });
    // Prints the report to a PDF as the given user and returns its text. The restriction acts only
    // through the selection formula, and the template follows the database kind that
    // MainConnection is on.
    auto print = [&](const QString& user, const QString& restriction) {
        platform::ReportControl c;
        c.request.reportFileName = "rpt/" + platform::ReportTemplateFor(kInsuredReportName, IsPostgreSql);
        c.request.selectionFormula = InsuredReportFormula(restriction, user);
        c.request.destination = platform::crptToFile;
        c.request.printFileName = QDir(tmp_.path()).filePath(user + ".pdf");
        c.PrintReport();
        return testsupport::PdfText(c.LastPdf());
    };
    const QString ana = print("ANA", "S");
    EXPECT_TRUE(ana.contains("BETA") && ana.contains("40000002"));
    EXPECT_FALSE(ana.contains("ALFA"));
    // Two ways to see every party: BASE even with the restriction at "S", and any other user with
    // it at "N".
    for (const char* user : {"BASE", "ANA"}) {
        const QString all = print(user, QString(user) == "BASE" ? "S" : "N");
        EXPECT_TRUE(all.contains("ALFA2") && all.contains("BETA") && all.contains("40000001")) << user;
    }
    // A user named "base" is restricted, and has no grants.
    EXPECT_EQ(InsuredReportFormula("S", "base"), "{ususegurado.ug_usuario} = 'base'");
    // All the mailboxes of this test begin with 40000, so its absence means that no party was
    // printed.
    EXPECT_FALSE(print("base", "S").contains("40000"));
    // The apostrophe is doubled, or it would close the literal inside the formula.
    EXPECT_EQ(InsuredReportFormula("S", "O'HARA"), "{ususegurado.ug_usuario} = 'O''HARA'");
}

// Both reports of the registry drawn from the longest values their columns hold (15-character
// names and company numbers, a 35-character company name, 15-character policy numbers): no
// two words of a page overlap or leave it, and the company numbers and dates stand whole.
TEST_P(InsuredLogicTest, TheRegistryReportsKeepTheirTextsApart) {
    AddParty("49999999", "099999999000199", "FANTASIA LONGA1", "NOME KVL LONGO1",
             "RAZAO SOCIAL DA EMPRESA MUITO LONGA");
    // The 13th cannot be read as a month, so a swapped day and month would show. The start lies a
    // year earlier, so the text 13/01/2027 can only come from an end date.
    const QDate end(2027, 1, 13);
    QStringList columns{"ve_usu_maquina", "ve_fantasia", "ve_cgc", "ve_cxpostal"};
    QList<Value> values{"BASECAIXA01", "FANTASIA LONGA1", "099999999000199", "49999999"};
    // Column names and values grow side by side, three for each policy line. The order inside both
    // statements must stay the same, since the insert pairs them by position.
    for (const parties::policy::LineDef& l : parties::policy::Lines()) {
        columns << l.workNumber << l.workStart << l.workEnd;
        values << "999999999999999" << end.addYears(-1) << end;
    }
    // One "?" and then ", ?" for each further column, so the placeholders follow the number of
    // policy lines.
    Db().ExecuteNonQuery("insert into tmp_apol_vencidas (" + columns.join(", ") + ") values (?" +
                             QString(", ?").repeated(columns.size() - 1) + ")",
                         values);
    RegisterInsuredReport([]() -> db::Connection& { return MainConnection; });
    RegisterPolicyExpiryReport();
    const struct {
        QString report;
        QString formula;
        QStringList whole;
    } cases[] = {
        {kInsuredReportName, "", {"099999999000199", "49999999"}},
        {parties::policy::kExpiryTemplate, "{tmp_apol_vencidas.ve_usu_maquina} ='BASECAIXA01'",
         {"099999999000199", "999999999999999", "13/01/2027"}},
    };
    for (const auto& c : cases) {
        platform::ReportControl control;
        control.request.reportFileName = "rpt/" + platform::ReportTemplateFor(c.report, IsPostgreSql);
        control.request.selectionFormula = c.formula;
        control.request.destination = platform::crptToFile;
        control.request.printFileName = QDir(tmp_.path()).filePath("report.pdf");
        control.PrintReport();
        const testsupport::PdfWords words = testsupport::ReadPdfWords(control.LastPdf());
        // A page without words has no overlaps either, so it would pass the layout check below
        // unnoticed.
        ASSERT_FALSE(words.words.isEmpty()) << c.report.toStdString();
        const QStringList faults = testsupport::PdfLayoutFaults(words);
        EXPECT_TRUE(faults.isEmpty()) << c.report.toStdString() << ":\n" << faults.join("\n").toStdString();
        // A number that was cut or wrapped would not be found as one word, even where nothing
        // overlaps.
        for (const QString& w : c.whole)
            EXPECT_TRUE(words.Texts().contains(w)) << c.report.toStdString() << ": " << w.toStdString();
    }
}

PARTIES_KINDS(InsuredLogicTest);
// FailOn writes its trigger in PL/pgSQL, so this suite has no Access run.
INSTANTIATE_TEST_SUITE_P(Kinds, InsuredLogicTestOnPg, ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });
