// The endorsement import driver: its log lines, its flags and its one alert per run.
#include "EndorsementImport.h"
#include "ImportDriver.h"
#include "ReceivedFixture.h"

namespace {

class ImportDriver : public ReceivedFolders {};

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

} // namespace
