/*
 * Checks how a two-digit year gets its century, from the bare rule up to whole dates. FullYear
 * picks the year, ReadDate and ReadDateTime apply it with a fixed reference so the expected dates
 * do not age, and ParseRegionalDate must agree with FullYear around today.
 */
#include "Dates.h"
#include "Regional.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TwoDigitYears, AreTheYearNearestToTheReference) {
    // The window runs from 50 years before the reference to 49 after. For 2026, 75 gives 2075 (49
    // ahead), while 76 is 50 away from both 1976 and 2076 and the tie goes to the earlier year.
    struct Case { int yy, reference, year; } cases[] = {
        {30, 2026, 2030}, {75, 2026, 2075}, {76, 2026, 1976}, {0, 2026, 2000}, {99, 2026, 1999},
        {26, 2026, 2026}, {50, 2000, 1950}, {49, 2000, 2049}, {0, 2099, 2100}, {99, 1950, 1999},
        {2024, 2026, 2024},  // already four digits
    };
    for (const Case& c : cases) EXPECT_EQ(FullYear(c.yy, c.reference), c.year) << c.yy << " in " << c.reference;
}

TEST(TwoDigitYears, ReadingDatesAndTimes) {
    // An empty date marks text that must be refused: the digits have to match the pattern exactly,
    // and neither a trailing blank nor an impossible day is forgiven.
    struct Case { const char* text; const char* format; QDate date; } cases[] = {
        {"01/01/30", "dd/MM/yy", {2030, 1, 1}},
        {"31/12/76", "dd/MM/yy", {1976, 12, 31}},
        {"29/02/00", "dd/MM/yy", {2000, 2, 29}},  // no date in 1900
        {"010130", "ddMMyy", {2030, 1, 1}},
        {"1/2/30", "d/M/yy", {2030, 2, 1}},
        {"01/01/2030", "dd/MM/yyyy", {2030, 1, 1}},
        {"dia 05.06.07", "'dia' dd.MM.yy", {2007, 6, 5}},
        {"01/01/2030", "dd/MM/yy", {}},
        {"1/01/30", "dd/MM/yy", {}},
        {"31/02/30", "dd/MM/yy", {}},
        {"01/01/30 ", "dd/MM/yy", {}},
        {"", "dd/MM/yy", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadDate(c.text, c.format, 2026), c.date) << c.text << " " << c.format;

    EXPECT_EQ(ReadDateTime("05/06/30 07:08:09", "dd/MM/yy hh:mm:ss", 2026),
              QDateTime(QDate(2030, 6, 5), QTime(7, 8, 9)));
    EXPECT_FALSE(ReadDateTime("05/06/30 25:00", "dd/MM/yy hh:mm", 2026).isValid());
    // Around today when no reference is given.
    EXPECT_EQ(ReadDate("01/01/30", "dd/MM/yy").year(), FullYear(30));
}

TEST(TwoDigitYears, RegionalDatesUseTheSameRule) {
    for (const char* format : {"dd/MM/yyyy", "dd/MM/yy"}) {
        testsupport::RegionalScope scope({format, ',', '.'});
        EXPECT_EQ(ParseRegionalDate("29/02/00"), QDate(2000, 2, 29)) << format;
        EXPECT_EQ(ParseRegionalDate("01/01/30").year(), FullYear(30)) << format;
        // A year written with four digits is kept even under "yy", so 1930 does not turn into
        // 2030.
        EXPECT_EQ(ParseRegionalDate(" 01/01/1930 ").year(), 1930) << format;
    }
}
