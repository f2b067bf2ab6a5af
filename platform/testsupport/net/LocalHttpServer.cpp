#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {
namespace {

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binds a listening socket to 127.0.0.1 and a port the system picks.
int ListenOnFreePort(uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // No object owns the descriptor yet, so it is closed here before the throw.
        close(fd);
        throw std::runtime_error("bind/listen");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Loops because send may take only part of the bytes. False means the connection can no longer be
// written to; an empty string sends nothing and succeeds.
bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char above 127 may be, hence the
    // cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // For " 12 " the first kept character is at 1 and the last at 2, so two characters are taken.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

HttpRequest ParseRequest(const std::string& head) {
    HttpRequest request;
    std::size_t lineStart = 0;
    bool first = true;
    while (lineStart < head.size()) {
        std::size_t lineEnd = head.find("\r\n", lineStart);
        if (lineEnd == std::string::npos) lineEnd = head.size();
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        // Skips the CR LF. After a last line without one this lands past the end, which ends the
        // loop.
        lineStart = lineEnd + 2;
        if (first) {
            first = false;
            const auto a = line.find(' ');
            // In "GET /a HTTP/1.1" the blanks are at 3 and 6, so the target is the two characters
            // from 4, "/a". Without a second blank the length is huge and substr stops at the
            // line's end; without any blank the whole line is the method and the target stays
            // empty.
            const auto b = line.find(' ', a + 1);
            request.method = line.substr(0, a);
            if (a != std::string::npos) request.target = line.substr(a + 1, b - a - 1);
        } else if (const auto colon = line.find(':'); colon != std::string::npos) {
            // Names are stored in lower case, so lookups must use lower case too. A repeated
            // header keeps its last value.
            request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        }
    }
    return request;
}

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    default: return "Status";
    }
}

// The length is a parameter rather than the body's size so that Serve can announce more than it
// sends. Extra header lines come without their line end, which is added here.
std::string Head(const HttpReply& reply, std::size_t contentLength) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                       "\r\nContent-Length: " + std::to_string(contentLength) +
                       "\r\nConnection: close\r\n";
    for (const auto& line : reply.headers) head += line + "\r\n";
    return head + "\r\n";
}

}  // namespace

// An absent header and an empty one both give an empty string.
std::string HttpRequest::Header(const std::string& lowerName) const {
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ListenOnFreePort(port_);
    // The socket already listens, so a client may connect before the loop first runs. The handler
    // is called on connection threads, possibly on several at once, so state it shares needs its
    // own protection.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // The accept thread ends first; after that nothing adds to connections_, so it can be walked
    // without the lock.
    acceptThread_.join();
    for (auto& t : connections_) t.join();
    close(listenFd_);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool LocalHttpServer::WaitForClientCloses(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The count runs from the server's start, not from this call: a count already reached returns
    // at once, and false means the timeout passed first.
    return changed_.wait_for(lock, timeout, [&] { return clientCloses_ >= count; });
}

uint16_t LocalHttpServer::ClosedPort() {
    uint16_t port = 0;
    // The port was free a moment ago and nothing listens on it now, so a connection is refused as
    // long as no other program takes it.
    close(ListenOnFreePort(port));
    return port;
}

void LocalHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms limit is what lets the loop see stopping_ without a connection arriving.
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Serve returns from several places, so the socket is closed here, after it. Finished
        // threads stay in the list until the destructor joins them.
        connections_.emplace_back([this, fd] {
            Serve(fd);
            close(fd);
        });
    }
}

void LocalHttpServer::Serve(int fd) {
    // Appends what the client sends next; false when it closed or the server stops.
    std::string received;
    const auto readMore = [&] {
        char chunk[4096];
        for (;;) {
            if (stopping_) return false;
            pollfd p{fd, POLLIN, 0};
            // Neither a timeout nor a poll error ends the read; the loop checks stopping_ and
            // waits again.
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            received.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
    };
    std::size_t headEnd;
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos)
        if (!readMore()) return;
    HttpRequest request = ParseRequest(received.substr(0, headEnd));
    // A missing Content-Length is read as 0, so such a request is taken to have no body.
    const std::size_t bodyLength =
        std::strtoul(request.Header("content-length").c_str(), nullptr, 10);
    // The 4 is the blank line's CR LF CR LF, already received, so the subtraction cannot wrap.
    // With headEnd 60 and a length of 10, reading goes on until 74 bytes are in.
    while (received.size() - headEnd - 4 < bodyLength)
        if (!readMore()) return;
    request.body = received.substr(headEnd + 4, bodyLength);
    {
        // Recorded before the handler runs, so a test sees the request even when its reply is held
        // back.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    // Called without the lock, so a slow handler or a delay does not hold up other connections.
    // The delay is not cut short by stopping: the destructor waits it out.
    const HttpReply reply = handler_(request);
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));

    switch (reply.kind) {
    case HttpReply::Kind::Answer:
        if (SendAll(fd, Head(reply, reply.body.size()))) SendAll(fd, reply.body);
        break;
    // Both send the head and the reply's body, then leave the client waiting for the rest of the
    // announced 1048576 bytes.
    case HttpReply::Kind::Stall:
    case HttpReply::Kind::Trickle:
        // The length promises far more than will come.
        if (SendAll(fd, Head(reply, 1u << 20) + reply.body))
            HoldOpen(fd, reply.kind == HttpReply::Kind::Trickle);
        break;
    case HttpReply::Kind::Silent:
        HoldOpen(fd, false);
        break;
    // Nothing is sent: returning closes the connection, so the client gets an end of stream
    // instead of a status line.
    case HttpReply::Kind::Refuse:
        break;
    }
}

// Keeps the connection open until the client closes it (counted) or the server stops.
// A trickle ends after 200 dots (20 seconds), closed by the server: a client that never
// stops it sees the answer end, and no close of the client's is counted.
void LocalHttpServer::HoldOpen(int fd, bool trickle) {
    char chunk[256];
    int dots = 0;
    while (!stopping_ && !(trickle && dots == 200)) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, trickle ? 100 : 50);
        bool closed = false;
        if (ready > 0) {
            // Bytes from the client are read and dropped; only an end of stream or an error counts
            // as its close.
            closed = recv(fd, chunk, sizeof chunk, 0) <= 0;
        } else if (ready == 0 && trickle) {
            // A dot goes out after 100 ms without input. A failed send also shows that the client
            // has gone.
            closed = !SendAll(fd, ".");
            ++dots;
        }
        if (closed) {
            // The count changes under the mutex WaitForClientCloses tests it with, so the
            // notification cannot fall between its test and its wait.
            std::lock_guard lock(mutex_);
            ++clientCloses_;
            changed_.notify_all();
            return;
        }
    }
}

// Gives the same 403 to any request, whatever its method or target, so nothing is ever forwarded.
ForbiddingProxy::ForbiddingProxy()
    : server_([](const HttpRequest&) {
          HttpReply r;
          r.status = 403;
          r.body = "<html>Forbidden</html>";
          return r;
      }) {}

// The port is the one the system picked for this object, so the text is of use only while the
// object lives.
std::string ForbiddingProxy::ProxyIni() const {
    return "SERVER=127.0.0.1\r\nPORT=" + std::to_string(server_.Port()) + "\r\nUSER=\r\nPASS=\r\n";
}

} // namespace testsupport

