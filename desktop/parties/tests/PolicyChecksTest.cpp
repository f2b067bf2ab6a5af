// The policy data editor's checks over the boxes' texts, without a window or a database.
#include "frmAltApoLogic.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace parties::policy;
using platform::Value;

namespace {
// The texts of an editor in which nothing was typed: the date boxes hold their bare mask, not an
// empty text.
PolicyTexts Blank()
{
    PolicyTexts t;
    for (LineTexts& l : t) l = {"", "__/__/____", "__/__/____", ""};
    return t;
}
} // namespace

TEST(PolicyChecks, KeyFilterOfTheLimitBoxes)
{
    // Looping over a QByteArray leaves out the terminating zero, which a loop over the literal
    // itself would include.
    for (char c : QByteArray("0123456789.,")) {
        int key = c;
        EXPECT_EQ(SoAceitaNumeros(key), c) << c;
    }
    // The filter answers 0 and also sets the caller's key to 0. The control codes 8 and 13 are
    // refused like letters. The codes are ints because 0xE7 does not fit a signed char.
    for (int code : std::initializer_list<int>{'a', 'Z', '-', '+', ' ', 8, 13, '/', 0xE7}) {
        int key = code;
        EXPECT_EQ(SoAceitaNumeros(key), 0) << code;
        EXPECT_EQ(key, 0);
    }
}

TEST(PolicyChecks, DateTextsBlankAndRead)
{
    // Underscores, slashes and blanks in any mixture count as blank; a single digit, as in
    // "1_/__/____", ends that.
    for (const char* blank : {"__/__/____", "", "  /  /    ", "/", "__/__/__ _"}) EXPECT_TRUE(IsBlankDate(blank)) << blank;
    for (const char* text : {"1_/__/____", "01/02/2024"}) EXPECT_FALSE(IsBlankDate(text)) << text;

    // Day and month come first, but a middle part above 12 makes the reader swap them: 01/13/2024
    // is 13 January. 13/13/2024 fits neither order. 29/02 is valid because 2024 is a leap year,
    // and a year of two digits is refused.
    struct Case {
        const char* text;
        QDate date;  // invalid: no date
    } cases[] = {
        {"15/01/2024", QDate(2024, 1, 15)}, {"01/13/2024", QDate(2024, 1, 13)}, {"29/02/2024", QDate(2024, 2, 29)},
        {"31/02/2024", QDate()},            {"12/1_/2024", QDate()},            {"__/__/____", QDate()},
        {"13/13/2024", QDate()},            {"00/01/2024", QDate()},            {"01/01/24__", QDate()},
    };
    for (const Case& c : cases) {
        const std::optional<QDate> d = ReadPolicyDate(c.text);
        EXPECT_EQ(d.has_value(), c.date.isValid()) << c.text;
        if (d) {
            EXPECT_EQ(*d, c.date) << c.text;
        }
        // The box lets go of a real date or of a blank one; a half-typed text is held back.
        EXPECT_EQ(DateBoxAccepted(c.text), c.date.isValid() || IsBlankDate(c.text)) << c.text;
    }
}

TEST(PolicyChecks, LineCompleteness)
{
    // A line is complete when it is wholly empty or wholly filled. The limit counts by its value
    // up to the comma, so "0,99" is 0 and leaves a filled line incomplete, while "0,00" does not
    // spoil an empty one.
    struct Case {
        const char* number;
        const char* start;
        const char* end;
        const char* limit;
        bool complete;
    } cases[] = {
        {"", "__/__/____", "__/__/____", "", true},                  // empty
        {"  ", "__/__/____", "__/__/____", "0,00", true},            // a limit of 0,00 alone is empty
        {"2100045", "01/01/2024", "31/12/2024", "1,00", true},       // filled
        {"2100045", "01/01/2024", "31/12/2024", "0,99", false},      // 0,99 counts as 0
        {"2100045", "01/01/2024", "31/12/2024", "1234,56", true},
        {"", "01/01/2024", "__/__/____", "", false},                 // only a start
        {"2100045", "__/__/____", "31/12/2024", "100,00", false},
        {"", "01/01/2024", "31/12/2024", "100,00", false},
        {"", "__/__/____", "__/__/____", "5,00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPolicyLineComplete(c.number, c.start, c.end, c.limit), c.complete)
            << c.number << "|" << c.start << "|" << c.end << "|" << c.limit;
    // Reading stops at the first character that does not fit, and only a point is a decimal sign:
    // "1234,56" gives 1234 and "12.5x" gives 12.5.
    EXPECT_EQ(LimitNumericValue("1234,56"), 1234);
    EXPECT_EQ(LimitNumericValue("12.5x"), 12.5);
    EXPECT_EQ(LimitNumericValue("abc"), 0);
}

TEST(PolicyChecks, LimitTextsAndTheirHundredths)
{
    testsupport::RegionalScope regional;
    // The limit is rounded to two decimals and then counted in hundredths: "12,345" becomes
    // "12,35" and 1235. The point is a thousands separator here. The last case, 99999999999999900,
    // cannot be held exactly by a double, so it checks that the amount keeps its precision.
    struct Case {
        const char* typed;
        const char* normalized;
        qint64 hundredths;  // -1: none
    } cases[] = {
        {"", "", -1},                {"1500,00", "1500,00", 150000}, {"1234,56", "1234,56", 123456},
        {"1.234,5", "1234,50", 123450}, {"1234", "1234,00", 123400}, {"12,345", "12,35", 1235},
        {"12,344", "12,34", 1234},   {"12,", "12,00", 1200},         {",5", "0,50", 50},
        {"0,99", "0,99", 99},        {"999999999999999", "999999999999999,00", 99999999999999900},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizedLimitText(c.typed), c.normalized) << c.typed;
        const std::optional<qint64> h = LimitHundredths(c.typed);
        EXPECT_EQ(h.value_or(-1), c.hundredths) << c.typed;
    }
    // A stored limit (hundredths) as the box shows it.
    EXPECT_EQ(LimitBoxText(Value(150)), "1,50");
    EXPECT_EQ(LimitBoxText(Value(100)), "1,00");
    EXPECT_EQ(LimitBoxText(Value(0)), "0,00");
    // The stored number is already in hundredths, whatever its type: 150000.00 is 1500,00.
    EXPECT_EQ(LimitBoxText(Value::Decimal("150000.00")), "1500,00");
    // An empty text counts as zero, while null leaves the box empty.
    EXPECT_EQ(LimitBoxText(Value("")), "0,00");
    EXPECT_EQ(LimitBoxText(Value::Null()), "");
}

TEST(PolicyChecks, ValidityPeriodsOfEveryLine)
{
    // Equal start and end pass; a line with only one date, or a text that is no date, is
    // skipped; a month above 12 and a start after the end fail, each line with its own text.
    PolicyTexts t = Blank();
    // This check is stricter than ReadPolicyDate, which takes 01/13/2024 as 13 January.
    t[RR] = {"1", "01/13/2024", "31/12/2024", "1"};
    t[RCFDC] = {"1", "10/05/2024", "10/05/2024", "1"};
    t[RCTRC] = {"1", "01/01/2024", "__/__/____", "1"};
    t[RCTAC] = {"1", "02/03/2024", "01/03/2024", "1"};
    // 31 February is no date, so the line is skipped here; SavePolicy refuses such a start with a
    // message of its own.
    t[RcInt] = {"1", "31/02/2024", "01/01/2024", "1"};
    QList<DateFailure> f = ValidaDatas(t);
    // The entries are read by index below, so a wrong size has to stop the test.
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].line, RR);
    EXPECT_EQ(f[0].message, QString::fromUtf8("Período de RR Inválido - Digite Novamente"));
    EXPECT_EQ(f[0].title, QString::fromUtf8("Data Inválida"));
    EXPECT_EQ(f[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(f[1].line, RCTAC);
    EXPECT_EQ(f[1].message, QString::fromUtf8("A data Inicial da Vigencia RCTAC não pode ser Maior que a data final "
                                              "da Vigencia RCTAC!"));
    EXPECT_EQ(f[1].title, QString::fromUtf8("Informações de Apólices"));
    EXPECT_EQ(f[1].icon, platform::MsgIcon::Critical);

    t = Blank();
    // The period is checked even when the line has neither number nor limit.
    t[RcInt] = {"", "05/05/2025", "04/05/2025", ""};
    f = ValidaDatas(t);
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].message, QString::fromUtf8("A data Inicial da Vigencia RCINT não pode ser Maior que a data final "
                                              "da Vigencia RCINT!"));
    t[RcInt].start = "13/13/2025";  // no date at all: skipped
    EXPECT_TRUE(ValidaDatas(t).isEmpty());
    EXPECT_TRUE(ValidaDatas(Blank()).isEmpty());
}

TEST(PolicyChecks, DosMailboxesAndStoredDates)
{
    // The first four characters decide: "1099" alone is enough, "109" is too short, and "21099000"
    // has the digits in the wrong place.
    for (const char* dos : {"10990001", "10980001", "10970001", "10200001", "11990001", "11980001", "11970001",
                            "11200001", "1099"})
        EXPECT_TRUE(IsDosMailbox(dos)) << dos;
    for (const char* other : {"30012345", "10210001", "109", "", "21099000"}) EXPECT_FALSE(IsDosMailbox(other)) << other;
    EXPECT_EQ(FormatDateOrMask(Value::Null()), "__/__/____");
    // The time of day is dropped.
    EXPECT_EQ(FormatDateOrMask(Value(QDateTime(QDate(2024, 3, 5), QTime(17, 4)))), "05/03/2024");
}
