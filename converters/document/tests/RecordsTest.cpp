// The interchange records, worked out field by field from the layout tables: each
// expected line is written as its fields in order, so that it reads against the tables.
#include "AppError.h"
#include "Connection.h"
#include "InterchangeFile.h"
#include "Recorder.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace cnvdoc;
using platform::Value;

namespace {

using Row = QMap<QString, Value>;

// Goes through text, so that an amount such as 12345.67 is held as an exact decimal and not as the
// nearest double.
Value Dec(const char* text) { return Value::Decimal(QString::fromLatin1(text)); }

// A document with every column the converter reads.
Row BaseDocument() {
    // The values differ in kind on purpose: dates as text and as QDate, amounts as decimal and as
    // double, nulls, an empty text, stray blanks. In C++ source "U\\N1X" is the five characters
    // U\N1X. Tests copy this row and change single columns.
    return {
        {"av_cxpostal", "ABCD1234"}, {"av_cgc", "12345678000195"}, {"av_tipo_docto", "2"},
        {"av_tipo_transp", "1"}, {"av_serie", "U\\N1X"}, {"av_txrcfdc", Value::Null()},
        {"av_numero", "000000123456"}, {"av_ramo", "54"}, {"av_data_chancela", "15/03/24"},
        {"av_hora_chancela", "10:15:30"}, {"av_dt_emb", Value(QDate(2024, 3, 14))}, {"av_origem", "SP"},
        {"av_destino", "RJ"}, {"av_tipo_transp_compl", "1"}, {"av_origem_complem", "MG"},
        {"av_destino_complem", "RJ "}, {"av_urbano", Value::Null()}, {"av_placa_veiculo", "ABC1D23"},
        {"av_valor", Dec("12345.67")}, {"av_tipo_merc", "1"}, {"av_cpf", "12345678901"}, {"av_rg", " MG1234567"},
        {"av_cod_libera", "LIB-99"}, {"av_trans_proprio", "Sim"}, {"av_ocd", "S"}, {"av_ic", Value::Null()},
        {"av_ri", "n"}, {"av_tipo_movto", "1"}, {"av_filial", "N.Inf"}, {"av_scolt", "S"}, {"av_rast", "N"},
        {"av_obs", QString::fromUtf8("Carga frágil – vidro")}, {"av_container", Dec("0.00")},
        {"av_genset", Value::Null()}, {"av_veic_mp", "N"}, {"av_frete", Value(100.5)}, {"av_despesa", Dec("0.01")},
        {"av_imposto", Dec("9999999999999.99")}, {"av_lucros_esp", Value::Null()}, {"av_avarias", Dec("50.00")},
        {"av_data_emissao", Value(QDate(2024, 3, 13))}, {"av_rr", "RR-1"}, {"av_rctrcvi", ""},
        {"av_rctrc", "RCTRC-0000000000000099"}, {"av_rcfdc", Value::Null()}, {"av_rctac", "TAC"},
    };
}

// Loads rows through a recorded connection instead of a server. The recorder is declared before
// the connection, so it exists when the constructor opens the connection and is destroyed after
// it.
class RecordsTest : public ::testing::Test {
protected:
    RecordsTest() { cn.Open("DRIVER={PostgreSQL};SERVER=recorded"); }
    // Turns a map into a one-row recordset by way of the recorder. QMap iterates in key order, so
    // the columns come alphabetically and not in the order of the layout. The party test holds two
    // such recordsets at once, both asked for as "row", and needs each to keep its own values.
    db::Recordset Rows(const Row& row) {
        db::Result r;
        QList<Value> values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            r.columns << it.key();
            values << it.value();
        }
        r.rows << values;
        rec.Answer("row", r);
        return cn.Execute("row");
    }
    // The layout and the indicator go to the loading and to the formatting alike; both steps have
    // to be given the same pair.
    QString Line038(const Row& row, const DocumentLayout& layout, const QString& indicator) {
        return Record038(LoadDocumentFields(Rows(row), layout, indicator), layout, indicator);
    }
    db::Recorder rec;
    db::Connection cn;
};

// Joins the parts without separators or padding, so each part must already have its field's full
// width; one character too few shifts every field after it.
QString Fields(std::initializer_list<const char*> parts) {
    QString s;
    for (const char* p : parts) s += QString::fromUtf8(p);
    return s;
}

// Decoded before it is padded: the remark is 20 characters but 23 bytes in UTF-8, and the field is
// 80 characters wide.
const QString kObs = QString::fromUtf8("Carga frágil – vidro").leftJustified(80);

// Fields 1 to 18 of the base document, with the number field given.
QString Head(const char* number) {
    // The series U\N1X loses its backslash and is cut to three characters, UN1. With a six-digit
    // number these fields take 59 characters, with nine digits 62. Field 19, the amount, is left
    // to the caller, because it depends on the layout and on cancellation.
    return Fields({"038", "2", "1", "UN1", "       ", "N", number, "54", "150324", "101530", "140324", "SP", "RJ",
                   "1", "MG", "RJ", "N", "ABC1D23"});
}
// Fields 20 to 39 of the base document, with the movement type given.
QString Middle(const char* movement) {
    // 221 characters. "Sim" is written as S and a null av_ic as N, while the lower-case n of av_ri
    // stays as it is. Amounts are in hundredths: 100.5 gives 10050, 0.01 gives 1, 9999999999999.99
    // fills all fifteen digits, and null gives zeros.
    return Fields({"1", "12345678901", "MG1234567  ", "LIB-99         ", "S", "S", "N", "n", movement, "N.Inf", "S",
                   "N"}) +
           kObs +
           Fields({"000000000000000", "000000000000000", "N", "000000000010050", "000000000000001",
                   "999999999999999", "000000000000000"});
}

} // namespace

// Each case changes a few columns of the base document and compares the whole line, so a change
// that leaks into a neighbouring field shows up as well.
TEST_F(RecordsTest, DocumentRecordsOfBothBuilds) {
    Row cancelled = BaseDocument();
    // The leading blank is part of the case: the type is still written as 2 and still counts as
    // cancelled.
    cancelled["av_tipo_movto"] = " 2";
    Row noComplement = BaseDocument();
    noComplement["av_tipo_transp_compl"] = "0";
    Row sameRoute = BaseDocument();
    // With the destination "RJ " trimmed, the complement now reads SP to RJ, the same as the main
    // route.
    sameRoute["av_origem_complem"] = "SP";
    Row odd = BaseDocument();
    // Only digits at the start count, so a number that begins with a letter becomes zeros. Further
    // down, a null av_avarias gives a zero amount and turns the flag after it from S to N, and the
    // remark of 90 characters is cut to 80.
    odd["av_numero"] = "AB123";
    odd["av_data_emissao"] = Value::Null();
    odd["av_avarias"] = Value::Null();
    odd["av_obs"] = QString(90, 'x');
    Row noDamages = BaseDocument();  // the previous build does not read av_avarias
    noDamages.remove("av_avarias");
    Row longNumber = BaseDocument();
    longNumber["av_numero"] = "999888777666";

    // 59 + 15 + 221 = 295 characters. Offsets 46 to 50 hold the complementary mode and its two
    // states; the cases without a complement replace those five characters with blanks, and the
    // width stays.
    const QString base6 = Head("123456") + "000000001234567" + Middle("1");
    struct Case {
        const char* name;
        Row row;
        DocumentLayout layout;
        const char* indicator;
        QString expected;
    } cases[] = {
        {"current, 6 digits", BaseDocument(), kCurrentLayout, "6",
         base6 + Fields({"000000000005000", "S", "130324", "N"})},
        {"current, 9 digits", BaseDocument(), kCurrentLayout, "9",
         Head("000123456") + "000000001234567" + Middle("1") + Fields({"000000000005000", "S", "130324", "N"})},
        {"current, no indicator: 9 digits", BaseDocument(), kCurrentLayout, "",
         Head("000123456") + "000000001234567" + Middle("1") + Fields({"000000000005000", "S", "130324", "N"})},
        {"current, cancelled: one hundredth", cancelled, kCurrentLayout, "6",
         Head("123456") + "000000000000001" + Middle("2") + Fields({"000000000005000", "S", "130324", "S"})},
        {"version 10, cancelled: its value, ends with field 39", cancelled, kVersion10Layout, "6",
         Head("123456") + "000000001234567" + Middle("2")},
        {"version 10, 9 digits, without av_avarias", noDamages, kVersion10Layout, "9",
         Head("000123456") + "000000001234567" + Middle("1")},
        {"complementary mode 0: blanks", noComplement, kCurrentLayout, "6",
         base6.left(46) + "     " + base6.mid(51) + Fields({"000000000005000", "S", "130324", "N"})},
        {"complement repeating the route: blanks", sameRoute, kCurrentLayout, "6",
         base6.left(46) + "     " + base6.mid(51) + Fields({"000000000005000", "S", "130324", "N"})},
        {"number without digits, long remark, no issue date", odd, kCurrentLayout, "6",
         Head("000000") + "000000001234567" + Middle("1").replace(kObs, QString(80, 'x')) +
             Fields({"000000000000000", "N", "      ", "N"})},
        {"long number keeps its last digits", longNumber, kCurrentLayout, "6",
         Head("777666") + "000000001234567" + Middle("1") + Fields({"000000000005000", "S", "130324", "N"})},
    };
    for (const Case& c : cases) {
        const QString line = Line038(c.row, c.layout, QString::fromLatin1(c.indicator));
        EXPECT_EQ(line, c.expected) << c.name;
        const bool nine = QString::fromLatin1(c.indicator) != "6";
        // Fields 40 to 43 add 15 + 1 + 6 + 1 = 23 characters to the 295. A nine-digit number adds
        // three more, and an empty indicator counts as nine digits.
        EXPECT_EQ(line.size(), (c.layout.lastField == 43 ? 318 : 295) + (nine ? 3 : 0)) << c.name;
    }
}

TEST_F(RecordsTest, HeaderAndGroupRecords) {
    // The time is hours and minutes only, and the seconds are dropped rather than rounded:
    // 09:05:59 gives 0905. The record is 83 characters long.
    EXPECT_EQ(Record000(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 59))),
              "000" + QString("MERVAN CNV 4.0").leftJustified(35) + QString("ZIBA").leftJustified(35) + "150324" + "0905");

    // The party's name and code are trimmed; the document's coverage columns and mailbox
    // id are not.
    Row first = BaseDocument();
    first["av_rr"] = " RR-1";
    first["av_rctac"] = "  TAC ";
    first["av_cxpostal"] = " ABCD12";
    const DocumentFields doc = LoadDocumentFields(Rows(first), kCurrentLayout, "6");
    // A blank insurer CNPJ falls back to the document's av_cgc, filled with a zero on the left to
    // 15 digits. The name is trimmed first and then cut to 15 characters, which leaves TRANSPORTES
    // ABC.
    PartyFields party = LoadPartyFields(
        Rows({{"sg_cgc_seguradora", " "}, {"sg_fantasia", " TRANSPORTES ABCDEFGHIJ "}, {"sg_codigo", Value(42)}}),
        Rows(BaseDocument()));
    // The five coverage columns take 15 characters each: RR-1 and TAC keep their leading blanks,
    // the long RCTRC value is cut, and the empty and null ones are blanks.
    const QString expected = Fields({"037", "012345678000195", "TRANSPORTES ABC", "42    ", " RR-1          ",
                                     "               ", "RCTRC-000000000", "               ", "  TAC          ",
                                     " ABCD12 "});
    EXPECT_EQ(Record037(party, doc, "6"), expected + "6");
    // An empty indicator adds no character at all, so the record stays at 122; with one it has
    // 123.
    EXPECT_EQ(Record037(party, doc, "").size(), 122);

    party = LoadPartyFields(Rows({{"sg_cgc_seguradora", "99112223330001234"}, {"sg_fantasia", "X"}, {"sg_codigo", "1"}}),
                            Rows(BaseDocument()));
    EXPECT_EQ(party.insurerCnpj, "112223330001234");  // its last 15 characters
}

TEST_F(RecordsTest, ValuesWithoutAFormFailNamingTheDocument) {
    struct Case { const char* column; Value value; } cases[] = {
        {"av_valor", Dec("-1.00")},
        {"av_frete", Dec("10000000000000.00")},  // 14 integer digits
        {"av_dt_emb", Value("30/02/2024")},
        {"av_container", Value("abc")},
    };
    // The message must name the column and identify the document by its stored values: series,
    // number, mailbox and CNPJ. The series appears there as U\N1X, not as the UN1 of the record.
    for (const Case& c : cases) {
        Row row = BaseDocument();
        row[c.column] = c.value;
        try {
            LoadDocumentFields(Rows(row), kCurrentLayout, "6");
            // Reached only if the value was accepted; the failure is recorded without throwing, so
            // the handler below does not swallow it.
            ADD_FAILURE() << c.column;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.Text().contains(c.column)) << e.Text().toStdString();
            EXPECT_TRUE(e.Text().contains("U\\N1X/000000123456 ABCD123412345678000195")) << e.Text().toStdString();
        }
    }
}

TEST(RecordValues, AmountsDatesAndNumbers) {
    struct Amount { Value v; const char* out; } amounts[] = {
        {Value::Null(), "000000000000000"}, {Value(0), "000000000000000"}, {Value(7), "000000000000700"},
        {Value(0.125), "000000000000013"}, {Dec("1234.5"), "000000000123450"}, {Value("12,34"), "000000000001234"},
        {Dec("-0.00"), "000000000000000"}, {Value(" +5. "), "000000000000500"}, {Value(".5"), "000000000000050"},
        {Value("0001,999"), "000000000000200"}, {Value("\t12.345\r"), "000000000001235"},
        {Value("9999999999999.99"), "999999999999999"}, {Value("\u00a012.5"), "000000000001250"},
    };
    // Results are hundredths in 15 digits, with halves rounded up: 0.125 is 12.5 hundredths and
    // gives 13, 12.345 gives 1235. Comma and point both serve as the decimal mark, and tabs, line
    // ends and no-break spaces around the number are ignored. A negative zero passes as zero.
    for (const Amount& a : amounts) {
        QString out;
        ASSERT_TRUE(FormatAmount(a.v, &out)) << a.out;
        EXPECT_EQ(out, a.out);
    }
    QString out;
    EXPECT_FALSE(FormatAmount(Value(-0.5), &out));
    // Empty text is refused although a null value is written as zeros. A thousands mark, a second
    // sign, a blank inside the number or a fourteenth integer digit is refused as well.
    for (const char* unfit : {"", " ", ".", "-", "+-5", "1.2.3", "1,2.3", "12a", "-1", "10000000000000", "1 2"})
        EXPECT_FALSE(FormatAmount(Value(QString::fromUtf8(unfit)), &out)) << unfit;
    EXPECT_FALSE(FormatAmount(Value(true), &out));

    struct DateCase { Value v; bool ok; const char* out; } dates[] = {
        {Value::Null(), true, ""},          {Value(""), true, ""},
        {Value(QDate(1999, 12, 31)), true, "311299"}, {Value("2024-03-15"), true, "150324"},
        {Value("01/02/29"), true, "010229"}, {Value("xx"), false, ""},
        {Value("29/02/00"), true, "290200"},  // a leap day of a two-digit year 2000
        {Value("31/02/24"), false, ""},       {Value("1/3/24"), true, "010324"},
        {Value("10/03/2a"), false, ""},
        {Value(QDateTime(QDate(2024, 1, 2), QTime(13, 0))), true, "020124"},
    };
    // Null and empty text are accepted and give an empty result, which is not an error.
    // Single-digit days and months are filled up, and a date with a time loses the time. What a
    // refused value leaves in the output is not checked.
    for (const DateCase& d : dates) {
        EXPECT_EQ(FormatDdMmYy(d.v, &out), d.ok) << d.v.ToString().toStdString();
        if (d.ok) {
            EXPECT_EQ(out, d.out);
        }
    }
    EXPECT_EQ(FormatDocumentNumber("0012", "6"), "000012");
    // Reading stops at the first character that is not a digit: 12A34 counts as 12, and the 34 is
    // not picked up.
    EXPECT_EQ(FormatDocumentNumber("12A34", "9"), "000000012");
    EXPECT_EQ(FormatDocumentNumber("", "9"), "000000000");
}
