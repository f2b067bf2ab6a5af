#pragma once
// A connection of a window's own, on a thread of its own: the work a window must not wait
// for (a count of a large result, a search through it) runs there, one job after the
// other, while the window keeps answering on its main connection. The connection is opened
// from the same connection string at the first job. A running statement can be cancelled
// from the window's thread (Cancel: libpq's cancel request, an interrupt on the SQLite
// file); the job then ends with the server's error.
//
//   db::SideConnection side(MainConnection.ConnectionString());
//   side.Post([st](db::Connection& cn) { ... cn.Execute(st.sql, st.params) ... });
//
// A job tells its result back itself (a queued call to the window, guarded by a QPointer).
// Destroying the side connection cancels the running job and waits for it to end.

#include "Connection.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace db {

class SideConnection {
public:
    using Job = std::function<void(Connection&)>;

    explicit SideConnection(QString connectionString, int commandTimeout = 0);
    ~SideConnection();
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;

    // Runs `job` after the jobs posted before it. A failure to open the connection, or an
    // error the job lets out, goes to `failed` (on the side thread) when given.
    void Post(Job job, std::function<void(const std::exception&)> failed = {});
    // Cancels the statement running now (if any); later jobs still run.
    void Cancel();
    // Drops the jobs not yet started.
    void DropWaiting();

    // For tests: called on the side thread before each job (a gate that holds the jobs back).
    static void SetJobGateForTests(std::function<void()> gate);

private:
    void Loop();

    struct Entry {
        Job job;
        std::function<void(const std::exception&)> failed;
    };
    QString connectionString_;
    int commandTimeout_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> jobs_;
    std::function<void()> cancel_;  // of the open connection, under mutex_
    bool stop_ = false;
    std::thread thread_;
};

} // namespace db
