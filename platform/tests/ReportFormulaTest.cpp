/*
 * Feeds selection formulas to TranslateSelectionFormula and checks the SQL condition and the
 * values bound to it. Literals leave the text and become "?" marks, with their values listed in
 * the order of the marks, so the two must be compared together. Formulas outside the supported
 * subset have to throw a NumberedError.
 */
#include "NumberedError.h"
#include "ReportFormula.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ReportFormula, TheWindowsFormulasBecomeConditionsWithBoundValues) {
    struct Case { const char* formula; const char* sql; QStringList params; };
    // Without a mapping the table name is dropped and the column is written in lower case. A
    // doubled quote stands for one, so 'O''Brien' binds O'Brien, and date(2008,07,01) binds
    // 2008-07-01. ToText reads a null column as empty text, which lets the comparison with '' work
    // on nulls.
    const Case cases[] = {
        {"", "", {}},
        {"{ususegurado.ug_usuario} = 'O''Brien'", "ug_usuario = ?", {"O'Brien"}},
        {"{tmp_apol_vencidas.ve_usu_maquina} ='ANA PC1'", "ve_usu_maquina = ?", {"ANA PC1"}},
        {"{Averbacao_Consulta.AV_CGC}='123' And  {Averbacao_Consulta.AV_CxPostal}='4001' And "
         "{Averbacao_Consulta.av_dt_Emb} >= date(2008,07,01) and {Averbacao_Consulta.av_dt_Emb} <= date(2008,07,31) "
         "and {Averbacao_Consulta.AV_Tipo_Movto}<>'5'",
         "av_cgc = ? and av_cxpostal = ? and av_dt_emb >= ? and av_dt_emb <= ? and av_tipo_movto <> ?",
         {"123", "4001", "2008-07-01", "2008-07-31", "5"}},
        {"{Averbacao_Consulta.av_cxpostalcgc} in ['4001123','4002456'] and (ToText({Averbacao_Consulta.av_data_can_kvl}) <> '' or not {a.n} > 10)",
         "av_cxpostalcgc in (?, ?) and (coalesce(cast(av_data_can_kvl as varchar(30)), '') <> ? or not n > ?)",
         {"4001123", "4002456", "", "10"}},
        // A group without members, or a limited user without insured parties: no row.
        {"{Averbacao_Consulta.av_cxpostalcgc} in [] and {Averbacao_Consulta.AV_Tipo_Movto}<>'5'",
         "1 = 0 and av_tipo_movto <> ?", {"5"}},
    };
    for (const Case& c : cases) {
        const SqlFragment f = TranslateSelectionFormula(c.formula);
        EXPECT_EQ(f.sql, c.sql) << c.formula;
        QStringList params;
        for (const Value& v : f.params) params << v.ToString();
        // Values are compared as text, so the number 10 matches "10" whatever its kind.
        EXPECT_EQ(params, c.params) << c.formula;
    }
    // A table named in the formula maps to the column of the report's own statement.
    const SqlFragment mapped = TranslateSelectionFormula(
        "{Averbacao_Consulta.AV_Serie} = 'A'", [](const QString& t, const QString& f) { return "v_" + t.toLower() + "." + f.toLower(); });
    // The mapping's result is used as it stands; without it the column would be plain "av_serie".
    EXPECT_EQ(mapped.sql, "v_averbacao_consulta.av_serie = ?");
    // What the subset does not hold is the control's error, never SQL text.
    for (const char* bad : {"{a.b} = 'x' ; drop table t", "{a.b} like 'x'", "{a.b} = ", "{a.b'x} = 1",
                            "{a.b} = date(2024,2,30)", "{a.b} = 'unterminated"}) {
        // A valid beginning is not enough: trailing text, a missing operand, an open quote or 30
        // February each reject the whole formula.
        EXPECT_THROW(TranslateSelectionFormula(bad), NumberedError) << bad;
    }
}
