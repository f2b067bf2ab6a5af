#include "Shell.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Shell, RunAndPollWaitsWhileEventsRun) {
    testsupport::TempAppFolder home;
    // A program whose path holds blanks, given an argument with blanks and shell signs.
    const QString dir = home.Path() + "/pasta com espaço";
    QDir().mkpath(dir);
    const QString script = dir + "/grava.sh";
    home.Write("pasta com espaço/grava.sh", "#!/bin/sh\nsleep 0.3\nprintf '%s' \"$1\" > \"$2\"\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString out = home.File("saída.txt");

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QElapsedTimer t;
    t.start();
    RunAndPoll(script, {"a b; rm -rf / $(x) `y`", out}, 0);
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_GT(ticks, 0);  // the caller's events ran meanwhile
    EXPECT_EQ(QString::fromUtf8(home.Read("saída.txt")), "a b; rm -rf / $(x) `y`");

    // A program that ends at once still gives one poll.
    t.restart();
    RunAndPoll("true");
    EXPECT_GE(t.elapsed(), 100);
}

TEST(Shell, RunAndWaitBlocksAndReturnsEmpty) {
    testsupport::TempAppFolder home;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(RunAndWait("sh", {"-c", "sleep 0.3; echo ok > \"$0\"", home.File("ok")}).IsEmpty());
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_EQ(ticks, 0);  // nothing ran while it waited
    EXPECT_EQ(home.Read("ok"), "ok\n");
    EXPECT_TRUE(RunAndWait("   ").IsEmpty());
}

TEST(Shell, ProgramThatCannotStartReachesTheCaller) {
    EXPECT_THROW(RunAndPoll("/nonexistent/program"), ShellError);
    EXPECT_THROW(RunAndWait("no-such-program-here"), ShellError);
}

TEST(Shell, RelativeProgramsAreUnderTheProgramFolderWhateverTheCurrentFolder) {
    testsupport::TempAppFolder home;
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent("/"));
    for (const char* program : {"bin\\grava.sh", "BIN/grava.sh", "grava2.sh"}) {
        const QString name = QString(program).contains("grava2") ? "grava2.sh" : "Bin/grava.sh";
        QDir().mkpath(home.File("Bin"));
        home.Write(name, "#!/bin/sh\nprintf ok > \"$1\"\n");
        QFile::setPermissions(home.File(name), QFile::permissions(home.File(name)) | QFileDevice::ExeOwner);
        QFile::remove(home.File("out.txt"));
        EXPECT_NO_THROW(RunAndWait(program, {home.File("out.txt")})) << program;
        EXPECT_EQ(home.Read("out.txt"), "ok") << program;
    }
    QDir::setCurrent(cwd);
}
