// The send preparation: both passes, resends, the bulletins and a crash after each step
// followed by a rerun, on PostgreSQL and the SQLite file.
#include "OutboxEnvelope.h"
#include "SendFixture.h"
#include "SendPreparation.h"

#include <QMap>

namespace {

// Runs the real preparation on an installed database and real work folders, then reads the result
// back from the rows of selecionados, the envelopes in OUTBOX, the archives in ENVIA and the log.
// Each test lays down rows and files first, calls Prepara_Arquivos_Para_Enviar, and checks that
// these places agree. Rows, envelopes and archives are tied by the reference: it is the key of the
// row and the SUBJECT of the envelope, whose FILE line names the archive. The crash test also sets
// the step hook, which throws in mid-run, and then prepares again over what was left behind.
class SendPreparationTest : public SendTest {
protected:
    void SetAdminMailbox(const QByteArray& id) {
        // The key is added behind what the file already holds, so that text has to end in a line
        // break. Call it before the preparation that is to see the mailbox.
        Home().Write("instalacao.ini", Read("instalacao.ini") + "ADMINMAILBOX = " + id + "\r\n");
    }
    // The envelopes of OUTBOX by subject: their FILE lines.
    QMap<QString, QStringList> EnvelopesBySubject() {
        // A list for each subject, not one value, so that a reference queued twice shows up as two
        // entries.
        QMap<QString, QStringList> out;
        for (const QString& name : Names("OUTBOX")) {
            OutboxEnvelope e;
            // An envelope that cannot be read is left out, and its subject then counts as missing
            // in the checks.
            if (ReadEnvelopeFile(Path("OUTBOX/" + name), &e)) out[e.subject] << e.file;
        }
        return out;
    }
    QString Status(const QString& reference) { return Rows(reference).value(0).section('|', 0, 0); }
};

TEST_P(SendPreparationTest, BothPassesPackMarkAndResend) {
    Write("dados/barra.txt", "invertida\r\n");
    Write("dados/normal.txt", "normal\r\n");
    Write("ENVIA/ARQ050CP.KVL", "zip antigo");
    // R1 carries its path in the Windows form and R2 in the native one; both have to lead to the
    // file on disk.
    const QString winPath = platform::ToWindowsPath(Path("dados/barra.txt"));
    Select("R1@A", winPath, {"11111111", "22222222"});
    Select("R2@A", Path("dados/normal.txt"), {"11111111"});
    Select("R3@A", Path("dados/sumiu.txt"), {"11111111"});
    // dados/foi.txt is never written, so R4 to R6 can go out only from an archive already in
    // ENVIA. R4 has one, R5 names one that is not there, and R6 has a null sl_reenvio and its lot
    // in lower case, yet is still sent as a resend.
    Select("R4@A", Path("dados/foi.txt"), {"11111111"}, 1, "ARQ050CP.KVL");
    Select("R5@A", Path("dados/foi.txt"), {"11111111"}, 2, "ARQ051CP.KVL");
    Select("R6@A", Path("dados/foi.txt"), {"33333333"}, platform::Value::Null(), "arq050cp.kvl");
    // Its file exists and its status is PRONTOS, so the filled sl_cod_prog is all that keeps this
    // row out.
    folder_->InsertRow("selecionados", {{"sl_referencia", "P1@A"}, {"sl_arquivo", Path("dados/normal.txt")},
                                        {"sl_status", "PRONTOS"}, {"sl_cod_prog", "000001"}});
    // The next number is 10: R1 becomes ARQ010CP.KVL and R2 ARQ011CP.KVL.
    Set("pa_sequencia='10'");

    Prepara_Arquivos_Para_Enviar();

    const QString size10 = QString::number(QFileInfo(Path("ENVIA/ARQ010CP.KVL")).size());
    // The size is that of the finished archive on disk. The lot stays blank, as the archive's name
    // is not written to the row.
    EXPECT_EQ(Rows("R1@A"), QStringList{"EXPEDIDO||" + size10});
    EXPECT_EQ(Rows("R2@A").value(0).section('|', 0, 1), "EXPEDIDO|");
    EXPECT_EQ(Rows("R3@A"), QStringList{"PRONTOS||"});
    // A resend is marked without a size, hence the empty last field.
    EXPECT_EQ(Rows("R4@A"), QStringList{"EXPEDIDO|ARQ050CP.KVL|"});
    EXPECT_EQ(Rows("R5@A"), QStringList{"PRONTOS|ARQ051CP.KVL|"});
    EXPECT_EQ(Rows("R6@A"), QStringList{"EXPEDIDO|arq050cp.kvl|"});
    EXPECT_EQ(Rows("P1@A"), QStringList{"PRONTOS||"});

    // Both destinations of R1 share one envelope, each mailbox followed by a comma, the last one
    // too.
    EXPECT_EQ(Read("OUTBOX/ARQ010.OUT"), QByteArray("TO      11111111,22222222,\r\nFILE    .\\ENVIA\\ARQ010CP.KVL\r\nSUBJECT R1@A\r\n"));
    const auto envelopes = EnvelopesBySubject();
    EXPECT_EQ(envelopes.value("R2@A"), QStringList{".\\ENVIA\\ARQ011CP.KVL"});
    EXPECT_EQ(envelopes.value("R4@A"), QStringList{".\\ENVIA\\ARQ050CP.KVL"});
    // The envelope repeats the lot as the row spells it, not as the file is named on disk.
    EXPECT_EQ(envelopes.value("R6@A"), QStringList{".\\ENVIA\\arq050cp.kvl"});
    // R1, R2, R4 and R6. The failed R3 and R5 and the excluded P1 leave no envelope.
    EXPECT_EQ(envelopes.size(), 4);
    QStringList entries;
    EXPECT_EQ(UnzipTest(Path("ENVIA/ARQ010CP.KVL"), &entries), 0);
    EXPECT_EQ(entries, QStringList{"barra.txt"});

    const QStringList lines = LoggedLines();
    EXPECT_TRUE(lines.contains(Path("dados/sumiu.txt") + " não encontrado."));
    EXPECT_TRUE(lines.contains("ERRO. " + Path("dados/sumiu.txt") + " não encontrado."));
    EXPECT_TRUE(lines.contains("ERRO. Reenvio não efetuado. Arquivo ARQ051CP.KVL não encontrado."));

    // A second preparation finds nothing new to pack.
    Prepara_Arquivos_Para_Enviar();
    // R3 and R5 are still PRONTOS and fail again, without an envelope or a number: 10 plus the two
    // packed archives gives 12.
    EXPECT_EQ(EnvelopesBySubject().size(), 4);
    EXPECT_EQ(Column("pa_sequencia").trimmed(), "12");
}

TEST_P(SendPreparationTest, NothingReadyLogsPerPassAndStillQueuesBulletins) {
    SetAdminMailbox("99999999");
    Write("ENVIA/ADM1220.TXT", "linha 1\r\n");
    Prepara_Arquivos_Para_Enviar();
    // One line from each of the two passes.
    EXPECT_EQ(LoggedLines().filter("Não existem arquivos para enviar.").size(), 2);
    // The envelope names the .OK file, to which the .TXT is turned, and the subject ends in the
    // MailboxId set by the fixture.
    EXPECT_EQ(Read("OUTBOX/ADM1220.out"), QByteArray("TO      99999999\r\nFILE    .\\envia\\ADM1220.OK\r\nSUBJECT LOGADMIN12345678\r\n"));
    EXPECT_EQ(Read("ENVIA/ADM1220.OK"), QByteArray("linha 1\r\n"));
    EXPECT_FALSE(QFile::exists(Path("ENVIA/ADM1220.TXT")));

    // With an envelope in OUTBOX the pass says so.
    Prepara_Arquivos_Para_Enviar();
    // The filter minds case, so the "Não existem" lines of the first run do not match and both
    // hits come from the second.
    EXPECT_EQ(LoggedLines().filter("Existem arquivos para enviar.").size(), 2);
}

TEST_P(SendPreparationTest, BulletinLinesJoinAQueuedOkAndReplaceASentOne) {
    SetAdminMailbox("99999999");
    // Queued and not yet sent: the new lines are added to it.
    Write("ENVIA/ADM1220.OK", "velha\r\n");
    // This envelope is what tells a queued .OK from a sent one. ADM1221 has none, so its old line
    // must not go out again.
    Write("OUTBOX/ADM1220.out", "TO      99999999\r\nFILE    .\\envia\\ADM1220.OK\r\nSUBJECT LOGADMIN12345678\r\n");
    Write("ENVIA/ADM1220.TXT", "nova\r\n");
    // Sent already (no envelope): the new bulletin replaces it.
    Write("ENVIA/ADM1221.OK", "enviada\r\n");
    Write("ENVIA/ADM1221.TXT", "outra\r\n");
    Prepara_Arquivos_Para_Enviar();
    EXPECT_EQ(Read("ENVIA/ADM1220.OK"), QByteArray("velha\r\nnova\r\n"));
    EXPECT_EQ(Read("ENVIA/ADM1221.OK"), QByteArray("outra\r\n"));
    EXPECT_EQ(Names("OUTBOX"), (QStringList{"ADM1220.out", "ADM1221.out"}));
    EXPECT_TRUE(Read("OUTBOX/ADM1221.out").contains("FILE    .\\envia\\ADM1221.OK\r\n"));
    EXPECT_TRUE(Names("ENVIA").filter(".TXT").isEmpty());
}

TEST_P(SendPreparationTest, WithoutAdminMailboxBulletinsStayWithOneLine) {
    Write("ENVIA/ADM1220.TXT", "a\r\n");
    Write("ENVIA/ADM1221.TXT", "b\r\n");
    Prepara_Arquivos_Para_Enviar();
    EXPECT_EQ(Names("ENVIA"), (QStringList{"ADM1220.TXT", "ADM1221.TXT"}));
    EXPECT_TRUE(Names("OUTBOX").isEmpty());
    // One line for the run, not one for each of the two bulletins left waiting.
    EXPECT_EQ(LoggedLines().filter(QString::fromUtf8(kNoAdminMailboxLine)).size(), 1);
}

TEST_P(SendPreparationTest, ACrashAfterAnyStepThenARerunSendsEachSelectionOnceAndLosesNoBulletinLine) {
    SetAdminMailbox("99999999");
    const QStringList steps{"copied", "numbered", "zipped", "moved", "envelope", "marked",
                            "bulletin-envelope", "bulletin-ok", "bulletin-queued"};
    for (const QString& step : steps) {
        for (int occurrence = 1; occurrence <= 3; ++occurrence) {
            const std::string where = step.toStdString() + " #" + std::to_string(occurrence);
            // Each round starts from the same rows and folders. The sequence is not set back, so
            // the checks below take the archive's name from the envelope and not from a fixed
            // number.
            folder_->Db().ExecuteNonQuery("delete from selecionados");
            folder_->Db().ExecuteNonQuery("delete from destinos_selecionados");
            for (const char* f : {"ENVIA", "OUTBOX", "TEMP"}) {
                QDir(Path(f)).removeRecursively();
                QDir().mkpath(Path(f));
            }
            Write("dados/a.txt", "a\r\n");
            Write("dados/b.txt", "b\r\n");
            Write("ENVIA/ARQ090CP.KVL", "antigo");
            Select("A@1", Path("dados/a.txt"), {"11111111"});
            Select("B@1", Path("dados/b.txt"), {"22222222"}, 0);
            // Both rows have to end as EXPEDIDO while the reference gets a single envelope.
            Select("B@1", Path("dados/b.txt"), {}, 1);  // two ready rows of one reference
            // The source file does not exist; the old ARQ090CP.KVL is what gets sent.
            Select("C@1", Path("dados/nao.txt"), {"33333333"}, platform::Value::Null(), "ARQ090CP.KVL");
            Write("ENVIA/ADM1220.OK", "velha\r\n");
            Write("OUTBOX/ADM1220.out", "TO      99999999\r\nFILE    .\\envia\\ADM1220.OK\r\nSUBJECT LOGADMIN12345678\r\n");
            Write("ENVIA/ADM1220.TXT", "nova\r\n");
            Write("ENVIA/ADM1221.TXT", "mais\r\n");

            int seen = 0;
            bool crashed = false;
            SetSendStepHook([&](const char* s) {
                // Only calls with the wanted step are counted. For "zipped" and occurrence 2 the
                // first "zipped" passes and the second throws.
                if (step == s && ++seen == occurrence) throw Crash{s};
            });
            try {
                Prepara_Arquivos_Para_Enviar();
            } catch (const Crash&) {
                crashed = true;
            }
            // The hook holds references to this round's locals, so it is taken off before they go.
            SetSendStepHook(nullptr);
            if (!crashed) continue;  // the step does not occur that often
            Prepara_Arquivos_Para_Enviar();

            const auto envelopes = EnvelopesBySubject();
            for (const char* ref : {"A@1", "B@1", "C@1"}) {
                for (const QString& row : Rows(ref)) EXPECT_TRUE(row.startsWith("EXPEDIDO|")) << where << " " << ref;
                // An assertion that ends the test, as first() below needs a non-empty list. Two
                // envelopes would mean the selection is sent twice.
                ASSERT_EQ(envelopes.value(ref).size(), 1) << where << " " << ref;
                const QString file = platform::ResolveAppPath(envelopes.value(ref).first());
                EXPECT_TRUE(QFileInfo(file).isFile()) << where << " " << ref;
                // The archive of C@1 is plain text written above, not a zip.
                if (QString(ref) != "C@1") { EXPECT_EQ(UnzipTest(file), 0) << where << " " << ref; }
            }
            // "nova" must be there exactly once: neither lost nor added again by the rerun.
            EXPECT_EQ(Read("ENVIA/ADM1220.OK"), QByteArray("velha\r\nnova\r\n")) << where;
            EXPECT_EQ(Read("ENVIA/ADM1221.OK"), QByteArray("mais\r\n")) << where;
            EXPECT_EQ(envelopes.value("LOGADMIN12345678").size(), 2) << where;
            EXPECT_TRUE(Names("ENVIA").filter(".TXT").isEmpty()) << where;
        }
    }
}

// The Access kind is the run on the SQLite file. The kind's name becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SendPreparationTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
