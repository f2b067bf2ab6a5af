// The send side's statements as SQL Server and Oracle get them (through the recorder):
// the same texts on every kind, every value bound.
#include "OutboxEnvelope.h"
#include "Recorder.h"
#include "SendFixture.h"
#include "SendPreparation.h"
#include "SentArchives.h"
#include "SentFileCheck.h"
#include "Statements.h"

namespace {

// Drives the send side without a server: the recorder gives the prepared answers and keeps each
// statement with its values. One test takes a single reference through preparation, sent archives
// and the outbox check, in that order, since the archive number taken in the first step is named
// in the next. It then compares the recorded texts with one list that serves both providers. A
// separate test covers WithValues, which turns a statement and its values into readable text.
class SendStatements : public SchedulerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SendStatements, PreparationArchivesAndCheckBindEveryValue) {
    // This class does not build on SendTest, so the work folders are made here.
    for (const char* f : {"ENVIA", "OUTBOX", "OUTLOG", "TEMP", "dados"}) QDir(Home().Path()).mkdir(f);
    Home().Write("dados/a.txt", "a");
    db::Recorder rec;
    MainConnection.Open(GetParam());
    const QString ready = "Select * From Selecionados Where SL_Status='PRONTOS' and SL_Cod_Prog IS NULL";
    // The quote in O'B@1 would show in the recorded text, or break it, if the reference were
    // pasted in instead of bound.
    rec.Answer(ready, db::Result::Rows({"sl_arquivo", "sl_referencia", "sl_lote", "sl_reenvio"},
                                       {{Home().File("dados/a.txt"), "O'B@1", platform::Value::Null(), 0}}));
    rec.Answer("select pa_sequencia from parametros", db::Result::Rows({"pa_sequencia"}, {{41}}));
    // The update also asks for the old number, so one affected row means that nobody changed it
    // since it was read. Here 41 is taken, giving ARQ041CP.KVL.
    rec.Answer("update parametros set pa_sequencia = ? where pa_sequencia = ?", db::Result::Affected(1));
    rec.Answer("Select * From Destinos_Selecionados Where Se_Referencia=?", db::Result::Rows({"se_cxpostal"}, {{"87654321"}}));
    Prepara_Arquivos_Para_Enviar();

    Home().Write("OUTLOG/X.OUT", "TO 87654321\r\nSUBJECT O'B@1\r\n" + QByteArray(80, '-') +
                                     "\r\n20/12/26 14:03:11 HOST RECEBEU ARQ.    .\\ENVIA\\ARQ041CP.KVL\r\n");
    rec.Answer("Select sl_arquivo from Selecionados Where sl_Referencia=?", db::Result::Rows({"sl_arquivo"}, {{"a.txt"}}));
    ProcessSentArchives();

    // Names a data file that does not exist, which makes the check look up Z@1 and mark it as
    // failed.
    Home().Write("OUTBOX/Z.out", "TO      1,\r\nFILE    .\\ENVIA\\NADA\r\nSUBJECT Z@1\r\n");
    // The null sl_reenvio matters: the update expected below ends in "sl_reenvio is null", as a
    // comparison with a bound null would match no row.
    rec.Answer("select sl_arquivo, sl_lote, sl_reenvio, sl_status from selecionados where sl_referencia=? order by sl_reenvio",
               db::Result::Rows({"sl_arquivo", "sl_lote", "sl_reenvio", "sl_status"}, {{"z.txt", "ARQ1", platform::Value::Null(), "EXPEDIDO"}}));
    VerifySentFiles();

    QStringList mine;
    for (const db::RecordedStatement& s : rec.Statements())
        if (!s.sql.contains("pa_sequencia")) mine << s.sql;
    // The order counts too. The query for ready rows comes twice, once for each pass; the first
    // finds the row, packs it and marks it before the second asks.
    EXPECT_EQ(mine, (QStringList{ready, "Select * From Destinos_Selecionados Where Se_Referencia=?",
                                 "Update selecionados set sl_tam_cmp=?, sl_status='EXPEDIDO' where sl_referencia=?", ready,
                                 "Select sl_arquivo from Selecionados Where sl_Referencia=?",
                                 "update selecionados set sl_status='ENVIADOS',sl_Data_Envio=? where sl_Referencia=?",
                                 "select sl_arquivo, sl_lote, sl_reenvio, sl_status from selecionados where sl_referencia=? "
                                 "order by sl_reenvio",
                                 "update selecionados set sl_status=?, sl_msgerro=? where sl_referencia=? and sl_reenvio is null"}));
    const auto& st = rec.Statements();
    for (const db::RecordedStatement& s : st) {
        if (s.sql.startsWith("update selecionados set sl_status='ENVIADOS'")) {
            // The time is bound as a date value, not as text: 20/12/26 becomes 20 December 2026.
            EXPECT_EQ(s.params, (QList<platform::Value>{QDateTime(QDate(2026, 12, 20), QTime(14, 3, 11)), "O'B@1"})); }
    }
    // The envelope holds the reference as it is, its quote not doubled.
    EXPECT_EQ(Home().Read("OUTBOX/ARQ041.OUT"), QByteArray("TO      87654321,\r\nFILE    .\\ENVIA\\ARQ041CP.KVL\r\nSUBJECT O'B@1\r\n"));
    MainConnection.Close();
}

// What the logs and reports show of a statement: its values in place of its marks, a "?"
// inside a quoted text left as it stands.
TEST(StatementText, ShowsTheValuesInPlaceOfTheMarks) {
    const QList<platform::Value> values{"O'B", qint64(7), platform::Value::Null(), QDateTime(QDate(2026, 3, 7), QTime(10, 0))};
    // Five question marks but four values: the one inside '?%' takes none. Were it counted, 7
    // would land in the quoted text and each later value would move by one.
    EXPECT_EQ(WithValues("select * from t where a=? and b like '?%' and c=? and d is ? and e=?", values),
              "select * from t where a='O''B' and b like '?%' and c=7 and d is null and e='2026-03-07 10:00:00'");
    EXPECT_EQ(WithValues("update t set a=?, b=?", {"x"}), "update t set a='x', b=?");  // a mark without a value stays
}

INSTANTIATE_TEST_SUITE_P(Kinds, SendStatements,
                         ::testing::Values("Provider=SQLOLEDB;Data Source=x;Initial Catalog=mervan", "Provider=MSDAORA;Data Source=x"));

} // namespace
