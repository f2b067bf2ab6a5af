/*
 * Tests small helpers for paths, texts, dates, company numbers, package names and folder listings,
 * mostly from tables of input and expected result. Several helpers report bad input in a message
 * box instead of throwing, so those tests script the boxes and also check that none was shown.
 * Some change the argument they are given, and then the changed value is checked as well.
 */
#include "AppError.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using platform::Value;

TEST(FuncUtilsPaths, BackslashPathHelpers) {
    // Thirteen letters joined by twelve backslashes: the tenth backslash follows j, so the tail is
    // k\l\m.
    const QString twelve = "a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m";
    struct Case { QString path, tail, base, dir; } cases[] = {
        {"C:\\a\\b\\file.txt", "file.txt", "file", "C:\\a\\b"},
        {"C:\\a\\b\\file", "file", "", ""},
        {"C:\\pasta.old\\arquivo", "arquivo", "pasta", "C:"},
        {"file.txt", "file.txt", "file", ""},
        {".profile", ".profile", "", ""},
        {"C:\\a\\.x", ".x", "", "C:\\a"},
        {"", "", "", ""},
        // Only the first 10 backslashes are looked for.
        {twelve, "k\\l\\m", "", ""},
    };
    // The base name is the text between the dot and the backslash before it, and the folder is
    // what precedes that backslash. So C:\pasta.old\arquivo gives pasta and C:, and a path without
    // a dot gives neither.
    for (const auto& c : cases) {
        EXPECT_EQ(PathTail(c.path), c.tail) << c.path.toStdString();
        EXPECT_EQ(BaseNameOfPath(c.path), c.base) << c.path.toStdString();
        EXPECT_EQ(DirOfPath(c.path), c.dir) << c.path.toStdString();
    }
}

TEST(FuncUtilsPaths, RemoveTrailingSlashAndLastIndexOf) {
    testsupport::ScriptedMsgBoxes boxes;
    EXPECT_EQ(RemoveTrailingSlash("C:\\"), "C:");
    EXPECT_EQ(RemoveTrailingSlash("C:\\dados"), "C:\\dados");
    EXPECT_EQ(RemoveTrailingSlash("C:\\dados\\\\"), "C:\\dados\\");
    EXPECT_EQ(RemoveTrailingSlash("/home/x/"), "/home/x/");
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // An empty text has no last character to look at: a message is shown, and the empty text is
    // still returned.
    EXPECT_EQ(RemoveTrailingSlash(""), "");
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8("Chamada de procedimento ou argumento inválido")});

    // Positions count from 1: the last backslash of C:\a\b is the fifth character. Only a single
    // character can be searched for, so "ab" gives -1 although it occurs.
    EXPECT_EQ(LastIndexOf("\\", "C:\\a\\b"), 5);
    EXPECT_EQ(LastIndexOf("\\", "abc"), -1);
    EXPECT_EQ(LastIndexOf("\\", ""), -1);
    EXPECT_EQ(LastIndexOf("ab", "abab"), -1);
    EXPECT_EQ(LastIndexOf("", "abab"), -1);
}

TEST(FuncUtilsText, SmallTextRoutines) {
    EXPECT_EQ(ReverseText("abc"), "cba");
    EXPECT_EQ(ReverseText(""), "");
    EXPECT_EQ(ReplaceChar("a,b,c", ",", ""), "abc");
    EXPECT_EQ(ReplaceChar("a,b", ",", "<->"), "a<->b");
    EXPECT_EQ(ReplaceChar("a,,b", ",,", "x"), "a,,b");
    EXPECT_EQ(RepeatText("ab", 3), "ababab");
    EXPECT_EQ(RepeatText("ab", 0), "");
    // A negative count gives an empty text, whereas a negative width makes FixedWidth throw.
    EXPECT_EQ(RepeatText("ab", -2), "");
    EXPECT_EQ(FixedWidth("abc", 5), "abc  ");
    EXPECT_EQ(FixedWidth("abc", 2), "ab");
    EXPECT_EQ(FixedWidth("abc", 3), "abc");
    EXPECT_THROW(FixedWidth("abc", -1), AppError);
    EXPECT_EQ(ReplaceCharsInSet("1.234,5", ".", ""), "1234,5");
    EXPECT_EQ(ReplaceCharsInSet("a\\b/c", "\\/", "/"), "a/b/c");
    EXPECT_EQ(ReplaceCharsInSet("abc", "", "x"), "abc");
    // Here the characters come first and the text second, the reverse of ReplaceCharsInSet.
    EXPECT_EQ(RemoveChars("'", "d'agua 'x'"), "dagua x");
    EXPECT_EQ(PadLeftWith("7", "0", 3), "007");
    // The padding is repeated once for each missing character, whatever its own length: two are
    // missing, so "ab" is put in twice and the result has five characters.
    EXPECT_EQ(PadLeftWith("7", "ab", 3), "abab7");
    EXPECT_EQ(PadLeftWith("1234", "0", 3), "1234");
    EXPECT_EQ(PadLeftWith("7", "", 3), "7");
}

TEST(FuncUtilsText, SplitThreeFillsEntriesOneToThree) {
    // The first two parts count only when a comma follows them: "a,b" fills entry 1 alone, because
    // b ends the text. The third part needs no comma, and entry 0 keeps its value.
    struct Case { const char* text; QStringList after; } cases[] = {
        {"a,b,c,d", {"z", "a", "b", "c"}},
        {"a,b,c", {"z", "a", "b", "c"}},
        {"a,b", {"z", "a", "-", "-"}},
        {"a,", {"z", "a", "-", "-"}},
        {"abc", {"z", "-", "-", "-"}},
    };
    for (const auto& c : cases) {
        QStringList list = {"z", "-", "-", "-"};
        SplitThree(list, c.text);
        EXPECT_EQ(list, c.after) << c.text;
    }
    // Missing entries stop the split where it is.
    QStringList shortList = {"z", "-"};
    SplitThree(shortList, "a,b,c");
    EXPECT_EQ(shortList, (QStringList{"z", "a"}));
}

TEST(FuncUtilsValues, UnmaskNullTrimAndSqlDate) {
    testsupport::ScriptedMsgBoxes boxes;
    testsupport::RegionalScope regional;
    EXPECT_TRUE(UnmaskValue(Value("__/__/____")).IsEmpty());
    EXPECT_TRUE(UnmaskValue(Value(" / /  ")).IsEmpty());
    EXPECT_TRUE(UnmaskValue(Value::Null()).IsEmpty());
    EXPECT_TRUE(UnmaskValue(Value()).IsEmpty());
    EXPECT_EQ(UnmaskValue(Value("31/12/2016")), Value("31/12/2016"));
    // Zero is a value and must not be taken for an empty mask.
    EXPECT_EQ(UnmaskValue(Value(0)), Value(0));

    EXPECT_EQ(NullTrim(Value::Null()), "");
    EXPECT_EQ(NullTrim(Value("  ab c ")), "ab c");
    EXPECT_EQ(NullTrim(Value(12)), "12");

    Value v = Value::Null();
    // Without the second argument no SQL literal is made: a date text comes back unchanged and
    // null comes back as Empty.
    EXPECT_TRUE(SqlDate(v).IsEmpty());
    v = Value("31/12/2016");
    EXPECT_EQ(SqlDate(v), Value("31/12/2016"));

    struct Case { Value in; Value out; } cases[] = {
        {Value("31/12/2016"), Value("'2016-12-31'")},
        {Value("01/02/2017 10:20"), Value("'2017-02-01'")},
        {Value(QDate(2017, 2, 20)), Value("'2017-02-20'")},
        {Value::Null(), Value("null")},
        {Value(""), Value("null")},
        {Value(), Value("null")},
    };
    // The day comes first, so 01/02/2017 is 1 February, and the time is dropped. Missing values
    // become the word null without quotes.
    for (const auto& c : cases) {
        Value in = c.in;
        EXPECT_EQ(SqlDate(in, true), c.out) << c.in.ToString().toStdString();
    }
    v = Value("__/__/____");
    EXPECT_EQ(SqlDate(v, true), Value("null"));
    // SqlDate changed its argument: the empty mask was replaced by an empty text. This is why the
    // loop above passes a copy.
    EXPECT_EQ(v, Value(""));
    EXPECT_TRUE(boxes.Shown().isEmpty());

    // There is no 31 February: the result is Empty and not "null", so a bad date cannot be stored
    // as a missing one.
    v = Value("31/02/2016");
    EXPECT_TRUE(SqlDate(v, true).IsEmpty());
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8("Tipos incompatíveis")});
}

TEST(FuncUtilsCnpj, ChecksBothDigitsOnTheFifteenCharacterForm) {
    // In 11222333000181 the weighted sum of the first twelve digits is 102, which leaves 3 when
    // divided by 11, so the first check digit is 11 - 3 = 8. The second sum is 120, which leaves
    // 10 and gives 1.
    struct Case { const char* in; bool valid; const char* after; } cases[] = {
        {"11222333000181", true, "011222333000181"},
        {"011222333000181", true, "011222333000181"},
        {"11222333000191", false, "011222333000191"},   // first digit changed
        {"11222333000182", false, "011222333000182"},   // second digit changed
        {"11.222.333/0001-81", false, "11.222.333/0001-81"},
        {"191", true, "000000000000191"},
        {"192", false, "000000000000192"},
        {"00000000000000", true, "000000000000000"},
        {"  11222333000181", false, "0  11222333000181"},
    };
    for (const auto& c : cases) {
        // The routine writes the leading zeros into the caller's text, even when the number is
        // invalid.
        QString text = c.in;
        EXPECT_EQ(IsValidCnpj(text), c.valid) << c.in;
        EXPECT_EQ(text, c.after) << c.in;
    }
}

TEST(FuncUtilsText, MakePackageName) {
    ResetGlobals();
    MailboxId = "12345678";
    const QDateTime when(QDate(2017, 2, 20), QTime(12, 43, 54));
    // After the @ come the last six characters of the mailbox, the date as yymmdd, the time, and
    // the number with at least three digits: 345678, 170220, 124354, 007.
    EXPECT_EQ(MakePackageName("arq", 7, when), "arq@345678170220124354007LLLL");
    EXPECT_EQ(MakePackageName("arq", 1234, when), "arq@3456781702201243541234LLLL");
    MailboxId = "4567";
    EXPECT_EQ(MakePackageName("x", 0, QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5))), "x@4567090102030405000LLLL");
    ResetGlobals();
}

TEST(FuncUtilsListing, WindowsListingRules) {
    testsupport::TempAppFolder home;
    testsupport::ScriptedMsgBoxes boxes;
    // The folder sub.sql and the file .hidden.sql fit the pattern *.sql but must not be listed.
    ASSERT_TRUE(QDir(home.Path()).mkpath("Recebe/sub.sql"));
    for (const char* name : {"b.SQL", "a.sql", "C.Sql", "notes.txt", "README", ".hidden.sql", "x.sqlx"})
        home.Write(QString("Recebe/") + name, "x");
    // The folder is written in capitals on purpose: it must be found whatever its case.
    const QString folder = home.Path() + "\\RECEBE\\";
    struct Case { const char* wildcard; QStringList names; } cases[] = {
        {"*.sql", {"", "a.sql", "b.SQL", "C.Sql"}},
        {"*.*", {"", "a.sql", "b.SQL", "C.Sql", "notes.txt", "README", "x.sqlx"}},
        {"", {"", "a.sql", "b.SQL", "C.Sql", "notes.txt", "README", "x.sqlx"}},
        {"readme.*", {"", "README"}},
        {"?.sql", {"", "a.sql", "b.SQL", "C.Sql"}},
        {"NOTES.TXT", {"", "notes.txt"}},
        {"*.doc", {""}},
    };
    // The list starts with an empty entry and the names begin at index 1, so it is one longer than
    // the count from FilesInDir.
    for (const auto& c : cases) {
        EXPECT_EQ(GetDirList(folder + c.wildcard), c.names) << c.wildcard;
        EXPECT_EQ(FilesInDir(folder + c.wildcard), c.names.size() - 1) << c.wildcard;
    }
    EXPECT_EQ(FilesInDir(home.Path() + "/recebe/*.sql"), 3);
    EXPECT_EQ(FilesInDir(home.Path() + "/nada/*.*"), 0);
    // A folder that does not exist gives the same list as one without matches, and no message.
    EXPECT_EQ(GetDirList(home.Path() + "/nada/*.*"), QStringList{""});
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST(FuncUtilsListing, RelativePatternsAreUnderTheProgramFolderNotTheCurrentOne) {
    testsupport::TempAppFolder home;
    ASSERT_TRUE(QDir(home.Path()).mkdir("Recebe"));
    home.Write("Recebe/a.sql", "x");
    home.Write("Recebe/b.sql", "x");
    home.Write("top.sql", "x");
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent("/"));  // as a service runs
    struct Case { const char* pattern; QStringList names; } cases[] = {
        {"Recebe\\*.sql", {"", "a.sql", "b.sql"}},
        {"recebe/*.SQL", {"", "a.sql", "b.sql"}},
        {"*.sql", {"", "top.sql"}},
        {".\\*.sql", {"", "top.sql"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDirList(c.pattern), c.names) << c.pattern;
        EXPECT_EQ(FilesInDir(c.pattern), c.names.size() - 1) << c.pattern;
    }
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(cwd);
}
