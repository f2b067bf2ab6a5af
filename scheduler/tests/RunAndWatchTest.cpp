// Starting and watching real programs: the wait's end, the limit, the connection program's
// debug log, the close requests to the "Jex3" window's holder, and no program killed.
#include "RunAndWatch.h"
#include "SchedulerFixture.h"
#include "Shell.h"
#include "WindowTitles.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>

namespace {

class RunAndWatchTest : public SchedulerTest {
protected:
    void TearDown() override {
        for (qint64 pid : started_) ::kill(pid_t(pid), SIGKILL);
        // The killed stand-ins are reaped before the next case starts its own.
        EXPECT_TRUE(QTest::qWaitFor([] { return ReapGivenUpPrograms() == 0; }, 2000));
        SchedulerTest::TearDown();
    }
    bool Alive(qint64 pid) { return ::kill(pid_t(pid), 0) == 0; }
    // A stub that holds the "Jex3" window's lock and answers SIGTERM by ending or not.
    QString Stub(bool acceptsClose) {
        const QString path = Home().File(acceptsClose ? "accepts.sh" : "refuses.sh");
        const QString onTerm = acceptsClose ? "echo closed >> \"$MERVAN_HOME/terms\"; exit 0"
                                            : "echo refused >> \"$MERVAN_HOME/terms\"";
        Home().Write(QFileInfo(path).fileName(),
                     ("#!/bin/sh\ntrap '" + onTerm + "' TERM\nexec 9<>\"" + platform::TitleLockPath("Jex3") +
                      "\"\nflock -n 9 || exit 3\necho $$ >&9\nwhile :; do sleep 0.05; done\n")
                         .toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Until the stub holds the lock and has written its id into it: a close request sent
    // between the two finds no process to ask.
    static bool WaitHolder() {
        return QTest::qWaitFor(
            [] {
                QFile lock(platform::TitleLockPath("Jex3"));
                return platform::WindowExists("Jex3") && lock.open(QIODevice::ReadOnly) &&
                       lock.readAll().trimmed().toLongLong() > 0;
            },
            5000);
    }
    QList<qint64> started_;
};

TEST_F(RunAndWatchTest, WaitsForTheEndWithoutALimit) {
    const WatchResult r = RunAndWatch("sleep", {"0.3"});
    EXPECT_TRUE(r.ended);
    EXPECT_GE(r.polls, 1);
    EXPECT_EQ(waits_.value(0), 100);
    EXPECT_EQ(waitedMs_, 100 * r.polls);
    EXPECT_THROW(RunAndWatch("no-such-program-here", {}), ShellError);
}

TEST_F(RunAndWatchTest, GivesUpAtTheLimitWithoutKilling) {
    const WatchResult r = RunAndWatch("sleep", {"30"}, 3600);
    started_ << r.pid;
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.polls, 3600);
    EXPECT_TRUE(Alive(r.pid));
    EXPECT_EQ(ReapGivenUpPrograms(), 1);
    ::kill(pid_t(r.pid), SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([] { return ReapGivenUpPrograms() == 0; }, 5000));  // reaped, no zombie left
}

TEST_F(RunAndWatchTest, ConnectionProgramGoesOnWhileItsDebugLogIsRecent) {
    const QDateTime realNow = QDateTime::currentDateTime();
    Home().Write("Jex3Conn-debug.log", "working");
    const struct { int minutesAgo; bool goesOn; } cases[] = {{2, true}, {4, false}};
    for (const auto& c : cases) {
        now_ = realNow.addSecs(c.minutesAgo * 60);
        const WatchResult r = RunAndWatch("sleep", {"0.5"}, 5, "Jex3");
        started_ << r.pid;
        EXPECT_EQ(r.ended, c.goesOn) << c.minutesAgo;
        if (c.goesOn) EXPECT_GT(r.polls, 5);
        else EXPECT_EQ(r.polls, 5);
    }
}

TEST_F(RunAndWatchTest, GivenUpTitledWaitAsksTheHolderToClose) {
    for (bool accepts : {true, false}) {
        QFile::remove(Home().File("terms"));
        QFile::remove(platform::TitleLockPath("Jex3"));  // no id of the last holder left in it
        // The polls wait until the stub holds its lock, so it holds it by the limit.
        platform::SetWaitHandler([](int) { WaitHolder(); });
        const WatchResult r = RunAndWatch(Stub(accepts), {}, 20, "Jex3");
        started_ << r.pid;
        EXPECT_FALSE(r.ended);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Home().Read("terms").trimmed().isEmpty(); }, 5000));
        EXPECT_EQ(Home().Read("terms").trimmed(), accepts ? "closed" : "refused");
        if (accepts) {
            EXPECT_TRUE(QTest::qWaitFor([] { return ReapGivenUpPrograms() == 0; }, 5000));
        } else {
            // The refusing holder stays: it has not ended within a while.
            EXPECT_FALSE(QTest::qWaitFor([&] { return !Alive(r.pid) || ReapGivenUpPrograms() == 0; }, 200));
        }
    }
    // An empty title at the limit: no close request at all.
    QFile::remove(Home().File("terms"));
    const WatchResult r = RunAndWatch(Stub(true), {}, 20, "");
    started_ << r.pid;
    ASSERT_TRUE(WaitHolder());
    EXPECT_FALSE(QTest::qWaitFor([&] { return QFile::exists(Home().File("terms")); }, 200));
    EXPECT_TRUE(platform::WindowExists("Jex3"));
    EXPECT_TRUE(platform::CloseWindowByTitle("Jex3"));
    EXPECT_FALSE(platform::CloseWindowByTitle("Nobody holds this"));
}

} // namespace
