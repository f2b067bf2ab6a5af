#include "CommandLine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace cnv;

TEST(CommandLine, FieldsByPositionUntrimmed) {
    const ConverterCommandLine c = ParseConverterCommandLine(
        "1\t15/03/2024\t31/03/2024\t \t/out dir/x \tABCD1234\t12345678000195\t1\tAUTO\t \t6\textra");
    EXPECT_EQ(c.kind, "1");
    EXPECT_EQ(c.startDate, "15/03/2024");
    EXPECT_EQ(c.endDate, "31/03/2024");
    EXPECT_EQ(c.selection, " ");
    EXPECT_EQ(c.outputFolder, "/out dir/x ");
    EXPECT_EQ(c.mailboxId, "ABCD1234");
    EXPECT_EQ(c.companyNumber, "12345678000195");
    EXPECT_EQ(c.silentFlag, "1");
    EXPECT_EQ(c.autoMarker, "AUTO");
    EXPECT_FALSE(c.byEmission);  // one blank: by shipping date
    EXPECT_EQ(c.docNumberWidth, "6");
}

TEST(CommandLine, DateColumnAndDocumentNumberWidth) {
    struct Case { const char* tail; bool byEmission; const char* width; } cases[] = {
        {"", true, ""},          // fields 9 and 10 missing
        {"\t0", true, "0"},      // field 10 empty takes field 9: 9 digits later
        {"\t0\t9", true, "9"},
        {"\t1\t6", false, "6"},
        {"\t2", false, "2"},
        {"\t6", false, "6"},     // a ten-field line ending in "6"
        {"\t \t9", false, "9"},
    };
    for (const Case& c : cases) {
        const ConverterCommandLine l =
            ParseConverterCommandLine(QStringLiteral("2\ta\tb\t\tf\tm\tc\t0\t0") + QString::fromLatin1(c.tail));
        EXPECT_EQ(l.byEmission, c.byEmission) << c.tail;
        EXPECT_EQ(l.docNumberWidth, QString::fromLatin1(c.width)) << c.tail;
    }
    const ConverterCommandLine shortLine = ParseConverterCommandLine("1\t01/01/2024");
    EXPECT_EQ(shortLine.endDate, "");
    EXPECT_EQ(shortLine.silentFlag, "");
}

TEST(CommandLine, BothDateFormsGiveTheSameDay) {
    testsupport::RegionalScope pt;
    EXPECT_EQ(ParseCommandLineDate("15/03/2024"), QDate(2024, 3, 15));
    EXPECT_EQ(ParseCommandLineDate("2024/03/15"), QDate(2024, 3, 15));
    EXPECT_FALSE(ParseCommandLineDate("").isValid());
    EXPECT_FALSE(ParseCommandLineDate("32/01/2024").isValid());
    EXPECT_FALSE(ParseCommandLineDate("2024/13/01").isValid());
}

TEST(CommandLine, ArgumentTextJoinsWhatTheShellSplit) {
    EXPECT_EQ(ArgumentText({"1\ta\tb"}), "1\ta\tb");
    EXPECT_EQ(ArgumentText({"1\t/a", "b\tc"}), "1\t/a b\tc");
}
