// The plain rules of the carriers' windows and the settings: the size line at its unit
// boundaries, the single-address check, and the interval with the carriers' end rule.

#include "AlertMailSettings.h"
#include "ScheduleRules.h"
#include "SendCleanup.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace schedules;

// The unit follows the raw byte count, not the rounded figure: one byte short of a megabyte is
// still divided by 1024 and rounds to "1024,00" KBytes. Below 1024 bytes, and from 1024 GB up, the
// line is empty.
TEST(CarrierRules, SizeLineAtTheUnitBoundaries) {
    testsupport::RegionalScope regional;
    const double k = 1024, m = k * k, g = m * k, t = g * k;
    const QString kb = QString::fromUtf8(" KBytes utilizados neste diretório. No total de ");
    const QString mb = QString::fromUtf8(" MB Bytes utilizados neste diretório. No total de ");
    const QString gb = QString::fromUtf8(" GB Bytes utilizados neste diretório. No total de ");
    const struct { double bytes; QString line; } cases[] = {
        {0, ""},
        {1023, ""},
        {1024, "Exitem 1,00" + kb + "2 Arquivos."},
        {m - 1, "Exitem 1024,00" + kb + "2 Arquivos."},
        {m, "Exitem 1,00" + mb + "2 Arquivos."},
        {1.5 * m, "Exitem 1,50" + mb + "2 Arquivos."},
        {g - 1, "Exitem 1024,00" + mb + "2 Arquivos."},
        {g, "Exitem 1,00" + gb + "2 Arquivos."},
        {t - 1, "Exitem 1024,00" + gb + "2 Arquivos."},
        {t, ""}};
    for (const auto& c : cases) EXPECT_EQ(SizeLine(c.bytes, 2), c.line) << c.bytes;
    // From here the decimal sign is a point: 1536 / 1024 = 1.5 gives "1.50" where the cases above
    // have a comma.
    testsupport::RegionalScope dot({"MM/dd/yyyy", '.', ','});
    EXPECT_EQ(SizeLine(1536, 1), "Exitem 1.50" + kb + "1 Arquivos.");
}

TEST(CarrierRules, SingleAddress) {
    for (const char* good : {"a@b", "ana.silva@empresa.com.br", "joão@x.com"})
        EXPECT_TRUE(IsSingleAddress(QString::fromUtf8(good))) << good;
    // Besides a missing part or a second "@", blanks, tabs, line breaks, list separators, angle
    // brackets and quotes are refused, so a value that passes is one bare address on one line.
    for (const char* bad : {"", "@b", "a@", "ab", "a@@b", "a@b@c", "a b@c", "a@b,c@d", "a@b;", "<a@b>", "\"a\"@b",
                            "a@b\r\nRCPT TO:<x@y>", "a\t@b"})
        EXPECT_FALSE(IsSingleAddress(QString::fromUtf8(bad))) << bad;
}

// The limit lies one minute past the end typed and is itself excluded. An end of 08:59 gives 09:00
// yet still admits 09:00 in the second case, so the cases, not a formula, fix what each end
// admits; 23:59 turns into 00:00, which leaves a start of 00:00 as the one time that fits.
TEST(CarrierRules, IntervalWithTheCarriersEnd) {
    const QString blank = kBlankTime;
    const struct { const char* interval; QString from; QString to; QStringList times; } cases[] = {
        {"60", "08:00", "10:00", {"08:00", "09:00", "10:00"}},
        {"60", "08:00", "08:59", {"08:00", "09:00"}},
        {"30", "23:00", blank, {"23:00", "23:30"}},
        {"60", "08:00", "23:59", {}},
        {"60", blank, "23:59", {"00:00"}},
        {"60", "00:00", "23:59", {"00:00"}},
        {"60", "10:00", "08:00", {}},
        {"-5", "08:00", "09:00", {"08:00"}}};
    for (const auto& c : cases) {
        const auto times = IntervalTimes(c.interval, c.from, c.to, IntervalEnd::Carriers);
        ASSERT_TRUE(times) << c.interval;
        EXPECT_EQ(*times, c.times) << c.interval << " " << c.from.toStdString() << "-" << c.to.toStdString();
    }
    // Blank on both sides spans the whole day: 24 × 60 = 1440 times at one-minute steps.
    EXPECT_EQ(IntervalTimes("1", blank, blank, IntervalEnd::Carriers)->size(), 1440);
    // An interval of zero or one that is not a number gives no value at all, which differs from
    // the empty list of a valid interval that fits no time.
    EXPECT_FALSE(IntervalTimes("0", "08:00", "09:00", IntervalEnd::Carriers));
    EXPECT_FALSE(IntervalTimes("x", "08:00", "09:00", IntervalEnd::Carriers));
    // The full edition reads "23:59" as 23:58.
    EXPECT_EQ(IntervalTimes("60", "22:00", "23:59")->size(), 2);
}
