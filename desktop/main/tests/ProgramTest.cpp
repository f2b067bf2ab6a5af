// The program itself: a wrong regional date format ends it with code 1 and its message;
// --screens writes every picture of the table.
#include "InstalledDb.h"
#include "Screens.h"
#include "StartupChecks.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using mainwin::ScreenNames;

namespace {

// Sets both locale variables, since the date format follows them. The offscreen platform needs no
// display, and MERVAN_HOME keeps the program's files inside the given folder.
QProcessEnvironment Env(const QString& locale, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MERVAN_HOME", home);
    return env;
}

TEST(MervanWinProgram, WrongDateFormatEndsWithCodeOne)
{
    QTemporaryDir home;
    QProcess p;
    p.setProcessEnvironment(Env("en_US.UTF-8", home.path()));
    p.start(dbtest::ProgramFile("MervanWin"), {});
    // Stops on a timeout, as an exit code means something only after the program has ended.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(DateFormatMessage()));
    // Nothing was made before the check.
    EXPECT_TRUE(QDir(home.path()).isEmpty());
}

TEST(MervanWinProgram, ScreensWritesEveryPicture)
{
    QTemporaryDir out;
    QProcess p;
    // The Brazilian locale passes the date check that ends the program in the test above.
    p.setProcessEnvironment(Env("pt_BR.UTF-8", out.path()));
    p.start(dbtest::ProgramFile("MervanWin"), {"--screens", out.path() + "/telas"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // A missing file has size 0, so the limit catches pictures not written as well as nearly empty
    // ones.
    for (const QString& name : ScreenNames())
        EXPECT_GT(QFileInfo(out.path() + "/telas/" + name + ".png").size(), 1000) << name.toStdString();
}

} // namespace
