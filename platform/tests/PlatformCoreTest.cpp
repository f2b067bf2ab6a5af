/*
 * Exercises the platform's basic parts: the Cp1252 encoding, message boxes, paths, regional
 * settings, values and file copies. A TempAppFolder serves as the program folder while it lives,
 * so relative paths resolve inside it, and a RegionalScope sets the date format and separators in
 * the same way. Tests that change state of the whole process, such as the unattended sink or the
 * current folder, put it back themselves, because later tests share it.
 */
#include "Cp1252.h"
#include "LineLog.h"
#include "MsgBox.h"
#include "Paths.h"
#include "Regional.h"
#include "SafeFiles.h"
#include "TestSupport.h"
#include "Value.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, EveryByteRoundTripsAndTheUndefinedFiveKeepTheirCode) {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(static_cast<char>(i));
    const QString text = FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    // These five bytes have no character in Cp1252. Each maps to the code point of the same
    // number, which lets all 256 bytes return unchanged.
    for (int code : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text[code].unicode(), code);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xE7], QChar(u'ç'));
    // The flag starts with the opposite of the expected answer, so a call that never sets it fails
    // the test.
    bool lossless = false;
    EXPECT_EQ(ToCp1252(text, &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks) {
    bool lossless = true;
    // U+4E2D takes three bytes in UTF-8 but is one character, so it yields a single "?".
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a\u4e2db"), &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);
}

TEST(Cp1252, SplitLinesAcceptsCrLfAndLf) {
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (QStringList{"a", "b", "c"}));
    // A line end closes a line and opens no further one: two line ends give two lines, not three.
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (QStringList{"a", ""}));
    EXPECT_TRUE(SplitLines("").isEmpty());
}

TEST(Cp1252, FilesAreWrittenAndReadByteForByte) {
    testsupport::TempAppFolder home;
    // The appended 0x81 is one of the undefined codes, which must survive the file as well as the
    // conversion in memory.
    const QString text = QString::fromUtf8("Ação €\r\n") + QChar(0x81);
    ASSERT_TRUE(WriteCp1252File(home.File("x.txt"), text));
    EXPECT_EQ(home.Read("x.txt"), QByteArray("A\xE7\xE3o \x80\r\n\x81"));
    QString back;
    ASSERT_TRUE(ReadCp1252File(home.File("x.txt"), &back));
    EXPECT_EQ(back, text);
    QString error;
    EXPECT_FALSE(ReadCp1252File(home.File("missing.txt"), &back, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(MsgBoxLayer, ScriptedHandlerRecordsAndAnswers) {
    testsupport::ScriptedMsgBoxes boxes;
    // One answer is queued, so the first box uses it up and the following ones fall back to their
    // default button.
    boxes.Answer(vbNo);
    EXPECT_EQ(MsgBox("Quer?", MsgButtons::YesNo, MsgIcon::Question, "Aviso"), vbNo);
    // Unscripted: the default button.
    EXPECT_EQ(MsgBox("Quer?", MsgButtons::YesNo), vbYes);
    // The last argument is the number of the default button, counted from 1: of Yes and No, 2 is
    // No.
    EXPECT_EQ(MsgBox("Quer?", MsgButtons::YesNo, MsgIcon::Question, {}, 2), vbNo);
    EXPECT_EQ(MsgBox("Ok"), vbOK);
    ASSERT_EQ(boxes.Shown().size(), 4);
    EXPECT_EQ(boxes.Shown()[0].title, "Aviso");
    EXPECT_EQ(boxes.Shown()[0].icon, MsgIcon::Question);
}

TEST(MsgBoxLayer, WithoutDisplayTheTextGoesToTheSinkAndTheDefaultIsTaken) {
    // The default handler of every headless program never waits for a person.
    QStringList lines;
    SetUnattendedSink([&](const QString& l) { lines << l; });
    EXPECT_EQ(MsgBox("Linha 1\r\nLinha 2", MsgButtons::OKCancel, MsgIcon::None, "T"), vbOK);
    EXPECT_EQ(MsgBox("x", MsgButtons::YesNoCancel, MsgIcon::None, {}, 3), vbCancel);
    // The sink holds a reference to the local list, so it is cleared before the list goes away,
    // and ahead of the ASSERT, which would leave the test early.
    SetUnattendedSink(nullptr);
    ASSERT_EQ(lines.size(), 2);
    // The title goes in front, and a CR LF inside the text becomes a single blank, which keeps one
    // box on one line.
    EXPECT_EQ(lines[0], "T: Linha 1 Linha 2");
}

TEST(Paths, AppFolderFollowsMervanHome) {
    testsupport::TempAppFolder home;
    EXPECT_EQ(AppFolder(), QDir(home.Path()).absolutePath());
}

TEST(Paths, LookupIgnoresLetterCaseAndBackslashes) {
    testsupport::TempAppFolder home;
    ASSERT_TRUE(QDir(home.Path()).mkpath("RecAv/Sub"));
    home.Write("RecAv/Sub/Data.TXT", "x");
    // Every component takes the spelling found on disk, so the result opens on a file system that
    // tells letter case apart.
    EXPECT_EQ(FindPathNoCase(home.Path(), "RECAV\\sub\\data.txt"), home.Path() + "/RecAv/Sub/Data.TXT");
    // A missing component keeps the rest as given, for a file about to be created.
    EXPECT_EQ(FindPathNoCase(home.Path(), "recav/NEW/x.txt"), home.Path() + "/RecAv/NEW/x.txt");
    EXPECT_EQ(AppPath("recav"), home.Path() + "/RecAv");
    // From the root, an absolute path comes back without a doubled "/".
    EXPECT_EQ(FindPathNoCase("/", home.Path() + "/recav"), home.Path() + "/RecAv");
    // These two only exchange the separators: the drive stays, and the disk is not searched for
    // the real spelling.
    EXPECT_EQ(FromWindowsPath("C:\\a\\b"), "C:/a/b");
    EXPECT_EQ(ToWindowsPath("a/b"), "a\\b");
}

TEST(Paths, RelativeFilePathsAreUnderTheProgramFolderNotTheCurrentOne) {
    testsupport::TempAppFolder home;
    QDir().mkpath(home.File("Log"));
    const QString cwd = QDir::currentPath();
    // With the current folder at "/", a function that resolved against it would miss the program
    // folder and fail the checks below.
    ASSERT_TRUE(QDir::setCurrent("/"));
    EXPECT_EQ(ResolveAppPath("log\\x.txt"), home.File("Log/x.txt"));
    EXPECT_EQ(ResolveAppPath("/tmp/a\\b"), "/tmp/a/b");
    // "log" must land in the existing "Log" instead of creating a second folder that differs only
    // in case.
    ASSERT_TRUE(WriteCp1252File("log/w.txt", "w"));
    EXPECT_EQ(home.Read("Log/w.txt"), "w");
    QString text;
    ASSERT_TRUE(ReadCp1252File("LOG\\w.txt", &text));
    EXPECT_EQ(text, "w");
    ASSERT_TRUE(AppendLine("Log/l.txt", "l").ok);
    EXPECT_EQ(home.Read("Log/l.txt"), "l\r\n");
    QDir::setCurrent(cwd);
}

TEST(RegionalSettingsCheck, AcceptsOnlyDayMonthYearWithSlashes) {
    // Letter case does not matter, but the order, the slashes and two-digit day and month do:
    // "d/M/yyyy" is refused even though it is day first.
    struct Case { const char* format; bool ok; } cases[] = {
        {"dd/MM/yyyy", true}, {"DD/MM/YYYY", true}, {"dd/MM/yy", true},
        {"MM/dd/yyyy", false}, {"dd.MM.yyyy", false}, {"yyyy-MM-dd", false},
        {"d/M/yyyy", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsDayFirstSlashFormat(c.format), c.ok) << c.format;
}

TEST(RegionalSettingsCheck, OverrideAndDates) {
    testsupport::RegionalScope scope;
    EXPECT_EQ(Regional().decimalSeparator, QChar(','));
    EXPECT_EQ(ParseRegionalDate("31/12/2016"), QDate(2016, 12, 31));
    EXPECT_EQ(ParseRegionalDate("31/12/16"), QDate(2016, 12, 31));
    // An impossible day is refused, not rolled over into March.
    EXPECT_FALSE(ParseRegionalDate("31/02/2016").isValid());
    EXPECT_FALSE(ParseRegionalDate("abc").isValid());
    EXPECT_EQ(FormatRegionalDate(QDate(2020, 1, 2)), "02/01/2020");
}

TEST(ValueType, KindsAndConversions) {
    EXPECT_TRUE(Value().IsEmpty());
    EXPECT_TRUE(Value::Null().IsNull());
    // Null and Empty are separate kinds, and comparing them gives false.
    EXPECT_FALSE(Value::Null() == Value());
    EXPECT_EQ(Value::Null().ToString(), "");
    EXPECT_EQ(Value(12).ToString(), "12");
    EXPECT_EQ(Value(12.5).ToString(), "12.5");
    // A decimal keeps its digits as written, including the trailing zero that a double would lose.
    EXPECT_EQ(Value::Decimal("1234.50").ToString(), "1234.50");
    EXPECT_DOUBLE_EQ(Value::Decimal("1234.50").ToDouble(), 1234.5);
    bool ok = true;
    EXPECT_EQ(Value("abc").ToDouble(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(Value("12,5").ToDouble(&ok), 12.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value("31/12/2016").ToDateTime().date(), QDate(2016, 12, 31));
    EXPECT_EQ(Value(QDateTime(QDate(2016, 12, 31), QTime(10, 5, 1))).ToString(), "2016-12-31 10:05:01");
    // An invalid QVariant becomes Empty, while one that holds nullptr becomes Null.
    EXPECT_EQ(Value::FromVariant(QVariant()).kind(), Value::Kind::Empty);
    EXPECT_TRUE(Value::FromVariant(QVariant::fromValue(nullptr)).IsNull());
}

TEST(ValueType, IdenticalOnlyWhenEveryConversionAgrees) {
    const QString text = QStringLiteral("abc");
    const QDateTime local(QDate(2024, 3, 1), QTime(0, 0));
    // Identical is stricter than equality: kind, digits, sign of zero and the time's own
    // representation must all agree. The second case builds its text at run time, so that equal
    // texts with separate storage still count as identical.
    const struct {
        Value a, b;
        bool identical;
    } cases[] = {
        {Value(text), Value(text), true},                       // one text shared
        {Value(text), Value(QString("ab") + "c"), true},        // the same text apart
        {Value("abc"), Value::Decimal("abc"), false},           // a text and a decimal
        {Value::Decimal("1.50"), Value::Decimal("1.5"), false},  // equal amounts, other digits
        {Value::Null(), Value::Null(), true},
        {Value::Null(), Value(), false},
        {Value::Null(), Value(QString()), false},
        {Value(QString()), Value(QStringLiteral("")), false},   // a null text and an empty one
        {Value(0.0), Value(-0.0), false},                       // equal by ==, not by text
        {Value(1.25), Value(1.25), true},
        {Value(1), Value(1.0), false},
        {Value(true), Value(true), true},
        {Value(local), Value(local.toUTC()), false},            // one instant, other day and hour
        {Value(local), Value(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Identical(c.b), c.identical) << c.a.ToString().toStdString() << " / " << c.b.ToString().toStdString();
        // Asked the other way round, the answer must be the same.
        EXPECT_EQ(c.b.Identical(c.a), c.identical);
    }
}

TEST(Paths, AppPathInsideFollowsOnlyPathsThatStayInTheProgramFolder) {
    testsupport::TempAppFolder home;
    QDir().mkpath(home.File("ENVIA"));
    home.Write("ENVIA/ADM1220.OK", "x");
    QTemporaryDir outside;
    // The link lies in the program folder but leads out of it. "fora\\x.txt" therefore looks
    // harmless as text and is refused only when the link is followed.
    QFile::link(outside.path(), home.File("fora"));
    struct Case {
        const char* path;
        const char* expected;  // relative to the program folder; empty: refused
    };
    // The file need not exist yet, as "ENVIA/novo.txt" shows. "ENVIA\\..\\..\\x" goes down one
    // folder and up two, which ends above the program folder.
    const Case cases[] = {{".\\envia\\ADM1220.OK", "ENVIA/ADM1220.OK"},
                          {"ENVIA/novo.txt", "ENVIA/novo.txt"},
                          {"..\\outro\\x.txt", ""},
                          {"ENVIA\\..\\..\\x", ""},
                          {"/etc/passwd", ""},
                          {"\\etc\\passwd", ""},
                          {"C:\\x.txt", ""},
                          {"fora\\x.txt", ""},
                          {"", ""}};
    for (const Case& c : cases) {
        const QString got = AppPathInside(QString::fromUtf8(c.path));
        if (*c.expected)
            EXPECT_EQ(QDir::cleanPath(got), home.File(c.expected)) << c.path;
        else
            EXPECT_TRUE(got.isEmpty()) << c.path << " -> " << got.toStdString();
    }
}

// "<folder>.\\<name>" names the file inside the folder, whatever the folder text ends with.
TEST(Paths, DottedFolderTextsNameTheFileInsideTheFolder) {
    testsupport::TempAppFolder home;
    ASSERT_TRUE(QDir(home.Path()).mkpath("Saida/Sub"));
    // The dot that ends a folder name counts as a component of its own: "saida.\\a.txt" reads as
    // "saida/./a.txt". A ".." is kept in the result and not folded away, as the last case shows.
    const struct {
        QString text;
        QString path;
    } cases[] = {
        {"saida.\\a.txt", home.Path() + "/Saida/a.txt"},
        {"saida\\.\\a.txt", home.Path() + "/Saida/a.txt"},
        {"SAIDA/sub./A.TXT", home.Path() + "/Saida/Sub/A.TXT"},
        {".\\a.txt", home.Path() + "/a.txt"},
        {home.Path() + "/saida./x", home.Path() + "/Saida/x"},
        {ToWindowsPath(home.Path()) + "\\saida\\.\\..\\b", home.Path() + "/Saida/../b"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveDottedPath(c.text), c.path) << c.text.toStdString();
}

TEST(SafeFiles, CopyReplacingShowsOnlyWholeFiles) {
    testsupport::TempAppFolder home;
    // The odd size makes a copy that works in round blocks carry a short last block too.
    const QByteArray big(2 * 1024 * 1024 + 5, 'r');
    home.Write("a.bin", big);
    home.Write("b.bin", "old");
    QFile::setPermissions(home.File("a.bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QString error;
    ASSERT_TRUE(CopyFileReplacing(home.File("a.bin"), home.File("b.bin"), &error)) << error.toStdString();
    EXPECT_EQ(home.Read("b.bin"), big);
    // The source's permissions travel with the content, so others can still read the replaced
    // file.
    EXPECT_TRUE(QFile::permissions(home.File("b.bin")) & QFile::ReadOther);
    // A failure leaves the target and no temporary file.
    ASSERT_TRUE(QDir(home.Path()).mkdir("dir.bin"));
    // A folder stands where the target should go, so the copy cannot be put in place.
    EXPECT_FALSE(CopyFileReplacing(home.File("a.bin"), home.File("dir.bin"), &error));
    EXPECT_FALSE(CopyFileReplacing(home.File("none.bin"), home.File("b.bin"), &error));
    EXPECT_EQ(home.Read("b.bin"), big);
    // Hidden files are listed too, so a temporary file left by either failed copy would show up
    // here; the folder "dir.bin" is not listed.
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files | QDir::Hidden).join(','), "a.bin,b.bin");
}

TEST(SafeFiles, CopyNoReplaceCopiesWholeAndNeverOverwrites) {
    testsupport::TempAppFolder home;
    const QByteArray big(3 * 1024 * 1024 + 17, 'k');
    home.Write("a.bin", big);
    home.Write("b.bin", "old");
    QString error;
    ASSERT_TRUE(CopyFileNoReplace(home.File("a.bin"), home.File("c.bin"), &error)) << error.toStdString();
    EXPECT_EQ(home.Read("c.bin"), big);
    // The existing target is refused and keeps its old content.
    EXPECT_FALSE(CopyFileNoReplace(home.File("a.bin"), home.File("b.bin"), &error));
    EXPECT_EQ(home.Read("b.bin"), QByteArray("old"));
    EXPECT_FALSE(CopyFileNoReplace(home.File("none.bin"), home.File("d.bin"), &error));
    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(home.File("d.bin")));
}
