// The callers' side: the library found by name in a program folder, answers of any length
// copied out whole.
#include "LocalHttpServer.h"
#include "WebFetchClient.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::HttpReply;
using testsupport::HttpRequest;
using testsupport::LocalHttpServer;

TEST(WebFetchClient, FetchesThroughTheLibraryOfTheFolderAndCopiesAnyAnswerWhole) {
    QTemporaryDir programFolder;
    const std::string folder = programFolder.path().toStdString();
    LocalHttpServer server([](const HttpRequest& r) {
        // Longer than a 16-bit length can hold.
        if (r.target == "/longa") return HttpReply{HttpReply::Kind::Answer, 200,
                                                   std::string(69'998, 'x') + "\n", {}, 0};
        return HttpReply{HttpReply::Kind::Answer, 200, "OK 2\n", {}, 0};
    });

    // No library in the folder yet: the caller's error handling gets it, and a later call
    // loads the library once it is there.
    EXPECT_THROW(webfetch::FetchThroughLibrary(folder, server.Url("/ok")), webfetch::LibraryError);
    ASSERT_TRUE(QFile::copy(WEBFETCH2_LIBRARY_PATH,
                            programFolder.filePath(webfetch::kLibraryFileName)));

    EXPECT_EQ(webfetch::FetchThroughLibrary(folder, server.Url("/ok")), "OK 2\r\n");
    EXPECT_EQ(webfetch::FetchThroughLibrary(folder, server.Url("/ok"), {false, true, 50}),
              "OK 2\n");
    EXPECT_EQ(webfetch::FetchThroughLibrary(folder, server.Url("/longa")),
              std::string(69'998, 'x') + "\r\n");
    EXPECT_EQ(webfetch::FetchThroughLibrary(
                  folder, "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort())),
              "");
}

} // namespace
