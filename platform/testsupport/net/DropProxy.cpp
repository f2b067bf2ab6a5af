/*
 * Relays TCP bytes between clients and one server, and can cut a connection once the server has
 * received a chosen message. Serve accepts clients on the proxy's thread and gives each a thread
 * running Pipe, which owns both sockets of that connection. DropAfterAnswerTo hands the patterns
 * over under mutex_, and the first Pipe to find them takes armed_ and performs the drop. The
 * destructor sets stop_ and writes to the wake_ pipe, which ends the polls that would otherwise
 * wait without limit.
 */
#include "DropProxy.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

// send may take only part of the bytes, so the rest is sent in further rounds. MSG_NOSIGNAL makes
// a closed peer an error return instead of a SIGPIPE that would end the test process.
bool SendAll(int fd, const char* p, ssize_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, p, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

} // namespace

DropProxy::DropProxy(const std::string& host, int port) : host_(host), serverPort_(port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("DropProxy: cannot listen");
    // Port 0 let the system choose, so the real port is read back from the socket.
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("DropProxy: no pipe");
    // The thread starts last because Serve uses the listener and the wake pipe at once.
    thread_ = std::thread([this] { Serve(); });
}

DropProxy::~DropProxy() {
    stop_ = true;
    // Nobody reads this byte, so the pipe stays readable and wakes Serve and all running Pipe
    // threads. The descriptors are closed only after the join, when no thread polls them any more.
    const char c = 0;
    (void)::write(wake_[1], &c, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void DropProxy::DropAfterAnswerTo(const std::string& pattern, const std::string& after) {
    std::lock_guard<std::mutex> lock(mutex_);
    pattern_ = pattern;
    after_ = after;
    // Set after both patterns are in place, since Pipe looks at armed_ before it takes the lock.
    // Arming again after a drop has no effect: Pipe also requires dropped_ to be false.
    armed_ = true;
}

void DropProxy::Serve() {
    // One thread per accepted client, so that several connections (a run's and the one
    // it opens after a loss) can live at once.
    std::vector<std::thread> pipes;
    while (!stop_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) break;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // From here Pipe owns the client socket and closes it on all its paths.
        if (client >= 0) pipes.emplace_back([this, client] { Pipe(client); });
    }
    for (std::thread& t : pipes) t.join();
}

void DropProxy::Pipe(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(serverPort_));
    ::inet_pton(AF_INET, host_.c_str(), &a.sin_addr);
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(client);
        if (server >= 0) ::close(server);
        return;
    }
    const int one = 1;
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::string window;  // the client's recent bytes, where the patterns are looked for
    bool sawAfter = false;
    char buf[65536];
    while (!stop_) {
        pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[2].revents) break;
        if (fds[0].revents) {
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            // The bytes go to the server before they are searched, so the server already has the
            // matching message when its answer is awaited below.
            if (n <= 0 || !SendAll(server, buf, n)) break;
            if (armed_ && !dropped_) {
                std::lock_guard<std::mutex> lock(mutex_);
                window.append(buf, static_cast<size_t>(n));
                // The window is emptied once the mark is found, so a pattern that arrived in the
                // same read as the mark does not count; it must come in a later read.
                if (!sawAfter && (after_.empty() || window.find(after_) != std::string::npos)) {
                    sawAfter = true;
                    if (!after_.empty()) window.clear();
                }
                // The exchange comes last in the condition, so only a real match disarms, and of
                // several connections matching together just one drops.
                if (sawAfter && window.find(pattern_) != std::string::npos && armed_.exchange(false)) {
                    // The server's answer is taken and thrown away; then the line goes.
                    pollfd answer{server, POLLIN, 0};
                    // Waits at most five seconds and takes one read of the answer; a server that
                    // stays silent does not prevent the drop.
                    if (::poll(&answer, 1, 5000) > 0) (void)::recv(server, buf, sizeof buf, 0);
                    dropped_ = true;
                    break;
                }
                // Keeping the tail lets a pattern split over two reads still match. At 9000 bytes
                // the first 7976 go and the last 1024 stay.
                if (window.size() > 8192) window.erase(0, window.size() - 1024);
            }
        }
        if (fds[1].revents) {
            const ssize_t n = ::recv(server, buf, sizeof buf, 0);
            if (n <= 0 || !SendAll(client, buf, n)) break;
        }
    }
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
    ::close(server);
}

} // namespace testsupport
