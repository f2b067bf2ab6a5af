// The print action: for each kind, totalling option, "Agrupa por CNPJ" and database kind,
// the request it gives the report output (template, selection formula, formula values,
// sort entries), the period checks, and for a few choices the PDF's lines themselves.
#include "ReportRunFixture.h"

#include "EndorsementReports.h"
#include "Globals.h"
#include "ReportPrint.h"

#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

namespace {

using reports::InsuredChoice;
using reports::IntlChoice;
using reports::PrintInput;
using reports::ReportKind;
using reports::Totalling;

const QString kPeriodShip = QStringLiteral(
    "{Averbacao_Consulta.av_dt_Emb} >= date(2026,12,01) and {Averbacao_Consulta.av_dt_Emb} <= date(2026,12,31) and "
    "{Averbacao_Consulta.AV_Tipo_Movto}<>'5'");
const QString kPeriodEmis = QStringLiteral(
    "{Averbacao_Consulta.av_data_emissao} >= date(2026,12,01) and {Averbacao_Consulta.av_data_emissao} <= "
    "date(2026,12,31) and {Averbacao_Consulta.AV_Tipo_Movto}<>'5'");

QStringList Sorts(const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns) out << "+{Averbacao_Consulta." + c + "}";
    return out;
}

class PrintAction : public ReportRunTest {
protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        if (HasFailure() || IsSkipped()) return;
        reports::RegisterEndorsementReports();
    }
    PrintInput Input(ReportKind kind, Totalling totalling) const {
        PrintInput in;
        in.kind = kind;
        in.totalling = totalling;
        in.startText = "01/12/2026";
        in.endText = "31/12/2026";
        return in;
    }
    reports::PrintContext Context() {
        reports::PrintContext cx;
        cx.cn = &MainConnection;
        cx.kind = OnPg() ? DbKind::PostgreSql : DbKind::Access;
        cx.limited = CurrentUser != "BASE" && InsuredRestriction == "S";
        cx.user = CurrentUser;
        cx.now = QDateTime(QDate(2027, 1, 5), QTime(9, 7, 3));
        cx.programFolder = "/opt/mervan/";
        cx.dataSource = "MERVAN";
        cx.dbUser = "mervan";
        return cx;
    }
    QList<platform::ReportRequest> Record(const PrintInput& in) {
        platform::RecordedReports recorded;
        platform::ReportControl control;
        reports::PrintReport(control, in, Context());
        return recorded.Runs();
    }
    // The report drawn to PDF, as pdftotext reads it.
    QString Drawn(const PrintInput& in) {
        platform::ReportControl control;
        reports::PrintReport(control, in, Context());
        if (control.LastPdf().isEmpty()) return QString();
        const QString text = testsupport::PdfText(control.LastPdf());
        QFile::remove(control.LastPdf());
        return text;
    }
};

TEST_P(PrintAction, TemplatesFormulasValuesAndSortsByChoice) {
    const QString p = OnPg() ? "" : "S_";
    struct Case {
        const char* what;
        ReportKind kind;
        Totalling totalling;
        bool ticked;
        bool byShipment;
        QStringList templates;
        QString formula;
        QStringList sorts;
    };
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
        if (runs.isEmpty()) continue;
        const platform::ReportRequest& r = runs.last();
        EXPECT_EQ(r.reportFileName, "/opt/mervan/rpt/" + c.templates.last()) << c.what;
        EXPECT_EQ(r.selectionFormula, c.formula) << c.what;
        EXPECT_EQ(r.sortFields, c.sorts) << c.what;
        EXPECT_EQ(r.formulas, (QStringList{"DataInicial ='01/12/2026'", "DataFinal ='31/12/2026'", "",
                                          c.byShipment ? "Filtro = 'Por data de Embarque ' "
                                                       : QString::fromUtf8("Filtro = 'Por data de Emissão ' "),
                                          "Hora = '05/01/27-09:07'"}))
            << c.what;
        EXPECT_EQ(r.connect, "DSN=MERVAN;UID=mervan") << c.what;
    }
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();
}

TEST_P(PrintAction, InsuredConditionsQuoteTheirValuesAndLimitedUsersSeeTheirOwn) {
    AddGroup("00000007", "Dois", "BASE", {{"40011111", "11111111000111"}, {"4002'222", "22222222000122"}});
    AddGroup("00000008", "Vazio", "BASE", {});
    Grant("ANA", "40011111", "11111111000111");
    struct Case {
        const char* what;
        const char* user;
        InsuredChoice choice;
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
        LogOn(c.user, "S");
        PrintInput in = Input(ReportKind::Analytic, Totalling::Geral);
        in.insured = c.choice;
        in.chosenCgc = "11111111000111,4001'111,99999999000199";
        in.groupCode = c.group;
        in.insuredKeys = {"11111111000111,40011111,", "33333333000133,40033333,x"};
        const QList<platform::ReportRequest> runs = Record(in);
        ASSERT_EQ(runs.size(), 1) << c.what;
        EXPECT_EQ(runs[0].selectionFormula, c.condition + kPeriodShip) << c.what;
    }
}

TEST_P(PrintAction, InternationalRequests) {
    struct Case {
        const char* what;
        IntlChoice choice;
        bool byBroker;
        bool byShipment;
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
        boxes_.Clear();
        PrintInput in = Input(ReportKind::International, Totalling::Geral);
        in.intl = c.choice;
        in.byBroker = c.byBroker;
        in.byShipment = c.byShipment;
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
    for (IntlChoice choice : {IntlChoice::Despachante, IntlChoice::Importador}) {
        boxes_.Clear();
        PrintInput in = Input(ReportKind::International, Totalling::Geral);
        in.intl = choice;
        EXPECT_TRUE(Record(in).isEmpty());
        EXPECT_EQ(boxes_.Texts(),
                  QStringList{choice == IntlChoice::Despachante ? reports::kSelectBroker : reports::kSelectImporter});
    }
}

TEST_P(PrintAction, PeriodChecks) {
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
        if (!c.message.isEmpty()) { EXPECT_EQ(boxes_.Shown()[0].title, reports::kInvalidDateTitle); }
    }
}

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
    EXPECT_TRUE(all.contains("1.850,49")) << all.toStdString();
    EXPECT_TRUE(all.contains("3 registro(s)"));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Período: 01/12/2026 a 31/12/2026")));

    LogOn("ANA", "S");
    PrintInput mine = Input(ReportKind::Analytic, Totalling::Geral);
    mine.insuredKeys = {"22222222000122,40022222,"};
    const QString his = Drawn(mine);
    EXPECT_TRUE(his.contains("000201")) << his.toStdString();
    for (const char* n : {"000101", "000102", "000202"}) EXPECT_FALSE(his.contains(n)) << n;
    mine.insuredKeys.clear();
    const QString none = Drawn(mine);
    EXPECT_TRUE(none.contains("0 registro(s)")) << none.toStdString();
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();

    LogOn("BASE", "N");
    PrintInput summary = Input(ReportKind::Summary, Totalling::Origem);
    summary.groupByCompany = true;
    const QString sums = Drawn(summary);
    EXPECT_TRUE(sums.contains("CNPJ: 11111111000111")) << sums.toStdString();
    EXPECT_FALSE(sums.contains("000101"));
    EXPECT_TRUE(sums.contains("Total SP (2)")) << sums.toStdString();
}


// The words of each page of a PDF with their boxes, as pdftotext -bbox gives them.
struct Word {
    int page;
    QRectF box;
    QString text;
};
QList<Word> Words(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> out;
    int page = 0;
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        out.append({page, box, m.captured(5)});
    }
    return out;
}

// Every kind and totalling, with the longest values the columns hold and amounts whose sums
// reach the largest the statistic table holds:
// no two words of a page overlap, and each amount stands whole as one word.
TEST_P(PrintAction, EveryReportKindKeepsItsTextsApartAndItsAmountsWhole) {
    const QString carrier = QString("TRANSPORTADORA LONGA");  // the column's 20 characters
    AddParty("40011111", "011111111000111", "FANTASIA LONGA1");
    AddParty("40022222", "022222222000122", "FANTASIA LONGA2");
    int n = 0;
    for (const auto& [mailbox, company] : {std::pair{"40011111", "011111111000111"}, std::pair{"40022222", "022222222000122"}})
        for (int i = 0; i < 4; ++i)
            Add({mailbox, company, "SERIE", QString("%1").arg(++n, 12, 10, QChar('9')), QDate(2026, 12, 3 + i),
                 249999999.99, carrier, "FIL01", "1", i % 2 ? "54" : "21"});
    const struct {
        ReportKind kind;
        Totalling totalling;
    } cases[] = {{ReportKind::Analytic, Totalling::Geral},       {ReportKind::Analytic, Totalling::GeralTpDocto},
                 {ReportKind::Analytic, Totalling::GeralObs},    {ReportKind::Analytic, Totalling::Origem},
                 {ReportKind::Analytic, Totalling::Ramo},        {ReportKind::Analytic, Totalling::Serie},
                 {ReportKind::Analytic, Totalling::Cliente},     {ReportKind::Analytic, Totalling::TpMovto},
                 {ReportKind::Analytic, Totalling::OutrasTaxas}, {ReportKind::Statistic, Totalling::Geral},
                 {ReportKind::Summary, Totalling::Geral},        {ReportKind::Summary, Totalling::Origem},
                 {ReportKind::Summary, Totalling::Filial},       {ReportKind::Summary, Totalling::Repetidos}};
    static const QRegularExpression amount(R"(\d[\d.]*,\d\d)");
    int drawn = 0;
    for (const auto& c : cases) {
        const std::string what = QString("kind %1 totalling %2").arg(int(c.kind)).arg(int(c.totalling)).toStdString();
        platform::ReportControl control;
        reports::PrintReport(control, Input(c.kind, c.totalling), Context());
        if (control.LastPdf().isEmpty()) continue;  // a template the suite has no class of
        ++drawn;
        const QList<Word> words = Words(control.LastPdf());
        QFile::remove(control.LastPdf());
        EXPECT_FALSE(words.isEmpty()) << what;
        bool anyAmount = false;
        for (int i = 0; i < words.size(); ++i) {
            // An amount is one word of its own: nothing ran into it.
            if (words[i].text.contains(',') && words[i].text.contains(QRegularExpression("\\d,\\d\\d"))) {
                anyAmount = true;
                EXPECT_TRUE(amount.match(words[i].text).capturedLength() == words[i].text.size())
                    << what << ": " << words[i].text.toStdString();
            }
            for (int j = i + 1; j < words.size(); ++j) {
                if (words[i].page != words[j].page) continue;
                const QRectF overlap = words[i].box.intersected(words[j].box);
                EXPECT_FALSE(overlap.width() > 0.5 && overlap.height() > 0.5)
                    << what << ": \"" << words[i].text.toStdString() << "\" and \"" << words[j].text.toStdString()
                    << "\" overlap";
            }
        }
        EXPECT_TRUE(anyAmount) << what;
    }
    EXPECT_GE(drawn, 9) << boxes_.Texts().join("|").toStdString();
}

REPORT_RUN_KINDS(PrintAction);

} // namespace
