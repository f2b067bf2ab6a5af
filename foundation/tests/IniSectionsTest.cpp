/*
 * Takes one file through Load, a series of edits and Save, and compares the bytes written. Names
 * match in any letter case, and lines that are not keys survive. The expected text is the sum of
 * all the edits, so changing one step changes the final comparison.
 */
#include "Cp1252.h"
#include "IniSections.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(IniSections, WindowsRulesKeepOtherLinesAndWriteInOneStep) {
    testsupport::TempAppFolder home;
    const QString path = home.File("s.ini");
    home.Write("s.ini", "; comment\r\n[One]\r\n Key = a b \r\nlixo\r\n\r\n[Two]\r\nx=1\n");
    IniSections ini;
    ASSERT_TRUE(ini.Load(path));
    EXPECT_EQ(ini.Value("ONE", "key"), "a b");
    EXPECT_TRUE(ini.HasSection("two"));
    EXPECT_EQ(ini.Value("One", "missing", "fb"), "fb");
    ini.SetValue("one", "KEY", "c");
    ini.SetValue("One", "New", "n");
    ini.SetValue("Three", "t", "3");
    ini.EraseSection("TWO");
    EXPECT_EQ(ini.Sections(), (QStringList{"One", "Three"}));
    EXPECT_EQ(ini.Keys("one"), (QStringList{"Key", "New"}));
    ASSERT_TRUE(ini.Save(path));
    // Key keeps its first spelling though it was set as KEY, and New lands after "lixo" but before
    // the blank line.
    EXPECT_EQ(home.Read("s.ini"), "; comment\r\n[One]\r\nKey=c\r\nlixo\r\nNew=n\r\n\r\n[Three]\r\nt=3\r\n");
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files), QStringList{"s.ini"});  // no temporary file left

    IniSections missing;
    EXPECT_TRUE(missing.Load(home.File("none.ini")));
    EXPECT_TRUE(missing.Sections().isEmpty());
    EXPECT_FALSE(missing.Save(home.File("no/such/folder.ini")));
}
