/*
 * Checks the lookups that turn codes into texts and back. The fixed tables are tested from one
 * list of function, input and expected text. The lookups that read tabTipoDoc and tabTipoMov run
 * once for each backend, first through MainConnection and then through a connection passed in.
 */
#include "CodeTables.h"
#include "DbTestSupport.h"
#include "Globals.h"

#include <gtest/gtest.h>

TEST(CodeTables, FixedTables) {
    // The cases also pin down blanks and unknown codes: " SP " finds São Paulo, but " 1" finds no
    // trade direction. An unknown state comes back as given, an unknown coverage as an empty text.
    const std::tuple<QString (*)(const QString&), const char*, const char*> cases[] = {
        {StateName, " SP ", "São Paulo"}, {StateName, "sp", "sp"}, {StateName, "XX", "XX"},
        {StateName, "UR", "Uruguai"}, {StateName, "FN", "Fernando de Noronha"},
        {CountryName, "UG", "Uruguai"}, {CountryName, "UR", "UR"}, {CountryName, " GF", "Guiana Francesa"},
        {TradeDirectionName, "1", "Importação"}, {TradeDirectionName, " 1", ""},
        {TradeDirectionName, "2", "Exportação"}, {CoverageName, "2", "Com Participação"},
        {CoverageName, "4", ""}, {TransportModeName, " 1", "Rodoviário"}, {TransportModeName, "", "Rodoviário"},
        {TransportModeName, "   ", "Rodoviário"}, {TransportModeName, "9", "9"}, {TransportModeName, "5", "Aéreo"},
        {BranchLabel, "58", "52-RCTAC"}, {BranchName, "58", "RCTAC"}, {BranchCode, "RCTAC", "58"},
        {BranchLabel, "44", "32-RCTRC-VI"}, {BranchCode, "RCTRC-VI", "44"}, {BranchLabel, "IM", "58-InterModal"},
        {BranchCode, "InterModal", "InterModal"}, {BranchCode, " RR ", "21"}, {BranchName, " 96", "TR/AMB"},
        {BranchName, "99 ", "99 "},
    };
    for (const auto& [fn, code, text] : cases) EXPECT_EQ(fn(QString::fromUtf8(code)), QString::fromUtf8(text)) << code;
}

// The parameter is true for PostgreSQL and false for SQLite.
class CodeTableLookups : public ::testing::TestWithParam<bool> {};

TEST_P(CodeTableLookups, ReadTheCodeTables) {
    if (GetParam()) MERVAN_REQUIRE_PG();
    ResetGlobals();
    dbtest::AnyTestDatabase tdb(GetParam());
    MainConnection.Open(tdb.ConnectionString());
    MainConnection.ExecuteNonQuery("create table tabTipoDoc (dc_id varchar(2), dc_desc varchar(40))");
    MainConnection.ExecuteNonQuery("create table tabTipoMov (mv_id varchar(2), mv_desc varchar(40))");
    // The rows give a padded description, a null one and a code that is stored as X', its
    // apostrophe being doubled only in the literal.
    MainConnection.ExecuteNonQuery("insert into tabTipoDoc values ('CT', ' Conhecimento '), ('NF', null), ('X''', 'Aspas')");
    MainConnection.ExecuteNonQuery("insert into tabTipoMov values ('1', 'Embarque')");
    EXPECT_EQ(DocTypeDesc(" CT "), "Conhecimento");
    EXPECT_EQ(DocTypeDesc("NF"), "");
    // A code that is not found comes back untrimmed, with its blank.
    EXPECT_EQ(DocTypeDesc("ZZ "), "ZZ ");
    EXPECT_EQ(DocTypeDesc("X'"), "Aspas");
    // The quotes must reach the table as data: pasted into the condition, this text would match
    // every row.
    EXPECT_EQ(DocTypeDesc("' or '1'='1"), "' or '1'='1");
    EXPECT_EQ(MoveTypeDesc("1"), "Embarque");
    EXPECT_EQ(MoveTypeDesc("2"), "2");
    EXPECT_EQ(DocTypeId(" Aspas "), "X'");
    EXPECT_EQ(DocTypeId("Nada "), "Nada ");
    MainConnection.Close();
    // A closed connection throws; it is not treated as a code that was not found.
    EXPECT_THROW(DocTypeDesc("CT"), db::Error);
    // A window's second connection or a re-opened one serves the same lookups.
    db::Connection other;
    other.Open(tdb.ConnectionString());
    EXPECT_EQ(DocTypeDesc(other, " CT "), "Conhecimento");
    EXPECT_EQ(MoveTypeDesc(other, "1"), "Embarque");
    EXPECT_EQ(DocTypeId(other, " Aspas "), "X'");
    ResetGlobals();
}

INSTANTIATE_TEST_SUITE_P(Backends, CodeTableLookups, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "PostgreSql" : "Sqlite"; });
