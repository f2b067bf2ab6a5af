// The writers' rules that need no database: code arithmetic, the statistics-claim
// decision, work-table names, rights, value sets and the password hash.

#include "Counters.h"
#include "Exchange.h"
#include "Parties.h"
#include "Parameters.h"
#include "ScheduleKinds.h"
#include "Scramble.h"
#include "UserPassword.h"
#include "UserRights.h"
#include "WorkTables.h"

#include <gtest/gtest.h>

using namespace schema;
using platform::Value;

// The next code is the highest plus one, with two exceptions: an empty table (0) starts at 002, so
// 001 is not handed out, and 999 keeps only three digits and wraps to 000.
TEST(OperationCodes, FollowTheHighestCodeAsThreeDigits)
{
    struct Case { qint64 highest; const char* code; };
    for (const Case& c : {Case{0, "002"}, Case{1, "002"}, Case{5, "006"}, Case{99, "100"},
                          Case{968, "969"}, Case{969, "970"}, Case{999, "000"}})
        EXPECT_EQ(OperationCodeAfter(c.highest), QString::fromLatin1(c.code)) << c.highest;
}

// Null, empty and non-numeric values count as 0, so a counter can start from any of them.
// Fractions round (998.6 gives 999), and text gives its leading digits after blanks are dropped
// ("12abc" gives 12).
TEST(Counters, ReadNumbersAsTheWritersDid)
{
    EXPECT_EQ(CounterNumber(Value::Null()), 0);
    EXPECT_EQ(CounterNumber(Value()), 0);
    EXPECT_EQ(CounterNumber(Value(QString())), 0);
    EXPECT_EQ(CounterNumber(Value(41)), 41);
    EXPECT_EQ(CounterNumber(Value(998.6)), 999);
    EXPECT_EQ(CounterNumber(Value::Decimal("12.00")), 12);
    EXPECT_EQ(CounterNumber(Value(" 998 ")), 998);
    EXPECT_EQ(CounterNumber(Value("12abc")), 12);
    EXPECT_EQ(CounterNumber(Value("001")), 1);
    EXPECT_EQ(CounterNumber(Value("abc")), 0);
}

// A claim is free when nothing is stored, when it dates from an earlier day, or when the time of
// day is at least five minutes past the stored one.
TEST(StatisticsClaim, IsFreeOnAnEarlierDayOrFiveMinutesLater)
{
    const QDateTime at1000(QDate(2026, 12, 26), QTime(10, 0));
    struct Case { Value stored; QDateTime now; bool free; };
    // The limit is inclusive: 4 min 59 s is still held, 5 min is free. In the last case the claim
    // lies a day ahead, yet 11:00 against 10:00 counts as an hour later and frees it, since a
    // future date is not treated specially.
    const Case cases[] = {
        {Value::Null(), at1000, true},
        {Value(QString()), at1000, true},
        {Value(at1000), at1000.addSecs(4 * 60), false},
        {Value(at1000), at1000.addSecs(4 * 60 + 59), false},
        {Value(at1000), at1000.addSecs(5 * 60), true},
        {Value("2026-12-26 10:00"), at1000.addSecs(4 * 60), false},
        // a claim of yesterday 23:59 is free at 00:01
        {Value(QDateTime(QDate(2026, 12, 25), QTime(23, 59))), QDateTime(QDate(2026, 12, 26), QTime(0, 1)), true},
        // a later time of day counts as less than five minutes, whatever the day
        {Value(at1000), at1000.addSecs(-3600), false},
        {Value(at1000.addDays(1)), at1000.addSecs(3600), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatisticsClaimFree(c.stored, c.now), c.free)
            << c.stored.ToString().toStdString() << " at " << c.now.toString().toStdString();
}

TEST(WorkTables, PerComputerNameDropsTheHyphensAndKeepsEveryComputerApart)
{
    EXPECT_EQ(PerComputerTableName("ESTACAO-01"), "TABSEGCNX_ESTACAO01");
    EXPECT_EQ(PerComputerTableName("pc_2"), "TABSEGCNX_pc_2");
    EXPECT_EQ(PerComputerTableName("CAIXA.02"), "TABSEGCNX_CAIXA.02");
    // Other punctuation must stay in the name: dropping the dot as well would give both computers
    // one work table.
    EXPECT_NE(PerComputerTableName("CAIXA.02"), PerComputerTableName("CAIXA02"));
    EXPECT_EQ(PerComputerTableName(QString::fromUtf8("CONFECÇÃO")), QString::fromUtf8("TABSEGCNX_CONFECÇÃO"));
    // What would end or break the quoted name goes.
    EXPECT_EQ(PerComputerTableName("a\"b\tc"), "TABSEGCNX_abc");
    // Long names stay within the limit and apart, whatever they share at the start.
    const QString longA = QString(70, 'A') + "1", longB = QString(70, 'A') + "2";
    // The limit counts UTF-8 bytes, not characters. Forty Ç are 80 bytes, 90 with the ten-byte
    // prefix, though the name has just 50 characters; longA makes 81 bytes.
    for (const QString& n : {longA, longB, QString::fromUtf8("Ç").repeated(40)}) {
        EXPECT_LE(PerComputerTableName(n).toUtf8().size(), kPerComputerTableMax) << n.toStdString();
        EXPECT_TRUE(PerComputerTableName(n).startsWith("TABSEGCNX_")) << n.toStdString();
    }
    // The two names differ only in their 71st character, so cutting off the end would make them
    // equal; the shortened name has to depend on the whole original.
    EXPECT_NE(PerComputerTableName(longA), PerComputerTableName(longB));
    EXPECT_EQ(PerComputerTableName(QString(53, 'B')), "TABSEGCNX_" + QString(53, 'B'));  // 63 bytes: as it is
    EXPECT_EQ(UserComputerMark("ANA", "PC1"), "ANAPC1");
}

TEST(UserRights, LettersInEditorOrderAndRestriction)
{
    EXPECT_EQ(UserRightLetters(AllUserRights()), kAllUserRightLetters);
    // The rights are given as Export, Connection, Users but come out as CUI: the letters follow
    // the editor's order, not the caller's.
    EXPECT_EQ(UserRightLetters({UserRight::Export, UserRight::Connection, UserRight::Users}), "CUI");
    EXPECT_TRUE(HasUserRight("CSTLAMU" "I", UserRight::Export));
    // Reading a right is a plain membership test, so stored letters in another order still count.
    EXPECT_TRUE(HasUserRight("IC", UserRight::Connection));
    EXPECT_FALSE(HasUserRight("CSTLAMU", UserRight::Export));
    EXPECT_FALSE(HasUserRight(QString(), UserRight::Log));

    // A restriction needs the flag S and a user other than BASE; an empty flag restricts nobody.
    EXPECT_TRUE(UserRestricted("S", "ANA"));
    EXPECT_FALSE(UserRestricted("S", "BASE"));
    EXPECT_FALSE(UserRestricted("N", "ANA"));
    EXPECT_FALSE(UserRestricted(QString(), "ANA"));
}

TEST(ScheduleKinds, LettersAndWeekdayDigits)
{
    EXPECT_EQ(LegacyScheduleKindOf("E"), LegacyScheduleKind::OneDate);
    // The legacy kinds use D for a day of the month and the newer ones M. Each reader refuses the
    // other's letter with nullopt, so a value read with the wrong function is noticed. The
    // trailing blank is ignored.
    EXPECT_EQ(LegacyScheduleKindOf("D "), LegacyScheduleKind::MonthDay);
    EXPECT_EQ(LegacyScheduleKindOf("S"), LegacyScheduleKind::Weekly);
    EXPECT_EQ(LegacyScheduleKindOf("M"), std::nullopt);
    EXPECT_EQ(ScheduleKindOf("M"), ScheduleKind::MonthDay);
    EXPECT_EQ(ScheduleKindOf("D"), std::nullopt);
    EXPECT_EQ(OperationKindOf("R"), OperationKind::Receive);
    EXPECT_EQ(KindLetter(LegacyScheduleKind::MonthDay), "D");

    // Digits are one-based positions: true at indexes 1, 3 and 5 gives 246.
    EXPECT_EQ(WeekdayDigits({false, true, false, true, false, true, false}), "246");
    EXPECT_EQ(WeekdayDigits({true, false, false, false, false, false, false}), "1");
    EXPECT_TRUE(HasWeekday("246", 4));
    EXPECT_FALSE(HasWeekday("246", 1));
}

TEST(UserPassword, HashIsSaltedAndChecksExactly)
{
    const QString hash = HashUserPassword(QString::fromUtf8("senha çã"));
    EXPECT_TRUE(hash.startsWith("$pbkdf2-sha256$"));
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_LE(hash.size(), 120);
    EXPECT_NE(HashUserPassword(QString::fromUtf8("senha çã")), hash);  // fresh salt

    // A current hash matches without asking for a rehash, so a normal log-on has nothing to
    // rewrite.
    EXPECT_EQ(CheckUserPassword(hash, QString::fromUtf8("senha çã")).matches, true);
    EXPECT_EQ(CheckUserPassword(hash, QString::fromUtf8("senha çã")).rehash, false);
    EXPECT_FALSE(CheckUserPassword(hash, QString::fromUtf8("Senha çã")).matches);
    EXPECT_FALSE(CheckUserPassword(hash, QString()).matches);
}

// A password stored in the older scrambled form still matches, and rehash tells the caller to
// store a hash in its place.
TEST(UserPassword, ScrambledValueMatchesOnceToBeRehashed)
{
    const QString scrambled = EncodeText("abc123");
    ASSERT_FALSE(IsPasswordHash(scrambled));
    const PasswordCheck ok = CheckUserPassword(scrambled, "abc123");
    EXPECT_TRUE(ok.matches);
    EXPECT_TRUE(ok.rehash);
    // A wrong password must not ask for a rehash, or the caller would store a hash of the wrong
    // text.
    const PasswordCheck wrong = CheckUserPassword(scrambled, "abc12");
    EXPECT_FALSE(wrong.matches);
    EXPECT_FALSE(wrong.rehash);
    // a stored value that cannot be unscrambled, and a damaged hash, match nothing
    EXPECT_FALSE(CheckUserPassword(QString(QChar(0)), QString()).matches);
    // The prefix alone does not make a hash; the parts after it are checked as well.
    EXPECT_FALSE(IsPasswordHash("$pbkdf2-sha256$1$AAAA$AAAA"));
    EXPECT_FALSE(CheckUserPassword("$pbkdf2-sha256$60000$!!$??", "x").matches);
}

TEST(Parties, TradeNamesCompanyNumbersAndPartnerFlows)
{
    // The leading word becomes "G." and the rest is kept as it stands, blank included. Letter case
    // is ignored here, unlike in the upgrade's correction of stored rows, which takes capitals
    // only.
    EXPECT_EQ(StoredTradeName("GRUPO ALFA"), "G. ALFA");
    EXPECT_EQ(StoredTradeName("grupoX"), "G.X");
    EXPECT_EQ(StoredTradeName("AGRUPO"), "AGRUPO");
    // Fourteen digits are filled to fifteen with a leading zero; the placeholder number is passed
    // through as it is.
    EXPECT_EQ(PaddedCompanyNumber("12345678000199"), "012345678000199");
    EXPECT_EQ(PaddedCompanyNumber(kPlaceholderCompanyNumber), kPlaceholderCompanyNumber);
    EXPECT_EQ(PartyKey("00010001", "012345678000199"), "00010001012345678000199");
    // Trailing blanks, as a fixed-width column returns them, do not affect the comparison.
    EXPECT_TRUE(IsPartnerFlow("AMBOS     ", partner_flow::kBoth));
    EXPECT_TRUE(IsPartnerFlow("AMBOS", partner_flow::kBoth));
    EXPECT_FALSE(IsPartnerFlow("ENVIA", partner_flow::kBoth));
}
