#include "InterchangeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cnvdoc;

TEST(InterchangeFile, PassesOfOneSecondGetNumberedNames) {
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QDateTime stamp(QDate(2024, 3, 15), QTime(10, 20, 30));
    QStringList finals;
    for (int i = 0; i < 3; ++i) {
        InterchangeFile f;
        f.Open(folder, stamp);
        EXPECT_EQ(f.TempName(), folder + "20240315_102030.tmp");
        f.WriteOutputLine(QString::fromUtf8("ação"));
        finals << f.Close();
    }
    EXPECT_EQ(finals, (QStringList{folder + "20240315_102030.dat", folder + "20240315_1020301.dat",
                                   folder + "20240315_1020302.dat"}));
    QFile first(finals[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("a\xe7\xe3o\r\n"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files).isEmpty());

    InterchangeFile discarded;
    discarded.Open(folder, stamp);
    discarded.WriteOutputLine("000");
    discarded.Discard();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}
