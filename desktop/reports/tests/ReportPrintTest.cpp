// The print action: for each kind, totalling option, "Agrupa por CNPJ" and database kind,
// the request it gives the report output (template, selection formula, formula values,
// sort entries), the period checks, and for a few choices the PDF's lines themselves.
#include "ReportRunFixture.h"

#include "EndorsementReports.h"
#include "Globals.h"
#include "ReportPrint.h"

#include <QFile>
#include <QRegularExpression>

using mainwin::InsuredRestriction;

namespace {

using reports::InsuredChoice;
using reports::IntlChoice;
using reports::PrintInput;
using reports::ReportKind;
using reports::Totalling;

// The selection formula that Input's period, December 2026, must produce by shipment date. Both
// end days are included and movement type 5 is left out. It is compared as text, so even the mixed
// case of the field names matters.
const QString kPeriodShip = QStringLiteral(
    "{Averbacao_Consulta.av_dt_Emb} >= date(2026,12,01) and {Averbacao_Consulta.av_dt_Emb} <= date(2026,12,31) and "
    "{Averbacao_Consulta.AV_Tipo_Movto}<>'5'");
// The same period by emission date, for the cases with byShipment off.
const QString kPeriodEmis = QStringLiteral(
    "{Averbacao_Consulta.av_data_emissao} >= date(2026,12,01) and {Averbacao_Consulta.av_data_emissao} <= "
    "date(2026,12,31) and {Averbacao_Consulta.AV_Tipo_Movto}<>'5'");

// Builds the expected sort entries: AV_Serie becomes +{Averbacao_Consulta.AV_Serie}, where the
// plus sign asks for ascending order. The order of the columns is the order of sorting.
QStringList Sorts(const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns) out << "+{Averbacao_Consulta." + c + "}";
    return out;
}

// Tests look at a print in two ways: Record returns the requests handed to the report output,
// Drawn the text of the finished PDF. Both go through PrintReport with the same context.
class PrintAction : public ReportRunTest {
protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        // A failed assertion or a skip in the base SetUp ends only that function, so it has to be
        // checked here before going on.
        if (HasFailure() || IsSkipped()) return;
        reports::RegisterEndorsementReports();
    }
    // Fills in only the kind, the totalling and the period. Tests that leave byShipment alone rely
    // on its default, which selects by shipment date.
    PrintInput Input(ReportKind kind, Totalling totalling) const {
        PrintInput in;
        in.kind = kind;
        in.totalling = totalling;
        in.startText = "01/12/2026";
        in.endText = "31/12/2026";
        return in;
    }
    // Built anew for every print from the current user and restriction, so a LogOn between two
    // prints takes effect on the second.
    reports::PrintContext Context() {
        reports::PrintContext cx;
        cx.cn = &MainConnection;
        cx.kind = OnPg() ? DbKind::PostgreSql : DbKind::Access;
        // Both conditions are needed: BASE is never limited, and nobody is while the restriction
        // is off.
        cx.limited = CurrentUser != "BASE" && InsuredRestriction == "S";
        cx.user = CurrentUser;
        // A fixed clock makes the printed time predictable: 05/01/27-09:07 in the national
        // reports, 05/01/2027 09:07:03 in the international one.
        cx.now = QDateTime(QDate(2027, 1, 5), QTime(9, 7, 3));
        cx.programFolder = "/opt/mervan/";
        cx.dataSource = "MERVAN";
        cx.dbUser = "mervan";
        return cx;
    }
    QList<platform::ReportRequest> Record(const PrintInput& in) {
        // The recorder has to exist before PrintReport runs, or there would be nothing to collect
        // the requests. A refused print leaves the list empty.
        platform::RecordedReports recorded;
        platform::ReportControl control;
        reports::PrintReport(control, in, Context());
        return recorded.Runs();
    }
    // The report drawn to PDF, as pdftotext reads it.
    QString Drawn(const PrintInput& in) {
        platform::ReportControl control;
        reports::PrintReport(control, in, Context());
        // No PDF gives an empty text, which would pass any check that something is absent. The
        // tests therefore also look for something each drawn text must contain.
        if (control.LastPdf().isEmpty()) return QString();
        const QString text = testsupport::PdfText(control.LastPdf());
        // The file is removed once its text has been read, so that prints do not pile up.
        QFile::remove(control.LastPdf());
        return text;
    }
};

TEST_P(PrintAction, TemplatesFormulasValuesAndSortsByChoice) {
    // Template names start with S_ on the file database and have no prefix on PostgreSQL. Own
    // transport is the exception in the table: it has S_ on both.
    const QString p = OnPg() ? "" : "S_";
    struct Case {
        const char* what;
        ReportKind kind;
        Totalling totalling;
        bool ticked;
        bool byShipment;
        // In the order of printing; the summary by Ramo needs two reports from one action.
        QStringList templates;
        QString formula;
        QStringList sorts;
    };
    // The names are written out because they follow no single rule. Ticking the company grouping
    // drops _CXP for Geral but not for Tipo Docto or Outras Taxas, and the letter case varies
    // between templates.
    const QList<Case> cases = {
        {"Geral", ReportKind::Analytic, Totalling::Geral, false, true, {p + "new_MERVANANALGERAL_CXP.rpt"}, kPeriodShip,
         Sorts({"AV_Serie", "AV_Numero"})},
        {"Geral ticked", ReportKind::Analytic, Totalling::Geral, true, true, {p + "new_MERVANANALGERAL.rpt"}, kPeriodShip,
         Sorts({"AV_Serie", "AV_Numero"})},
        {"Cancelados", ReportKind::Analytic, Totalling::Cancelado, false, false, {p + "new_MERVANANALGERAL_CANC_CXP.rpt"},
         kPeriodEmis + " and ToText({Averbacao_Consulta.av_data_can_kvl}) <> '' ", Sorts({"AV_Serie", "AV_Numero"})},
        {"Tipo Docto ticked", ReportKind::Analytic, Totalling::GeralTpDocto, true, true,
         {p + "NEW_mervananalgeralTpDoc_CXP.rpt"}, kPeriodShip,
         Sorts({"AV_Serie", "AV_Numero", "AV_Tipo_Docto", "AV_Data_Emissao"})},
        {"Origem", ReportKind::Analytic, Totalling::Origem, false, true, {p + "new_MERVANANALORDEST_CXP.rpt"}, kPeriodShip,
         Sorts({"AV_Origem", "AV_Destino", "AV_Serie", "AV_Numero", "av_destino_complem"})},
        {"Outras Taxas", ReportKind::Analytic, Totalling::OutrasTaxas, true, true, {p + "NEW_mervananalgeralTX_CXP.rpt"},
         kPeriodShip, Sorts({"AV_Serie", "AV_Numero"})},
        {"summary Origem", ReportKind::Summary, Totalling::Origem, true, true, {p + "new_MervanResumo.rpt"}, kPeriodShip,
         Sorts({"AV_Origem", "AV_Destino"})},
        {"summary Cliente clears the tick", ReportKind::Summary, Totalling::Cliente, true, true,
         {p + "new_MervanResucliente.rpt"}, kPeriodShip, Sorts({"AV_Transportadora"})},
        {"summary Ramo, two reports", ReportKind::Summary, Totalling::Ramo, false, true,
         {p + "new_nwComplMervanResumoRamo_CXP.rpt", p + "new_nwMervanResumoRamo_CXP.rpt"}, kPeriodShip,
         Sorts({"AV_Ramo", "AV_Origem", "AV_Destino"})},
        {"summary Ramo ticked", ReportKind::Summary, Totalling::Ramo, true, true,
         {p + "new_nwcomplmervanresumoramo_CXP.rpt", p + "new_nwMervanResumoRamo.rpt"}, kPeriodShip,
         Sorts({"AV_Ramo", "AV_Origem", "AV_Destino"})},
        {"own transport on every kind", ReportKind::Summary, Totalling::TranspProp, false, true,
         {"S_new_nwMervanResuTProp_CXP.rpt"}, kPeriodShip, Sorts({"av_trans_proprio"})},
    };
    for (const Case& c : cases) {
        PrintInput in = Input(c.kind, c.totalling);
        in.groupByCompany = c.ticked;
        in.byShipment = c.byShipment;
        const QList<platform::ReportRequest> runs = Record(in);
        QStringList templates;
        for (const platform::ReportRequest& r : runs) templates << r.TemplateName();
        EXPECT_EQ(templates, c.templates) << c.what;
        // The comparison above has already reported a missing run; going on would call last() on
        // an empty list.
        if (runs.isEmpty()) continue;
        // Where an action prints two reports, the template names of both are checked but the
        // remaining properties only on the last one.
        const platform::ReportRequest& r = runs.last();
        EXPECT_EQ(r.reportFileName, "/opt/mervan/rpt/" + c.templates.last()) << c.what;
        EXPECT_EQ(r.selectionFormula, c.formula) << c.what;
        EXPECT_EQ(r.sortFields, c.sorts) << c.what;
        // The formulas are compared by position, so the empty third entry is part of the
        // expectation.
        EXPECT_EQ(r.formulas, (QStringList{"DataInicial ='01/12/2026'", "DataFinal ='31/12/2026'", "",
                                          c.byShipment ? "Filtro = 'Por data de Embarque ' "
                                                       : QString::fromUtf8("Filtro = 'Por data de Emissão ' "),
                                          "Hora = '05/01/27-09:07'"}))
            << c.what;
        EXPECT_EQ(r.connect, "DSN=MERVAN;UID=mervan") << c.what;
    }
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();
}

// Party keys arrive as company,mailbox, but the formula compares mailbox and company joined
// without a separator: 11111111000111,40011111 becomes 4001111111111111000111. A quote inside a
// value is doubled, or it would end the text in the formula too early.
TEST_P(PrintAction, InsuredConditionsQuoteTheirValuesAndLimitedUsersSeeTheirOwn) {
    AddGroup("00000007", "Dois", "BASE", {{"40011111", "11111111000111"}, {"4002'222", "22222222000122"}});
    AddGroup("00000008", "Vazio", "BASE", {});
    Grant("ANA", "40011111", "11111111000111");
    struct Case {
        const char* what;
        const char* user;
        InsuredChoice choice;
        // For the group without members the condition stays, with an empty list. Leaving it out
        // would select the documents of every party.
        QString group;
        QString condition;
    };
    const QList<Case> cases = {
        {"Segurados", "BASE", InsuredChoice::Segurados, "",
         "{Averbacao_Consulta.AV_CGC}='11111111000111' And  {Averbacao_Consulta.AV_CxPostal}='4001''111' And "},
        {"group of two", "BASE", InsuredChoice::Grupo, "00000007",
         "{Averbacao_Consulta.av_cxpostalcgc} in ['4001111111111111000111','4002''22222222222000122'] and "},
        {"group cut for a limited user", "ANA", InsuredChoice::Grupo, "00000007",
         "{Averbacao_Consulta.av_cxpostalcgc} in ['4001111111111111000111'] and "},
        {"group without members", "BASE", InsuredChoice::Grupo, "00000008",
         "{Averbacao_Consulta.av_cxpostalcgc} in [] and "},
        {"all for BASE", "BASE", InsuredChoice::Todos, "", ""},
        {"all for a limited user: his list", "ANA", InsuredChoice::Hidden, "",
         "{Averbacao_Consulta.av_cxpostalcgc} in ['4001111111111111000111','4003333333333333000133'] and "},
    };
    for (const Case& c : cases) {
        // The user has to change before Record, whose context reads the current user. The
        // restriction is on for BASE too, which shows that it does not touch him.
        LogOn(c.user, "S");
        PrintInput in = Input(ReportKind::Analytic, Totalling::Geral);
        in.insured = c.choice;
        // Only the first two parts of the choice appear in the condition; the third company number
        // must not.
        in.chosenCgc = "11111111000111,4001'111,99999999000199";
        in.groupCode = c.group;
        // These keys matter only in the last case, the limited user without a choice. The other
        // cases carry them too and must ignore them. Text after the second comma is not used.
        in.insuredKeys = {"11111111000111,40011111,", "33333333000133,40033333,x"};
        const QList<platform::ReportRequest> runs = Record(in);
        // Must stop the test, because the next line reads the first run.
        ASSERT_EQ(runs.size(), 1) << c.what;
        EXPECT_EQ(runs[0].selectionFormula, c.condition + kPeriodShip) << c.what;
    }
}

// The choice and byBroker pick the template, byShipment picks the date column. There are no sort
// entries, and unlike the national formulas these have no condition on the movement type.
TEST_P(PrintAction, InternationalRequests) {
    struct Case {
        const char* what;
        IntlChoice choice;
        bool byBroker;
        bool byShipment;
        // The trailing underscore is needed because template is a C++ keyword.
        QString template_;
        QString formula;
        QStringList boxes;
    };
    const QString saida = "{consulta_avirelat.avi_dt_saida} >= date(2026,12,01) and {consulta_avirelat.avi_dt_saida} <= "
                          "date(2026,12,31)";
    const QString desemb = "{consulta_avirelat.avi_dt_desembaraco} >= date(2026,12,01) and "
                           "{consulta_avirelat.avi_dt_desembaraco} <= date(2026,12,31)";
    const QList<Case> cases = {
        {"broker", IntlChoice::Despachante, false, true, "AVIDespachanteXImportador.rpt",
         "{consulta_avirelat.des_cnpj_cpf}='55555555000155' and " + saida, {}},
        {"importer by broker, clearance", IntlChoice::Importador, true, false, "AVIImportadorDespachante.rpt",
         "{consulta_avirelat.imp_cnpj_cpf}='55555555000155' and " + desemb, {reports::kClearanceNotice}},
        {"every importer", IntlChoice::Todos, false, true, "AVIImportador.rpt", saida, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since the whole list of messages is compared and an earlier
        // notice would still be in it.
        boxes_.Clear();
        PrintInput in = Input(ReportKind::International, Totalling::Geral);
        in.intl = c.choice;
        in.byBroker = c.byBroker;
        in.byShipment = c.byShipment;
        // The entry is a number, a dash and a name. The formula must hold the number alone,
        // without the spaces around it: 55555555000155.
        in.brokerOrImporter = " 55555555000155 -Porto Seco";
        const QList<platform::ReportRequest> runs = Record(in);
        ASSERT_EQ(runs.size(), 1) << c.what;
        EXPECT_EQ(runs[0].TemplateName(), c.template_) << c.what;
        EXPECT_EQ(runs[0].selectionFormula, c.formula) << c.what;
        EXPECT_TRUE(runs[0].sortFields.isEmpty()) << c.what;
        EXPECT_EQ(runs[0].formulas, (QStringList{"DataInicial ='01/12/2026'", "DataFinal ='31/12/2026'",
                                                "Hora ='05/01/2027 09:07:03'", QString::fromUtf8("Filtro ='Data de saída'")}))
            << c.what;
        EXPECT_EQ(boxes_.Texts(), c.boxes) << c.what;
    }
    // With no broker or importer chosen, the print is refused with one message and no request is
    // made.
    for (IntlChoice choice : {IntlChoice::Despachante, IntlChoice::Importador}) {
        boxes_.Clear();
        PrintInput in = Input(ReportKind::International, Totalling::Geral);
        in.intl = choice;
        EXPECT_TRUE(Record(in).isEmpty());
        EXPECT_EQ(boxes_.Texts(),
                  QStringList{choice == IntlChoice::Despachante ? reports::kSelectBroker : reports::kSelectImporter});
    }
}

// By shipment date, 1 July 2007 is the earliest start accepted; by emission date the day before
// passes as well. Dates are read as day, month, year, so 12/25/2008 has no valid month. An end
// before the start is not refused and still prints.
TEST_P(PrintAction, PeriodChecks) {
    // An empty message means that the report must be printed.
    struct Case { const char* start; const char* end; bool byShipment; QString message; };
    const Case cases[] = {
        {"01/07/2007", "31/07/2007", true, ""},
        {"30/06/2007", "31/07/2007", true, reports::kStartTooEarly},
        {"30/06/2007", "31/07/2007", false, ""},
        {"12/25/2008", "31/12/2008", true, reports::kInvalidDate},
        {"31/02/2008", "31/03/2008", true, reports::kInvalidDate},
        {"01/12/2008", "__/__/____", true, reports::kInvalidDate},
        {"31/12/2008", "01/12/2008", true, ""},
    };
    for (const Case& c : cases) {
        boxes_.Clear();
        PrintInput in = Input(ReportKind::Analytic, Totalling::Geral);
        in.startText = c.start;
        in.endText = c.end;
        in.byShipment = c.byShipment;
        const int runs = Record(in).size();
        EXPECT_EQ(runs, c.message.isEmpty() ? 1 : 0) << c.start;
        EXPECT_EQ(boxes_.Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.start;
        // The title is read only where a message is expected; otherwise there is no box to take it
        // from.
        if (!c.message.isEmpty()) { EXPECT_EQ(boxes_.Shown()[0].title, reports::kInvalidDateTitle); }
    }
}

// Follows the selection through to the printed page. 000102 is dated on the last day of the period
// and must appear, and 000202, one day later, must not.
TEST_P(PrintAction, ThePdfListsExactlyTheSelectedEndorsements) {
    AddParty("40011111", "11111111000111", "Agro");
    AddParty("40022222", "22222222000122", "Bela");
    Add({"40011111", "11111111000111", "1", "000101", QDate(2026, 12, 3), 1500.5});
    Add({"40011111", "11111111000111", "2", "000102", QDate(2026, 12, 31), 250});
    Add({"40022222", "22222222000122", "1", "000201", QDate(2026, 12, 10), 99.99});
    Add({"40022222", "22222222000122", "1", "000202", QDate(2027, 1, 1), 10});                      // after the period
    Add({"40022222", "22222222000122", "1", "000203", QDate(2026, 12, 10), 10, "X", "01", "5"});  // a test movement
    Grant("ANA", "40022222", "22222222000122");

    const QString all = Drawn(Input(ReportKind::Analytic, Totalling::Geral));
    for (const char* n : {"000101", "000102", "000201"}) EXPECT_TRUE(all.contains(n)) << n << all.toStdString();
    for (const char* n : {"000202", "000203"}) EXPECT_FALSE(all.contains(n)) << n;
    EXPECT_TRUE(all.contains("Caixa Postal: 40011111")) << all.toStdString();
    // The sum of the three selected documents, 1500.50 + 250.00 + 99.99, in Brazilian notation.
    // Any further document would change it.
    EXPECT_TRUE(all.contains("1.850,49")) << all.toStdString();
    EXPECT_TRUE(all.contains("3 registro(s)"));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Período: 01/12/2026 a 31/12/2026")));

    LogOn("ANA", "S");
    PrintInput mine = Input(ReportKind::Analytic, Totalling::Geral);
    // For a limited user the keys given with the request decide what is printed.
    mine.insuredKeys = {"22222222000122,40022222,"};
    const QString his = Drawn(mine);
    EXPECT_TRUE(his.contains("000201")) << his.toStdString();
    for (const char* n : {"000101", "000102", "000202"}) EXPECT_FALSE(his.contains(n)) << n;
    // Without keys a limited user gets a report with no records, not one with everybody's.
    mine.insuredKeys.clear();
    const QString none = Drawn(mine);
    EXPECT_TRUE(none.contains("0 registro(s)")) << none.toStdString();
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();

    LogOn("BASE", "N");
    PrintInput summary = Input(ReportKind::Summary, Totalling::Origem);
    summary.groupByCompany = true;
    const QString sums = Drawn(summary);
    EXPECT_TRUE(sums.contains("CNPJ: 11111111000111")) << sums.toStdString();
    // The summary prints totals only, so no single document number may show up.
    EXPECT_FALSE(sums.contains("000101"));
    // Grouped by company, the 2 stands for Agro's two documents; counting across companies would
    // give 3.
    EXPECT_TRUE(sums.contains("Total SP (2)")) << sums.toStdString();
}


// Every report of every kind and totalling, drawn from the longest values its columns hold
// (a 20-character carrier, 15-digit company numbers, an 80-character remark, the
// international report's 50-character carrier, 60-character importer and 100-character
// broker) and the largest amounts (a line of 999.999.999,99, totals past a billion): no two
// words of a page overlap or leave it, each amount stands whole as one word, and the
// company numbers and amounts that must be read are there whole.
TEST_P(PrintAction, EveryReportKindKeepsItsTextsApartAndItsAmountsWhole) {
    const QString carrier = QString("TRANSPORTADORA LONGA");  // the column's 20 characters
    AddParty("40011111", "011111111000111", "FANTASIA LONGA1");
    AddParty("40022222", "022222222000122", "FANTASIA LONGA2");
    // The four numbers run from 999999999991 to 999999999994, filled to twelve digits with nines,
    // and the lines of insurance alternate between 21 and 54. Together the amounts make
    // 999.999.999,96.
    for (int i = 0; i < 4; ++i)
        Add({"40011111", "011111111000111", "SERIE", QString("%1").arg(i + 1, 12, 10, QChar('9')), QDate(2026, 12, 3 + i),
             249999999.99, carrier, "FIL01", "1", i % 2 ? "54" : "21"});
    Add({"40022222", "022222222000122", "SERIE", "999999999999", QDate(2026, 12, 9), 999999999.99, carrier, "FIL01", "1",
         "54"});
    // The cancellation date is needed for the report of cancelled documents, whose formula takes
    // only rows where it is filled.
    Db().ExecuteNonQuery("update averbacao set av_obs = ?, av_destino_complem = 'MG', av_txrcfdc = 'S', "
                         "av_tipo_docto = '1', av_trans_proprio = 'S', av_data_can_kvl = ?",
                         {QString("OBSERVACAO LONGA ").repeated(5).left(80), QDate(2026, 12, 20)});
    // The rows the international report reads, in a table of its view's name (the file
    // database cannot read the view).
    Db().ExecuteNonQuery("drop view if exists consulta_avirelat");
    // The inserts below name no columns, so the order here must match the order of their values.
    Db().ExecuteNonQuery("create table consulta_avirelat (des_cnpj_cpf varchar(15), imp_cnpj_cpf varchar(15), "
                         "avi_num_di varchar(12), avi_dt_desembaraco date, avi_dt_saida date, avi_transportador "
                         "varchar(50), avi_tot_impostos_rec decimal(15,2), avi_tot_merc decimal(15,2), imp_nome "
                         "varchar(60), des_razao varchar(100))");
    for (int i = 0; i < 3; ++i)
        Db().ExecuteNonQuery("insert into consulta_avirelat values ('055555555000155', '066666666000166', ?, ?, ?, ?, "
                             "999999999.99, 999999999.99, ?, ?)",
                             {QString("26/%1-9").arg(i, 7, 10, QChar('0')), QDate(2026, 12, 12 + i), QDate(2026, 12, 10 + i),
                              QString("TRANSPORTES RODOVIARIOS INTERNACIONAIS DE CARGAS S"),
                              QString("IMPORTADORA E EXPORTADORA DE MAQUINAS E EQUIPAMENTOS LTDA ME"),
                              QString("DESPACHOS ADUANEIROS DO PORTO SECO DE SANTOS LTDA ").repeated(2)});

    struct Case {
        ReportKind kind;
        Totalling totalling;
        IntlChoice intl;
        bool byBroker;
        QStringList whole;  // words that must stand whole
        // The default lets the cases that do not vary the grouping leave this member out.
        bool byCompany = false;
    };
    // The first line's emission and shipment dates, and its amount.
    const QStringList lines{"02/12/2026", "03/12/2026", "249.999.999,99", "999.999.999,99", "1.999.999.999,95"};
    QList<Case> cases;
    for (Totalling t : {Totalling::Geral, Totalling::GeralTpDocto, Totalling::GeralObs, Totalling::Origem,
                        Totalling::Cancelado, Totalling::Ramo, Totalling::OutrasTaxas, Totalling::Serie})
        for (bool byCompany : {false, true}) cases.append({ReportKind::Analytic, t, IntlChoice::Todos, false, lines, byCompany});
    for (Totalling t : {Totalling::Origem, Totalling::Ramo, Totalling::TranspProp, Totalling::Cliente, Totalling::TpMovto})
        cases.append({ReportKind::Summary, t, IntlChoice::Todos, false, {"1.999.999.999,95"}});
    // Each company's own total is expected here, 999.999.999,96 and 999.999.999,99, besides the
    // sum of both.
    cases.append({ReportKind::Statistic, Totalling::None, IntlChoice::Todos, false,
                  {"011111111000111", "022222222000122", "999.999.999,96", "999.999.999,99",
                   "1.999.999.999,95"}});
    for (auto [intl, byBroker] : {std::pair{IntlChoice::Todos, false}, std::pair{IntlChoice::Despachante, false},
                                  std::pair{IntlChoice::Importador, true}})
        cases.append({ReportKind::International, Totalling::Geral, intl, byBroker,
                      {"26/0000000-9", "999.999.999,99", "2.999.999.999,97"}});
    // One name for each report drawn: 16 analytic (eight totallings, each with and without
    // grouping), 6 summaries because Ramo prints two, 1 statistic and 3 international, 26 in all.
    // A new case above changes the count checked at the end.
    QStringList drawn;
    for (const Case& c : cases) {
        const std::string what =
            QString("kind %1 totalling %2 international %3").arg(int(c.kind)).arg(int(c.totalling)).arg(int(c.intl)).toStdString();
        PrintInput in = Input(c.kind, c.totalling);
        in.groupByCompany = c.byCompany;
        in.intl = c.intl;
        in.byBroker = c.byBroker;
        in.brokerOrImporter = c.intl == IntlChoice::Despachante ? " 055555555000155 -DESPACHOS" : " 066666666000166 -IMPORTADORA";
        // The requests are recorded first and then drawn one at a time, so that an action with two
        // reports has each of its PDFs examined.
        const QList<platform::ReportRequest> runs = Record(in);
        EXPECT_FALSE(runs.isEmpty()) << what << " " << boxes_.Texts().join("|").toStdString();
        for (const platform::ReportRequest& run : runs) {
            platform::ReportControl control;
            control.request = run;
            control.request.destination = platform::crptToFile;
            // Every report goes to the same file name, so its words have to be read before the
            // next one is printed.
            control.request.printFileName = home_.File("report.pdf");
            control.PrintReport();
            drawn << run.TemplateName();
            const testsupport::PdfWords words = testsupport::ReadPdfWords(control.LastPdf());
            const std::string report = what + " " + run.TemplateName().toStdString();
            // A PDF without words has nothing that could overlap and would pass the layout check.
            ASSERT_FALSE(words.words.isEmpty()) << report;
            const QStringList faults = testsupport::PdfLayoutFaults(words);
            EXPECT_TRUE(faults.isEmpty()) << report << ":\n" << faults.join("\n").toStdString();
            // The list holds whole words and contains looks for an equal one, so an amount that
            // was cut or split in two is not found.
            for (const QString& w : c.whole) EXPECT_TRUE(words.Texts().contains(w)) << report << ": " << w.toStdString();
            // Each line names its carrier (whole or cut with a mark).
            if (c.kind == ReportKind::Statistic) {
                // Two parties have documents, so two lines must name a carrier. Only the start of
                // the name is compared, since the rest may be cut.
                EXPECT_EQ(words.Texts().filter(QRegularExpression("^TRANSPORT")).size(), 2) << report;
            }
        }
    }
    // Every report class the print action reaches was drawn.
    EXPECT_EQ(drawn.size(), 26) << drawn.join(" ").toStdString();
}

REPORT_RUN_KINDS(PrintAction);

} // namespace
