// The send selection's save on PostgreSQL and on the file database: the rows and
// references of both modes, sizes, the programme re-save, and a failure mid-save that
// leaves no row.

#include "Globals.h"
#include "FailInserts.h"
#include "InstalledDb.h"
#include "SendSelection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace schedules;
using dbtest::InstalledDb;
using platform::Value;

namespace {

class SendSelectionTest : public ::testing::TestWithParam<InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        db_ = std::make_unique<InstalledDb>(GetParam());
        MailboxId = "00345678";
        // The four partners cover the flow values: AMBOS stored with trailing blanks, ENVIA, plain
        // AMBOS, and RECEBE, which only receives and so must not be offered for sending.
        for (const auto& [box, name, flow] : {std::tuple{"11111111", "ALFA", "AMBOS     "}, std::tuple{"22222222", "BETA", "ENVIA"},
                                              std::tuple{"33333333", "GAMA", "AMBOS"}, std::tuple{"44444444", "DELTA", "RECEBE"}})
            cn().ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, ?)", {box, name, flow});
        // The name is in mixed case and the content is five bytes, which is where the size 5
        // expected in the send-mode test comes from.
        QFile f(dir_.filePath("Nota.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12345");
    }
    // MailboxId is a global that goes into each reference, so it is emptied here and does not leak
    // into the next test.
    void TearDown() override { MailboxId.clear(); }
    db::Connection& cn() { return db_->Connection(); }
    // Turns each row into one string with its cells joined by '|'. A null is written as NULL, so
    // that it can't be mistaken for an empty string in a comparison.
    QStringList Rows(const QString& sql, const QList<Value>& params = {}) {
        QStringList out;
        db::Recordset rs = cn().Execute(sql, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i) cells << (rs.Field(i).IsNull() ? "NULL" : rs.Field(i).ToString());
            out << cells.join('|');
        }
        return out;
    }
    QTemporaryDir dir_;
    std::unique_ptr<InstalledDb> db_;
    // A fixed clock makes the references predictable: 2024-01-31 14:25:30 appears in them as
    // 240131142530.
    const QDateTime now_{QDate(2024, 1, 31), QTime(14, 25, 30)};
};

INSTANTIATE_TEST_SUITE_P(Kinds, SendSelectionTest,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

TEST_P(SendSelectionTest, PartnersThatAcceptFiles) {
    // DELTA is left out because its flow is RECEBE. ALFA has to be there in spite of the blanks
    // that follow its flow value.
    EXPECT_EQ(SendPartners(cn()), (QStringList{"ALFA", "BETA", "GAMA"}));
}

TEST_P(SendSelectionTest, SendModeRowsReferencesAndDestinations) {
    const QString folder = dir_.path();
    // the typed name in other letters finds the file's size; a mask has none
    SaveSelection(cn(), {{"NOTA.TXT", folder}, {"*.*", folder}}, {"GAMA", "ALFA", "BETA"}, "NOTFIS", "", now_);
    // A reference is the document, '@', the mailbox without its leading zeros (00345678 gives
    // 345678), the date and time, a three-digit file number and LLLL. The two files share the time
    // and differ in 001 and 002. Each row keeps the destination count, 3, and the first
    // destination as passed, GAMA, not the first by name.
    EXPECT_EQ(Rows("select sl_arquivo, sl_referencia, sl_status, sl_tamanho, sl_cod_prog, sl_dest_count, sl_dest, "
                   "sl_processado from selecionados order by sl_referencia"),
              (QStringList{folder + "/NOTA.TXT|NOTFIS@345678240131142530001LLLL|PRONTOS|5|NULL|3|GAMA|N",
                           folder + "/*.*|NOTFIS@345678240131142530002LLLL|PRONTOS|NULL|NULL|3|GAMA|N"}));
    // Each file gets one row per destination, 2 x 3 = 6, keyed by the file's reference and holding
    // the mailbox number instead of the partner's name.
    EXPECT_EQ(Rows("select se_referencia, se_cxpostal from destinos_selecionados order by se_referencia, se_cxpostal"),
              (QStringList{"NOTFIS@345678240131142530001LLLL|11111111", "NOTFIS@345678240131142530001LLLL|22222222",
                           "NOTFIS@345678240131142530001LLLL|33333333", "NOTFIS@345678240131142530002LLLL|11111111",
                           "NOTFIS@345678240131142530002LLLL|22222222", "NOTFIS@345678240131142530002LLLL|33333333"}));
}

TEST_P(SendSelectionTest, ProgrammeModeResaveReplacesItsRowsAndDestinations) {
    const QString folder = dir_.path();
    SaveSelection(cn(), {{"Nota.txt", folder}}, {"ALFA"}, "OCOREN", "", now_);  // a send-mode row stays apart
    // Saved a second after the send-mode row, which gives these files references of their own.
    // They add 2 x 2 = 4 destination rows to the one already there.
    SaveSelection(cn(), {{"a.txt", "/x"}, {"b.txt", "/y/z"}}, {"ALFA", "BETA"}, "DOCCOB", "000042", now_.addSecs(1));
    EXPECT_EQ(ProgrammeFiles(cn(), "000042"), (QList<SelectedFile>{{"a.txt", "/x"}, {"b.txt", "/y/z"}}));
    EXPECT_EQ(ProgrammeDestinations(cn(), "000042"), (QStringList{"ALFA", "BETA"}));

    // A new file and a new partner, so that anything left from the earlier programme save would
    // show up in one of the checks below.
    SaveSelection(cn(), {{"c.txt", "/x"}}, {"GAMA"}, "DOCCOB", "000042", now_.addSecs(2));
    EXPECT_EQ(ProgrammeFiles(cn(), "000042"), (QList<SelectedFile>{{"c.txt", "/x"}}));
    // One row belongs to the send-mode file and one to c.txt with GAMA. Had the replaced
    // references kept theirs, the count would be 6.
    EXPECT_EQ(Rows("select count(*) from destinos_selecionados"), QStringList{"2"});  // the old references' rows went too
    EXPECT_EQ(Rows("select count(*) from selecionados where sl_cod_prog is null"), QStringList{"1"});

    // Only the programme's rows go: the row left has a null programme code and still has its
    // single destination.
    DeleteProgrammeSelection(cn(), "000042");
    EXPECT_EQ(Rows("select sl_cod_prog from selecionados"), QStringList{"NULL"});
    EXPECT_EQ(Rows("select count(*) from destinos_selecionados"), QStringList{"1"});
}

TEST_P(SendSelectionTest, FailureMidSaveLeavesNoRow) {
    // the first file's destination row fails once its selecionados row is written
    FailInserts(cn(), GetParam(), "destinos_selecionados");
    EXPECT_THROW(SaveSelection(cn(), {{"a.txt", "/x"}, {"b.txt", "/x"}}, {"ALFA"}, "NOTFIS", "", now_), db::Error);
    // Must come before the next save, which has to succeed to give the programme re-save something
    // to preserve.
    StopFailing(cn(), GetParam(), "destinos_selecionados");
    EXPECT_EQ(Rows("select count(*) from selecionados"), QStringList{"0"});
    // a destination that no longer exists, and a programme re-save that fails, change nothing
    SaveSelection(cn(), {{"a.txt", "/x"}}, {"ALFA"}, "NOTFIS", "000007", now_);
    // SUMIU is in no destinos row. The re-save has the same programme code, so if the old rows
    // were deleted outside the transaction, a.txt would be lost here.
    EXPECT_THROW(SaveSelection(cn(), {{"b.txt", "/x"}}, {"SUMIU"}, "NOTFIS", "000007", now_), db::Error);
    EXPECT_EQ(ProgrammeFiles(cn(), "000007"), (QList<SelectedFile>{{"a.txt", "/x"}}));
    EXPECT_EQ(Rows("select count(*) from destinos_selecionados"), QStringList{"1"});
    // over 999 files: refused before any write
    QList<SelectedFile> many;
    // The file number in a reference has three digits, so 999 is the highest it can hold. This
    // list is one longer.
    for (int i = 0; i < 1000; ++i) many << SelectedFile{QString("f%1").arg(i), "/x"};
    EXPECT_THROW(SaveSelection(cn(), many, {"ALFA"}, "NOTFIS", "", now_), db::Error);
    // The one row is a.txt of programme 000007, saved above. None of the 1000 files was added.
    EXPECT_EQ(Rows("select count(*) from selecionados"), QStringList{"1"});
}
