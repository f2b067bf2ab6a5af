/*
 * Compares the whole jexwcli.cnf written by WriteJexClientConfig with the text built by Expected.
 * Only two parts vary: the terminal, which comes from the argument, and the phones, which come
 * from JEXPHONES in instalacao.ini. A failed write is observed through the message box.
 */
#include "JexClient.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Spaces before the line ends are part of the comparison. With no phones the line is still there,
// as "set phone " with its trailing space.
QByteArray Expected(const QByteArray& phones, const QByteArray& terminal) {
    return "* JEXC Parameters\r\n"
           "set port  COM2,9600,E,7,1 \r\n"
           "set irq   3\r\n"
           "set reset \r\n"
           "set setup \r\n"
           "set debug 1\r\n"
           "set phone " + phones + "\r\n"
           "set dial  mode  TONE\r\n"
           "set dial  prefix \r\n"
           "set dial  retries 4\r\n"
           "set dial  command ATX1D\r\n"
           "set crash retries 3\r\n"
           "set terminal " + terminal + "\r\n"
           "set rootdir .\r\n";
}

} // namespace

TEST(JexClient, WritesTheWholeFileWithTheMailboxAndTheConfiguredPhones) {
    testsupport::TempAppFolder home;
    testsupport::ScriptedMsgBoxes boxes;
    WriteJexClientConfig("12345678");
    EXPECT_EQ(home.Read("jexwcli.cnf"), Expected("", "12345678"));

    home.Write("instalacao.ini", "JEXPHONES = 08001234 08005678\r\n");
    WriteJexClientConfig("");
    EXPECT_EQ(home.Read("jexwcli.cnf"), Expected("08001234 08005678", ""));
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST(JexClient, ReplacesAnExistingFileInAnyLetterCase) {
    testsupport::TempAppFolder home;
    // The old content is longer than the new text, so a file overwritten without being cut would
    // keep some of it.
    home.Write("JEXWCLI.CNF", QByteArray(2000, 'x'));
    WriteJexClientConfig("4000ABCD");
    EXPECT_EQ(home.Read("JEXWCLI.CNF"), Expected("", "4000ABCD"));
    EXPECT_FALSE(QFileInfo::exists(home.File("jexwcli.cnf")));
}

TEST(JexClient, FailureShowsTheSystemText) {
    testsupport::TempAppFolder home;
    testsupport::ScriptedMsgBoxes boxes;
    // A folder of that name cannot be opened for writing, whatever the account.
    ASSERT_TRUE(QDir(home.Path()).mkdir("jexwcli.cnf"));
    WriteJexClientConfig("12345678");
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_FALSE(boxes.Shown()[0].text.isEmpty());
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::MsgButtons::OK);
}
