// The export windows' database work on PostgreSQL and the SQLite file: the lists a user
// may see, the settings kept in the parameters row, the clean-up's deletes with their
// audit row, the risk-management summary and the export requests.
#include "CleanupLogic.h"
#include "AverbacaoRows.h"
#include "ExportLogic.h"
#include "ExportRequests.h"
#include "Globals.h"
#include "RiskExportLogic.h"
#include "ReportsFixture.h"

using reports::DeleteDocuments;
using reports::DeleteParty;
using reports::DocumentCleanup;
using reports::ExportSettings;
using reports::FindRequest;
using reports::InsuredGroup;
using reports::InsuredParty;
using reports::LastExportText;
using reports::LoadExportRequests;
using reports::LoadExportSettings;
using reports::PartyEntry;
using reports::QueryRiskSummary;
using reports::RequestFilter;
using reports::RequestsOutcome;
using reports::RiskPartyRow;
using reports::RiskSummary;
using reports::RowsOfDay;
using reports::SaveExportSettings;
using reports::SearchColumnOf;
using reports::SplitRequestArgument;
using reports::VisibleGroups;
using reports::VisibleParties;

using namespace reportstest;
using platform::Value;

namespace {

// Each party becomes the text PartyEntry builds: the name padded to 15 characters, a dash and the
// mailbox. Bravo gives five letters, ten spaces and -40022222, so the expected strings below need
// their exact number of spaces.
QStringList Entries(const QList<InsuredParty>& parties) {
    QStringList l;
    for (const InsuredParty& p : parties) l << PartyEntry(p);
    return l;
}

// The order of the groups is kept, so comparing the result with a list checks the sorting of
// VisibleGroups as well as its selection.
QStringList Codes(const QList<InsuredGroup>& groups) {
    QStringList l;
    for (const InsuredGroup& g : groups) l << g.code;
    return l;
}

// The empty subclass only gives these tests a suite name of their own, which the instantiation
// below refers to.
class LogicDbTest : public ReportsTest {};

// The restriction applies when the last argument is "S" and the user is not BASE. For ana it keeps
// the one party she has a right to, and a group appears only if all its parties are hers.
TEST_P(LogicDbTest, ARestrictedUserSeesHisPartiesAndOnlyTheGroupsWhollyHis) {
    const QList<InsuredParty> all = VisibleParties(Db(), "BASE", "S");
    ASSERT_EQ(all.size(), 3);
    EXPECT_TRUE(Entries(all).contains("Agro           -40011111"));
    EXPECT_TRUE(Entries(all).contains("               -40033333"));
    // The expected order is not that of the codes, so sorting the groups by code would fail here.
    EXPECT_EQ(Codes(VisibleGroups(Db(), "BASE", "S")), (QStringList{"00000002", "00000003", "00000001"}));
    EXPECT_EQ(VisibleParties(Db(), "ana", "N").size(), 3);  // the restriction off

    EXPECT_EQ(Entries(VisibleParties(Db(), "ana", "S")), QStringList{"Bravo          -40022222"});
    EXPECT_EQ(Codes(VisibleGroups(Db(), "ana", "S")), QStringList{"00000001"});
    EXPECT_TRUE(VisibleParties(Db(), "Ana", "S").isEmpty());  // names compare exactly
    // The quotes in this name must reach the database as part of a value. Pasted into the SQL text
    // they would make the condition true and the list would no longer be empty.
    EXPECT_TRUE(VisibleParties(Db(), "x' or '1'='1", "S").isEmpty());
}

// Backslashes turn into slashes on the way through, while the converter comes back exactly as
// given. The first save passes no converter and must still store the folder.
TEST_P(LogicDbTest, TheFolderIsKeptWithSlashesAndTheConverterAsListed) {
    SaveExportSettings(Db(), "C:\\EXPORT\\RISCO", nullptr);
    EXPECT_EQ(LoadExportSettings(Db()).folder, "C:/EXPORT/RISCO");
    const QString converter = "P_Cnv-MERVAN-03";
    SaveExportSettings(Db(), "/srv/saída", &converter);
    const ExportSettings s = LoadExportSettings(Db());
    EXPECT_EQ(s.folder, "/srv/saída");
    EXPECT_EQ(s.converter, converter);
}

// Documents 1 and 2 lie on the two ends of the period and must go, which shows that both days are
// included. Documents 3, 4 and 5 each miss one condition (date, line of insurance, party) and must
// stay.
TEST_P(LogicDbTest, DeletesDocumentsByPeriodPartyAndLineWithOneAuditRow) {
    const QDateTime inc(QDate(2024, 3, 1), QTime(10, 0));
    InsertDocument("40011111", "11111111000111", "1", {2024, 3, 1}, inc);           // first day
    InsertDocument("40011111", "11111111000111", "2", {2024, 3, 31}, inc);          // last day
    InsertDocument("40011111", "11111111000111", "3", {2024, 4, 1}, inc);           // after
    InsertDocument("40011111", "11111111000111", "4", {2024, 3, 10}, inc, "21");    // another line
    InsertDocument("40022222", "22222222000122", "5", {2024, 3, 10}, inc);          // another party
    // This row in the second table belongs to document 1. The same call has to remove it too, or
    // the count of averbacao2 below would stay at 1.
    dbtest::InsertEndorsement(Db(),
                              {{"av_serie", "1"}, {"av_numero", "1"}, {"av_cgc", "11111111000111"},
                               {"av_cxpostal", "40011111"}, {"av_dt_emb", QDate(2024, 3, 1)}, {"av_ramo", "54"}},
                              "averbacao2");
    const QDateTime now(QDate(2024, 4, 2), QTime(9, 41, 37));

    DocumentCleanup c{{2024, 3, 1}, {2024, 3, 31}, "11111111000111", "40011111", "54"};
    ASSERT_EQ(DeleteDocuments(Db(), "BASE", c, now), "");
    EXPECT_EQ(Count("select count(*) from averbacao"), 3);
    EXPECT_EQ(Count("select count(*) from averbacao where av_numero in ('3', '4', '5')"), 3);
    EXPECT_EQ(Count("select count(*) from averbacao2"), 0);
    db::Recordset log = Db().Execute("select lg_usuario, lg_ocorrencia, lg_data_ult_atz from logdelecao");
    ASSERT_FALSE(log.Eof());
    EXPECT_EQ(log["lg_usuario"].ToString(), "BASE");
    EXPECT_EQ(log["lg_ocorrencia"].ToString(),
              "Deletou de: 2024-03-01 Até: 2024-03-31 CGC=11111111000111 CxPostal= 40011111 Ramo=54");
    // The audit time is kept to the minute: 09:41:37 is stored as 09:41.
    EXPECT_EQ(log["lg_data_ult_atz"].ToDateTime(), QDateTime(QDate(2024, 4, 2), QTime(9, 41)));
    log.Close();

    // A blank line of insurance sets no condition; a " 5" is compared as typed.
    const struct {
        DocumentCleanup cleanup;
        QString text;
        // Documents left in averbacao after the case. The cases share one set of data and run in
        // order: the first two match nothing and leave 3, then the period up to 1 April takes
        // documents 3, 4 and 5 together.
        qint64 left;
    } more[] = {
        {{{2024, 3, 1}, {2024, 3, 31}, "", "", " 5"}, "Deletou de: 2024-03-01 Até: 2024-03-31 Ramo= 5", 3},
        {{{2024, 4, 1}, {2024, 3, 1}, "", "", ""}, "Deletou de: 2024-04-01 Até: 2024-03-01", 3},
        {{{2024, 3, 1}, {2024, 4, 1}, "", "", "  "}, "Deletou de: 2024-03-01 Até: 2024-04-01", 0},
    };
    for (const auto& m : more) {
        ASSERT_EQ(DeleteDocuments(Db(), "BASE", m.cleanup, now), "");
        EXPECT_EQ(Count("select count(*) from averbacao"), m.left) << m.text.toStdString();
        // An audit row is written even when nothing was deleted, as with the reversed period. Each
        // case has a different text, so a count of 1 means exactly one row for its call.
        EXPECT_EQ(Count("select count(*) from logdelecao where lg_ocorrencia = '" + m.text + "'"), 1)
            << m.text.toStdString();
    }
}

// A party is identified by mailbox and company number together, so document 2 stays although it
// shares the mailbox. No period applies: the document of 2010 goes with its party. The row in
// ususegurado survives the deletion.
TEST_P(LogicDbTest, DeletesAPartyWithItsDocumentsAndLeavesItsRights) {
    const QDateTime inc(QDate(2024, 3, 1), QTime(10, 0));
    InsertDocument("40022222", "22222222000122", "1", {2010, 1, 1}, inc);
    InsertDocument("40022222", "99999999000199", "2", {2010, 1, 1}, inc);  // same mailbox, another company
    InsertDocument("40011111", "11111111000111", "3", {2010, 1, 1}, inc);
    const InsuredParty bravo{"Bravo", "40022222", "22222222000122", ""};
    ASSERT_EQ(DeleteParty(Db(), "BASE", bravo, QDateTime::currentDateTime()), "");
    EXPECT_EQ(Count("select count(*) from averbacao"), 2);
    EXPECT_EQ(Count("select count(*) from segurados where sg_cxpostal = '40022222'"), 0);
    EXPECT_EQ(Count("select count(*) from segurados"), 2);
    EXPECT_EQ(Count("select count(*) from ususegurado"), 1);
    EXPECT_EQ(Count("select count(*) from logdelecao where lg_ocorrencia = "
                    "'Deletou o segurado Bravo          -40022222 e todos os seus documentos'"),
              1);
}

// The deletes and the audit row form one transaction: if the audit row cannot be written, the
// documents must still be there. Both branches below end with one row in each table, so the
// closing counts serve both database kinds.
TEST_P(LogicDbTest, AFailingDeleteLeavesBothTablesAndTheLogUnchanged) {
    const QDateTime inc(QDate(2024, 3, 1), QTime(10, 0));
    InsertDocument("40011111", "11111111000111", "1", {2024, 3, 1}, inc);
    dbtest::InsertEndorsement(Db(),
                              {{"av_serie", "1"}, {"av_numero", "1"}, {"av_cgc", "11111111000111"},
                               {"av_cxpostal", "40011111"}, {"av_dt_emb", QDate(2024, 3, 1)}},
                              "averbacao2");
    // The audit row cannot be written: an occurrence longer than its column, made so by a
    // user name that a too narrow column refuses.
    const QString user(40, 'U');
    const QString failure =
        DeleteDocuments(Db(), user, {{2024, 3, 1}, {2024, 3, 31}, "", "", ""}, QDateTime::currentDateTime());
    if (GetParam() == Kind::Access) {
        // The file database does not enforce widths: a table it lacks fails instead.
        EXPECT_EQ(failure, "");
        // The log table may go only after the first call, which needs it to succeed. That call
        // also deleted the documents, so both rows are inserted again before the second attempt.
        Db().ExecuteNonQuery("drop table logdelecao");
        InsertDocument("40011111", "11111111000111", "1", {2024, 3, 1}, inc);
        dbtest::InsertEndorsement(Db(),
                                  {{"av_serie", "1"}, {"av_numero", "1"}, {"av_cgc", "11111111000111"},
                                   {"av_cxpostal", "40011111"}, {"av_dt_emb", QDate(2024, 3, 1)}},
                                  "averbacao2");
        const QString again =
            DeleteDocuments(Db(), "BASE", {{2024, 3, 1}, {2024, 3, 31}, "", "", ""}, QDateTime::currentDateTime());
        EXPECT_TRUE(again.startsWith("Erro: ")) << again.toStdString();
    } else {
        EXPECT_TRUE(failure.startsWith("Erro: ")) << failure.toStdString();
        EXPECT_EQ(Count("select count(*) from logdelecao"), 0);
    }
    EXPECT_EQ(Count("select count(*) from averbacao"), 1);
    EXPECT_EQ(Count("select count(*) from averbacao2"), 1);
    // The error path has to roll back, not just return its message. A transaction left open would
    // carry over into the next work on this connection.
    EXPECT_FALSE(Db().InTransaction());
}

// A document waits when its flag is blank or N and it was included in 2009 or later. The first
// query runs before any document exists, to get the text for a missing last export.
TEST_P(LogicDbTest, TheRiskSummaryCountsWhatWaitsPerDayAndParty) {
    EXPECT_EQ(LastExportText(QueryRiskSummary(Db(), CurrentDbKind(), "BASE", "S").lastExport),
              "Útima 'Data de Inclusão' exportada inexistente.");
    const QDate d1(2024, 2, 10), d2(2024, 1, 31);
    int n = 0;
    // The running number keeps the documents distinct. Their shipment date is the same throughout,
    // so the days in the summary can come only from the inclusion time.
    auto doc = [&](const char* mailbox, const char* company, const QDateTime& inc, const char* flag = "") {
        InsertDocument(mailbox, company, QString::number(++n), d1, inc, "54", flag);
    };
    doc("40011111", "11111111000111", {d1, QTime(8, 0)});
    doc("40011111", "11111111000111", {d1, QTime(23, 59)}, "N");
    doc("40099999", "11111111000111", {d1, QTime(9, 0)});          // same CNPJ, another mailbox: no party
    doc("40022222", "22222222000122", {d2, QTime(12, 0)});         // an earlier day, later day of month
    doc("40022222", "22222222000122", {QDate(2008, 12, 31), QTime(23, 0)});  // before 2009
    doc("40022222", "22222222000122", {QDate(2024, 3, 5), QTime(14, 30, 15)}, "S");  // exported

    const RiskSummary s = QueryRiskSummary(Db(), CurrentDbKind(), "BASE", "S");
    // The time shown is the inclusion time of the exported document, seconds included, and not the
    // moment of the export.
    EXPECT_EQ(LastExportText(s.lastExport).toStdString(),
              "Última EXPORTAÇÃO foi para docs incluidos até 05/03/2024 14:30:15.");
    ASSERT_EQ(s.days.size(), 2);
    // Days are ordered by full date. By day of the month alone, 10 February would come before 31
    // January.
    EXPECT_EQ(s.days[0].day, d2);
    EXPECT_EQ(s.days[0].count, 1);
    EXPECT_EQ(s.days[1].day, d1);
    EXPECT_EQ(s.days[1].count, 3);
    EXPECT_EQ(s.total, 4);
    const QList<RiskPartyRow> rows = RowsOfDay(s, d1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, "Agro");
    EXPECT_EQ(rows[0].count, 2);
    EXPECT_EQ(rows[0].mailbox, "40011111");
    // A document whose mailbox and company match no party still counts, in a row of its own under
    // this name. Without it the rows of the day would add up to 2 instead of 3.
    EXPECT_EQ(rows[1].name, "Não Localizado");
    EXPECT_EQ(rows[1].mailbox, "40099999");

    // Ana's right covers Bravo only, so the day with nothing but other parties' documents
    // disappears from her list altogether.
    const RiskSummary ana = QueryRiskSummary(Db(), CurrentDbKind(), "ana", "S");
    ASSERT_EQ(ana.days.size(), 1);
    EXPECT_EQ(ana.days[0].day, d2);
    EXPECT_EQ(ana.total, 1);
    EXPECT_EQ(ana.parties.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LogicDbTest, ::testing::ValuesIn(BothKinds()), KindParamName);

// The requests table exists on PostgreSQL only.
class RequestsDbTest : public ReportsTest {
protected:
    // An invalid argument or time is stored as NULL. Leaving out the last time gives a request
    // that was started but not finished; leaving out both, one still waiting.
    void Request(const QVariant& argument, const QDateTime& entered, const QDateTime& started = {},
                 const QDateTime& finished = {}) {
        auto stamp = [](const QDateTime& t) { return t.isValid() ? Value(t) : Value::Null(); };
        Db().ExecuteNonQuery("insert into tabsemaforocnvbramo (tsc_parametro, tsc_dt_inc, tsc_dt_inicio, tsc_dt_fim) "
                             "values (?, ?, ?, ?)",
                             {argument.isNull() ? Value::Null() : Value(argument.toString()), stamp(entered),
                              stamp(started), stamp(finished)});
    }
};

// With today at 30 April, the window opens on 31 March at 00:00. The request entered one minute
// earlier is left out, so four of the five remain.
TEST_P(RequestsDbTest, ListsTheLastThirtyDaysSplitAndFiltered) {
    const QDate today(2024, 4, 30);
    const QDateTime t(QDate(2024, 4, 20), QTime(10, 5, 7));
    Request("1;01/03/2024;31/03/2024;;C:\\Exp;40011111;11111111000111;1;1", t, t.addSecs(60), t.addSecs(120));
    Request("2;01/02/2024;29/02/2024;GRUPO1;x;40022222; 22222222000122 ;0;0;extra;more", t.addSecs(5), t.addSecs(60));
    Request(QVariant(), t.addSecs(10));
    Request("1;01/01/2024", QDateTime(QDate(2024, 3, 30), QTime(23, 59)));  // 31 days ago
    Request("1;01/01/2024", QDateTime(QDate(2024, 3, 31), QTime(0, 0)));    // 30 days ago

    RequestsOutcome all = LoadExportRequests(Db(), RequestFilter::All, today, "BASE", "S");
    ASSERT_EQ(all.rows.size(), 4);
    EXPECT_EQ(all.rows[0][0], "TODOS");  // the one of 31 March, oldest first
    EXPECT_EQ(all.rows[1], (QStringList{"TODOS", "11111111000111", "40011111", "20/04/2024 10:05:07", "SIM",
                                        "20/04/2024 10:06:07", "20/04/2024 10:07:07", "01/03/2024", "31/03/2024",
                                        "NÃO", "SIM", "SIM"}));
    // A start time alone does not make a request processed. The spaces around the company number
    // are kept, and the fields after the ninth are dropped.
    EXPECT_EQ(all.rows[2], (QStringList{"GRUPO1", " 22222222000122 ", "40022222", "20/04/2024 10:05:12", "NÃO",
                                        "20/04/2024 10:06:07", "", "01/02/2024", "29/02/2024", "SIM", "NÃO", "NÃO"}));
    EXPECT_EQ(all.rows[3], (QStringList{"TODOS", "", "", "20/04/2024 10:05:17", "NÃO", "", "", "", "", "NÃO", "NÃO",
                                        "NÃO"}));
    // Only the finish time decides: the request that was started but has no end counts among the
    // three not processed.
    EXPECT_EQ(LoadExportRequests(Db(), RequestFilter::Processed, today, "BASE", "S").rows.size(), 1);
    EXPECT_EQ(LoadExportRequests(Db(), RequestFilter::NotProcessed, today, "BASE", "S").rows.size(), 3);

    // A restricted user sees the requests of his parties only; one without any, a message.
    const RequestsOutcome ana = LoadExportRequests(Db(), RequestFilter::All, today, "ana", "S");
    // Her request is found although the company number in its argument stands between spaces.
    ASSERT_EQ(ana.rows.size(), 1);
    EXPECT_EQ(ana.rows[0][0], "GRUPO1");
    const RequestsOutcome bia = LoadExportRequests(Db(), RequestFilter::All, today, "bia", "S");
    EXPECT_TRUE(bia.rows.isEmpty());
    EXPECT_EQ(bia.message,
              "Nenhum segurado selecionado para o seu usuário. Contate o Administrador do sistema na sua empresa.");

    // The search: case kept, from the row after the last hit, again from row 1 after a miss.
    const int cnpj = SearchColumnOf("CNPJ segurado");
    // Columns count from 1, and 0 means that the heading cannot be searched.
    EXPECT_EQ(cnpj, 2);
    EXPECT_EQ(SearchColumnOf("Fim Proc."), 0);
    // Rows count from 1 as well. The last argument is the row of the previous hit, 0 for a new
    // search, and a result of 0 means nothing was found.
    EXPECT_EQ(FindRequest(all.rows, 1, "TODOS", 0), 1);
    EXPECT_EQ(FindRequest(all.rows, 1, "TODOS", 1), 2);
    EXPECT_EQ(FindRequest(all.rows, 1, "TODOS", 2), 4);  // the last row is examined
    EXPECT_EQ(FindRequest(all.rows, 1, "TODOS", 4), 1);  // a hit on the last row starts again
    EXPECT_EQ(FindRequest(all.rows, 1, "todos", 0), 0);
    // Part of a cell is enough for a hit: 2222 is found inside the company number of row 3.
    EXPECT_EQ(FindRequest(all.rows, cnpj, "2222", 2), 3);
    EXPECT_EQ(FindRequest({}, 1, "X", 0), 0);
}

// There are nine fields whatever the input: missing ones are empty, surplus ones are cut. Code
// that reads the fields by position can therefore do so without checking the length first.
TEST(RequestArgument, SplitsIntoNineFields) {
    EXPECT_EQ(SplitRequestArgument("a;b"), (QStringList{"a", "b", "", "", "", "", "", "", ""}));
    EXPECT_EQ(SplitRequestArgument(""), QStringList(9, QString()));
    EXPECT_EQ(SplitRequestArgument("1;2;3;4;5;6;7;8;9;10"), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(SplitRequestArgument(";;;;;;;;"), QStringList(9, QString()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RequestsDbTest, ::testing::Values(Kind::PostgreSql), KindParamName);

} // namespace
