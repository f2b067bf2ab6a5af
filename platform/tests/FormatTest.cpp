/*
 * Runs Format over a table of values, patterns and expected texts covering numbers, dates, times
 * and patterns with sections. The separators come from the regional settings in force at the call,
 * so a RegionalScope has to be alive before Format runs.
 */
#include "Format.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using platform::Format;
using platform::Value;

TEST(Format, NumbersDatesAndTimesWithTheRegionalSeparators) {
    testsupport::RegionalScope regional;  // "," decimal, "." thousands
    struct Case { Value value; const char* pattern; const char* expected; };
    // Halves round up (0.005 gives 0,01 and 2.5 gives 3), and -0.001 rounds to zero and loses its
    // sign. Texts count as numbers with either decimal mark, while text that fits no number or
    // date comes back unchanged. "mm" is the month in a date and the minutes after "hh". With a
    // second section a negative drops its minus sign, since the parentheses show it; a third
    // section serves zero.
    const Case cases[] = {
        {1234.5, "#,##0.00", "1.234,50"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {0.0, "#,##0.00", "0,00"},
        {0.005, "#,##0.00", "0,01"},
        {-0.001, "##0.00", "0,00"},
        {Value("1234.5"), "##0.00", "1234,50"},
        {Value("1234,5"), "##0.00", "1234,50"},
        {999.999, "##0.00", "1000,00"},
        {7, "00", "07"},
        {123, "00", "123"},
        {Value("5"), "00", "05"},
        {2.5, "0", "3"},
        {Value("abc"), "#,##0.00", "abc"},
        {Value::Null(), "#,##0.00", ""},
        {Value(), "00", ""},
        {QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), "dd/mm/yyyy", "05/03/2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), "hh:mm:ss", "07:08:09"},
        {QDateTime(QDate(2024, 3, 5), QTime(17, 48, 9)), "hh:mm", "17:48"},
        {QDateTime(QDate(2024, 12, 25), QTime(0, 0)), "dd/mm/yy", "25/12/24"},
        {Value("05/03/2024"), "dd/mm/yyyy", "05/03/2024"},
        {Value("2024-03-05 10:20:30"), "dd/mm/yyyy hh:mm", "05/03/2024 10:20"},
        {Value("09:30"), "hh:mm", "09:30"},
        {Value("nada"), "dd/mm/yyyy", "nada"},
        {1234.5, "#,##0.00;(#,##0.00)", "1.234,50"},
        {-1234.5, "#,##0.00;(#,##0.00)", "(1.234,50)"},
        {Value("1234,50"), "#,##0.00;(#,##0.00)", "1.234,50"},
        {0.0, "#,##0.00;(#,##0.00);zero", "zero"},
        {Value("abc"), "#,##0.00;(#,##0.00)", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value.ToString().toStdString() << " " << c.pattern;
    // Other separators follow the regional settings.
    testsupport::RegionalScope us({"MM/dd/yyyy", '.', ','});
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1,234.50");
}
