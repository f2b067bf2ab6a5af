// main() of every core test executable: a QCoreApplication (no widgets: a window made by a
// headless library stops the test at once), then the tests. A test that takes no program
// folder of its own (testsupport::TempAppFolder) gets this run's throw-away one, never the
// build tree beside the executable.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (!qEnvironmentVariableIsSet("MERVAN_HOME")) qputenv("MERVAN_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
