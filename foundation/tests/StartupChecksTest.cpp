// The start-up checks both programs share: the regional date format and the work folders.
#include "Database.h"
#include "Paths.h"
#include "StartupChecks.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(StartupChecks, DateFormatIsDayMonthYearWithSlashes)
{
    struct Case {
        const char* format;
        bool accepted;
    };
    const Case cases[] = {{"dd/MM/yyyy", true}, {"DD/MM/YY", true},  {"dd/MM/yy", true},
                          {"MM/dd/yyyy", false}, {"dd.MM.yyyy", false}, {"d/M/yyyy", false},
                          {"yyyy-MM-dd", false}, {"", false}};
    int ended = 0;
    auto previous = SetEndProgramHandler([&] { ++ended; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        testsupport::RegionalScope regional({c.format, ',', '.'});
        testsupport::ScriptedMsgBoxes boxes;
        const int before = ended;
        EXPECT_EQ(CheckDateFormat(), QString(c.format));
        EXPECT_EQ(CheckedDateFormat(), QString(c.format));
        EXPECT_EQ(ended - before, c.accepted ? 0 : 1);
        EXPECT_EQ(boxes.Texts(), c.accepted ? QStringList() : QStringList({DateFormatMessage()}));
    }
    SetEndProgramHandler(previous);
}

TEST(StartupChecks, WorkFoldersOfEachProgram)
{
    testsupport::TempAppFolder home;
    QDir(home.Path()).mkdir("Recebe");  // present in another letter case
    EXPECT_TRUE(CreateWorkFolders(WorkFoldersOf::MainProgram));
    QStringList made = QDir(home.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    made.sort();
    QStringList expected = WorkFolderNames(WorkFoldersOf::MainProgram);
    expected.replace(expected.indexOf("RECEBE"), "Recebe");
    expected.sort();
    EXPECT_EQ(made, expected);
    EXPECT_TRUE(made.contains("RECAPO") && made.contains("EXE") && made.contains("ENVIA"));
    EXPECT_TRUE(CreateWorkFolders(WorkFoldersOf::Scheduler));
    EXPECT_TRUE(QDir(home.File("RECAPOLICES")).exists());
    EXPECT_TRUE(QDir(home.File("ERROENVIO")).exists());
}

} // namespace
