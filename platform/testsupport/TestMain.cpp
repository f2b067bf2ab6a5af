// main() of every core test executable: a QCoreApplication (no widgets: a window made by a
// headless library stops the test at once), then the tests.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
