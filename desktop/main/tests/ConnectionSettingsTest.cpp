// The connection settings window: proxy.ini as written (bytes, mode, refusals), read back
// by the real download library through a proxy that wants the credentials, the
// connection kind and the dial-up client file on return.
#include "MervanWinFixture.h"

#include "ConnectionSettings.h"
#include "Cp1252.h"
#include "Globals.h"
#include "LocalHttpServer.h"
#include "RecordingProxy.h"
#include "Scramble.h"
#include "WaitingFetch.h"
#include "WebFetchClient.h"
#include "frmConfModem.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

using mainwin::WriteProxyValues;
using mainwin::frmConfModem;

using dbtest::InstalledDb;
using testsupport::HttpReply;
using testsupport::LocalHttpServer;
using testsupport::RecordingProxy;

namespace {

class ConnectionSettings : public MervanWinTest {
protected:
    void SetUp() override
    {
        MervanWinTest::SetUp();
        if (IsSkipped()) return;
        MainConnection.Open(db_->ConnectionString());
    }
    // Gives the nine permission bits without the file type. A file that cannot be examined gives
    // 0, which no test mistakes for 0600.
    static unsigned Mode(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
    // Sets all four boxes on each call, so an empty argument clears its box and nothing remains
    // from an earlier save.
    void Fill(frmConfModem& w, const QString& server, const QString& port, const QString& user, const QString& pass)
    {
        for (auto [box, text] : {std::pair{w.txtProxyServidor, server}, std::pair{w.txtProxyPorta, port},
                                 std::pair{w.txtProxyUsuario, user}, std::pair{w.txtProxySenha, pass}})
            box->setText(text);
    }
};

TEST_P(ConnectionSettings, ProxyFileIsExactOwnerOnlyAndTheLibraryFetchesWithItsCredentials)
{
    // A copy: the library finds proxy.ini in the folder it really lies in.
    ASSERT_TRUE(QFile::copy(WEBFETCH2_LIBRARY_PATH, home_->File(webfetch::kLibraryFileName)));
    RecordingProxy proxy;
    // Answers "direto" to a request that reaches it without the proxy, so a library that ignored
    // proxy.ini would be noticed by its text and by the recorded request.
    LocalHttpServer origin([](const testsupport::HttpRequest&) { return HttpReply{HttpReply::Kind::Answer, 200, "direto", {}, 0}; });
    // An older file, made readable for others on the next line, lets the test show that a save
    // narrows the mode of an existing file and not just of a new one.
    home_->Write("proxy.ini", "SERVER=velho\r\n");
    ::chmod(QFile::encodeName(home_->File("proxy.ini")).constData(), 0644);
    Params("pa_internet = ''");

    frmConfModem w;
    w.ShowForm();
    EXPECT_EQ(w.txtCxPostal->text(), "40001234");
    // With no connection kind stored, HTTP is the one preselected, and saving then writes it as
    // "H".
    EXPECT_TRUE(w.optHttp->isChecked());
    EXPECT_EQ(w.txtProxyServidor->text(), "velho");
    const QString user = QString::fromUtf8("usuário");
    // The password holds "=" and ";", which have a meaning in ini files, and accented letters that
    // take one byte in Windows-1252 but two in UTF-8.
    const QString password = QString::fromUtf8("s3nh@-çÁ=;x");
    Fill(w, "127.0.0.1", QString::number(proxy.Port()), user, password);
    QTest::mouseClick(w.cmdGravar, Qt::LeftButton);
    EXPECT_TRUE(boxes_->Texts().isEmpty()) << boxes_->Texts().join('|').toStdString();

    // The text is scrambled first and turned into Windows-1252 bytes afterwards. All four lines
    // end in CR LF, and server and port stay readable.
    const QByteArray expected = "SERVER=127.0.0.1\r\nPORT=" + QByteArray::number(proxy.Port()) + "\r\nUSER=" +
                                platform::ToCp1252(EncodeText(user)) + "\r\nPASS=" +
                                platform::ToCp1252(EncodeText(password)) + "\r\n";
    EXPECT_EQ(home_->Read("proxy.ini"), expected);
    EXPECT_EQ(Mode(home_->File("proxy.ini")), 0600u);
    EXPECT_FALSE(home_->Read("proxy.ini").contains(platform::ToCp1252(password)));
    EXPECT_EQ(Param("pa_internet"), "H");
    // The password box shows nothing of the stored password.
    EXPECT_TRUE(w.txtProxySenha->text().isEmpty());

    const std::string url = origin.Url("/lib/teste?cx=1");
    // The body names the proxy and the full address, so it can only come from the proxy's own
    // answer.
    EXPECT_EQ(LibraryFetch(QString::fromStdString(url)), " via proxy: " + QString::fromStdString(url) + "\r\n");
    const auto pairs = proxy.Credentials();
    // Stops the test unless there is exactly one pair, since the next line reads the first
    // element.
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], platform::ToCp1252(user + ":" + password));
    // The origin must have seen no request at all: the fetch went through the proxy only.
    EXPECT_TRUE(origin.Requests().empty());

    // Saved again with the box left empty, the password stays; without a user it goes.
    Fill(w, "127.0.0.1", QString::number(proxy.Port()), user, "");
    QTest::mouseClick(w.cmdGravar, Qt::LeftButton);
    EXPECT_EQ(home_->Read("proxy.ini"), expected);
    Fill(w, "", "", "", "");
    QTest::mouseClick(w.cmdGravar, Qt::LeftButton);
    // All four keys are still written, with empty values, so clearing the proxy leaves a complete
    // file.
    EXPECT_EQ(home_->Read("proxy.ini"), QByteArray("SERVER=\r\nPORT=\r\nUSER=\r\nPASS=\r\n"));
    EXPECT_EQ(Mode(home_->File("proxy.ini")), 0600u);
    w.Unload();
}

TEST_P(ConnectionSettings, ValuesThatCannotBeWrittenAreRefusedAndNothingIsWritten)
{
    home_->Write("proxy.ini", "SERVER=antigo\r\nPORT=8080\r\nUSER=\r\nPASS=\r\n");
    const QByteArray before = home_->Read("proxy.ini");
    // The line ends matter because each value takes one line of the file: "a\nSERVER=x" as user
    // would otherwise add a second SERVER line.
    const struct {
        const char* what;
        QString server, port, user, pass;
    } cases[] = {
        {"port 0", "p", "0", "", ""},
        {"port 65536", "p", "65536", "", ""},
        {"port with letters", "p", "80a", "", ""},
        {"negative port", "p", "-1", "", ""},
        {"line end in the user", "p", "80", "a\nSERVER=x", ""},
        {"tab in the password", "p", "80", "u", "a\tb"},
        {"carriage return in the server", "p\rq", "80", "", ""},
        {"a character outside Windows-1252", "p", "80", QString::fromUtf8("用户"), ""},
        {"a character the scramble cannot shift", "p", "80", QString::fromUtf8("ÿÿ"), ""},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a message left by one case cannot pass for the next one's.
        QString message;
        EXPECT_FALSE(WriteProxyValues({c.server, c.port, c.user, c.pass}, &message)) << c.what;
        EXPECT_FALSE(message.isEmpty()) << c.what;
        EXPECT_EQ(home_->Read("proxy.ini"), before) << c.what;
    }
    // Through the window: the message, the file and the connection kind as they were.
    Params("pa_internet = 'X'");
    // The "X" stored just before is a marker: a save that went on after the refused port would
    // have replaced it with a real kind.
    frmConfModem w;
    w.ShowForm();
    w.txtProxyPorta->setText("99999");
    EXPECT_FALSE(w.cmdGravar_Click());
    EXPECT_EQ(boxes_->Texts().size(), 1);
    EXPECT_EQ(home_->Read("proxy.ini"), before);
    EXPECT_EQ(Param("pa_internet"), "X");
    // Edges that are fine.
    QString message;
    // The lowest and highest ports, 1 and 65535, are accepted. These calls do write the file, so
    // they come after the last comparison with its old content.
    EXPECT_TRUE(WriteProxyValues({"h", "1", "", ""}, &message)) << message.toStdString();
    EXPECT_TRUE(WriteProxyValues({"h", "65535", "", ""}, &message)) << message.toStdString();
    w.Unload();
}

TEST_P(ConnectionSettings, ReturnRewritesTheDialUpClientFileWithTheMailbox)
{
    MailboxId = "40001234";
    // Old content shows that the file is rewritten on return. Only the terminal line, which
    // carries the mailbox id set above, is looked for in the new text.
    home_->Write("jexwcli.cnf", "antigo");
    frmConfModem w;
    w.ShowForm();
    QTest::mouseClick(w.cmdRetornar, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(home_->Read("jexwcli.cnf").contains("set terminal 40001234\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConnectionSettings,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access), KindParamName);

} // namespace
