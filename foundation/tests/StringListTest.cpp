#include "StringList.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(StringList, EmptyList) {
    TStringList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(list.Values("SERVER"), "");
    EXPECT_EQ(list.Strings(0), "");
}

TEST(StringList, AddCountAndIndexedLines) {
    TStringList list;
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(list.Text(), "a\r\nb");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(0), "a");
    EXPECT_EQ(list.Strings(1), "b");
    EXPECT_EQ(list.Strings(2), "");   // out of range
    EXPECT_EQ(list.Strings(-1), "");

    // An empty line between two CR LF pairs counts; a last line without CR LF is closed by Add.
    list.SetText("x\r\n\r\ny");
    EXPECT_EQ(list.Strings(1), "");
    EXPECT_EQ(list.Strings(2), "y");
    list.Add("z");
    EXPECT_EQ(list.Text(), "x\r\n\r\ny\r\nz");
    EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, CountClosesTheLastLine) {
    testsupport::TempAppFolder home;
    TStringList list;
    list.SetText("a\r\nb");
    ASSERT_TRUE(list.SaveToFile(home.File("before.txt")));
    EXPECT_EQ(list.Count(), 2);
    ASSERT_TRUE(list.SaveToFile(home.File("after.txt")));
    EXPECT_EQ(home.Read("before.txt"), "a\r\nb");
    EXPECT_EQ(home.Read("after.txt"), "a\r\nb\r\n");
    EXPECT_EQ(list.Text(), "a\r\nb");
    // Text reads a short text unchanged.
    list.SetText("\n");
    EXPECT_EQ(list.Text(), "\n");
}

TEST(StringList, DeleteTakesTheLineWithItsCrLf) {
    struct Case { const char* text; int line; const char* after; } cases[] = {
        {"a\r\nb\r\n", 0, "b\r\n"},
        {"a\r\nb\r\n", 1, "a\r\n"},
        {"a\r\nb", 1, "a\r\n"},
        {"a\r\n\r\nc\r\n", 1, "a\r\nc\r\n"},
        {"a\r\nb\r\n", 2, "a\r\nb\r\n"},   // out of range: nothing
    };
    testsupport::TempAppFolder home;
    for (const auto& c : cases) {
        TStringList list;
        list.SetText(c.text);
        list.Delete(c.line);
        // The stored text, final CR LF included, as the file shows it.
        ASSERT_TRUE(list.SaveToFile(home.File("l.txt")));
        EXPECT_EQ(home.Read("l.txt"), c.after) << c.text << " line " << c.line;
    }
}

TEST(StringList, NamesAndValues) {
    TStringList list;
    list.SetText("plain\r\n SERVER =x\r\nserver=second\r\nPASS=a=b ");
    EXPECT_EQ(list.Names(0), "plain");
    EXPECT_EQ(list.Names(1), " SERVER ");
    EXPECT_EQ(list.Values("server"), "x");
    EXPECT_EQ(list.Values(" Pass "), "a=b ");
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.Values("USER"), "");
}

TEST(StringList, FilesHoldOneBytePerCharacter) {
    testsupport::TempAppFolder home;
    home.Write("in.txt", "caf\xe9\r\n\x80");
    TStringList list;
    ASSERT_TRUE(list.LoadFromFile(home.File("in.txt")));
    EXPECT_EQ(list.Strings(0), QString::fromUtf8("café"));
    EXPECT_EQ(list.Strings(1), QString::fromUtf8("\u20ac"));

    // Saving over a longer file leaves exactly the new text.
    home.Write("out.txt", QByteArray(100, 'x'));
    list.SetText("ab");
    ASSERT_TRUE(list.SaveToFile(home.File("out.txt")));
    EXPECT_EQ(home.Read("out.txt"), "ab");

    // A file that cannot be read leaves the text as it was.
    QString error;
    EXPECT_FALSE(list.LoadFromFile(home.File("missing.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(list.Text(), "ab");
    ASSERT_TRUE(QDir(home.Path()).mkdir("folder"));
    EXPECT_FALSE(list.SaveToFile(home.File("folder")));
}
