// A window's own connection on its own thread: jobs run in order on a connection opened
// from the same string, a long statement is cancelled from the window's thread (libpq's
// cancel request, an interrupt on the SQLite file) and the job after it still runs; on
// PostgreSQL and the SQLite file.

#include "DbTestSupport.h"
#include "SideConnection.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

class SideConnectionOnBackend : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) MERVAN_REQUIRE_PG();
        db_ = std::make_unique<dbtest::AnyTestDatabase>(GetParam());
    }
    std::unique_ptr<dbtest::AnyTestDatabase> db_;
};

// Waits (events not needed) until `done` or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

TEST_P(SideConnectionOnBackend, ALongStatementIsCancelledAndTheNextJobRuns) {
    db::SideConnection side(db_->ConnectionString());
    const QString slow = GetParam() ? QStringLiteral("select pg_sleep(60)")
                                    : QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c "
                                                     "where x < 2000000000) select count(*) from c");
    std::atomic<bool> started{false}, slowEnded{false}, failed{false}, nextRan{false};
    QElapsedTimer clock;
    clock.start();
    side.Post([&](db::Connection& cn) {
        started = true;
        cn.Execute(slow, {}, db::CursorKind::Static);
        slowEnded = true;
    }, [&](const std::exception&) { failed = true; });
    side.Post([&](db::Connection& cn) {
        nextRan = cn.Execute("select 1").Field(0).ToInt64() == 1;
    });
    ASSERT_TRUE(WaitFor([&] { return started.load(); }, 10000));
    // Sent until it lands: the first may reach the server before the statement does.
    EXPECT_TRUE(WaitFor([&] {
        if (!failed && !slowEnded) side.Cancel();
        return failed || slowEnded;
    }, 15000));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(slowEnded);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_TRUE(WaitFor([&] { return nextRan.load(); }, 10000));
}

INSTANTIATE_TEST_SUITE_P(Backends, SideConnectionOnBackend, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "PostgreSql" : "Sqlite"; });
