// The web checks against a web server of the test's own and against the mailbox-service
// double: the answers by the waiting fetch (the download library of the program folder)
// and by the direct fetch, the encoded query values, the missing library and host.
#include "LocalHttpServer.h"
#include "MailboxDouble.h"
#include "SchedulerFixture.h"
#include "WebChecks.h"
#include "WebFetchClient.h"

#include <QFile>

namespace {

using testsupport::HttpReply;
using testsupport::LocalHttpServer;

class WebChecksTest : public SchedulerTest {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        MailboxId = "40001234";
    }
    // A failed assertion here leaves only this helper: the test is marked as failed but carries on
    // without the library.
    void InstallLibrary() {
        // A copy, not a link: the library writes its debug buffer beside its real file.
        ASSERT_TRUE(QFile::copy(WEBFETCH2_LIBRARY_PATH, Home().File(webfetch::kLibraryFileName)));
    }
    // Writes the setting as the file's one line. Calling it again within a test points the later
    // checks at the new host.
    void Host(const std::string& host) {
        Home().Write("instalacao.ini", QByteArray("WEBSERVERHOST = ") + host.c_str() + "\r\n");
    }
};

TEST_F(WebChecksTest, AnswersOfTheFilesWaitingCheckByBothFetches) {
    InstallLibrary();
    std::string body;
    HttpReply::Kind kind = HttpReply::Kind::Answer;
    // The handler reads body and kind by reference, so assigning them changes the next answer.
    // Both are declared before the server and so outlive it.
    LocalHttpServer server([&](const testsupport::HttpRequest&) { return HttpReply{kind, 200, body, {}, 0}; });
    Host("127.0.0.1:" + std::to_string(server.Port()));
    const QString failed = QString::fromUtf8("Erro na verificação...");
    // The waiting fetch reads the body behind one blank and with CR LF after each line;
    // the direct fetch reads it as it is.
    const struct {
        // OK is accepted as the first or second character. The blank added by the waiting fetch
        // uses up the first place, so " OK 2" has its OK third there and is refused, while the
        // direct fetch still finds it second. What follows is the count, kept as text: "12 itens"
        // passes, "1" takes the singular, and "0" or nothing gives no message.
        const char* body;
        const char* waitingMessage; const char* waitingCount;
        const char* directMessage; const char* directCount;
    } cases[] = {
        {"OK 3", "Você tem 3 arquivos para receber.", "3", "Você tem 3 arquivos para receber.", "3"},
        {"OK1", "Você tem 1 arquivo para receber.", "1", "Você tem 1 arquivo para receber.", "1"},
        {"OK 0", "", "0", "", "0"},
        {"OK", "", "", "", ""},
        {" OK 2", "WebServer KV&L não localizado.", "", "Você tem 2 arquivos para receber.", "2"},
        {"xOK 2", "WebServer KV&L não localizado.", "", "Você tem 2 arquivos para receber.", "2"},
        {"OK 12 itens\n", "Você tem 12 itens arquivos para receber.", "12 itens",
         "Você tem 12 itens arquivos para receber.", "12 itens"},
        {"<html><body>Acesso negado pelo proxy</body></html>", "WebServer KV&L não localizado.", "",
         "WebServer KV&L não localizado.", ""},
        {"", "Erro na verificação...", "", "Erro na verificação...", ""},
    };
    for (const auto& c : cases) {
        body = c.body;
        for (const bool direct : {false, true}) {
            DirectFetch = direct;
            // A value no answer gives, so that a count left untouched shows up. Refused and
            // missing answers have to empty it.
            QString count = "antes";
            const QString message = CountFilesToReceive(count);
            EXPECT_EQ(message, QString::fromUtf8(direct ? c.directMessage : c.waitingMessage)) << c.body << direct;
            EXPECT_EQ(count, QString::fromUtf8(direct ? c.directCount : c.waitingCount)) << c.body << direct;
        }
    }
    // A server that goes silent, and one that cannot be reached: no answer.
    kind = HttpReply::Kind::Silent;
    for (const bool direct : {false, true}) {
        DirectFetch = direct;
        QString count = "antes";
        // Silence gives the same message as an empty body: both count as no answer, unlike a page
        // without OK, which counts as the wrong server.
        EXPECT_EQ(CountFilesToReceive(count), failed) << direct;
        EXPECT_EQ(count, "");
    }
    Host("127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()));
    for (const bool direct : {false, true}) {
        DirectFetch = direct;
        QString count;
        EXPECT_EQ(CountFilesToReceive(count), failed) << direct;
    }
}

TEST_F(WebChecksTest, VersionReportAndTheEncodedQueries) {
    InstallLibrary();
    std::string body = "OK";
    LocalHttpServer server([&](const testsupport::HttpRequest&) { return HttpReply{HttpReply::Kind::Answer, 200, body, {}, 0}; });
    // Here the host carries a scheme and a closing slash; the targets below must still begin with
    // a single "/lib/".
    Host("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
    // A blank, an ampersand and an equals sign: sent as they are, they would break the query
    // apart, so %20, %26 and %3D are expected.
    MailboxId = "40 01&2=3";
    MainProgramVersion = "1301";
    const QString digits = SchedulerVersionDigits();
    ASSERT_FALSE(digits.isEmpty());
    EXPECT_FALSE(digits.contains('.'));

    // An empty body yields the text that a report without a host yields as well. "?OK" is refused
    // because the blank before it moves OK to the third place.
    const struct { const char* body; const char* message; } cases[] = {
        {"OK", ""}, {"OK\r\n", ""}, {"?OK", "WebServer KV&L não localizado."}, {"", "Versão verificada."},
        {"<html>erro</html>", "WebServer KV&L não localizado."}};
    for (const auto& c : cases) {
        body = c.body;
        EXPECT_EQ(ReportVersions(), QString::fromUtf8(c.message)) << c.body;
    }
    QString count;
    CountFilesToReceive(count);
    const auto requests = server.Requests();
    // Five reports and one count make six requests, so a refused or empty answer is not asked for
    // again.
    ASSERT_EQ(requests.size(), std::size(cases) + 1);
    // 07/03/2026 14:05:09 is the cache breaker 070326140509.
    EXPECT_EQ(requests.front().target, "/lib/versaomervan.php?terminal=40%2001%262%3D3&versaomervan=1301&versaosched=" +
                                           digits.toStdString() + "&antecach=070326140509");
    EXPECT_EQ(requests.back().target, "/lib/TemArqsCxPostal.php?terminal=40%2001%262%3D3&antecach=070326140509");
    EXPECT_EQ(requests.back().method, "GET");
}

TEST_F(WebChecksTest, WithoutAHostNothingIsAskedAndWithoutTheLibraryTheCallerIsTold) {
    QString count = "x";
    // The library is missing here too, yet nothing is thrown: the host is looked up before the
    // library is needed.
    EXPECT_EQ(CountFilesToReceive(count), QString::fromUtf8("Erro na verificação..."));
    EXPECT_EQ(count, "");
    EXPECT_EQ(ReportVersions(), QString::fromUtf8("Versão verificada."));
    int waiting = 7;
    EXPECT_FALSE(FilesWaitingAtService(waiting));
    // Without an answer the caller's number stays as it was, whereas an answer of no files sets it
    // to 0.
    EXPECT_EQ(waiting, 7);

    LocalHttpServer server([](const testsupport::HttpRequest&) { return HttpReply{HttpReply::Kind::Answer, 200, "OK 1", {}, 0}; });
    Host("127.0.0.1:" + std::to_string(server.Port()));
    // Now that a host is known the library is needed, and its absence reaches the caller as an
    // exception, not as a message.
    EXPECT_THROW(ReportVersions(), webfetch::LibraryError);
    EXPECT_THROW(CountFilesToReceive(count), webfetch::LibraryError);
    // The direct fetch needs no library.
    DirectFetch = true;
    EXPECT_EQ(CountFilesToReceive(count), "Você tem 1 arquivo para receber.");
}

TEST_F(WebChecksTest, TheMailboxDoubleCountsItsMailboxAndRecordsTheVersions) {
    InstallLibrary();
    testsupport::MailboxDouble service;
    service.AddMailbox("40001234", "segredo");
    Host(service.WebHost());
    MainProgramVersion = "1301";
    int count = -1;
    // False means no files here, and the 0 in place of -1 shows that the service did answer.
    EXPECT_FALSE(FilesWaitingAtService(count));
    EXPECT_EQ(count, 0);
    service.Deliver("40001234", "87654321", "AVT0001.ZIP", "um");
    service.Deliver("40001234", "87654321", "AVT0002.ZIP", "dois");
    // Delivered to another mailbox, so it must not be counted: the expected number is 2, not 3.
    service.Deliver("40009999", "87654321", "AVT0003.ZIP", "outro");
    for (const bool direct : {false, true}) {
        DirectFetch = direct;
        // Asking does not collect the files, so the second fetch finds the same two.
        EXPECT_TRUE(FilesWaitingAtService(count));
        EXPECT_EQ(count, static_cast<int>(service.WaitingItems("40001234").size()));
        EXPECT_EQ(count, 2);
    }
    EXPECT_EQ(ReportVersions(), "");
    // One entry for the one report: mailbox, main program version and scheduler digits, separated
    // by semicolons.
    EXPECT_EQ(service.ReportedVersions(),
              std::vector<std::string>{"40001234;1301;" + SchedulerVersionDigits().toStdString()});
}

} // namespace
