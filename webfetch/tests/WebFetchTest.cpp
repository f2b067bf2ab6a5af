// WebFetch2 loaded with dlopen, as the scheduler loads it, from a copy in a folder of the
// test's own (its program folder, where it finds proxy.ini), fetching from servers on
// 127.0.0.1 that the tests start.
#include "LocalHttpServer.h"
#include "RecordingProxy.h"
#include "WebFetch2.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace std::chrono_literals;
using testsupport::HttpReply;
using testsupport::HttpRequest;
using testsupport::LocalHttpServer;
using testsupport::RecordingProxy;

std::string Bytes(const QByteArray& b) {
    return b.toStdString();
}

// The suite's position-shift scramble: +(i mod 26) at 1-based position i, low eight bits.
QByteArray EncodeText(const QByteArray& plain) {
    QByteArray coded = plain;
    for (int i = 0; i < coded.size(); ++i)
        coded[i] = static_cast<char>((static_cast<unsigned char>(plain[i]) + (i + 1) % 26) & 0xFF);
    return coded;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Threads of this process named as the library names its worker.
int WorkerThreads() {
    int count = 0;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (ReadFile("/proc/self/task/" + task + "/comm").trimmed() == "WebFetchWorker") ++count;
    return count;
}

struct Fetched {
    int32_t length = 0;
    QByteArray answer;
};

class WebFetch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        libraryDir_ = new QTemporaryDir;
        const QString copy = libraryDir_->filePath("libWebFetch2.so");
        ASSERT_TRUE(QFile::copy(WEBFETCH2_LIBRARY_PATH, copy));
        handle_ = dlopen(copy.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        Bind(fetch_, "WebFetchBuffer");
        Bind(read_, "HttpReadBuffer");
        Bind(readSize_, "HttpReadBufferSize");
        Bind(enableLog_, "WebFetchEnableLog");
        Bind(disableLog_, "WebFetchDisableLog");
        ASSERT_TRUE(fetch_ && read_ && readSize_ && enableLog_ && disableLog_);
    }

    template <typename Proc>
    static void Bind(Proc& proc, const char* name) {
        proc = reinterpret_cast<Proc>(dlsym(handle_, name));
    }

    static void TearDownTestSuite() {
        if (handle_) {
            EXPECT_EQ(dlclose(handle_), 0);
        }
        handle_ = nullptr;
        delete libraryDir_;
        libraryDir_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(handle_, nullptr);
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                 "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            unsetenv(name);
        previousFolder_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(workDir_.path()));
        QFile::remove(LibraryFile("proxy.ini"));
    }

    void TearDown() override {
        QDir::setCurrent(previousFolder_);
        unsetenv("http_proxy");
    }

    static QString LibraryFile(const QString& name) { return libraryDir_->filePath(name); }
    QString WorkFile(const QString& name) const { return workDir_.filePath(name); }

    // Fetches and copies the answer out both ways, checking that neither writes outside
    // its part of the buffer: the older copy into a buffer one byte longer than the
    // length (its first byte left as it was), the bounded copy into one byte more for the
    // terminating zero.
    Fetched Fetch(const std::string& url, bool threaded, int32_t waitTenths = 1000) {
        Fetched f;
        f.length = fetch_(url.c_str(), 0, threaded ? 1 : 0, waitTenths);
        QByteArray buffer(f.length + 1 + 8, '#');
        read_(buffer.data());
        EXPECT_EQ(buffer[0], '#');
        EXPECT_EQ(buffer.mid(f.length + 1), QByteArray(8, '#'));
        f.answer = buffer.mid(1, f.length);

        QByteArray bounded(f.length + 1 + 8, '#');
        EXPECT_EQ(readSize_(bounded.data(), f.length + 1), f.length);
        EXPECT_EQ(bounded.left(f.length), f.answer);
        EXPECT_EQ(bounded.mid(f.length), QByteArray(1, '\0') + QByteArray(8, '#'));
        return f;
    }

    static inline QTemporaryDir* libraryDir_ = nullptr;
    static inline void* handle_ = nullptr;
    static inline WebFetchBufferProc fetch_ = nullptr;
    static inline HttpReadBufferProc read_ = nullptr;
    static inline HttpReadBufferSizeProc readSize_ = nullptr;
    static inline WebFetchEnableLogProc enableLog_ = nullptr;
    static inline WebFetchDisableLogProc disableLog_ = nullptr;

    QTemporaryDir workDir_;
    QString previousFolder_;
};

// A server that answers each path with the body and status given for it, 404 otherwise.
HttpReply Route(const std::map<std::string, HttpReply>& routes, const HttpRequest& request) {
    const auto it = routes.find(request.target);
    if (it != routes.end()) return it->second;
    HttpReply missing;
    missing.status = 404;
    missing.body = "sem rota\n";
    return missing;
}

TEST_F(WebFetch, TextModeEndsEveryLineWithCrLfWhileThreadedModeKeepsEveryByte) {
    struct Case {
        std::string path;
        int status;
        QByteArray body;
        QByteArray text;
    };
    const std::vector<Case> cases = {
        {"/ok", 200, "OK", "OK\r\n"},
        {"/ok-digito", 200, "OK 7", "OK 7\r\n"},
        {"/lf", 200, "linha 1\nlinha 2\n", "linha 1\r\nlinha 2\r\n"},
        {"/misto", 200, "a\rb\r\nc\n\nd", "a\r\nb\r\nc\r\n\r\nd\r\n"},
        {"/zero", 200, QByteArray("AB\r\nC\0DE\nF", 10), "AB\r\nC\r\n"},
        {"/cp1252", 200, "a\xE7\xE3o\x80\xFF\r\n", "a\xE7\xE3o\x80\xFF\r\n"},
        {"/vazio", 200, "", ""},
        {"/404", 404, "Pagina nao encontrada", "Pagina nao encontrada\r\n"},
    };
    std::map<std::string, HttpReply> routes;
    for (const auto& c : cases)
        routes[c.path] = {HttpReply::Kind::Answer, c.status, Bytes(c.body), {}, 0};
    LocalHttpServer server([&](const HttpRequest& r) { return Route(routes, r); });

    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // waitTenths counts only in the threaded mode.
        const Fetched text = Fetch(server.Url(c.path), false, 0);
        EXPECT_EQ(text.answer, c.text);
        EXPECT_EQ(text.length, c.text.size());
        EXPECT_EQ(ReadFile(LibraryFile("debug-buffer.dat")), c.body);

        WriteFile(LibraryFile("debug-buffer.dat"), "anterior");
        const Fetched threaded = Fetch(server.Url(c.path), true, 50);
        EXPECT_EQ(threaded.answer, c.body);
        EXPECT_EQ(threaded.length, c.body.size());
        EXPECT_EQ(ReadFile(LibraryFile("debug-buffer.dat")), "anterior");
    }

    // Only the low byte of the flags counts: 0x100 is the text mode.
    EXPECT_EQ(fetch_(server.Url("/lf").c_str(), 0x100, 0x100, 10), 18);

    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests) {
        EXPECT_EQ(r.Header("user-agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
        EXPECT_EQ(r.Header("pragma"), "no-cache");
        EXPECT_EQ(r.Header("cache-control"), "no-cache");
    }
}

TEST_F(WebFetch, TheSchedulersReadBackSeesABlankThenTheAnswerAndEachCopyIsTheSame) {
    LocalHttpServer server([](const HttpRequest&) {
        return HttpReply{HttpReply::Kind::Answer, 200, "OK 3", {}, 0};
    });
    const int32_t length = fetch_(server.Url("/web").c_str(), 0, 0, 1000);
    ASSERT_EQ(length, 6);
    for (int call = 0; call < 2; ++call) {
        std::string blanks(length, ' ');  // length blanks and the terminating zero
        read_(blanks.data());
        EXPECT_EQ(blanks, " OK 3\r");
        EXPECT_EQ(blanks.find("OK"), 1u);
    }

    // A failed fetch empties the answer: nothing is copied any more.
    ASSERT_EQ(fetch_(("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/")
                         .c_str(), 0, 0, 1000), 0);
    std::string untouched = "xyz";
    read_(untouched.data());
    EXPECT_EQ(untouched, "xyz");
}

TEST_F(WebFetch, ABoundedCopyNeverWritesPastTheBufferOfACallerThatKeepsTheLengthIn16Bits) {
    // A text-mode answer of the length the path names, the final CR LF included.
    LocalHttpServer server([](const HttpRequest& r) {
        const int length = std::stoi(r.target.substr(1));
        return HttpReply{HttpReply::Kind::Answer, 200, std::string(length - 2, 'a') + "\n", {}, 0};
    });
    for (const int32_t length : {32767, 40000, 70000}) {
        SCOPED_TRACE(length);
        const int32_t n = fetch_(server.Url("/" + std::to_string(length)).c_str(), 0, 0, 1000);
        ASSERT_EQ(n, length);
        // The caller keeps the length as a 16-bit signed number (70,000 becomes 4,464 and
        // 40,000 a negative number) and offers that many bytes and one more.
        const int16_t kept = static_cast<int16_t>(n);
        const int size = std::max(0, kept + 1);
        QByteArray buffer(size + 64, '#');
        EXPECT_EQ(readSize_(buffer.data(), kept + 1), length);
        if (size > 0) {
            const QByteArray answer = QByteArray(length - 2, 'a') + "\r\n";
            EXPECT_EQ(buffer.left(size - 1), answer.left(size - 1));
            EXPECT_EQ(buffer[size - 1], '\0');
        }
        EXPECT_EQ(buffer.mid(size), QByteArray(64, '#')) << "written past the buffer";
    }
}

TEST_F(WebFetch, TextModeTakesMemoryInProportionToTheAnswerHoweverManyLinesItHolds) {
    // 30 MB of line feeds: thirty million empty lines, each of which becomes CR LF.
    constexpr long long kAnswer = 30'000'000;
    const std::string body(kAnswer, '\n');
    LocalHttpServer server([&](const HttpRequest&) {
        return HttpReply{HttpReply::Kind::Answer, 200, body, {}, 0};
    });
    // The fetch runs in a process of its own, which reports its peak memory.
    QProcess probe;
    probe.start(WEBFETCH2_PEAKPROBE_PATH,
                {LibraryFile("libWebFetch2.so"), QString::fromStdString(server.Url("/lf"))});
    ASSERT_TRUE(probe.waitForFinished(120000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().constData();
    const QList<QByteArray> figures = probe.readAllStandardOutput().trimmed().split(' ');
    ASSERT_EQ(figures.size(), 2);
    EXPECT_EQ(figures[0].toLongLong(), 2 * kAnswer);
    // The bytes as received and the text twice their size, with room for their growth:
    // well under five times the answer (a list of its lines took more than thirty).
    EXPECT_LT(figures[1].toLongLong() * 1024, 5 * kAnswer) << "peak rise in KiB: "
                                                           << figures[1].constData();
}

TEST_F(WebFetch, TheDebugCopyReplacesALinkUnderItsNameAndLeavesWhatItPointsAtAlone) {
    LocalHttpServer server([](const HttpRequest&) {
        return HttpReply{HttpReply::Kind::Answer, 200, "OK\n", {}, 0};
    });
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("alvo.txt");
    WriteFile(target, "precioso");
    const QString debugFile = LibraryFile("debug-buffer.dat");
    for (const QString& linkTo : {target, elsewhere.filePath("ausente.txt")}) {
        SCOPED_TRACE(linkTo.toStdString());
        QFile::remove(debugFile);
        ASSERT_TRUE(QFile::link(linkTo, debugFile));
        EXPECT_EQ(Fetch(server.Url("/ok"), false).answer, "OK\r\n");
        EXPECT_FALSE(QFileInfo(debugFile).isSymLink());
        EXPECT_EQ(ReadFile(debugFile), "OK\n");
    }
    EXPECT_EQ(ReadFile(target), "precioso");
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"alvo.txt"});
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(libraryDir_->path()).entryList(QDir::Files),
              (QStringList{"debug-buffer.dat", "libWebFetch2.so"}));
}

TEST_F(WebFetch, FailedFetchesGiveAnEmptyAnswerInBothModes) {
    LocalHttpServer refusing([](const HttpRequest&) {
        return HttpReply{HttpReply::Kind::Refuse, 200, "", {}, 0};
    });
    const std::vector<std::string> urls = {
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/fechada",
        refusing.Url("/recusa"),
        "file://" + LibraryFile("libWebFetch2.so").toStdString(),
        "isto nao e uma URL",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        WriteFile(LibraryFile("debug-buffer.dat"), "anterior");
        const Fetched text = Fetch(url, false);
        EXPECT_EQ(text.length, 0);
        EXPECT_TRUE(QFile::exists(LibraryFile("debug-buffer.dat")));
        EXPECT_EQ(ReadFile(LibraryFile("debug-buffer.dat")), "");
        EXPECT_EQ(Fetch(url, true, 30).length, 0);
    }
    EXPECT_EQ(fetch_(nullptr, 0, 0, 0), 0);
    EXPECT_EQ(fetch_(nullptr, 0, 1, 0), 0);
}

TEST_F(WebFetch, ThreadedModeStopsAStalledTransferAtTheEndOfTheWaitAndLeavesNothingBehind) {
    std::map<std::string, HttpReply> routes = {
        {"/pinga", {HttpReply::Kind::Trickle, 200, "PARTE", {}, 0}},
        {"/mudo", {HttpReply::Kind::Silent, 200, "", {}, 0}},
        {"/ok", {HttpReply::Kind::Answer, 200, "OK", {}, 0}},
    };
    LocalHttpServer server([&](const HttpRequest& r) { return Route(routes, r); });

    // The server keeps this answer going for 20 seconds, one dot every 100 ms: a call that
    // ends with far fewer dots was stopped at the end of its half-second wait.
    const Fetched cut = Fetch(server.Url("/pinga"), true, 5);
    ASSERT_TRUE(cut.answer.startsWith("PARTE")) << cut.answer.constData();
    EXPECT_EQ(cut.answer.mid(5), QByteArray(cut.length - 5, '.'));
    EXPECT_LT(cut.length - 5, 100);
    EXPECT_TRUE(server.WaitForClientCloses(1, 3s)) << "the connection was left open";
    EXPECT_EQ(WorkerThreads(), 0);

    // A server that says nothing: the call ends within 100 ms of its wait of 0.3 s, not at
    // the worker's next look at the clock (a second later) nor with the transfer's
    // five-second time-out. The best of three calls counts, so that one call delayed by a
    // busy machine does not decide.
    auto best = std::chrono::steady_clock::duration::max();
    for (int call = 1; call <= 3; ++call) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Fetch(server.Url("/mudo"), true, 3).length, 0);
        best = std::min(best, std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(server.WaitForClientCloses(1 + call, 3s)) << "the connection was left open";
        EXPECT_EQ(WorkerThreads(), 0);
    }
    EXPECT_LT(best, 400ms);

    // No wait at all: abandoned at once, with at most what had already arrived.
    EXPECT_TRUE(QByteArray("OK").startsWith(Fetch(server.Url("/ok"), true, 0).answer));

    // The next calls work, in both modes.
    EXPECT_EQ(Fetch(server.Url("/ok"), true, 50).answer, "OK");
    EXPECT_EQ(Fetch(server.Url("/ok"), false).answer, "OK\r\n");
    EXPECT_EQ(WorkerThreads(), 0);
}

TEST_F(WebFetch, ThreadedModeWaitsForAnAnswerThatComesWithinTheWait) {
    LocalHttpServer server([](const HttpRequest&) {
        return HttpReply{HttpReply::Kind::Answer, 200, "OK\n", {}, 400};
    });
    EXPECT_EQ(Fetch(server.Url("/lento"), true, 50).answer, "OK\n");
}

TEST_F(WebFetch, TextModeKeepsWhatArrivedBeforeTheServerFellSilent) {
    LocalHttpServer server([](const HttpRequest&) {
        return HttpReply{HttpReply::Kind::Stall, 200, "PARTE\nme", {}, 0};
    });
    // Ends by the five-second time-out of a transfer that brings no byte.
    EXPECT_EQ(Fetch(server.Url("/para"), false).answer, "PARTE\r\nme\r\n");
    EXPECT_EQ(ReadFile(LibraryFile("debug-buffer.dat")), "PARTE\nme");
    EXPECT_TRUE(server.WaitForClientCloses(1, 3s));
}

TEST_F(WebFetch, ProxyFromTheLibraryFolderGetsTheUnscrambledCredentials) {
    RecordingProxy proxy;
    LocalHttpServer origin([](const HttpRequest&) {
        return HttpReply{HttpReply::Kind::Answer, 200, "direto", {}, 0};
    });
    // Windows-1252 texts; the password is long enough to hold position 26 (unshifted),
    // and its third byte 0xFE is stored as 0x01: the shift wraps past 255.
    const QByteArray user = "usu\xE1rio";
    const QByteArray password = "s3\xFE" "abcdefghijklmnopqrstuvwxyz0123";
    ASSERT_EQ(static_cast<unsigned char>(EncodeText(password)[2]), 0x01);
    const QByteArray ini = "server=127.0.0.1\r\nPort=" + QByteArray::number(proxy.Port()) +
                           "\r\nUSER=" + EncodeText(user) + "\r\nPass=" + EncodeText(password) +
                           "\r\n";
    WriteFile(LibraryFile("proxy.ini"), ini);
    // Log settings write no file: no password can reach one.
    enableLog_("webfetch-teste.log");

    const std::string url = origin.Url("/dados?cx=12345678");
    EXPECT_EQ(Fetch(url, false).answer, "via proxy: " + QByteArray::fromStdString(url) + "\r\n");
    EXPECT_EQ(Fetch(url, true, 50).answer, "via proxy: " + QByteArray::fromStdString(url));

    const auto pairs = proxy.Credentials();
    ASSERT_EQ(pairs.size(), 2u);
    for (const auto& pair : pairs) EXPECT_EQ(pair, user + ":" + password);
    EXPECT_TRUE(origin.Requests().empty());

    for (const QString& folder : {workDir_.path(), libraryDir_->path()})
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            EXPECT_FALSE(ReadFile(folder + "/" + name).contains(password)) << name.toStdString();
            EXPECT_FALSE(name.endsWith(".log")) << name.toStdString();
        }
}

TEST_F(WebFetch, ProxySettingsFileCases) {
    RecordingProxy proxy;
    LocalHttpServer origin([](const HttpRequest&) {
        return HttpReply{HttpReply::Kind::Answer, 200, "direto", {}, 0};
    });
    const QByteArray port = QByteArray::number(proxy.Port());
    const QByteArray user = EncodeText("joao"), pass = EncodeText("segredo");
    struct Case {
        const char* what;
        QString file;
        QByteArray ini;
        const char* environmentProxy;
        QByteArray answer;
        std::vector<QByteArray> credentials;
    };
    const std::string proxyUrl = "http://127.0.0.1:" + port.toStdString();
    const std::string url = origin.Url("/x");
    const QByteArray viaProxy = "via proxy: " + QByteArray::fromStdString(url) + "\r\n";
    const std::vector<Case> cases = {
        {"no file", {}, {}, nullptr, "direto\r\n", {}},
        {"the file in the current folder is not read", WorkFile("proxy.ini"),
         "SERVER=127.0.0.1\nPORT=" + port + "\nUSER=" + user + "\nPASS=" + pass + "\n",
         nullptr, "direto\r\n", {}},
        {"SERVER empty: no named proxy, the credentials still apply",
         LibraryFile("proxy.ini"), "SERVER=\nPORT=\nUSER=" + user + "\nPASS=" + pass + "\n",
         proxyUrl.c_str(), viaProxy, {"joao:segredo"}},
        {"USER without PASS: no credentials", LibraryFile("proxy.ini"),
         "SERVER=127.0.0.1\nPORT=" + port + "\nUSER=" + user + "\nPASS=\n", nullptr,
         "proxy pede senha\r\n", {}},
        {"the first line of a key counts", LibraryFile("proxy.ini"),
         "SERVER=127.0.0.1\nSERVER=10.255.255.1\nPORT=" + port + "\nUSER=" + user +
             "\nPASS=" + pass,
         nullptr, viaProxy, {"joao:segredo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(LibraryFile("proxy.ini"));
        QFile::remove(WorkFile("proxy.ini"));
        if (!c.file.isEmpty()) WriteFile(c.file, c.ini);
        if (c.environmentProxy) setenv("http_proxy", c.environmentProxy, 1);
        const int before = static_cast<int>(proxy.Credentials().size());
        EXPECT_EQ(Fetch(url, false).answer, c.answer);
        unsetenv("http_proxy");
        const auto all = proxy.Credentials();
        EXPECT_EQ(std::vector<QByteArray>(all.begin() + before, all.end()), c.credentials);
    }
}

TEST_F(WebFetch, LogSettingsChangeNothingAndWriteNoFile) {
    LocalHttpServer server([](const HttpRequest&) {
        return HttpReply{HttpReply::Kind::Answer, 200, "OK", {}, 0};
    });
    enableLog_(nullptr);
    EXPECT_EQ(Fetch(server.Url("/a"), false).answer, "OK\r\n");
    enableLog_("meu.log");
    EXPECT_EQ(Fetch(server.Url("/b"), true, 50).answer, "OK");
    disableLog_();
    EXPECT_EQ(Fetch(server.Url("/c"), false).answer, "OK\r\n");
    // The debug copy of the answer goes to the library's folder, not the current one.
    EXPECT_EQ(QDir(workDir_.path()).entryList(QDir::Files), QStringList{});
    EXPECT_EQ(QDir(libraryDir_->path()).entryList(QDir::Files),
              (QStringList{"debug-buffer.dat", "libWebFetch2.so"}));
}

}  // namespace
