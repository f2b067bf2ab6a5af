/*
 * Checks the log writers on files in a temporary program folder, byte for byte, and the helpers
 * that stamp and flatten a line.
 */
#include "Cp1252.h"
#include "LineLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(LineLog, LinesAreAppendedInCp1252WithCrLfAndKeptAcrossCalls) {
    testsupport::TempAppFolder home;
    const QString path = home.File("a.log");
    ASSERT_TRUE(AppendLine(path, QString::fromUtf8("ação €")).ok);
    ASSERT_TRUE(AppendLines(path, {"b", ""}).ok);
    // The second call adds to the first one's line, and the empty entry still writes its own CR
    // LF.
    EXPECT_EQ(home.Read("a.log"), QByteArray("a\xe7\xe3o \x80\r\nb\r\n\r\n"));
}

TEST(LineLog, AFileThatCannotBeOpenedGivesTheSystemsTextAfterItsAttempts) {
    testsupport::TempAppFolder home;
    const auto r = AppendLine(home.File("missing/a.log"), "x", 3, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(LineLog, StampAndOneLine) {
    EXPECT_EQ(LogStamp("corpo", QTime(9, 5, 7)), "[09:05:07] - corpo");
    EXPECT_EQ(DatedLogStamp("corpo", QDateTime(QDate(2011, 5, 24), QTime(9, 5, 7))), "24/05/2011 09:05:07 - corpo");
    // Each control character becomes one blank, so CR LF leaves two.
    EXPECT_EQ(OneLine("a\r\nb\tc\x01"), "a  b c ");
}
