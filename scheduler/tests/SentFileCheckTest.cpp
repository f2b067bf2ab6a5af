// The carriers' check of the envelopes left in OUTBOX, on the real connection program's
// network log: a missing data file, an upload the service refuses, one a proxy refuses with
// 403; the outbox check; the JexCnx.Log entries, on PostgreSQL and the SQLite file.
#include "ConnectionRun.h"
#include "ExchangeFixture.h"
#include "LocalHttpServer.h"
#include "SendPreparation.h"
#include "SentFileCheck.h"

namespace {

// Leaves envelopes in OUTBOX and lets VerifySentFiles judge them by the network log jexnet.log and
// by whether their data files exist. Depending on the cause an envelope is deleted, moved to
// ERROENVIO or left for another try, and the rows of its reference follow. What was found is
// reported in JexCnx.Log and in the scheduler's log. Most tests queue a selection, spoil
// something, run the connection program and then check; the last one writes envelopes and network
// log by hand.
class SentFileCheckTest : public ExchangeTest {
protected:
    // One selection packed and queued.
    void Queue(const QString& reference, const QString& file) {
        // On a fresh database the first call takes number 0: ARQ000CP.KVL in ENVIA and ARQ000.OUT
        // in OUTBOX.
        Write("dados/" + file, "conteudo\r\n");
        Select(reference, Path("dados/" + file), {kPartnerBox});
        Prepara_Arquivos_Para_Enviar();
    }
    QString JexCnx() const { return platform::FromCp1252(Read("JexCnx.Log")); }
    // The time at the head of the entries the check writes itself. Comparing with a constant needs
    // the clock behind them to stand at this moment.
    const QString stamp = QStringLiteral("07/03/2026 14:05:09");
};

TEST_P(SentFileCheckTest, EmptyOutboxIsTrueAndTouchesNothing) {
    Write("jexnet.log", "x");
    EXPECT_TRUE(VerifySentFiles());
    EXPECT_FALSE(QFile::exists(Path("JexCnx.Log")));
}

TEST_P(SentFileCheckTest, MissingDataFileDropsTheEnvelopeAndFailsItsSelections) {
    Queue("DOC7@ABC", "a.txt");
    ASSERT_EQ(Names("OUTBOX"), QStringList{"ARQ000.OUT"});
    // Removed after queueing, so that the connection program itself meets the gap and logs error
    // 18.
    QFile::remove(Path("ENVIA/ARQ000CP.KVL"));
    RunConnectionProgram();
    ASSERT_TRUE(NetLines().contains("202        Erro:18 Lote:ARQ000.OUT Enviando: .\\ENVIA\\ARQ000CP.KVL, arquivo não existe."));

    EXPECT_FALSE(VerifySentFiles());
    EXPECT_TRUE(Names("OUTBOX").isEmpty());
    EXPECT_EQ(Rows("DOC7@ABC").value(0).section('|', 0, 0), "COM ERRO");
    EXPECT_TRUE(Rows("DOC7@ABC").value(0).endsWith("|Arq de envio não encontrado."));
    const QString file = Path("dados/a.txt");
    // The document is the part of the reference before the "@", and the file named is the selected
    // source, not the archive. The row has no lot, so the envelope's name stands in its place.
    const QString text = "Documento:DOC7 LOTE:ARQ000.OUT\r\nReferente ao envio do arquivo: " + file +
                         " não encontrado.\r\nPara uma nova tentativa de envio, criar novamente o arquivo: " + file + " .";
    EXPECT_EQ(JexCnx(), stamp + "     ERRO:18 " + text + "\r\n");
    // In the scheduler's log each line break of the report becomes two blanks.
    EXPECT_TRUE(LoggedJoined().contains("ERRO  " + QString(text).replace("\r\n", "  ")));
}

TEST_P(SentFileCheckTest, ServiceRefusalLeavesTheEnvelopeAProxyRefusalMovesIt) {
    Queue("R@1", "r.txt");
    service_.Faults({{"refuse", "enviar"}});
    RunConnectionProgram();
    ASSERT_TRUE(NetLines().filter("Erro:15 Lote:ARQ000.OUT").size() == 1) << NetLines().join('\n').toStdString();
    EXPECT_FALSE(VerifySentFiles());
    // The service's own refusal changes nothing: envelope and status stay, and the next run can
    // send it again.
    EXPECT_EQ(Names("OUTBOX"), QStringList{"ARQ000.OUT"});
    EXPECT_EQ(Rows("R@1").value(0).section('|', 0, 0), "EXPEDIDO");

    service_.Faults({});
    testsupport::ForbiddingProxy proxy;
    Write("proxy.ini", QByteArray::fromStdString(proxy.ProxyIni()));
    // An older envelope of the same name is already there, and the moved one has to replace it.
    Write("ERROENVIO/ARQ000.OUT", "velho");
    // Both logs are removed so that the refusal of the first run cannot count in the second check.
    QFile::remove(Path("jexnet.log"));
    QFile::remove(Path("JexCnx.Log"));
    RunConnectionProgram();
    ASSERT_TRUE(NetLines().contains("202        Mensagem: (403) Forbidden")) << NetLines().join('\n').toStdString();

    EXPECT_FALSE(VerifySentFiles());
    EXPECT_TRUE(Names("OUTBOX").isEmpty());
    EXPECT_TRUE(Read("ERROENVIO/ARQ000.OUT").startsWith("TO      87654321,\r\n"));
    EXPECT_EQ(Rows("R@1").value(0).section('|', 0, 0), "COM ERRO");
    EXPECT_TRUE(QFile::exists(Path("ENVIA/ARQ000CP.KVL")));  // the data file stays
    EXPECT_EQ(JexCnx(), stamp + "     ERRO:15 Documento:R LOTE:ARQ000.OUT\r\nReferente ao envio do arquivo: " + Path("dados/r.txt") +
                            " foi impedido de ser enviado pelo proxy e movido para pasta ERROENVIO do Mervan-TR.\r\n");
}

TEST_P(SentFileCheckTest, NetworkLogRulesAndTheOutboxCheck) {
    Select("S@1", "s.txt", {kPartnerBox}, 0, "ARQ009CP.KVL", "ENVIADOS");
    // Two rows of one reference: the one already ENVIADOS must keep its status, and only this one
    // may fail.
    Select("S@1", "s.txt", {}, 1, "ARQ009CP.KVL", "EXPEDIDO");
    Write("OUTBOX/A.out", "TO      87654321,\r\nFILE    .\\ENVIA\\NADA.KVL\r\nSUBJECT S@1\r\n");
    Write("OUTBOX/B.out", "TO      87654321,\r\nFILE    .\\ENVIA\\NADA.KVL\r\n");
    // No row has this subject. The envelope is dropped all the same, without an entry in
    // JexCnx.Log.
    Write("OUTBOX/C.out", "TO      87654321,\r\nFILE    .\\ENVIA\\NADA.KVL\r\nSUBJECT SEMLINHAS\r\n");
    Write("ENVIA/TEM.KVL", "x");
    // The path is in lower case and the file on disk in upper case; it still counts as present.
    Write("OUTBOX/D.out", "TO      87654321,\r\nFILE    .\\envia\\tem.kvl\r\nSUBJECT OUTRA\r\n");
    // Of these lines only the "ERROR:" one is copied to JexCnx.Log. The first names D.out with
    // error 18 but is a 200 SYSINFO line, so D.out stays. The 403 has no error 15 before it and
    // moves nothing, and the lot that leads out of OUTBOX is not followed.
    Write("jexnet.log", platform::ToCp1252(QStringLiteral("29/12/26 10:00:00 200 SYSINFO Erro:18 Lote:D.out Enviando: x\r\n"
                                                          "29/12/26 10:00:01 202 ERROR: conexão caiu\r\n"
                                                          "29/12/26 10:00:02 202 App Except: <html>erro</html>\r\n"
                                                          "29/12/26 10:00:03 202 Mensagem: (403) Forbidden\r\n"
                                                          "29/12/26 10:00:04 202        Erro:18 Lote:../fora.out Enviando: x\r\n")));
    EXPECT_FALSE(VerifySentFiles());
    EXPECT_EQ(Names("OUTBOX"), QStringList{"D.out"});  // its data file is there
    EXPECT_EQ(Rows("S@1"), (QStringList{"ENVIADOS|ARQ009CP.KVL|", "COM ERRO|ARQ009CP.KVL||Arq de envio não encontrado."}));
    // Here the row has a lot, so the report shows it instead of the envelope's name A.out.
    const QString lost = "Documento:S LOTE:ARQ009CP.KVL\r\nReferente ao envio do arquivo: s.txt não encontrado.\r\n"
                         "Para uma nova tentativa de envio, criar novamente o arquivo: s.txt .";
    // The copied network line comes first, then the entries for A.out and B.out. Without a subject
    // there is no document to name, and the FILE line is shown instead.
    EXPECT_EQ(JexCnx(), "29/12/26 10:00:01 202 ERROR: conexão caiu\r\n" + stamp + "     ERRO:18 " + lost + "\r\n" + stamp +
                            "     ERRO:18 Documento: LOTE:B.out\r\n Não encontrou o arquivo: .\\ENVIA\\NADA.KVL para enviar.\r\n");
    EXPECT_TRUE(LoggedLines().contains(" Arquivo do outbox : B.out sem subject."));

    // Without the network log.
    QFile::remove(Path("jexnet.log"));
    // D.out is still waiting, so the result is false even without a network log to read.
    EXPECT_FALSE(VerifySentFiles());
    EXPECT_TRUE(LoggedLines().contains("Arquivo jxenet.log não localizado."));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SentFileCheckTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
