// The conversion log, the error log and the utility routines.
#include "BridgeDb.h"
#include "BridgeLog.h"
#include "Cp1252.h"

#include <QDir>
#include <QFile>

TEST(ConversionLog, EachRunAppendsItsBlockToTheDaysFile) {
    testsupport::TempAppFolder home;
    QDir(home.Path()).mkdir("LOG");
    QDateTime now(QDate(2011, 5, 24), QTime(23, 59, 58));
    // The lambda holds `now` by reference, so assigning to it later moves the clock of both logs
    // already built.
    bridge::ConversionLog first([&] { return now; });
    ASSERT_TRUE(first.Start());
    // CR, LF and TAB each turn into one blank, which keeps an entry on one line: the CR LF pair
    // gives two blanks, the TAB one.
    first.Write("linha\r\ncom\tcontrole");
    bridge::ConversionLog second([&] { return now; });
    ASSERT_TRUE(second.Start());
    now = QDateTime(QDate(2011, 5, 25), QTime(0, 0, 1));  // past midnight: the start day's file
    second.Write("depois");

    EXPECT_EQ(second.Path(), home.File("LOG/LogConvMervanERP_24052011.log"));
    // The file is Windows-1252: \xCD is Í, \xC7\xC3 is ÇÃ. The literal is split after \xCD because
    // the C that follows would be read as another hex digit.
    const QByteArray start = "24/05/2011 23:59:58 - IN\xCD" "CIO DE EXPORTA\xC7\xC3O\r\n";
    const QByteArray bar = QByteArray(87, '=') + "\r\n";
    // The second Start appends a blank line, a bar and its own start line. The last entry shows
    // 25/05 although it stands in the file of the 24th.
    EXPECT_EQ(home.Read("LOG/LogConvMervanERP_24052011.log"),
              "\r\n" + bar + start + "24/05/2011 23:59:58 - linha  com controle\r\n" + "\r\n" + bar + start +
                  "25/05/2011 00:00:01 - depois\r\n");
    EXPECT_FALSE(QFile::exists(home.File("LOG/LogConvMervanERP_25052011.log")));
}

TEST(ConversionLog, AMissingLogFolderIsNotCreated) {
    testsupport::TempAppFolder home;
    bridge::ConversionLog log;
    QString error;
    EXPECT_FALSE(log.Start(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QDir(home.File("LOG")).exists());
}

TEST(BridgeUtilities, ErrorLogComputerNameAndDateTexts) {
    testsupport::TempAppFolder home;
    testsupport::ClockScope clock(QDateTime(QDate(2024, 4, 2), QTime(9, 15, 30)));
    bridge::LogError("falhou");
    const QByteArray line = home.Read("log/" + bridge::ComputerName() + "-20240402_ERRO.log");
    EXPECT_EQ(line, "09:15:30 falhou\r\n");

    EXPECT_EQ(bridge::ComputerNameOf("station1.example.com"), "STATION1");
    // Names are cut to 15 characters, after upper-casing and dropping what follows the first dot.
    EXPECT_EQ(bridge::ComputerNameOf("a-very-long-host-name"), "A-VERY-LONG-HOS");
    EXPECT_EQ(bridge::ComputerNameOf(""), "");

    testsupport::RegionalScope regional;
    // The time and its seconds are optional, but the whole text must parse, so a trailing "x"
    // fails.
    const std::pair<const char*, bool> texts[] = {
        {"24/05/2011", true}, {"24/05/2011 10:30:00", true}, {"24/05/2011 10:30", true}, {"", false},
        {"2011-05-24", false}, {"31/02/2011", false},        {"24/05/2011 25:00", false}, {"24/05/2011x", false}};
    for (const auto& [text, valid] : texts) EXPECT_EQ(bridge::IsDateTimeText(text), valid) << text;
}
