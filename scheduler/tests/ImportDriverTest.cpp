// The endorsement import driver: its log lines, its flags and its one alert per run.
#include "EndorsementFile.h"
#include "EndorsementImport.h"
#include "ImportDriver.h"
#include "InstalledDb.h"
#include "ReceivedFixture.h"
#include "Recorder.h"

#include <QRegularExpression>

namespace {

using avfile::FileKind;
using avfile::Record;
using Kind = dbtest::InstalledDb::Kind;

// A small valid import file: an insured in record 01 and one document in record 02 with the same
// CGC. The number is a parameter so that several files can carry different documents.
QByteArray NationalFile(const QString& number) {
    return avfile::WriteFile(FileKind::National,
                             {{"01", {{"sg_cgc_averbacao", "11222333000144"}, {"sg_fantasia", "TRANSP"}}, 0},
                              {"02", {{"av_numero", number}, {"av_cgc", "11222333000144"}, {"av_data_emissao", QDate(2026, 3, 1)},
                                      {"av_tipo_docto", "2"}}, 0}});
}

class ImportDriver : public ReceivedFolders {
protected:
    // Counts the log lines that announce a mail, which is how the tests check for one alert per
    // run.
    int Alerts() const { return mirror_->Lines().filter("Enviando eMail.").size(); }
};

// The three fields start with values a fresh run would not have, so an unchanged 7 shows that the
// run ended before resetting its counters.
TEST_F(ImportDriver, AnEmptyRecAvLogsOneLineAndTouchesOnlyTheStopFlag) {
    ImportRun.stop = true;
    ImportRun.success = false;
    ImportRun.fileCounter = 7;
    ImportaAVCNX();
    EXPECT_EQ(mirror_->Lines().filter(QString::fromUtf8("Nenhum documento de averbação recebido.")).size(), 1);
    EXPECT_FALSE(Logged().contains("Iniciando"));
    EXPECT_FALSE(ImportRun.stop);
    EXPECT_FALSE(ImportRun.success);
    EXPECT_EQ(ImportRun.fileCounter, 7);
}

TEST_F(ImportDriver, AnUnreachableDatabaseStopsTheRunWithTheFilesInRecAv) {
    db::Recorder rec;
    // Each statement is answered with a lost connection, so the failure lies with the database and
    // not with the files.
    rec.SetDefault([](const db::RecordedStatement&) {
        return db::Result::Fail(db::Error(101, "could not connect to server", "08006", true));
    });
    MainConnection.Open("DRIVER={PostgreSQL};SERVER=x");
    Home().Write("RecAv/avt0001_12345678_L.txt", NationalFile("1"));
    Home().Write("RecAv/avt0002_12345678_L.txt", NationalFile("2"));
    Home().Write("RecAv/avc0003_12345678_L.txt", NationalFile("3"));
    Home().Write("RecAv/AVI0004_12345678_L.txt", "00");
    ImportaAVCNX();
    EXPECT_TRUE(ImportRun.stop);
    EXPECT_FALSE(ImportRun.success);
    // The first file was counted before its import failed, and the other three were not begun,
    // although all four are in the total.
    EXPECT_EQ(ImportRun.fileCounter, 1);
    EXPECT_EQ(ImportRun.total, 4);
    // The files are not to blame, so they stay where a later run finds them, and none goes to the
    // error folder.
    EXPECT_EQ(Files("RecAv").size(), 4);
    EXPECT_TRUE(Files("ErrRecAv").isEmpty());
    EXPECT_TRUE(Logged().contains("Encontrado 4 para importar."));
    EXPECT_TRUE(Logged().contains("Importando avt0001"));
    EXPECT_FALSE(Logged().contains("Importando avt0002"));
    EXPECT_FALSE(Logged().contains("Importando avc"));
    EXPECT_FALSE(Logged().contains("Importando AVI"));
    EXPECT_EQ(Alerts(), 1);
    MainConnection.Close();
}

// WithParamInterface adds the database kind to the existing fixture, so the folder and log helpers
// serve these tests too.
class ImportDriverDb : public ImportDriver, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        ImportDriver::SetUp();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
    }
    void TearDown() override {
        // The connection is closed before the database it points at is removed, and the base
        // fixture goes last.
        MainConnection.Close();
        db_.reset();
        ImportDriver::TearDown();
    }
    std::unique_ptr<dbtest::InstalledDb> db_;
};

TEST_P(ImportDriverDb, AGoodAndABadFileMakeOneAlert) {
    Home().Write("RecAv/avc0001_12345678_L.txt", NationalFile("1"));
    // Changing 99 to 07 spoils the file after it was written correctly; neither record passed to
    // NationalFile contains 99.
    Home().Write("RecAv/avc0002_12345678_L.txt", NationalFile("2").replace("99", "07"));
    ImportaAVCNX();
    // A bad file fails the run but does not stop it, unlike an unreachable database; both files
    // are counted.
    EXPECT_FALSE(ImportRun.stop);
    EXPECT_FALSE(ImportRun.success);
    EXPECT_EQ(ImportRun.fileCounter, 2);
    EXPECT_TRUE(Files("RecAv").isEmpty());
    // The bad file is moved together with a .rej file, while the good one leaves RecAv without
    // coming here.
    EXPECT_EQ(Files("ErrRecAv"), (QStringList{"avc0002_12345678_L.txt", "avc0002_12345678_L.txt.rej"}));
    EXPECT_EQ(db_->Connection().Execute("select count(*) from averbacao")[0].ToInt64(), 1);
    const QStringList lines = mirror_->Lines();
    const QStringList order = {"Iniciando Importação ...", "Encontrado 2 para importar.", "Importando avc0001",
                               "Importando avc0002", "Erro ao importar as averbações. Verifique o arquivo de log.",
                               "Importação Finalizada..."};
    qsizetype at = 0;
    for (const QString& step : order) {
        // A list search with an expression must match the whole line, hence the .* on both sides.
        // The step is escaped because its dots would otherwise match any character.
        const qsizetype found = lines.indexOf(QRegularExpression(".*" + QRegularExpression::escape(step) + ".*"), at);
        EXPECT_GE(found, at) << step.toStdString();
        // Each search starts at the line of the step before, which checks the order. A missing
        // step gives -1, and the maximum keeps the position for the next one.
        at = std::max(at, found);
    }
    EXPECT_EQ(Alerts(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImportDriverDb, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
