/*
 * Checks the text helpers with literal inputs and expected outputs: money text brought to a
 * decimal comma, separators reduced to the last one, pieces cut out, and padding on the right or
 * with zeros on the left. Where a helper takes a QString variable, the tests also look at what the
 * call leaves in it.
 */
#include "AppError.h"
#include "modString.h"

#include <gtest/gtest.h>

using platform::Value;

TEST(modString, NormalizeMoneyText) {
    // The last dot or comma is the decimal mark and earlier ones drop out, so "1.234.567" gives
    // "1234,5670"; three decimals gain a zero just as one does.
    struct Case { const char* in; const char* out; } cases[] = {
        {"12", "12,00"},      {"12,", "12,00"},       {"12.5", "12,50"}, {"1.234,56", "1234,56"},
        {"12,55", "12,55"},   {"1.234.567", "1234,5670"}, {"12,555", "12,5550"}, {",5", ",50"},
        {"5", "5,00"},        {",", ",00"},
    };
    for (const auto& c : cases) {
        QString text = c.in;
        EXPECT_EQ(NormalizeMoneyText(text), c.out) << c.in;
        EXPECT_EQ(text, c.in) << c.in;
    }
    // Empty text comes back empty, yet the argument itself turns into "0".
    QString empty;
    EXPECT_EQ(NormalizeMoneyText(empty), "");
    EXPECT_EQ(empty, "0");
}

TEST(modString, KeepLastOccurrenceAndCutAt) {
    QString text = "1,234,567,89";
    EXPECT_EQ(KeepLastOccurrence(",", text), "1234567,89");
    EXPECT_EQ(text, "1234567,89");
    text = "abc";
    EXPECT_EQ(KeepLastOccurrence(",", text), "abc");
    text = "a,,b";
    EXPECT_EQ(KeepLastOccurrence(",,", text), "a,,b");

    // Positions count from 1: cutting 3 from position 2 takes out "bcd". A length past the end is
    // clipped, and position 0 throws.
    EXPECT_EQ(CutAt("abcdef", 2, 3), "aef");
    EXPECT_EQ(CutAt("abcdef", 5, 10), "abcd");
    EXPECT_EQ(CutAt("abcdef", 9, 1), "abcdef");
    EXPECT_EQ(CutAt("abcdef", 1, 0), "abcdef");
    EXPECT_THROW(CutAt("abcdef", 0, 1), AppError);
}

TEST(modString, PadRightWithAndZeroPad) {
    EXPECT_EQ(PadRightWith("7", "-", 3), "7--");
    // The pad text is repeated once per missing character, so a two-character pad overshoots the
    // width.
    EXPECT_EQ(PadRightWith("7", "ab", 3), "7abab");
    EXPECT_EQ(PadRightWith("1234", "-", 3), "1234");

    struct Case { Value in; int width; const char* out; } cases[] = {
        {Value(12), 6, "000012"},      {Value("0012"), 6, "000012"}, {Value(" 12 "), 3, "012"},
        {Value(12.5), 6, "0012.5"},    {Value("12,5"), 6, "0012.5"}, {Value("1234567"), 3, "1234567"},
        {Value::Decimal("3.10"), 6, "003.10"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZeroPad(c.in, c.width), c.out) << c.in.ToString().toStdString();
    for (const Value& bad : {Value(""), Value("12a"), Value::Null(), Value()}) {
        try {
            ZeroPad(bad, 3);
            ADD_FAILURE() << "no error for " << bad.ToString().toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), 13);
        }
    }
}
