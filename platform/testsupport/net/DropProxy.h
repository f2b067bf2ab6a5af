#pragma once
// A TCP proxy for tests that loses a connection at a chosen moment: it passes bytes both
// ways between its clients and a server, and once armed it lets one client message reach
// the server, takes the server's answer and closes both sides without handing the answer
// on. The client then sees its connection lost although the server has done what it was
// asked (committed a transaction, say). Later connections pass normally. It runs on a
// thread of its own, so the code under test may block on the connection.
//
//   testsupport::DropProxy proxy("127.0.0.1", serverPort);  // link mervan_nettestsupport
//   proxy.DropAfterAnswerTo("COMMIT", "= 'S'");   // the commit that follows the mark
//   ... connect to 127.0.0.1:proxy.Port() ...
//   EXPECT_TRUE(proxy.Dropped());

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class DropProxy {
public:
    // Listens on 127.0.0.1 on a free port; forwards to host:port (IPv4 address).
    DropProxy(const std::string& host, int port);
    ~DropProxy();
    DropProxy(const DropProxy&) = delete;
    DropProxy& operator=(const DropProxy&) = delete;

    int Port() const { return port_; }
    // Drops the connection after the server's answer to the first client bytes that hold
    // `pattern` and come after client bytes holding `after` (when not empty). Once only.
    void DropAfterAnswerTo(const std::string& pattern, const std::string& after = {});
    bool Dropped() const { return dropped_; }

private:
    void Serve();
    void Pipe(int client);

    std::string host_;
    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::string pattern_, after_;
    std::atomic<bool> armed_{false};
    std::atomic<bool> dropped_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace testsupport
