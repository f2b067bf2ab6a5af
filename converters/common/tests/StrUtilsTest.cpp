/*
 * Pins the exact results of the text and file helpers on plain and edge input. Some helpers change
 * their argument in place, so their tests pass a named QString and also check what is left in it.
 */
#include "StrUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cnv;

TEST(StrUtils, NthFieldSplitsAtTheDelimiterAndConsumesTheText) {
    const QString text = QStringLiteral("a\t\tc");
    // Fields count from 0: the two tabs in a row give an empty field 1, and an index past the end
    // or below 0 gives an empty text too.
    struct Case { int n; const char* field; } cases[] = {{0, "a"}, {1, ""}, {2, "c"}, {3, ""}, {-1, ""}};
    for (const Case& c : cases) {
        QString copy = text;
        EXPECT_EQ(NthField(copy, c.n, '\t'), QString::fromLatin1(c.field)) << c.n;
    }
    QString consumed = QStringLiteral("x\ty\tz");
    NthField(consumed, 2, '\t');
    EXPECT_EQ(consumed, "z");  // the remainder after field n - 1
    QString unchanged = QStringLiteral("x\ty");
    NthField(unchanged, -1, '\t');
    EXPECT_EQ(unchanged, "x\ty");
}

TEST(StrUtils, CharacterCountsAndPositions) {
    EXPECT_EQ(CountChar("\\", "a\\b\\c"), 2);
    // The first argument counts as one character only: a two-character text finds nothing, though
    // it occurs twice.
    EXPECT_EQ(CountChar("ab", "abab"), 0);
    EXPECT_EQ(NthPosition('\\', "a\\b\\c", 1), 2);
    EXPECT_EQ(NthPosition('\\', "a\\b\\c", 2), 4);
    // Positions count from 1, so 0 is free to mean that there is no such occurrence; the text has
    // two backslashes.
    EXPECT_EQ(NthPosition('\\', "a\\b\\c", 3), 0);
    EXPECT_EQ(NthPosition('\\', "a\\b\\c", 0), 0);
}

TEST(StrUtils, TextRoutines) {
    EXPECT_EQ(RemoveCharSet("12:30:45", ":"), "123045");
    EXPECT_EQ(RemoveCharSet("a\"b'c", "\"'"), "abc");
    EXPECT_EQ(RemoveBackslashes("A\\B\\1"), "AB1");
    EXPECT_EQ(PadRightToWidth("12345678901234567890", 15), "123456789012345");
    EXPECT_EQ(PadRightToWidth("ab", 5), "ab   ");
    EXPECT_EQ(PadRightToWidth("ab", 0), "");
    EXPECT_EQ(DropTrailingBackslash("C:\\dir\\"), "C:\\dir");
    EXPECT_EQ(DropTrailingBackslash("C:\\dir"), "C:\\dir");
    EXPECT_EQ(FormatShortDate("150324"), "15/03/24");
    EXPECT_EQ(FormatShortDate(""), "//");
    EXPECT_EQ(FormatShortTime("1015"), "10:15");
    EXPECT_EQ(FormatShortTime("101530"), "10:15:30");
    EXPECT_EQ(FormatShortTime(""), ":");
}

TEST(StrUtils, FormatCnpjZeroFillsAndGroups) {
    QString n = QStringLiteral("12345678000195");
    EXPECT_EQ(FormatCnpj(n), "012.345.678/0001-95");
    // The argument is rewritten too: 14 digits gain a leading zero to make 15.
    EXPECT_EQ(n, "012345678000195");
    // Of 17 digits the last 15 stay, so the first two nines go.
    QString longer = QStringLiteral("99912345678000195");
    EXPECT_EQ(FormatCnpj(longer), "912.345.678/0001-95");
}

TEST(StrUtils, CodeToTextTables) {
    // The blank-padded rows show that only the movement lookup trims its code: " 2 " still gives
    // Cancelado there and nothing in the other two. An unknown code comes back from it untrimmed,
    // as " 9" does, while the others give an empty text.
    struct Case { const char* code; const char* coverage; const char* movement; const char* document; } cases[] = {
        {"", "", "Normal", ""},
        {"1", "Parcial", "Normal", "Manifesto"},
        {"2", "Com Participação", "Cancelado", "Conhecimento"},
        {"3", "Total", "Cortesia", "Nota Fiscal"},
        {"4", "Estipulacao", "Seg.Resp.Terc.", "Ordem de Carga"},
        {"5", "", "TESTE", "Outros"},
        {"6", "", "CTe Complem.", "Teste"},
        {"7", "", "7", ""},
        {" 2 ", "", "Cancelado", ""},
        {"   ", "", "Normal", ""},
        {" 9", "", " 9", ""},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(CoverageNameRpt(code), QString::fromUtf8(c.coverage)) << c.code;
        EXPECT_EQ(MovementTypeName(code), QString::fromUtf8(c.movement)) << c.code;
        EXPECT_EQ(DocumentTypeName(code), QString::fromUtf8(c.document)) << c.code;
    }
}

TEST(StrUtils, CreateFolderPathTrimsAndCreatesEveryLevel) {
    QTemporaryDir dir;
    QString folder = "  " + dir.path() + "\\a\\b\\c  ";
    ASSERT_TRUE(CreateFolderPath(folder));
    EXPECT_EQ(folder, dir.path() + "/a/b/c/");
    EXPECT_TRUE(QDir(dir.path() + "/a/b/c").exists());
    EXPECT_TRUE(CreateFolderPath(folder));  // an existing folder is left alone

    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file stands where a folder would be needed, so the path cannot be made whoever runs
    // the test.
    QString impossible = dir.path() + "/file/sub";
    QString error;
    EXPECT_FALSE(CreateFolderPath(impossible, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(StrUtils, FileExistsWithWildcards) {
    QTemporaryDir dir;
    QFile f(dir.path() + "/20240315_101010.tmp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(dir.path() + "/20240315_101010.tmp"));
    EXPECT_TRUE(FileExists(dir.path() + "\\*.tmp"));
    EXPECT_FALSE(FileExists(dir.path() + "/*.dat"));
    EXPECT_FALSE(FileExists(dir.path()));  // a folder is no file
}
