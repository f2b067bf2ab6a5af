// The one module of WebFetch2: the exports, the proxy settings file, the text and
// threaded fetch modes, all on libcurl. It uses nothing of the suite (the scramble decoder
// of the proxy credentials is its own copy) and keeps its state once per process.
#include "WebFetch2.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
constexpr const char* kProxyIniName = "proxy.ini";
constexpr const char* kDebugBufferName = "debug-buffer.dat";
constexpr long kTimeoutMs = 5000;
constexpr long kReadSize = 4096;
// The length goes back as a 32-bit number and the text mode may double every line end,
// so a stream stops growing at 1 GiB.
constexpr std::size_t kMaxStream = (std::size_t{1} << 30) - 1;

// --- State of the process -------------------------------------------------------------

// Found while the library loads, so that a relative path given to dlopen still names the
// library's folder after the caller changes its current folder.
std::string LibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return ".";
    std::string path = info.dli_fname;
    if (char* real = realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

const std::string gLibraryFolder = LibraryFolder();

std::mutex gCallMutex;      // one export call at a time
std::string gAnswer;        // the answer of the last WebFetchBuffer call
// Kept for callers that set them; the library writes no log.
bool gLogEnabled = true;
std::string gLogFileName = "WebFetchDll.log";

struct CurlLibrary {
    CurlLibrary() : ok(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
    ~CurlLibrary() {
        if (ok) curl_global_cleanup();
    }
    bool ok;
};

bool CurlReady() {
    static CurlLibrary library;  // first fetch; released when the library is unloaded
    return library.ok;
}

// --- Text routines ----------------------------------------------------------------------

bool EqualsNoCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The suite's position-shift scramble undone: the byte at 1-based position i goes down by
// i mod 26, keeping the low eight bits of the difference (Windows-1252 bytes).
std::string DecodeText(const std::string& text) {
    std::string plain(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned shift = (i + 1) % 26;
        plain[i] = static_cast<char>((static_cast<unsigned char>(text[i]) - shift) & 0xFF);
    }
    return plain;
}

// Calls `line` with each line of the bytes, in one pass and without copying them: a line
// ends at CR LF, at a lone CR or at a lone LF; a zero byte ends the text.
template <typename LineFn>
void ForEachLine(std::string_view bytes, LineFn&& line) {
    std::size_t i = 0;
    const std::size_t end = bytes.size();
    while (i < end && bytes[i] != '\0') {
        const std::size_t start = i;
        while (i < end && bytes[i] != '\0' && bytes[i] != '\r' && bytes[i] != '\n') ++i;
        line(bytes.substr(start, i - start));
        if (i < end && bytes[i] == '\r') ++i;
        if (i < end && bytes[i] == '\n') ++i;
    }
}

// The lines of the bytes, each ended by CR LF, the last one included. The text is built
// straight from the bytes, so it takes memory in proportion to the answer however many
// lines it holds.
std::string JoinedText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + 2);
    ForEachLine(bytes, [&text](std::string_view line) { text.append(line).append("\r\n"); });
    return text;
}

// --- Proxy settings -----------------------------------------------------------------------

struct ProxySettings {
    std::string address;   // host ":" port (host alone for no port), empty for no proxy
    std::string user;      // unscrambled
    std::string password;  // unscrambled
};

// Read afresh at every fetch from proxy.ini in the library's own folder (the program
// folder); a missing or unreadable file gives no proxy settings.
ProxySettings LoadProxyIni() {
    std::ifstream file(gLibraryFolder + "/" + kProxyIniName, std::ios::binary);
    if (!file) return {};
    const std::string content{std::istreambuf_iterator<char>(file), {}};
    if (file.bad()) return {};

    const char* keys[] = {"SERVER", "PORT", "USER", "PASS"};
    std::string values[4];
    bool found[4] = {};
    ForEachLine(content, [&](std::string_view line) {
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) return;
        const std::string key{line.substr(0, eq)};
        for (int k = 0; k < 4; ++k) {
            if (!found[k] && EqualsNoCase(key, keys[k])) {
                values[k] = line.substr(eq + 1);
                found[k] = true;
            }
        }
    });
    ProxySettings settings;
    if (!values[0].empty())
        settings.address = values[1].empty() ? values[0] : values[0] + ":" + values[1];
    settings.user = DecodeText(values[2]);
    settings.password = DecodeText(values[3]);
    return settings;
}

// --- Fetching -------------------------------------------------------------------------------

// Linux has no dial-on-demand to ask for; the fetch goes on in any case.
void DllEnsureConnected() {}

// How the caller of the threaded mode abandons a transfer that runs on the worker: it sets
// the flag and wakes the worker's wait for the socket at once, whatever the server does.
class StopSignal {
public:
    bool Requested() const { return requested_.load(); }

    void Request() {
        std::lock_guard lock(mutex_);
        requested_ = true;
        if (multi_) curl_multi_wakeup(multi_);
    }

    // The transfer's multi handle, woken by Request while it is attached.
    void Attach(CURLM* multi) {
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    void Detach() { Attach(nullptr); }

private:
    std::atomic<bool> requested_{false};
    std::mutex mutex_;
    CURLM* multi_ = nullptr;
};

struct Transfer {
    std::string* stream;
    StopSignal* stop;               // set by the caller to abandon the transfer
    curl_off_t received = 0;        // answer bytes seen by the progress check
    std::chrono::steady_clock::time_point lastArrival{};
};

bool Stopped(const Transfer* t) {
    return t->stop && t->stop->Requested();
}

size_t OnBytes(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (Stopped(t) || t->stream->size() + n > kMaxStream) return 0;  // ends the transfer
    try {
        t->stream->append(data, n);
    } catch (...) {
        return 0;
    }
    return n;
}

// libcurl calls this during every phase of the transfer (name lookup, connect, waiting
// for data) at least once a second; a non-zero answer makes it stop and return. It also
// ends an answer whose bytes stopped coming for the receive time-out (libcurl's low-speed
// check, which averages over seconds, would take up to twice as long).
int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (Stopped(t)) return 1;
    const auto now = std::chrono::steady_clock::now();
    if (received != t->received) {
        t->received = received;
        t->lastArrival = now;
    }
    const bool idle = now - t->lastArrival >= std::chrono::milliseconds(kTimeoutMs);
    return t->received > 0 && idle ? 1 : 0;
}

// Appends the answer's bytes to the stream. The HTTP status is not examined: the body of
// an error answer is the answer; a transfer that fails keeps the bytes read so far.
void DllFetchToStream(const std::string& url, std::string& stream, bool dial,
                      StopSignal* stop) {
    const ProxySettings proxy = LoadProxyIni();
    if (dial) DllEnsureConnected();
    if (!CurlReady()) return;
    CURL* curl = curl_easy_init();
    if (!curl) return;

    Transfer transfer{&stream, stop};
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kTimeoutMs);
    // No byte for five seconds while waiting for the answer ends the fetch; within the
    // answer the progress check does.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kTimeoutMs / 1000);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReadSize);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    if (!proxy.address.empty()) {
        // A named proxy for every host; without one the environment's proxy settings
        // (http_proxy and the like) are the machine's preconfigured ones.
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.address.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, 80L);  // an empty PORT means 80
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    }
    if (!proxy.user.empty() && !proxy.password.empty()) {
        // Given only when the proxy asks for them, in the strongest scheme it offers.
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxy.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
    }

    // Driven through a multi handle, so that a stop ends the wait for the socket at once:
    // a server that sends nothing is left within moments, not at libcurl's next progress
    // call (once a second). Removing the unfinished transfer closes its connection.
    if (CURLM* multi = curl_multi_init()) {
        if (curl_multi_add_handle(multi, curl) == CURLM_OK) {
            if (stop) stop->Attach(multi);
            int running = 1;
            while (!Stopped(&transfer)) {
                if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) break;
                if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) break;
            }
            if (stop) stop->Detach();
            curl_multi_remove_handle(multi, curl);
        }
        curl_multi_cleanup(multi);
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Replaced at every text-mode fetch, in the library's own folder: the bytes go to a new
// file of a unique name that is then renamed over the old one, so a link standing under
// the name is replaced, never followed, and a reader never sees half a file. A failure
// to write is ignored.
void WriteDebugBuffer(std::string_view bytes) {
    const std::string path = gLibraryFolder + "/" + kDebugBufferName;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return;
    bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, bytes);
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) unlink(temporary.c_str());
}

// Text mode: every line of the answer ends with CR LF, the last one included.
std::string DllFetchText(const std::string& url, bool dial) {
    std::string stream;
    DllFetchToStream(url, stream, dial, nullptr);
    WriteDebugBuffer(stream);
    return JoinedText(stream);
}

// Threaded mode: a worker fetches while the caller waits at most waitTenths tenths of a
// second; a worker still running then is told to stop, and its bytes are taken only once
// it has ended, so no thread, socket or libcurl handle outlives the call.
std::string FetchWithTimeout(const std::string& url, bool dial, int32_t waitTenths) {
    struct WorkerSlot {
        std::string url;
        bool dial = false;
        std::string stream;
        StopSignal stop;
        std::mutex mutex;
        std::condition_variable ended;
        bool running = true;
    } slot;
    slot.url = url;
    slot.dial = dial;

    std::thread worker;
    try {
        worker = std::thread([&slot] {
            pthread_setname_np(pthread_self(), "WebFetchWorker");
            try {
                DllFetchToStream(slot.url, slot.stream, slot.dial, &slot.stop);
            } catch (...) {
            }
            std::lock_guard lock(slot.mutex);
            slot.running = false;
            slot.ended.notify_all();
        });
    } catch (const std::system_error&) {
        return {};  // the thread could not be created: no answer
    }
    {
        std::unique_lock lock(slot.mutex);
        if (waitTenths > 0)
            slot.ended.wait_for(lock, std::chrono::milliseconds(int64_t{waitTenths} * 100),
                                [&slot] { return !slot.running; });
        if (slot.running) slot.stop.Request();
    }
    worker.join();
    return std::move(slot.stream);
}

}  // namespace

// --- Exports ----------------------------------------------------------------------------------

extern "C" {

WEBFETCH2_API void HttpReadBuffer(char* buffer) {
    std::lock_guard lock(gCallMutex);
    if (buffer && !gAnswer.empty()) std::memcpy(buffer + 1, gAnswer.data(), gAnswer.size());
}

WEBFETCH2_API int32_t HttpReadBufferSize(char* buffer, int32_t size) {
    std::lock_guard lock(gCallMutex);
    if (buffer && size > 0) {
        const std::size_t copied = std::min(gAnswer.size(), static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, gAnswer.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int32_t>(gAnswer.size());
}

WEBFETCH2_API int32_t WebFetchBuffer(const char* url, int32_t dial, int32_t threaded,
                                     int32_t waitTenths) {
    std::lock_guard lock(gCallMutex);
    try {
        gAnswer.clear();
        if (!url) return 0;
        const bool dialFlag = (dial & 0xFF) != 0;
        gAnswer = (threaded & 0xFF) != 0 ? FetchWithTimeout(url, dialFlag, waitTenths)
                                         : DllFetchText(url, dialFlag);
        return static_cast<int32_t>(gAnswer.size());
    } catch (...) {
        gAnswer.clear();
        return 0;
    }
}

WEBFETCH2_API void WebFetchEnableLog(const char* fileName) {
    std::lock_guard lock(gCallMutex);
    gLogEnabled = true;
    try {
        if (fileName) gLogFileName = fileName;
    } catch (...) {
    }
}

WEBFETCH2_API void WebFetchDisableLog(void) {
    std::lock_guard lock(gCallMutex);
    gLogEnabled = false;
}

}  // extern "C"
