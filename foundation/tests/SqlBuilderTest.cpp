#include "SqlBuilder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using platform::Value;

TEST(SqlBuilder, InsertJoinsColumnsAndValues) {
    testsupport::RegionalScope pt;
    MakeInsertSql ins;
    ins.NewField("name", "Ana d'Arc", ftText);
    ins.NewField("amount", "0012,50", ftNumber, "", true);
    ins.NewField("day", "31/12/2020", ftDate, "DD/MM/YYYY");
    EXPECT_EQ(ins.SQL("t"), "insert into t (name, amount, day) values ('Ana dArc', 12.50, TO_DATE('31/12/2020','DD/MM/YYYY'))");
    EXPECT_EQ(ins.SQL("t"), ins.SQL("t"));  // the lists stay
    ins.DoNew();
    ins.NewField("a", 1, ftNumber);
    EXPECT_EQ(ins.SQL("u"), "insert into u (a) values (1)");
}

TEST(SqlBuilder, FieldValuesByKind) {
    testsupport::RegionalScope pt;
    const QDateTime when(QDate(2020, 12, 31), QTime(8, 5, 9));
    struct Case { Value value; int type; const char* format; bool trim; const char* sql; };
    const Case cases[] = {
        {"  x  ", ftText, "", true, "'x'"},
        {"  x  ", ftText, "", false, "'  x  '"},
        {"", ftText, "", false, "NULL"},
        {"   ", ftText, "", true, "NULL"},
        {Value::Null(), ftText, "", false, "NULL"},
        {"a'b'c\\", ftText, "", false, "'abc\\'"},
        {"000", ftNumber, "", true, "0"},
        {"", ftNumber, "", true, "0"},
        {" -12,5 ", ftNumber, "", true, "-12.5"},
        {"0,75", ftNumber, "", true, ".75"},
        {12.25, ftNumber, "", false, "12.25"},
        // A number that is none, or an empty one without trimming, becomes NULL.
        {"", ftNumber, "", false, "NULL"},
        {"1.234,56", ftNumber, "", true, "NULL"},
        {"1; delete from t", ftNumber, "", true, "NULL"},
        {"12,5", ftNumber, "", false, "NULL"},
        {"no date", ftDate, "DD/MM/YYYY", false, "NULL"},
        {"31/02/2020", ftDate, "DD/MM/YYYY", false, "NULL"},
        {" 31/12/2020 ", ftDate, "DD/MM/YYYY", true, "TO_DATE('31/12/2020','DD/MM/YYYY')"},
        {when, ftDate, "DD/MM/YYYY HH24:MI:SS", false, "TO_DATE('31/12/2020 08:05:09','DD/MM/YYYY HH24:MI:SS')"},
        {when, ftDate, "dd/mm/yyyy hh24:mi", false, "TO_DATE('31/12/2020 08:05','dd/mm/yyyy hh24:mi')"},
        {when, ftDate, "YYYY-MM-DD", false, "TO_DATE('2020-12-31','YYYY-MM-DD')"},
        // The raw kind takes the current-time texts alone.
        {"now()", ftRaw, "", false, "now()"},
        {"sysdate", ftRaw, "", false, "sysdate"},
        {"getdate()", ftRaw, "", false, "getdate()"},
        {"(select max(x) from y)", ftRaw, "", false, "NULL"},
        {"x", 9, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToString().toStdString() + " kind " + std::to_string(c.type));
        MakeInsertSql ins;
        ins.NewField("c", c.value, c.type, c.format, c.trim);
        EXPECT_EQ(ins.SQL("t"), QStringLiteral("insert into t (c) values (%1)").arg(c.sql));
        MakeUpdateSql up;
        up.NewField("c", c.value, c.type, c.format, "ignored", c.trim);
        EXPECT_EQ(up.SQL("t"), QStringLiteral("UPDATE t SET c=%1").arg(c.sql));
    }
}

TEST(SqlBuilder, UpdateConditions) {
    testsupport::RegionalScope pt;
    MakeUpdateSql up;
    up.NewField("x", "1", ftNumber);
    up.NewField("y", "now()", ftRaw);
    up.NewWhere("a", 1, ftNumber, "", "=");
    up.NewWhere("b", "x", ftText, "", "=");
    EXPECT_EQ(up.SQL("t"), "UPDATE t SET x=1, y=now() WHERE a=1 AND b='x'");

    up.DoNew();
    up.NewField("x", "", ftText);
    up.NewWhere("n", " O'Brien ", ftText, "", "<>", true);
    up.NewWhere("e", "", ftText, "", "=");
    up.NewWhere("d", "não é data'", ftDate, "DD/MM/YYYY", "=");
    up.NewWhere("k", "1 or 1=1", ftNumber, "", "=");
    up.NewWhere("z", "v", 7, "", "=");
    EXPECT_EQ(up.SQL("t"), "UPDATE t SET x=NULL WHERE n<>'O''Brien' AND e='' AND "
                           "d=TO_DATE('não é data''','DD/MM/YYYY') AND k=NULL AND z=");
}
