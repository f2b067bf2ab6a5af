// What the send selection writes, read back by the scheduler's send preparation: a file
// chosen for the next connection is packed and its envelope names every chosen mailbox;
// a programme's selection is left for its programme.

#include "OutboxEnvelope.h"
#include "SendFixture.h"
#include "SendPreparation.h"
#include "SendSelection.h"

namespace {

// An empty subclass of the shared fixture, so this file gets a suite name and a list of database
// kinds of its own. Folders, clock and row helpers come from SendTest.
class SelectionReachesTheScheduler : public SendTest {};

// Each test runs once per database kind. The lambda puts the kind's name in the test name in place
// of an index, so it must give only letters, digits or underscores, and a different name for each
// kind.
INSTANTIATE_TEST_SUITE_P(Kinds, SelectionReachesTheScheduler,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

TEST_P(SelectionReachesTheScheduler, PreparationPacksTheChosenFileForItsMailboxes) {
    db::Connection& cn = folder_->Db();
    for (const auto& [box, name] : {std::pair{"11111111", "ALFA"}, std::pair{"22222222", "BETA"}})
        cn.ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, 'AMBOS')", {box, name});
    Write("dados/NOTA.TXT", "linha\r\n");
    Write("dados/PROG.TXT", "linha\r\n");
    // Destinations are given by name, in the order BETA, ALFA, while the envelope is checked for
    // mailbox numbers: the names have to be resolved through destinos on the way.
    schedules::SaveSelection(cn, {{"NOTA.TXT", Path("dados")}}, {"BETA", "ALFA"}, "NOTFIS", "", now_);
    // One second later, so the two references differ in their time part: 140509 for the first
    // save, 140510 for this one.
    schedules::SaveSelection(cn, {{"PROG.TXT", Path("dados")}}, {"ALFA"}, "NOTFIS", "000007", now_.addSecs(1));

    Prepara_Arquivos_Para_Enviar();

    const QStringList envelopes = Names("OUTBOX");
    // Two rows are ready but one envelope is expected. A second one would mean the programme's row
    // had been packed as well.
    ASSERT_EQ(envelopes.size(), 1);
    OutboxEnvelope e;
    ASSERT_TRUE(ReadEnvelopeFile(Path("OUTBOX/" + envelopes.first()), &e));
    EXPECT_EQ(e.subject, "NOTFIS@345678260307140509001LLLL");
    // Sorted before comparing, so the order of the mailboxes in the envelope is not part of what
    // is tested.
    QStringList to = e.to.split(',', Qt::SkipEmptyParts);
    to.sort();
    EXPECT_EQ(to, (QStringList{"11111111", "22222222"}));
    QStringList entries;
    // The envelope holds a path with backslashes. Only its last part, the file name, is taken and
    // looked up in the test's own ENVIA folder.
    EXPECT_EQ(UnzipTest(Path("ENVIA/" + e.file.section('\\', -1)), &entries), 0);
    EXPECT_EQ(entries, QStringList{"NOTA.TXT"});
    // The first column is the status. The packed row has moved on from PRONTOS, and the
    // programme's row below still has it.
    EXPECT_EQ(Rows("NOTFIS@345678260307140509001LLLL").value(0).section('|', 0, 0), "EXPEDIDO");
    EXPECT_EQ(Rows("NOTFIS@345678260307140510001LLLL").value(0).section('|', 0, 0), "PRONTOS");
}
