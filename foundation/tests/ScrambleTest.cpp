#include "AppError.h"
#include "Cp1252.h"
#include "IniFile.h"
#include "Scramble.h"
#include "TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The scrambled text as the Windows-1252 bytes the other programs store.
QByteArray Bytes(const QString& text) { return platform::ToCp1252(text); }

int ErrorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AppError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

TEST(Scramble, ShiftsEachCodeByItsPositionModulo26) {
    EXPECT_EQ(EncodeText(""), "");
    EXPECT_EQ(EncodeText("abc"), "bdf");
    EXPECT_EQ(DecodeText("bdf"), "abc");
    EXPECT_EQ(EncodeText(QString(26, 'a')), "bcdefghijklmnopqrstuvwxyza");
    // The 26th and 52nd characters stay; the 27th shifts by 1 again.
    EXPECT_EQ(EncodeText(QString(53, 'A')).mid(25, 2), "AB");
    EXPECT_EQ(EncodeText(QString(53, 'A')).mid(51, 2), "AB");
    // Codes above 127 go through Windows-1252: "~" (126) + 3 is byte 129, "é" (233) + 1 is 234.
    EXPECT_EQ(Bytes(EncodeText(QString::fromUtf8("é~~"))), QByteArray("\xea\x80\x81"));
    EXPECT_EQ(DecodeText(platform::FromCp1252("\xea\x80\x81")), QString::fromUtf8("é~~"));
}

TEST(Scramble, EveryCodeThatStaysInRangeRoundTripsThroughTheFile) {
    testsupport::TempAppFolder home;
    testsupport::ScriptedMsgBoxes boxes;
    QString plain;
    for (int code = 0; code < 230; ++code) plain += platform::Cp1252Char(static_cast<unsigned char>(code));
    // Line ends inside the value would split it; what matters is each code at each shift.
    plain.remove('\r').remove('\n').remove('=');
    for (int start = 0; start + 26 <= plain.size(); start += 26) {
        const QString part = plain.mid(start, 26);
        const QString scrambled = EncodeText(part);
        ASSERT_EQ(DecodeText(scrambled), part);
        if (scrambled.contains('\r') || scrambled.contains('\n') || scrambled.trimmed() != scrambled) continue;
        ASSERT_TRUE(WriteIniValue("PASS", scrambled));
        EXPECT_EQ(DecodeText(ReadIniValue("PASS")), part);
    }
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST(Scramble, CodesOutOfRangeAndOverlongTextsFail) {
    EXPECT_EQ(ErrorNumberOf([] { EncodeText(QString::fromUtf8("ÿ")); }), 5);      // 255 + 1
    EXPECT_EQ(ErrorNumberOf([] { EncodeText(QString(25, QChar(0xF0))); }), 5);   // 240 + 16 at position 16
    EXPECT_EQ(ErrorNumberOf([] { DecodeText(QString("a") + QChar(1)); }), 5);     // 1 - 2
    EXPECT_EQ(ErrorNumberOf([] { DecodeText(QString(1, QChar(0))); }), 5);
    EXPECT_EQ(ErrorNumberOf([] { EncodeText(QString(32767, 'a')); }), 0);
    EXPECT_EQ(ErrorNumberOf([] { EncodeText(QString(32768, 'a')); }), 6);
    EXPECT_EQ(ErrorNumberOf([] { DecodeText(QString(32768, 'z')); }), 6);
    // A character without a Windows-1252 code counts as "?".
    EXPECT_EQ(EncodeText(QString(QChar(0x4E00))), "@");
}
