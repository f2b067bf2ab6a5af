// mervan-demo-setup on a fresh installed database of each kind: the installation it leaves
// is one MervanWin opens with the endorsement module on and its version recorded, and one
// whose scheduler finds programme 000001 with the connection and the export and the file
// selected for the partner. The partner's endorsement file it writes holds documents that
// the endorsement search's proposed period (the month before today's) shows.
#include "Cp1252.h"
#include "EndorsementFile.h"
#include "InstalledProgramFolder.h"
#include "SchemaUpgrade.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Kind = dbtest::InstalledDb::Kind;

class DemoSetupTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        folder_ = std::make_unique<dbtest::InstalledProgramFolder>(GetParam());
    }
    QStringList Rows(const QString& sql) {
        QStringList rows;
        for (db::Recordset rs = folder_->Db().Execute(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i) cells << rs[i].ToString().trimmed();
            rows << cells.join('|');
        }
        return rows;
    }
    std::unique_ptr<dbtest::InstalledProgramFolder> folder_;
};

TEST_P(DemoSetupTest, LeavesAnInstallationWithTheEndorsementModuleAndTheProgramme) {
    const QString file = folder_->Home().File("pedido.txt");
    folder_->Home().Write("pedido.txt", "Pedido de coleta 0001\r\n");
    auto setup = dbtest::StartProgram("mervan-demo-setup", folder_->Home().Path(),
                                      {"40001234", "40005678", "10:30", file});
    ASSERT_TRUE(setup->waitForFinished(60000));
    ASSERT_EQ(setup->exitCode(), 0) << setup->readAllStandardError().toStdString();

    // One parameters row: the module MervanWin shows "Averbações" for, and the version the
    // scheduler's start-up logs after "Versão Mervan:".
    EXPECT_EQ(Rows("select pa_averba, pa_versao, pa_serie from parametros"),
              QStringList{"S|" + schema::VersionDigits() + "|DEMO0001"});
    EXPECT_EQ(Rows("select pg_cd_operacao from tabprogramacao where pg_cd_prog = '000001' order by pg_cd_operacao"),
              QStringList({"001", "050"}));
    EXPECT_EQ(Rows("select hr_hora from tabhorario where hr_cd_prog = '000001'"), QStringList{"10:30"});
    EXPECT_EQ(Rows("select sl_arquivo, sl_status from selecionados"), QStringList{file + "|PRONTOS"});
    EXPECT_EQ(Rows("select se_cxpostal from destinos_selecionados"), QStringList{"40005678"});
}

TEST(DemoEndorsementFile, ItsDocumentsFallInTheMonthTheSearchProposes) {
    testsupport::TempAppFolder home;
    auto setup = dbtest::StartProgram("mervan-demo-setup", home.Path(), {"--endorsement-file", home.File("avc0001.txt")});
    ASSERT_TRUE(setup->waitForFinished(60000));
    ASSERT_EQ(setup->exitCode(), 0) << setup->readAllStandardError().toStdString();
    const avfile::ReadResult file =
        avfile::ReadFile(avfile::FileKind::National, platform::FromCp1252(home.Read("avc0001.txt")));
    ASSERT_TRUE(file.refusals.isEmpty()) << file.refusals.first().Text().toStdString();
    const QDate today = QDate::currentDate();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1), last = first.addMonths(1).addDays(-1);
    int documents = 0;
    for (const avfile::Record& r : file.records) {
        if (r.type != "02") continue;
        ++documents;
        for (const char* column : {"av_dt_emb", "av_data_emissao"}) {
            const QDate d = r.Get(column).ToDateTime().date();
            EXPECT_TRUE(d >= first && d <= last) << column << " " << d.toString("dd/MM/yyyy").toStdString();
        }
    }
    EXPECT_EQ(documents, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DemoSetupTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
