// What the connection program delivered: its own archives (a delivered envelope, an
// unknown destination, a bulletin) after a real run against the mailbox-service double,
// and hand-written archives for a quoted subject, policy data, the year and the paths, on
// PostgreSQL and the SQLite file.
#include "ConnectionRun.h"
#include "ExchangeFixture.h"
#include "SentArchives.h"
#include "SendPreparation.h"

namespace {

// Fills OUTLOG with archives, from a real run of the connection program or written by hand, and
// lets ProcessSentArchives work through them. The subject of an archive leads to the selection,
// the bulletin or the policy data it belongs to, and the receipt line gives the time and the file.
// The checks then look at the rows, the files that must go or stay, and the log. An archive that
// was handled leaves OUTLOG, and one whose handling failed stays there.
class SentArchivesTest : public ExchangeTest {
protected:
    // Builds the recipient line, the subject, a rule of 80 dashes and the receipt line, in CP1252.
    // The caller passes the recipient with its "TO " in front and the time as dd/MM/yy hh:mm:ss.
    void Archive(const QString& name, const QString& to, const QString& subject, const QString& when, const QString& file) {
        Write("OUTLOG/" + name, platform::ToCp1252(to + "\r\nSUBJECT " + subject + "\r\n" + QString(80, '-') + "\r\n" + when +
                                                   " HOST RECEBEU ARQ.    " + file + "\r\n"));
    }
    QString SentAt(const QString& reference) {
        // Takes the first row found, in no set order, so use it for a reference with one row. No
        // row gives an empty text.
        db::Recordset rs = folder_->Db().Execute("select sl_data_envio from selecionados where sl_referencia=?", {reference});
        return rs.Eof() ? QString() : rs[0].ToDateTime().toString("yyyy-MM-dd hh:mm:ss");
    }
};

TEST_P(SentArchivesTest, RealArchivesMarkSelectionsAndDropTheSentBulletin) {
    // The bulletin goes to the partner's own mailbox, so the service double accepts it.
    Home().Write("instalacao.ini", Read("instalacao.ini") + "ADMINMAILBOX = 87654321\r\n");
    Write("dados/bom.txt", "bom\r\n");
    Write("dados/mau.txt", "mau\r\n");
    Select("BOM@1", Path("dados/bom.txt"), {kPartnerBox});
    // One good and one unknown mailbox: a single bad destination is enough to set the whole
    // reference to COM ERRO.
    Select("MAU@1", Path("dados/mau.txt"), {kPartnerBox, "11112222"});
    Write("ENVIA/ADM1220.TXT", "boletim\r\n");
    Prepara_Arquivos_Para_Enviar();
    // One for each selection and one for the bulletin.
    ASSERT_EQ(Names("OUTBOX").size(), 3);
    RunConnectionProgram();
    ASSERT_TRUE(Names("OUTBOX").isEmpty()) << platform::FromCp1252(Read("jexnet.log")).toStdString();
    ASSERT_EQ(Names("OUTLOG").size(), 3);

    ProcessSentArchives();
    EXPECT_TRUE(Names("OUTLOG").isEmpty());
    EXPECT_EQ(Rows("BOM@1").value(0).section('|', 0, 0), "ENVIADOS");
    // The real run stamps the time at which it happens, so only the day can be compared.
    EXPECT_EQ(SentAt("BOM@1").left(10), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(Rows("MAU@1").value(0).section('|', 0, 0), "COM ERRO");
    // Rows adds sl_msgerro as a last field when it is filled.
    EXPECT_TRUE(Rows("MAU@1").value(0).endsWith("|Caixa postal destino invalida."));
    EXPECT_FALSE(QFile::exists(Path("ENVIA/ADM1220.OK")));
    const QStringList lines = LoggedLines();
    for (const QString& l : {QString("Processando arquivos enviados."), QString("Enviados os arquivos :"),
                             "Arquivo : " + Path("dados/bom.txt") + " enviado com sucesso.",
                             "Erro no envio do arquivo : " + Path("dados/mau.txt"), QString("Referencia : MAU@1"),
                             QString("Caixa postal destino invalida.")})
        EXPECT_TRUE(lines.contains(l)) << l.toStdString();
}

TEST_P(SentArchivesTest, HandWrittenArchivesQuotedSubjectPolicyDataYearsAndPaths) {
    Select("Q@1", "a.txt", {kPartnerBox}, 0, platform::Value::Null(), "EXPEDIDO");
    Select("Y@1", "y.txt", {kPartnerBox}, 0, platform::Value::Null(), "EXPEDIDO");
    // The quotes around the subject have to come off before the lookup, or Q@1 would not be found.
    Archive("Q.OUT", "TO 87654321", "\"Q@1\"", "20/12/26 14:03:11", ".\\ENVIA\\ARQ001CP.KVL");
    Archive("Y.OUT", "TO 87654321", "Y@1", "01/01/30 08:00:00", ".\\ENVIA\\ARQ002CP.KVL");
    // Delivered, but no selection has this reference: the archive is dropped and nothing is logged
    // about it.
    Archive("N.OUT", "TO 87654321", "NINGUEM@1", "20/12/26 14:03:11", ".\\ENVIA\\ARQ003CP.KVL");
    // The "?" in the recipient makes this a failed send, so here the unknown reference is logged.
    Archive("U.OUT", "TO ?1234567", "NINGUEM@2", "20/12/26 14:03:11", ".\\ENVIA\\ARQ004CP.KVL");
    // Bulletins: one queued again under the same name (kept), one sent (deleted), one outside.
    Write("ENVIA/ADM1221.OK", "novo");
    // This envelope keeps the new ADM1221.OK: the archive tells of an earlier sending under the
    // same name.
    Write("OUTBOX/ADM1221.out", "TO      1\r\nFILE    .\\envia\\ADM1221.OK\r\nSUBJECT LOGADMIN12345678\r\n");
    Write("ENVIA/ADM1222.OK", "enviado");
    // Outside the program folder, under a name of this run's own: the folder's parent is
    // shared by the runs on each database kind, which go at once.
    const QString outside = "fora_" + QFileInfo(Path("x")).absoluteDir().dirName() + ".OK";
    Write("../" + outside, "fora");
    Archive("B1.OUT", "TO 99999999", "LOGADMIN12345678", "20/12/26 14:03:11", ".\\envia\\ADM1221.OK");
    Archive("B2.OUT", "TO 99999999", "LOGADMIN12345678", "20/12/26 14:03:11", ".\\envia\\ADM1222.OK");
    // The path leads out of the program folder through "..", and the file there must not be
    // deleted.
    Archive("B3.OUT", "TO 99999999", "LOGADMIN12345678", "20/12/26 14:03:11", "..\\" + outside);
    // Policy data.
    folder_->InsertRow("tabapolices", {{"apo_cxpostal", kPartnerBox}, {"apo_arquivo", "POL1.TXT"}});
    Write("ApoInfos/POL1.TXT", "apolices");
    // The subject APOINFOS leads to tabapolices instead of selecionados; the row is found by
    // mailbox and file name. The time differs from the other archives', so a mix-up would show.
    Archive("P.OUT", "TO 87654321", "APOINFOS", "21/12/26 09:10:11", ".\\ApoInfos\\POL1.TXT");

    ProcessSentArchives();

    EXPECT_TRUE(Names("OUTLOG").isEmpty());
    EXPECT_EQ(Rows("Q@1").value(0).section('|', 0, 0), "ENVIADOS");
    EXPECT_EQ(SentAt("Q@1"), "2026-12-20 14:03:11");
    EXPECT_EQ(SentAt("Y@1"), "2030-01-01 08:00:00");  // the nearest year, no pivot
    EXPECT_TRUE(QFile::exists(Path("ENVIA/ADM1221.OK")));
    EXPECT_FALSE(QFile::exists(Path("ENVIA/ADM1222.OK")));
    EXPECT_TRUE(QFile::exists(Path("../" + outside)));
    // It lies outside the program folder, so the test clears it away itself.
    QFile::remove(Path("../" + outside));
    db::Recordset apo = folder_->Db().Execute("select apo_status, apo_data_envio from tabapolices where apo_arquivo='POL1.TXT'");
    EXPECT_EQ(apo[0].ToString(), "ENVIADO");
    EXPECT_EQ(apo[1].ToDateTime().toString("yyyy-MM-dd hh:mm:ss"), "2026-12-21 09:10:11");
    apo.Close();
    // Policy data is deleted once delivered.
    EXPECT_FALSE(QFile::exists(Path("ApoInfos/POL1.TXT")));
    const QStringList lines = LoggedLines();
    EXPECT_TRUE(lines.contains("Dados de apólices : enviadas para cxpostal:87654321 ."));
    EXPECT_TRUE(lines.contains("Erro no envio do arquivo."));
    EXPECT_TRUE(lines.contains("Referencia : NINGUEM@2 não encontrada."));
    // Searched in the joined text, as a name cut at the border of two pieces would be missed line
    // by line.
    EXPECT_FALSE(LoggedJoined().contains("NINGUEM@1"));
}

TEST_P(SentArchivesTest, AnArchiveWhoseHandlingFailsStaysForTheNextTime) {
    Archive("E.OUT", "TO 87654321", "E@1", "20/12/26 14:03:11", ".\\ENVIA\\ARQ001CP.KVL");
    // There is no day 99 in month 99, so this archive has an unreadable time besides the closed
    // connection.
    Archive("D.OUT", "TO 87654321", "E@1", "99/99/26 14:03:11", ".\\ENVIA\\ARQ001CP.KVL");
    MainConnection.Close();
    ProcessSentArchives();
    EXPECT_EQ(Names("OUTLOG"), (QStringList{"D.OUT", "E.OUT"}));
    // Counts whole lines equal to this text, one for each archive; the longer line with "Erro:" is
    // not among them.
    EXPECT_EQ(LoggedLines().count("Erro na atualização dos arquivos enviados."), 2);
    EXPECT_TRUE(LoggedJoined().contains("Erro na atualização dos arquivos enviados. Erro:"));
    // The log shows the statement with its value filled in, not with the mark that was sent.
    EXPECT_TRUE(LoggedJoined().contains("SQL=Select sl_arquivo from Selecionados Where sl_Referencia='E@1'")) << Logged().toStdString();
}

// Both kinds run the same tests; the database file or server is chosen by the fixture from the
// parameter.
INSTANTIATE_TEST_SUITE_P(Kinds, SentArchivesTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
