// The last-sending query: the computer's work table rebuilt from the endorsements and the
// insured parties, the limited user's view of a table another session rebuilt, the period
// question and its date check, the large-result question and the editor's round trip; on
// PostgreSQL and the file database.
#include "Clicks.h"
#include "AverbacaoRows.h"
#include "BrowserGlobals.h"
#include "DialectForms.h"
#include "InstalledDb.h"
#include "ProgramState.h"
#include "SegCnxLogic.h"
#include "TestSupport.h"
#include "frmSegCnx.h"

#include <QTest>
#include <gtest/gtest.h>

using endorsements::ReadSegCnxRows;
using endorsements::RebuildSegCnx;
using endorsements::SegCnxFillQuestion;
using endorsements::SegCnxListQuery;
using endorsements::SegCnxMessage;
using endorsements::SegCnxParty;
using endorsements::SegCnxPartyOf;
using endorsements::SegCnxPeriodQuery;
using endorsements::SegCnxQuery;
using endorsements::SegCnxRebuildStatements;
using endorsements::SegCnxRow;
using endorsements::SegCnxStatements;
using endorsements::SegCnxTable;
using endorsements::SegCnxUser;
using endorsements::SegCnxUserOf;
using endorsements::ValidPeriodDate;
using endorsements::frmSegCnx;

using mainwin::InsuredRestriction;
using mainwin::LocalComputerName;
using mainwin::ResetProgramState;

using browser::ResetBrowserGlobals;
using browser::SelectedKey;
using browser::SharedRecordset;

using platform::Value;

namespace {

// Checks the list of each insured party's last sending, which is built in a work table named after
// the computer and then read by separate queries. SetUp stores parties, endorsements and one user
// link; the tests rebuild the table, read it as an unrestricted and as a limited user, and drive
// the window over the same data. A rebuild has to come before any read, and the limit is applied
// both when the table is filled and when it is read. A further test compares the statements as
// text, without a database.
class SegCnxTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        ResetProgramState();
        ResetBrowserGlobals();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        // Must match the database just installed, because the statements are composed for this
        // kind.
        kind_ = GetParam() == dbtest::InstalledDb::Kind::Access ? DbKind::Access : DbKind::PostgreSql;
        MainConnection.Open(db_->ConnectionString());
        // A sent three times, last on 10/02/2024; B on 15/03/2024; C never; an endorsement key
        // of no listed party (D).
        Party("40010001", "10000000000101", "Alfa", "SEG-A");
        Party("40010002", "20000000000202", "Bravo", "SEG-B");
        // Charlie has neither an insurer nor a sending, so both parts are empty in his line, yet
        // he is still listed.
        Party("40010003", "30000000000303", "Charlie", Value::Null());
        // Alfa's latest date stands in the middle, so neither the first nor the last row inserted
        // gives the right answer; only the maximum does. The last key belongs to no party and must
        // not appear in the list.
        for (const auto& [box, cgc, day] :
             {std::tuple{"40010001", "10000000000101", QDate(2024, 1, 5)}, std::tuple{"40010001", "10000000000101", QDate(2024, 2, 10)},
              std::tuple{"40010001", "10000000000101", QDate(2023, 12, 1)}, std::tuple{"40010002", "20000000000202", QDate(2024, 3, 15)},
              std::tuple{"40010009", "90000000000909", QDate(2024, 3, 1)}})
            Endorsement(box, cgc, day);
        // Links "ana" to Bravo alone; this row decides what a limited user sees.
        MainConnection.ExecuteNonQuery("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc) "
                                       "values ('ana', '40010002', '20000000000202')");
    }
    void TearDown() override { MainConnection.Close(); }

    void Party(const QString& box, const QString& cgc, const QString& name, const Value& insurer) {
        MainConnection.ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia, sg_cgc_seguradora) "
                                       "values (?, ?, ?, ?)",
                                       {box, cgc, name, insurer});
    }
    void Endorsement(const QString& box, const QString& cgc, const QDate& day) {
        // Static, so the number keeps rising from test to test and no two endorsements share
        // series and number.
        static int n = 0;
        dbtest::InsertEndorsement(MainConnection, {{"av_serie", "1"},
                                                   {"av_numero", QString::number(++n)},
                                                   {"av_cgc", cgc},
                                                   {"av_cxpostal", box},
                                                   {"av_cxpostalcgc", box + cgc},
                                                   {"av_data_emissao", day},
                                                   {"av_filial", "01"},
                                                   {"av_tipo_docto", "1"},
                                                   {"av_data_envio", day}});
    }
    // Joins name, insurer, date and key of a row into one text, so a whole result, order included,
    // compares as a list of strings.
    QStringList Listed(const SegCnxQuery& q) {
        QStringList out;
        for (const SegCnxRow& r : ReadSegCnxRows(MainConnection, q))
            out << r.fantasia + "|" + r.cgc + "|" + r.dataEnvio + "|" + r.key;
        return out;
    }

    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<dbtest::InstalledDb> db_;
    DbKind kind_ = DbKind::PostgreSql;
};

} // namespace

TEST_P(SegCnxTest, RebuildListsEveryPartyWithItsLastSendingAndALimitedUserOnlyHis) {
    // A host name with "-", "." and ";" names one quoted table, without its hyphens.
    const QString table = SegCnxTable("CAIXA-02.loja;drop");
    EXPECT_EQ(table, "\"TABSEGCNX_CAIXA02.loja;drop\"");
    // Two computers whose names differ by a dot have two tables.
    {
        const SegCnxUser anyone = SegCnxUserOf("BASE", "S");
        EXPECT_TRUE(RebuildSegCnx(MainConnection, kind_, SegCnxTable("CAIXA.02"), anyone).isEmpty());
        // Empties the first table before the second is built. If both names led to one table, the
        // rebuild would fill it again and the count below would not be 0.
        MainConnection.ExecuteNonQuery("delete from " + SegCnxTable("CAIXA.02"));
        EXPECT_TRUE(RebuildSegCnx(MainConnection, kind_, SegCnxTable("CAIXA02"), anyone).isEmpty());
        EXPECT_EQ(MainConnection.Execute("select count(*) from " + SegCnxTable("CAIXA.02"))[0].ToInt64(), 0);
        EXPECT_GT(MainConnection.Execute("select count(*) from " + SegCnxTable("CAIXA02"))[0].ToInt64(), 0);
    }
    // The limit needs both a user other than "BASE" and the restriction "S": "ana" with "N" is not
    // limited.
    const SegCnxUser base = SegCnxUserOf("BASE", "S"), ana = SegCnxUserOf("ana", "S");
    EXPECT_FALSE(base.limited);
    EXPECT_TRUE(ana.limited);
    EXPECT_FALSE(SegCnxUserOf("ana", "N").limited);

    // Twice: the second rebuild drops the first table.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(RebuildSegCnx(MainConnection, kind_, table, base).isEmpty());
    // The key is mailbox and CGC joined, "40010001" and "10000000000101" for Alfa.
    const QStringList all{"Alfa|SEG-A|10/02/2024|4001000110000000000101", "Bravo|SEG-B|15/03/2024|4001000220000000000202",
                          "Charlie|||4001000330000000000303"};
    EXPECT_EQ(Listed(SegCnxListQuery(kind_, table, base)), all);
    // The table is the computer's: after an unrestricted rebuild, ana's reads still show only
    // her party.
    EXPECT_EQ(Listed(SegCnxListQuery(kind_, table, ana)), QStringList{all[1]});

    // Rebuilt for "ana", the table itself holds one row, not just the list read from it, and its
    // USUARIO column names her.
    EXPECT_TRUE(RebuildSegCnx(MainConnection, kind_, table, ana).isEmpty());
    EXPECT_EQ(Listed(SegCnxListQuery(kind_, table, ana)), QStringList{all[1]});
    EXPECT_EQ(MainConnection.Execute("select count(*) from " + table)[0].ToInt64(), 1);
    EXPECT_EQ(MainConnection.Execute("select USUARIO from " + table)[0].ToString(), "ana");

    // Period 01/03/2024 to 31/03/2024: before it, after it or never; Bravo's 15/03 is inside.
    EXPECT_TRUE(RebuildSegCnx(MainConnection, kind_, table, base).isEmpty());
    // The period lists the parties whose last sending is not inside it. Alfa's 10/02 lies before
    // the start and Charlie has no date, so both appear; Bravo's 15/03 is inside and is left out.
    EXPECT_EQ(Listed(SegCnxPeriodQuery(kind_, table, base, {2024, 3, 1}, {2024, 3, 31})), (QStringList{all[0], all[2]}));
    // The only party "ana" may see is Bravo, who is inside the period, so her list is empty.
    EXPECT_TRUE(Listed(SegCnxPeriodQuery(kind_, table, ana, {2024, 3, 1}, {2024, 3, 31})).isEmpty());
    // A start after the end is taken as it is.
    EXPECT_EQ(Listed(SegCnxPeriodQuery(kind_, table, ana, {2024, 4, 1}, {2024, 3, 1})), QStringList{all[1]});

    // No party listed: the message without a title; the table holds nothing.
    MainConnection.ExecuteNonQuery("delete from ususegurado");
    // The rebuild returns its messages instead of showing them, so the caller decides on the box.
    // An empty list, as in the rebuilds above, means success.
    const QList<SegCnxMessage> none = RebuildSegCnx(MainConnection, kind_, table, ana);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].text, QString::fromUtf8("Nenhum registro encontrado."));
    EXPECT_TRUE(none[0].title.isEmpty());
}

TEST(SegCnxLogic, PeriodDatesStatementsByKindAndTheRowsParty) {
    struct Case { const char* text; bool ok; };
    // Day and month need two digits, so "1/3/2024" is refused, and "12/13/2024" is not reread as
    // month first. An empty mask is no date, while 29/02 passes in a leap year.
    for (const Case& c : {Case{"01/03/2024", true}, Case{"31/02/2024", false}, Case{"12/13/2024", false}, Case{"", false},
                          Case{"  /  /    ", false}, Case{"1/3/2024", false}, Case{"29/02/2024", true}})
        EXPECT_EQ(ValidPeriodDate(c.text), c.ok) << c.text;

    const SegCnxUser ana{"ana", true};
    const QString t = SegCnxTable("PC1");
    const SegCnxStatements pg = SegCnxRebuildStatements(DbKind::PostgreSql, t, ana);
    // The user's name travels as a parameter, never inside the text. The join on ususegurado
    // already limits which endorsements are grouped.
    EXPECT_EQ(pg.create, "SELECT AVERBACAO.AV_CXPOSTALCGC , MAX(AVERBACAO.AV_DATA_ENVIO) AS DATA_ENVIO INTO \"TABSEGCNX_PC1\" "
                         "FROM AVERBACAO, ususegurado WHERE ug_usuario = ? AND ug_segurado_cxpostal = AVERBACAO.AV_CXPOSTAL "
                         "AND ug_segurado_cgc = AVERBACAO.AV_CGC GROUP BY AVERBACAO.AV_CXPOSTALCGC");
    EXPECT_EQ(pg.createParams, QList<Value>{"ana"});
    // value() gives an empty string when the list is too short, so a missing statement shows as a
    // failed comparison and not as an invalid index.
    EXPECT_EQ(pg.addColumns.value(0), "ALTER TABLE \"TABSEGCNX_PC1\" ADD COLUMN Fantasia varchar(15)");
    // Oracle creates the table with CREATE TABLE AS instead of SELECT INTO, and adds columns
    // without the word COLUMN. An unrestricted user needs neither the join nor a parameter.
    const SegCnxStatements ora = SegCnxRebuildStatements(DbKind::Oracle, t, {"BASE", false});
    EXPECT_EQ(ora.create, "CREATE TABLE \"TABSEGCNX_PC1\" AS SELECT AVERBACAO.AV_CXPOSTALCGC , MAX(AVERBACAO.AV_DATA_ENVIO) "
                          "AS DATA_ENVIO FROM AVERBACAO GROUP BY AVERBACAO.AV_CXPOSTALCGC");
    EXPECT_EQ(ora.addColumns.value(2), "ALTER TABLE \"TABSEGCNX_PC1\" ADD USUARIO varchar(15)");
    EXPECT_TRUE(SegCnxRebuildStatements(DbKind::SqlServer, t, ana).create.contains(" INTO \"TABSEGCNX_PC1\" FROM"));
    EXPECT_TRUE(SegCnxListQuery(DbKind::SqlServer, t, ana).sql.contains("ug_segurado_cxpostal+ug_segurado_cgc"));
    // The tests with a database run on PostgreSQL and the file database only, so for these two
    // kinds the text is checked for forms of other dialects, with and without the limit.
    for (const DbKind kind : {DbKind::SqlServer, DbKind::Oracle})
        for (const SegCnxUser& user : {ana, SegCnxUser{"BASE", false}}) {
            const SegCnxStatements s = SegCnxRebuildStatements(kind, t, user);
            EXPECT_EQ(dbtest::ForeignDialectForms(kind, QStringList{s.drop, s.create, SegCnxListQuery(kind, t, user).sql} +
                                                            s.addColumns),
                      QStringList());
        }

    // The blank between the two parts and those at the end must not reach the mailbox or the CGC.
    const SegCnxParty p = SegCnxPartyOf("40010001 10000000000101  ");
    EXPECT_EQ(p.mailbox, "40010001");
    EXPECT_EQ(p.cgc, "10000000000101");
    EXPECT_EQ(SegCnxFillQuestion(10001), "Esta consulta gerou 10001 documentos. A consulta pode demorar, continua?");
}

TEST_P(SegCnxTest, WindowPeriodQuestionEditorRoundTripAndTheLargeResultQuestion) {
    // The window takes no arguments: user, restriction and computer name reach it through these
    // globals, so they are set before it is created.
    CurrentUser = "BASE";
    InsuredRestriction = "S";
    LocalComputerName = "CAIXA-02";
    QStringList edited;
    // Replaces the real editor with a note of what it would receive: the party's row in the shared
    // recordset and the selected key. The function refers to the local list "edited", so it must
    // be removed before the test returns.
    frmSegCnx::SetEditorOpener([&](QWidget*) { edited << SharedRecordset.Field("sg_fantasia").ToString() + "/" + SelectedKey; });
    {
        frmSegCnx w;
        // Fixes today, on which the proposed period depends: 01/04/2024 gives 01/03/2024 to
        // 01/04/2024.
        w.SetToday(QDate(2024, 4, 1));
        w.ShowForm();
        // The list fills while events are processed, not inside ShowForm, so the test waits for
        // the rows before it reads cells.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.VS->MaxRows() == 3; }, 5000));
        EXPECT_EQ(w.windowTitle(), "Segurados x Conexão");
        // The column comes first, then the row: Alfa's last sending stands in column 3 of row 1,
        // and Charlie's empty one in row 3.
        EXPECT_EQ(w.VS->CellText(3, 1), "10/02/2024");
        EXPECT_TRUE(w.VS->CellText(3, 3).isEmpty());
        // Only Close, Consulta, Find, Asc and Desc show.
        QStringList shown;
        // Buttons count from 1. Those without a key are left out of the comparison.
        for (int i = 1; i <= w.Toolbar1->Count(); ++i)
            if (w.Toolbar1->Button(i)->Visible() && !w.Toolbar1->Button(i)->Key().isEmpty()) shown << w.Toolbar1->Button(i)->Key();
        EXPECT_EQ(shown, (QStringList{"Close", "Consulta", "Find", "Asc", "Desc"}));

        w.GridBrowserToolbar(w.Toolbar1->Button("Find"));
        EXPECT_EQ(w.txtDataInicial->Text(), "01/03/2024");
        EXPECT_EQ(w.txtDataFinal->Text(), "01/04/2024");
        // A day that does not exist: the message appears, the question stays open and the date can
        // be typed again.
        w.txtDataFinal->SetText("31/02/2024");
        testsupport::Click(w.cmdOK);
        EXPECT_EQ(boxes_.Texts().value(0), QString::fromUtf8("Data Inválida - Digite Novamente"));
        EXPECT_TRUE(w.fraLocalizar->isVisibleTo(&w));
        w.txtDataFinal->SetText("31/03/2024");
        testsupport::Click(w.cmdOK);
        EXPECT_FALSE(w.fraLocalizar->isVisibleTo(&w));
        EXPECT_TRUE(w.ShowsPeriod());
        EXPECT_EQ(w.VS->MaxRows(), 2);
        EXPECT_EQ(w.VS->CellText(1, 2), "Charlie");

        // Consulta on Charlie: the editor gets his segurados row; its closing rebuilds the list.
        w.VS->SetActiveCell(1, 2);
        w.GridBrowserToolbar(w.Toolbar1->Button("Consulta"));
        EXPECT_EQ(edited, QStringList{"Charlie/Charlie"});
        // Called directly in place of the return from the editor. It drops the period and shows
        // all three parties again.
        w.Reactivate();
        EXPECT_FALSE(w.ShowsPeriod());
        EXPECT_EQ(w.VS->MaxRows(), 3);
        w.Unload();
    }
    // 10001 rows ask first; Cancel closes the window.
    QList<QList<Value>> many;
    // 9998 new parties and the three existing ones make 10001. The mailboxes run from 50000000 to
    // 50009997, so none repeats an existing one.
    for (int i = 0; i < 9998; ++i) many.append({QString("5%1").arg(i, 7, 10, QChar('0')), "1", QString("P%1").arg(i)});
    MainConnection.WriteRows("segurados", {"sg_cxpostal", "sg_cgc_averbacao", "sg_fantasia"}, many);
    // Cleared first, so that index 0 is the large-result question and not the earlier date
    // message. The answer is queued before the window opens, because the box appears while the
    // list is being filled.
    boxes_.Clear();
    boxes_.Answer(platform::vbCancel);
    frmSegCnx w;
    w.ShowForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes_.Texts().isEmpty(); }, 10000));
    EXPECT_EQ(boxes_.Texts().value(0), SegCnxFillQuestion(10001));
    EXPECT_EQ(boxes_.Shown().value(0).title, "Alerta");
    // Closing after Cancel may take a few more events, so the test waits for the window to go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000));
    // Removes the opener, which would otherwise keep a reference to the destroyed list "edited"
    // for any later test.
    frmSegCnx::SetEditorOpener({});
}

// Each TEST_P runs once per kind, with the kind's name as suffix; the plain TEST on the statements
// runs once.
INSTANTIATE_TEST_SUITE_P(Kinds, SegCnxTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });
