#pragma once
// The suite's HTTP client, on libcurl: one request at a time on a handle that keeps its
// connection for the next request. HTTPS always verifies the peer's certificate and host
// name (against the system's authorities, or the file the caller names). A proxy comes from
// proxy.ini; its user and password are sent only when the proxy asks for them.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace platform {

// proxy.ini: "SERVER=", "PORT=", "USER=", "PASS=" (keys in any letter case, the text
// after the first "="); USER and PASS scrambled with the suite's position shift.
struct ProxySettings {
    QString server, port, user, password;
    bool Named() const { return !server.trimmed().isEmpty(); }
};

// The settings of the file; empty ones when it is missing or unreadable.
ProxySettings ReadProxySettings(const QString& path);

// The inverse of the suite's position-shift scramble, keeping the low eight bits of each
// code (a character whose code is below its shift wraps around instead of failing).
QString UnscrambleLow8(const QString& text);

struct HttpRequest {
    QByteArray method = "GET";
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;                // sent as it is (with POST, PUT)
    // Instead of `body`: a POST body of `sourceSize` bytes read as it is sent (into the
    // buffer, at most `max` bytes, the count returned; -1 stops the transfer), so that a
    // large body is never held whole.
    std::function<qint64(char* buffer, qint64 max)> source;
    qint64 sourceSize = 0;
    // Starts the source again at `offset` of the body (a request sent again on a fresh
    // connection); false when it cannot.
    std::function<bool(qint64 offset)> sourceSeek;
    // Where the answer's body goes; when set the body is not kept in the response. False
    // stops the transfer.
    std::function<bool(const char* data, qint64 size)> sink;
    // Called as bytes move (total down and up so far); false stops the transfer.
    std::function<bool(qint64 down, qint64 up)> progress;
    QString caFile;                 // authorities to trust; the system's when empty
    ProxySettings proxy;
    int connectTimeoutS = 30;
    int stallTimeoutS = 60;         // a transfer with no byte moving for this long fails
};

struct HttpResponse {
    bool ok = false;                // an HTTP answer came (whatever its status)
    int status = 0;                 // the HTTP status, or the proxy's when it refused
    QByteArray reason;              // its reason phrase ("Forbidden")
    QByteArray body;                // unless a sink took it
    QString error;                  // why no answer came, or why the transfer stopped
    bool stopped = false;           // a sink or the progress callback stopped it
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResponse Perform(const HttpRequest& request);

private:
    void* handle_;
};

// Percent-encodes a text's UTF-8 bytes for a query or a form value.
QByteArray UrlEncode(const QString& text);

} // namespace platform
