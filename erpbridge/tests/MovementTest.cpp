// The staged row's 45 values and their conversions.
#include "BridgeDb.h"
#include "ErpMovement.h"

using bridge::Col;
using platform::Value;

namespace {

// A row in which every conversion succeeds; the tests change one or two columns of it, so a
// different result comes from that change. Cgc and Status are set here but not staged: the ERP row
// gets a fixed "A" as its status.
bridge::ListRow FullRow() {
    bridge::ListRow r;
    const std::pair<Col, Value> values[] = {
        {Col::TipoDocto, "1"},         {Col::Serie, "ab"},           {Col::Numero, "000123"},
        {Col::DataChancela, "10/03/24"}, {Col::HoraChancela, "10:30:00"}, {Col::DataEmissao, Value(QDate(2024, 3, 10))},
        {Col::DtEmb, Value(QDate(2024, 3, 11))}, {Col::Ramo, "54"},     {Col::TipoMerc, "2"},
        {Col::Valor, Value::Decimal("1500.50")}, {Col::CodLibera, "LIB1"}, {Col::TipoTransp, "1"},
        {Col::Origem, "SP"},           {Col::Destino, "RJ"},         {Col::TransProprio, "N"},
        {Col::Urbano, "S"},            {Col::Ocd, "OCD"},            {Col::Ic, "IC"},
        {Col::Ri, "RI"},               {Col::OrigemComplem, "SP"},   {Col::TipoTranspCompl, "2"},
        {Col::DestinoComplem, "MG"},   {Col::Cpf, "12345678901"},    {Col::Rg, "MG123"},
        {Col::PlacaVeiculo, "ABC1D23"}, {Col::TipoMovto, "1"},       {Col::Obs, "obs "},
        {Col::CxPostal, "ABCD1234"},   {Col::TxRcfdc, "N"},          {Col::Filial, "sp01"},
        {Col::Rast, "S"},              {Col::Scolt, "N"},            {Col::VeicMp, "N"},
        {Col::Container, Value::Decimal("10.00")}, {Col::Genset, Value::Null()}, {Col::Despesa, Value::Decimal("1.50")},
        {Col::Frete, Value::Decimal("2.00")}, {Col::Imposto, Value::Decimal("3.00")}, {Col::LucrosEsp, Value::Decimal("0.00")},
        {Col::CgcCliDdr, "11222333000144"}, {Col::Cgc, "12345678000195"}, {Col::Status, "N"}};
    for (const auto& [c, v] : values) r.Set(c, v);
    return r;
}

// Null is spelled out so that it can't pass for an empty text: a null Valor stays null, while a
// null Serie is staged as "".
QStringList Texts(const QList<Value>& values) {
    QStringList out;
    for (const Value& v : values) out << (v.IsNull() ? QStringLiteral("<null>") : v.ToString());
    return out;
}

} // namespace

TEST(ErpMovement, TheFortyFiveValues) {
    testsupport::RegionalScope regional;  // a decimal comma changes nothing
    QString failure;
    // The pair is the client code and the division, which don't come from the row; they land at
    // positions 0 and 39.
    const auto values = bridge::ErpMovementValues(FullRow(), {"33164021000100", "001"}, &failure);
    ASSERT_TRUE(values) << failure.toStdString();
    // Several values are derived: "000123" becomes 123, series and branch go to upper case, and
    // the time gets the day 1900-01-01. Position 20 is "S" because OrigemComplem has text, and
    // CodLibera is staged twice, at 11 and 26. The blank after "obs" is kept.
    const QStringList expected{
        "33164021000100", "1", "AB", "123", "2024-03-10", "1900-01-01 10:30:00", "2024-03-10", "2024-03-11", "54", "2",
        "1500.50", "LIB1", "1", "SP", "RJ", "N", "S", "OCD", "IC", "RI", "S", "2", "SP", "MG", "12345678901", "MG123",
        "LIB1", "ABC1D23", "1", "A", "obs ", "ABCD1234", "N", "SP01", "S", "N", "N", "10.00", "<null>", "001", "1.50",
        "2.00", "3.00", "0.00", "11222333000144"};
    EXPECT_EQ(Texts(*values), expected);
    EXPECT_TRUE((*values)[1].IsNumber());  // the number columns go as numbers
    EXPECT_TRUE((*values)[3].IsNumber());
    // Values are bound by position, so the column list and the markers must both stay at 45 when a
    // column is added or removed.
    EXPECT_EQ(bridge::ErpColumns().size(), 45);
    EXPECT_EQ(bridge::ErpInsertSql().count('?'), 45);
}

TEST(ErpMovement, ConversionsOfSingleColumns) {
    testsupport::RegionalScope regional;
    // Null is treated by column: Valor stays null, Serie becomes an empty text, and DataEmissao
    // becomes the day 1899-12-30. A CPF of zeros, an empty one and a null one all give the same
    // empty text.
    struct Case {
        Col column;
        Value local;
        int index;          // 0-based position among the 45
        const char* staged;
    } cases[] = {
        {Col::Cpf, "00000000000", 24, ""},
        {Col::Cpf, "", 24, ""},
        {Col::Cpf, Value::Null(), 24, ""},
        {Col::OrigemComplem, "  ", 20, "N"},
        {Col::Valor, Value::Null(), 10, "<null>"},
        {Col::HoraChancela, "7:05", 5, "1900-01-01 07:05:00"},
        {Col::DataChancela, "10/03/2024", 4, "2024-03-10"},
        {Col::DataEmissao, Value::Null(), 6, "1899-12-30"},
        {Col::Numero, " 42 ", 3, "42"},
        {Col::Serie, Value::Null(), 2, ""},
        {Col::TipoDocto, "", 1, ""},  // no number: the ERP refuses it
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh row, so no change carries over into the next one.
        bridge::ListRow r = FullRow();
        r.Set(c.column, c.local);
        // A caller that doesn't want the failure text may pass a null pointer, and an empty client
        // and division don't stop the conversion.
        const auto values = bridge::ErpMovementValues(r, {}, nullptr);
        ASSERT_TRUE(values) << c.index;
        EXPECT_EQ(Texts(*values)[c.index], c.staged) << c.index;
    }
}

TEST(ErpMovement, ValuesThatDoNotConvert) {
    testsupport::RegionalScope regional;
    // "3000000000" has only digits but is above 2147483647, the largest 32-bit integer. An empty
    // DataChancela is an error, unlike a null DataEmissao, and a CPF must come without its dots
    // and dash.
    struct Case {
        Col column;
        Value local;
        const char* failure;
    } cases[] = {
        {Col::Numero, "12A", "'12A' não é um valor inteiro válido"},
        {Col::Numero, "3000000000", "'3000000000' não é um valor inteiro válido"},
        {Col::DataChancela, "", "'' não é uma data válida"},
        {Col::DataChancela, "31/02/24", "'31/02/24' não é uma data válida"},
        {Col::HoraChancela, "25:00", "'25:00' não é uma hora válida"},
        {Col::Cpf, "123.456.789-01", "'123.456.789-01' não é um valor numérico válido"},
    };
    for (const Case& c : cases) {
        bridge::ListRow r = FullRow();
        r.Set(c.column, c.local);
        QString failure;
        // One bad value refuses the whole row: no list comes back, and the text quotes the value
        // as it was read.
        EXPECT_FALSE(bridge::ErpMovementValues(r, {}, &failure));
        EXPECT_EQ(failure, c.failure);
    }
    // Both a bad number and a bad CPF: the CPF is read first.
    bridge::ListRow r = FullRow();
    r.Set(Col::Numero, "x");
    r.Set(Col::Cpf, "y");
    QString failure;
    // Only the text is checked here: it names a single value, so the first failure found is the
    // one reported.
    bridge::ErpMovementValues(r, {}, &failure);
    EXPECT_EQ(failure, "'y' não é um valor numérico válido");
}

TEST(ErpMovement, StatementTextWithItsValues) {
    // The text holds five question marks but takes four values, because the one inside quotes is
    // not a marker. Quotes within a text are doubled, decimals go bare, null becomes NULL and a
    // date is quoted in year-month-day order.
    EXPECT_EQ(bridge::SqlWithValues("a = ? AND b = '?' AND c = ? AND d = ? AND e = ?",
                                    {"d'Arc", Value::Decimal("1.50"), Value::Null(), Value(QDate(2024, 1, 2))}),
              "a = 'd''Arc' AND b = '?' AND c = 1.50 AND d = NULL AND e = '2024-01-02'");
}
