// The report's value forms, the document row, the three builds' header block, detail line
// and totals block, byte for byte, from a recorded endorsement row.
#include "Connection.h"
#include "Cp1252.h"
#include "Recorder.h"
#include "ReportDocument.h"
#include "ReportFixture.h"
#include "ReportLines.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace cnvrpt;
using platform::Value;

namespace {

// The recorded row set of one endorsement: the columns of the map as the database gives them.
class RecordedRow {
public:
    // One row goes through the list constructor, so both forms share the same recorder set-up.
    explicit RecordedRow(const QMap<QString, Value>& columns) : RecordedRow(QList<QMap<QString, Value>>{columns}) {}
    // Several rows of the same columns.
    explicit RecordedRow(const QList<QMap<QString, Value>>& rows) {
        // The first row's keys name the columns, and each row's values follow in its own key
        // order. The list must therefore not be empty, and every row must hold the same keys, or
        // values would land under the wrong column.
        QList<QList<Value>> values;
        for (const auto& row : rows) values << row.values();
        rec_.Answer("SELECT doc", db::Result::Rows(rows.first().keys(), values), true);
        // The answer is registered before the query runs, and Execute repeats its text exactly.
        cn_.Open("DRIVER={PostgreSQL}");
        rs_ = cn_.Execute("SELECT doc");
    }
    // Const access is enough to read the current row. A test that has to move through the rows
    // takes its own copy.
    const db::Recordset& rs() const { return rs_; }

private:
    // Members are destroyed in reverse order, so the record set and the connection go before the
    // recorder that was set up first.
    db::Recorder rec_;
    db::Connection cn_;
    db::Recordset rs_;
};

// Every cell, the last included, ends in ";", so n cells add n semicolons. Quotes inside a cell
// are not escaped.
QString Quoted(const QStringList& cells) {
    QString line;
    for (const QString& c : cells) line += '"' + c + "\";";
    return line;
}

} // namespace

// Checks the forms on their own, so that a failure here explains one in the longer line tests
// below.
TEST(ReportForms, AmountsDatesAndTransportNames) {
    // An amount is written in hundredths, padded to 15 digits: 1234.5 becomes 123450 and 7 becomes
    // 700. 0.125 is 12.5 hundredths and rounds up to 13; -0.001 rounds to zero and loses its sign.
    // Null and non-numeric text give zeros.
    const std::pair<Value, const char*> amounts[] = {
        {Value::Decimal("1234.5"), "000000000123450"}, {Value::Null(), "000000000000000"},
        {Value::Decimal("-1234.50"), "-000000000123450"},  // the sign, then every digit of the magnitude
        {Value::Decimal("0.125"), "000000000000013"},      {Value(7), "000000000000700"},
        {Value::Decimal("-0.001"), "000000000000000"},     {Value("abc"), "000000000000000"}};
    for (const auto& [v, form] : amounts) EXPECT_EQ(AmountForm(v), form) << v.ToString().toStdString();
    // AmountValue does not scale: it reads -123450 here, and the division by 100 brings back the
    // amount. The form with a decimal mark, used for a hidden original value, must read as 0 too.
    EXPECT_EQ(AmountValue("-000000000123450") / 100, -1234.5);
    EXPECT_EQ(AmountValue("0000000000000.00"), 0);
    EXPECT_EQ(AmountValue(""), 0);

    // A date value, a slashed text and a year-first text all end as day, month and two-digit year.
    // Null and blanks give an empty text, and text that is no date comes back unchanged.
    const std::pair<Value, const char*> dates[] = {
        {Value(QDate(2024, 3, 10)), "100324"}, {Value("10/03/24"), "100324"}, {Value("2019-05-03"), "030519"},
        {Value::Null(), ""}, {Value("  "), ""}, {Value("xx"), "xx"}};
    testsupport::RegionalScope regional;
    for (const auto& [v, form] : dates) EXPECT_EQ(DateForm(v), form) << v.ToString().toStdString();

    // A code without a name, like "6", is shown as it stands.
    EXPECT_EQ(TipoTransporteDesc("5"), QString::fromUtf8("AÉR"));
    EXPECT_EQ(TipoTransporteDesc("6"), "6");
    EXPECT_EQ(TipoTransporteDesc(""), "");
}

TEST(ReportDocumentRow, LoadsEachFieldInItsForm) {
    testsupport::RegionalScope regional;
    QMap<QString, Value> columns = rpttest::FullDocument();
    {
        // This row is built before the map is changed, and the inner block ends it, so the changes
        // further down concern the second row alone.
        RecordedRow row(columns);
        const ReportDocument d = LoadDocument(row.rs(), Build::Current, "6");
        EXPECT_EQ(d.sNumero, "000123");
        // The printed branch differs from the stored one: "44" prints as "32". The totals group by
        // storedRamo, so both must be kept.
        EXPECT_EQ(d.sRamo, "32");
        EXPECT_EQ(d.storedRamo, "44");
        EXPECT_EQ(QStringList({d.sPc_TpTransp, d.sPc_UfOrigem, d.sPc_UfDestino, d.sPerc}),
                  (QStringList{"2", "PR", "SC", "S"}));
        EXPECT_EQ(d.sTipoMovimento, "Normal");
        EXPECT_EQ(d.sValorOriginal, "0000000000000.00");  // movement "1": no original value
        EXPECT_EQ(d.sObs, "say hi");
        EXPECT_EQ(d.sTipoDDR, "Estipulacao");
        // The same row gives a different text by build: kind "4" is named in Current and left
        // empty in Novo.
        EXPECT_EQ(LoadDocument(row.rs(), Build::Novo, "6").sTipoDDR, "");
        EXPECT_EQ(LoadDocument(row.rs(), Build::Current, "9").sNumero, "000000123");
    }
    // The leg that repeats the document's own route and transport counts as absent; an
    // empty movement code reads "Normal" but keeps the stored original value.
    columns["av_tipo_transp_compl"] = "1";
    columns["av_origem_complem"] = "SP";
    columns["av_destino_complem"] = "RJ";
    columns["av_tipo_movto"] = "";
    columns["av_ramo"] = "im";
    columns["av_numero"] = "ABC";
    RecordedRow row(columns);
    const ReportDocument d = LoadDocument(row.rs(), Build::Current, "9");
    // An absent leg is filled with blanks to the width of its fields, one for the transport and
    // two for each state, not with empty texts.
    EXPECT_EQ(QStringList({d.sPc_TpTransp, d.sPc_UfOrigem, d.sPc_UfDestino, d.sPerc}),
              (QStringList{" ", "  ", "  ", "N"}));
    EXPECT_EQ(d.sTipoMovimento, "Normal");
    // The stored 99.00 shows as 9900 hundredths, because an empty movement code does not hide it
    // as "1" does.
    EXPECT_EQ(d.sValorOriginal, "000000000009900");
    EXPECT_EQ(d.sRamo, "im");
    // A document number that is not numeric becomes zeros at the asked width, here nine.
    EXPECT_EQ(d.sNumero, "000000000");
}

// Null and empty fall back to the document's company number, padded from 14 to 15 digits. Blanks
// count as a number being present, so they give fifteen zeros instead of the fallback. The name is
// trimmed in each case.
TEST(ReportDocumentRow, ClientNumberFallsBackOnlyWhenTheInsurerHasNone) {
    const QMap<QString, Value> document = rpttest::PlainDocument("ABCD1234", "12345678000195", "1");
    RecordedRow doc(document);
    const std::pair<Value, const char*> cases[] = {
        {Value(""), "012345678000195"}, {Value::Null(), "012345678000195"}, {Value("   "), "000000000000000"},
        {Value("11222333000144"), "011222333000144"}};
    for (const auto& [insurer, expected] : cases) {
        RecordedRow party({{"sg_cgc_seguradora", insurer}, {"sg_fantasia", " TRANSP A "}});
        const ReportClient c = LoadClient(party.rs(), doc.rs());
        EXPECT_EQ(c.sCGC_Cli, expected);
        EXPECT_EQ(c.sNomeFantasia, "TRANSP A");
    }
}

// The expected lines are put together from shared runs of cells, so that the differences between
// the builds stand out: Excel drops the mailbox cell and moves several amounts, and Novo has two
// cells where Current has four after the shared run.
TEST(ReportLines, DetailLineOfEachBuild) {
    testsupport::RegionalScope regional;
    RecordedRow row(rpttest::FullDocument());
    const QStringList lead{"ABCD1234", "1", "000123", "SP", "Manifesto", "ROD", "32", "SP", "RJ", "SC", "Geral"};
    // No cell of any build shows the stored 99.00, since movement "1" hides the original value and
    // 0,00 is written.
    const QString amounts = "4,00;0,00;0,00;10,00;3,00;1,00;2,00;1.234,50;0,00;";
    const QStringList middle{"ABC1234", "10/03/24", "10/03/24-08:30:00", "11/03/24", "S", "N", "1234567", "11122233344",
                             "012.345.678/0001-95"};
    // An empty or null company number gives a masked zero number in these first two cells, whereas
    // in the trailing cells the empty and null ones stay empty.
    const QStringList afterDdr{"000.000.000/0000-00", "000.000.000/0000-00", "'", "Imp", "03/05/19-14:05", "",
                               "Normal", "say hi", "N", "S", "X", "S"};
    const QStringList trailing{"LIB", "S", "N", "N", "TRANSP", "N", "S", "N", "N", "M1", "RC", "12", "N", "1234567",
                               "20000000", "3550308", "3304557", "098.765.432/0001-10", "", "",
                               "000.000.000/0000-01", "12/03/24", "09:15", "N", "PROT9"};
    const QString current = Quoted(lead) + amounts + Quoted(middle) + Quoted({"Estipulacao"}) + Quoted(afterDdr) +
                            Quoted({"MAR", "PR", "SC", "APO1"}) + Quoted(trailing);
    const QString novo = Quoted(lead) + amounts + Quoted(middle) + Quoted({""}) + Quoted(afterDdr) +
                         Quoted({"APO1", "2"}) + Quoted(trailing);
    const QString excel =
        Quoted(lead.mid(1)) + "1.234,50;0,00;0,00;" +
        Quoted({"ABC1234", "10/03/24", "10/03/24-08:30:00", "11/03/24", "S", "N", "1234567", "11122233344",
                "012.345.678/0001-95", ""}) +
        "10,00;" + Quoted({"000.000.000/0000-00", "000.000.000/0000-00", "'", "Imp", "03/05/19-14:05", "", "Normal"}) +
        "0,00;" + Quoted({"say hi", "N", "S", "X", "S", "APO1"});
    // The counts follow from the runs: Current has 11 + 9 + 9 + 1 + 12 + 4 + 25 = 71 cells, and
    // Novo has two fewer.
    const std::tuple<Build, QString, int> cases[] = {
        {Build::Current, current, 71}, {Build::Novo, novo, 69}, {Build::Excel, excel, 38}};
    for (const auto& [build, expected, columns] : cases) {
        const QString line = DetailLine(build, LoadDocument(row.rs(), build, "6"));
        EXPECT_EQ(line, expected) << int(build);
        // Counting ";" counts cells because no text in this row contains one. The titles must
        // match that number, or the columns shift under the wrong heading.
        EXPECT_EQ(line.count(';'), columns);
        EXPECT_EQ(ColumnTitles(build).size(), columns);
    }
}

// One reader over a row set forms each row's document as a row read alone gives it,
// whatever the row before held: rows that repeat some values of the row before and change
// others, a leg that comes and goes, a movement that hides the original value, texts,
// dates, amounts and nulls in turn; in Windows-1252 the line is the text's, byte for byte.
TEST(ReportDocumentRow, EachRowOfASetReadsAsItWouldAlone) {
    testsupport::RegionalScope regional;
    const QMap<QString, Value> full = rpttest::FullDocument();
    const std::initializer_list<std::pair<const char*, Value>> changes[] = {
        {},
        {{"av_numero", "124"}},
        {{"av_tipo_transp_compl", "1"}, {"av_origem_complem", "SP"}, {"av_destino_complem", "RJ"}},  // its own route
        {{"av_tipo_transp_compl", "0"}, {"av_origem_complem", Value::Null()}},
        {{"av_tipo_movto", "2"}, {"av_ddr_valor_alterado", Value::Decimal("-5.25")}},
        {{"av_tipo_movto", ""}, {"av_ramo", "IM"}, {"av_tp_ddr", "2"}},
        {{"av_obs", QString::fromUtf8("ação \"€\" Ā\r\nfim")}, {"av_valor", Value::Null()}, {"av_cpf", " 1 "}},
        {{"av_data_emissao", Value::Null()}, {"av_dt_emb", "10/03/24"}, {"av_data_can_kvl", "  "}},
        {{"av_hora_chancela", Value::Null()}, {"av_urbano", "  "}, {"av_valor", 12.5}, {"av_tp_viagem", "2"}},
        {{"av_cxpostal", "WXYZ9876"}, {"av_cgc", Value::Null()}, {"av_data_prot_sefaz", Value::Null()}},
        {},
    };
    QList<QMap<QString, Value>> rows;
    QMap<QString, Value> current = full;
    for (const auto& change : changes) {
        // Changes pile up from row to row until an empty entry restores the full document, so the
        // third row still has number "124". The last row thus returns to the first row's values
        // after many others were loaded.
        if (change.size() == 0) current = full;
        for (const auto& [column, value] : change) current[column] = value;
        rows << current;
    }
    for (Build build : {Build::Current, Build::Novo, Build::Excel}) {
        SCOPED_TRACE(int(build));
        QStringList expected;
        for (const QMap<QString, Value>& row : rows) {
            // A fresh row set and LoadDocument give the reference line, with nothing carried over
            // from an earlier row.
            RecordedRow alone(row);
            expected << DetailLine(build, LoadDocument(alone.rs(), build, "6"));
        }
        RecordedRow set(rows);
        db::Recordset rs = set.rs();
        // One reader serves all rows and Load takes the row `rs` stands on, so each row's checks
        // must finish before MoveNext.
        DocumentReader reader(rs);
        for (qsizetype i = 0; i < rows.size(); ++i, rs.MoveNext()) {
            ASSERT_FALSE(rs.Eof());
            const ReportDocument& d = reader.Load(build, "6");
            EXPECT_EQ(DetailLine(build, d), expected[i]) << i;
            // Text already in the buffer must survive, since the run appends many lines to one
            // buffer before it is written out.
            QByteArray bytes("before;");
            AppendDetailLine(bytes, build, d);
            // The remark with "€" and "Ā" covers both cases: the first has a Windows-1252 code,
            // the second becomes "?".
            EXPECT_EQ(bytes, "before;" + platform::ToCp1252(expected[i])) << i;
            // The key comes from the two separate columns. In the row that switches to "WXYZ9876",
            // av_cxpostalcgc still holds the earlier client and would give the wrong answer.
            EXPECT_EQ(reader.ClientKey(), rows[i]["av_cxpostal"].ToString() + rows[i]["av_cgc"].ToString());
        }
        EXPECT_TRUE(rs.Eof());
    }
}

// A line end inside a text column (a remark typed over two lines) is written as a blank,
// one for each CR or LF, so that a document stays one line of the report in every build;
// the client's name in the header block likewise.
TEST(ReportLines, LineEndsInsideTextFieldsBecomeBlanks) {
    testsupport::RegionalScope regional;
    QMap<QString, Value> columns = rpttest::FullDocument();
    // CR LF gives two blanks and the final LF one, which is not trimmed away.
    columns["av_obs"] = "linha um\r\nlinha dois\n";
    columns["av_placa_veiculo"] = "ABC\r1234";
    columns["av_transportadora"] = "TRANSP\nX";
    RecordedRow row(columns);
    for (Build build : {Build::Current, Build::Novo, Build::Excel}) {
        const QString line = DetailLine(build, LoadDocument(row.rs(), build, "6"));
        EXPECT_FALSE(line.contains('\r') || line.contains('\n')) << int(build);
        EXPECT_TRUE(line.contains("\"linha um  linha dois \";")) << int(build);
        EXPECT_TRUE(line.contains("\"ABC 1234\";")) << int(build);
        // The Excel build has no carrier column.
        if (build != Build::Excel) {
            EXPECT_TRUE(line.contains("\"TRANSP X\";")) << int(build);
        }
        EXPECT_EQ(line.count(';'), ColumnTitles(build).size()) << int(build);
    }
    const QString header = ReportHeader(Build::Current, "01/03/2024", "31/03/2024", {"012345678000195", "TRANSP\r\nA"},
                                        QDateTime(QDate(2024, 4, 2), QTime(15, 7)));
    EXPECT_TRUE(header.contains("\"Cliente:\" ;\"TRANSP  A\"\r\n"));
}

// `now` is passed in, so the "Emitido em:" line can be compared exactly.
TEST(ReportLines, HeaderBlockOfEachBuild) {
    const ReportClient client{"012345678000195", "TRANSP A"};
    const QDateTime now(QDate(2024, 4, 2), QTime(15, 7));
    const QString top = QString::fromUtf8(
        "\"KV&L - Relatório Analitico - Geral\"\r\n"
        "\"Emitido em:\" ;\"02/04/2024-15:07\";\r\n"
        "\"Período:\" ;\"01/03/2024\";\" à \";\"31/03/2024\";\r\n"
        "\"Cliente:\" ;\"TRANSP A\"\r\n"
        "\"CNPJ:\" ;012.345.678/0001-95; \r\n");
    // Current has an empty line between the client block and the titles; Excel goes straight on to
    // them.
    const QString current = ReportHeader(Build::Current, "01/03/2024", "31/03/2024", client, now);
    ASSERT_TRUE(current.startsWith(top + "\r\n\"CX POSTAL\";\"S\u00c9R\";"));
    EXPECT_TRUE(current.endsWith("\"STATUS CAN\";\"\"\r\n"));  // the empty last title, no final ";"
    const QString excel = ReportHeader(Build::Excel, "01/03/2024", "31/03/2024", client, now);
    ASSERT_TRUE(excel.startsWith(top + "\"S\u00c9R\";"));
    // The title line has no closing ";", so it holds one fewer than a detail line of the same
    // build.
    EXPECT_TRUE(excel.endsWith(";\"Perc\";\"Apo\"\r\n"));
    EXPECT_TRUE(ReportHeader(Build::Novo, "01/03/2024", "31/03/2024", client, now)
                    .contains(";\"Perc\";\"Apo\";\"TIPO TRANSP COMPL\";\"COD LIBERA\u00c7\u00c3O\";"));
}

TEST(ReportLines, TotalsBlockLinesLabelsAndSeparators) {
    testsupport::RegionalScope regional;
    // Amount fields not set here stay empty and add 0. The texts are in hundredths, so 1250 prints
    // as 12,50.
    auto doc = [](const char* ramo, const char* merc, const char* valor, const char* container = "000000000000000") {
        ReportDocument d;
        d.storedRamo = ramo;
        d.sTipoMerc = merc;
        d.sValor = valor;
        d.sContainer = container;
        return d;
    };
    ReportTotals current(Build::Current);
    current.AtualizaTotais(doc("21", "1", "000000000001250"));
    // The merchandise line has a blank after each ";" while the client and branch lines have none.
    // These blanks are part of the expected bytes. The run of ";" after the label places the sums
    // under the amount columns.
    EXPECT_EQ(current.WriteReportTotals(),
              "\r\n"
              "\"Total do Cliente:\";;;;;;;;;;;0,00;0,00;0,00;0,00;0,00;0,00;0,00;12,50;0,00;\r\n"
              "\"Total do Ramo 21:\";;;;;;;;;;;0,00;0,00;0,00;0,00;0,00;0,00;0,00;12,50;0,00;\r\n"
              "\"Total de Merc. Geral:\";;;;;;;;;;;0,00; 0,00; 0,00; 0,00; 0,00; 0,00; 0,00; 12,50; 0,00; \r\n");

    // By the stored branch: "58" is its own group, "IM" none; a branch whose value sum is
    // zero has no line even with a container; a kind "3" reaches no merchandise line.
    ReportTotals excel(Build::Excel);
    excel.AtualizaTotais(doc("58", "2", "123456789", "000000000000100"));
    excel.AtualizaTotais(doc("IM", "3", "000000000000050"));
    excel.AtualizaTotais(doc("54", "2", "000000000000000", "000000000000200"));
    // The client's value is 123456789 + 50 + 0 = 123456839 hundredths, and its container sum is
    // 100 + 200 = 300. Kind "2" leaves out the 50 of the "IM" document but keeps both containers,
    // hence 3,00 there against 1,00 for branch 58.
    EXPECT_EQ(excel.WriteReportTotals(),
              QString::fromUtf8("\r\n"
                                "\"Total do Cliente:\";;;;;;;;;;1.234.568,39;3,00;0,00;\r\n"
                                "\"Total do Ramo 58:\";;;;;;;;;;1.234.567,89; 1,00; 0,00; \r\n"
                                "\"Total de Merc. Específica:\";;;;;;;;;;1.234.567,89; 3,00; 0,00; \r\n"));
    // Resetting clears every group, not just the client. The client line is still written when its
    // sums are zero, while the other groups have no line.
    excel.InicializaTotais();
    EXPECT_EQ(excel.WriteReportTotals(), "\r\n\"Total do Cliente:\";;;;;;;;;;0,00;0,00;0,00;\r\n");
}
