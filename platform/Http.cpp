#include "Http.h"

#include "Cp1252.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace platform {

namespace {

std::once_flag curlStarted;

struct Transfer {
    const HttpRequest* request;
    HttpResponse* response;
    QByteArray statusLine;
};

size_t OnBody(char* data, size_t, size_t size, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (t->request->sink) {
        if (!t->request->sink(data, static_cast<qint64>(size))) {
            t->response->stopped = true;
            return 0;
        }
        return size;
    }
    t->response->body.append(data, static_cast<qsizetype>(size));
    return size;
}

size_t OnRead(char* buffer, size_t, size_t size, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const qint64 n = t->request->source(buffer, static_cast<qint64>(size));
    if (n < 0) {
        t->response->stopped = true;
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(n);
}

int OnSeek(void* user, curl_off_t offset, int origin) {
    auto* t = static_cast<Transfer*>(user);
    if (origin != SEEK_SET || !t->request->sourceSeek) return CURL_SEEKFUNC_CANTSEEK;
    return t->request->sourceSeek(static_cast<qint64>(offset)) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

size_t OnHeader(char* data, size_t, size_t size, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    if (line.startsWith("HTTP/")) t->statusLine = line;
    return size;
}

int OnProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* t = static_cast<Transfer*>(user);
    if (t->request->progress && !t->request->progress(down, up)) {
        t->response->stopped = true;
        return 1;
    }
    return 0;
}

QByteArray ReasonOf(const QByteArray& statusLine) {
    const QList<QByteArray> parts = statusLine.split(' ');
    return parts.size() > 2 ? statusLine.mid(parts[0].size() + parts[1].size() + 2).trimmed() : QByteArray();
}

} // namespace

ProxySettings ReadProxySettings(const QString& path) {
    ProxySettings s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return s;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = FromCp1252(raw).remove(QLatin1Char('\r'));
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("SERVER")) s.server = value.trimmed();
        else if (key == QLatin1String("PORT")) s.port = value.trimmed();
        else if (key == QLatin1String("USER")) s.user = UnscrambleLow8(value);
        else if (key == QLatin1String("PASS")) s.password = UnscrambleLow8(value);
    }
    return s;
}

QString UnscrambleLow8(const QString& text) {
    const QByteArray codes = ToCp1252(text);
    QByteArray plain(codes.size(), '\0');
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const int shift = static_cast<int>((i + 1) % 26);
        plain[i] = static_cast<char>((static_cast<unsigned char>(codes[i]) - shift) & 0xFF);
    }
    return FromCp1252(plain);
}

QByteArray UrlEncode(const QString& text) { return QUrl::toPercentEncoding(text); }

HttpClient::HttpClient() {
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    handle_ = curl_easy_init();
}

HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(handle_)); }

HttpResponse HttpClient::Perform(const HttpRequest& request) {
    HttpResponse response;
    CURL* curl = static_cast<CURL*>(handle_);
    if (!curl) {
        response.error = QStringLiteral("libcurl could not start");
        return response;
    }
    curl_easy_reset(curl);
    Transfer transfer{&request, &response, {}};
    const QByteArray url = request.url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = QFile::encodeName(request.caFile);
    if (!request.caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeoutS));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallTimeoutS));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024L);

    const QByteArray proxyAddress =
        request.proxy.Named() ? (request.proxy.server.trimmed() + (request.proxy.port.trimmed().isEmpty()
                                                                      ? QString()
                                                                      : ':' + request.proxy.port.trimmed())).toUtf8()
                              : QByteArray();
    const QByteArray proxyUser = request.proxy.user.toUtf8();
    const QByteArray proxyPass = request.proxy.password.toUtf8();
    if (!proxyAddress.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, proxyAddress.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
        if (!proxyUser.isEmpty() && !proxyPass.isEmpty()) {
            // Several methods: libcurl asks the proxy first and sends credentials only when
            // it asks for them.
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPass.constData());
            curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
        }
    } else {
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    }

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).constData());
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.source) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, OnSeek);
        curl_easy_setopt(curl, CURLOPT_SEEKDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, 2L * 1024L * 1024L);  // the largest: fewer reads and writes
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.sourceSize));
    } else if (request.method == "POST" || !request.body.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    long connectStatus = 0;
    curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    if (rc == CURLE_OK) {
        response.ok = true;
        response.status = static_cast<int>(status);
        response.reason = ReasonOf(transfer.statusLine);
        return response;
    }
    if (connectStatus >= 300) {
        // The proxy refused the tunnel: its answer stands for the server's.
        response.ok = true;
        response.status = static_cast<int>(connectStatus);
        response.reason = ReasonOf(transfer.statusLine);
        response.body.clear();
        return response;
    }
    response.error = QString::fromUtf8(curl_easy_strerror(rc));
    return response;
}

} // namespace platform
