// End to end: a partner's package waits at the mailbox-service double, the scheduler runs
// the real Jex3_50, which stores it in INBOX with its report line, and the received-files
// pass files it: the data file into RecAv, the other file into RECEBE with its row.
#include "ConnectionRun.h"
#include "ExchangeFixture.h"
#include "ReceivedFixture.h"
#include "ReceivedReport.h"

#include <QDir>

namespace {

class ReceivedExchangeTest : public ExchangeTest {};

TEST_P(ReceivedExchangeTest, APackageReceivedByTheConnectionProgramIsFiled) {
    folder_->InsertRow("destinos", {{"de_cxpostal", kPartnerBox}, {"de_nome", "PARCEIRO"}});
    const QByteArray package = ZipBytes({{"avc0001.txt", "endorsement"}, {"nota.txt", "note"}}, Path("s.zip"));
    service_.Deliver("12345678", kPartnerBox.toStdString(), "AVC0001.ZIP", package.toStdString(), "NOTFIS0100");
    RunConnectionProgram("H");
    ASSERT_TRUE(QFile::exists(platform::AppPath("INBOX/REL_IN.OK"))) << Names("INBOX").join(' ').toStdString();
    Trata_Arquivos_RecebidosTR();
    db::Recordset rs = folder_->Db().Execute(
        "select re_arquivo, re_redisp, re_remetente, re_cxpostal_remetente, re_referencia, re_status from recebidos");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].ToString(), "nota.txt");
    EXPECT_EQ(rs[1].ToString(), "000");
    EXPECT_EQ(rs[2].ToString(), "PARCEIRO");
    EXPECT_EQ(rs[3].ToString().trimmed(), kPartnerBox);
    EXPECT_EQ(rs[4].ToString(), "NOTFIS0100");
    EXPECT_EQ(rs[5].ToString(), "N");
    EXPECT_EQ(QDir(RecAvPath).entryList(QDir::Files), QStringList{"avc0001_" + kPartnerBox + "_L.txt"});
    EXPECT_EQ(Read("RECEBE/nota.txt"), "note");
    EXPECT_EQ(Names("INBOX"), QStringList());
    EXPECT_TRUE(service_.WaitingItems("12345678").empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReceivedExchangeTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
