// main() of every window test executable: a QApplication on the offscreen platform (unless
// the caller chose another), then the tests. A test that takes no program folder of its own
// (testsupport::TempAppFolder) gets this run's throw-away one, never the build tree beside
// the executable.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (!qEnvironmentVariableIsSet("MERVAN_HOME")) qputenv("MERVAN_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
