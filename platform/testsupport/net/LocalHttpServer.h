#pragma once
// A small HTTP/1.1 server for tests, on 127.0.0.1 and a free port: for each request it asks
// a handler how to reply (answer, stall, trickle, stay silent or refuse) and records the
// request. One connection per request, each served on a thread of its own. It stands in
// for any web server or proxy a test needs (the service's web server, a proxy that asks
// for credentials, a server that never answers).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpRequest {
    std::string method;
    std::string target;                          // as sent: path and query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;                            // the Content-Length bytes, if any
    std::string Header(const std::string& lowerName) const;
};

struct HttpReply {
    enum class Kind {
        Answer,   // status, headers and the whole body, then the connection is closed
        Stall,    // status, headers and `body` as the first part, then silence
        Trickle,  // as Stall, then one "." every 100 ms for 20 seconds
        Silent,   // nothing at all, the connection kept open
        Refuse,   // the connection closed without a reply
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra header lines
    int delayMs = 0;                   // pause before replying
};

class LocalHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    uint16_t Port() const { return port_; }
    std::string Url(const std::string& path) const;
    std::vector<HttpRequest> Requests() const;

    // Waits until the client has closed `count` connections that the server held open
    // (Stall, Trickle, Silent); false when that did not happen within the timeout.
    bool WaitForClientCloses(int count, std::chrono::milliseconds timeout);

    // A port on 127.0.0.1 where nothing listens.
    static uint16_t ClosedPort();

private:
    void AcceptLoop();
    void Serve(int fd);
    void HoldOpen(int fd, bool trickle);

    Handler handler_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> connections_;
    std::vector<HttpRequest> requests_;
    int clientCloses_ = 0;
};

// A proxy that refuses every request with 403 and an HTML page holding "Forbidden", and
// the proxy.ini lines (no credentials) that send a program through it.
class ForbiddingProxy {
public:
    ForbiddingProxy();
    std::string ProxyIni() const;
    uint16_t Port() const { return server_.Port(); }

private:
    LocalHttpServer server_;
};

} // namespace testsupport
