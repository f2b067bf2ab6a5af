// The waiting window: its look, its fetch through the download library of the program
// folder (the body behind one blank) and its 40-second timer.
#include "Clock.h"
#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "WaitingFetch.h"
#include "WebFetchClient.h"
#include "frmCNX.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::HttpReply;
using testsupport::LocalHttpServer;

class frmCNXTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy, not a link: the library writes its debug buffer beside its real file.
        ASSERT_TRUE(QFile::copy(WEBFETCH2_LIBRARY_PATH, home_.File(webfetch::kLibraryFileName)));
        previous_ = platform::SetClock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
    }
    void TearDown() override { platform::SetClock(previous_); }
    testsupport::TempAppFolder home_;
    std::function<QDateTime()> previous_;
};

TEST_F(frmCNXTest, ShowsItselfAndGivesTheBodyBehindOneBlank) {
    std::string body;
    LocalHttpServer server([&](const testsupport::HttpRequest&) { return HttpReply{HttpReply::Kind::Answer, 200, body, {}, 0}; });
    const struct { const char* body; const char* result; } cases[] = {
        {"OK\r\n", " OK\r\n"}, {"OK", " OK\r\n"}, {"x", " x\r\n"}, {"OK 3", " OK 3\r\n"}, {"", ""}};
    for (const auto& c : cases) {
        body = c.body;
        frmCNX window;
        EXPECT_EQ(window.WebFetchData(QString::fromStdString(server.Url("/lib/TemArqsCxPostal.php"))), QString(c.result)) << c.body;
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.Timer1->isActive());
        EXPECT_EQ(window.Timer1->interval(), 40000);
        EXPECT_EQ(window.Caption(), QString::fromUtf8("Conexão"));
        EXPECT_EQ(window.Label2->text(), "Inicio : 07/03/26 14:05:09");
        EXPECT_EQ(window.Label1->text(), "Aguardando resposta ....");
        EXPECT_FALSE(window.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The timer's tick unloads the window when its caller has not.
        window.Timer1->setInterval(10);
        window.Timer1->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
        EXPECT_FALSE(window.IsLoaded());
    }
    frmCNX window;
    EXPECT_EQ(window.WebFetchData(QString("http://127.0.0.1:%1/").arg(LocalHttpServer::ClosedPort())), "");
}

TEST_F(frmCNXTest, WithoutADisplayTheChecksFetchWithoutTheWindow) {
    LocalHttpServer server([](const testsupport::HttpRequest&) { return HttpReply{HttpReply::Kind::Answer, 200, "OK 2", {}, 0}; });
    UseWaitingWindow();
    EXPECT_EQ(WaitingFetch(QString::fromStdString(server.Url("/"))), " OK 2\r\n");
    SetWaitingFetch({});
}

} // namespace
