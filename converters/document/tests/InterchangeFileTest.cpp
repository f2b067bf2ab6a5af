/*
 * Follows an interchange file through a real temporary folder: opened under a temporary name built
 * from folder, second and process number, filled, completed, then finished under a final .dat name
 * or discarded. Complete comes before Finish, which returns the name it settled on. The hold on
 * the temporary name, which tells a live run's file from a dead one's, is checked too, as is a
 * disk error injected through the fault hook.
 */
#include "AppError.h"
#include "ExclusiveFile.h"
#include "FaultPoint.h"
#include "InterchangeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace cnvdoc;

TEST(InterchangeFile, PassesOfOneSecondGetNumberedNamesAndNeverReplaceAFile) {
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QDateTime stamp(QDate(2024, 3, 15), QTime(10, 20, 30));
    // A file of another run that finished in the same second holds the second name.
    QFile other(folder + "20240315_1020301.dat");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("theirs");
    other.close();
    QStringList finals;
    for (int pid : {4101, 4102, 4103}) {
        InterchangeFile f;
        f.Open(TempFileName(folder, stamp, pid));
        EXPECT_EQ(f.TempName(), folder + "20240315_102030_" + QString::number(pid) + ".tmp");
        f.WriteOutputLine(QString::fromUtf8("ação"));
        f.Complete();
        finals << f.Finish();
    }
    // The process number is not part of a final name, so all three passes want the same stem. The
    // first gets it bare; the second finds both that and the 1 taken and gets 2; the third gets 3.
    EXPECT_EQ(finals, (QStringList{folder + "20240315_102030.dat", folder + "20240315_1020302.dat",
                                   folder + "20240315_1020303.dat"}));
    QFile first(finals[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // Text goes out one byte per character: ç is e7, ã is e3, and the line ends in CR LF.
    EXPECT_EQ(first.readAll(), QByteArray("a\xe7\xe3o\r\n"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("theirs"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files).isEmpty());
    EXPECT_EQ(StemOfTempName(folder + "20240315_102030.tmp"), folder + "20240315_102030");  // the older form

    InterchangeFile discarded;
    discarded.Open(TempFileName(folder, stamp, 4104));
    discarded.WriteOutputLine("000");
    discarded.Discard();
    // The other run's file and the three finished ones; the discarded pass adds nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST(InterchangeFile, ATemporaryFileIsTheRunsOwnWhileItLives) {
    QTemporaryDir dir;
    const QString name = TempFileName(dir.path() + '/', QDateTime::currentDateTime(), 77);
    InterchangeFile live;
    live.Open(name);
    EXPECT_TRUE(cnv::HeldByLiveRun(name));
    cnv::ExclusiveFile second;
    EXPECT_THROW(second.Create(name), AppError);  // never opened, never emptied
    InterchangeFile same;                         // a live run's file is not removed either
    EXPECT_THROW(same.Open(name), AppError);
    EXPECT_TRUE(QFile::exists(name));
    live.Abandon();
    EXPECT_FALSE(cnv::HeldByLiveRun(name));
    InterchangeFile again;  // what a dead run left under the name goes
    EXPECT_NO_THROW(again.Open(name));
}

TEST(InterchangeFile, AFullDiskIsNamedInTheError) {
    QTemporaryDir dir;
    // A nonzero return from the hook is taken as the errno of the failed step. The error is
    // expected from Complete, not from WriteOutputLine, which stands outside the try.
    cnv::SetFaultHook([](const QString& point) { return point == "write" ? ENOSPC : 0; });
    InterchangeFile f;
    f.Open(TempFileName(dir.path() + '/', QDateTime::currentDateTime(), 78));
    f.WriteOutputLine("000");
    try {
        f.Complete();
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 61);
        EXPECT_TRUE(e.Text().startsWith("Disco cheio: No space left on device (")) << e.Text().toStdString();
    }
    // The hook outlives the test body, so it is cleared here; otherwise later writes in this
    // process would meet a full disk too.
    cnv::SetFaultHook({});
}
