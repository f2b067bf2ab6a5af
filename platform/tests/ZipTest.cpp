#include "TestSupport.h"
#include "Zip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct ToolRun {
    int code = -1;
    QByteArray out;
};

ToolRun Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return ToolRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

// Entry names and general-purpose flags from the archive's central directory.
QList<QPair<QByteArray, quint16>> CentralEntries(const QByteArray& zip) {
    QList<QPair<QByteArray, quint16>> out;
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0 && at + 46 <= zip.size(); at = zip.indexOf("PK\x01\x02", at + 4)) {
        const uchar* h = reinterpret_cast<const uchar*>(zip.constData() + at);
        const quint16 flags = qFromLittleEndian<quint16>(h + 8);
        const quint16 nameLen = qFromLittleEndian<quint16>(h + 28);
        out.append({zip.mid(at + 46, nameLen), flags});
    }
    return out;
}

QByteArray Text(int lines, const char* word) {
    QByteArray b;
    for (int i = 0; i < lines; ++i) b += QByteArray(word) + ' ' + QByteArray::number(i * 7919 % 10007) + "\r\n";
    return b;
}

} // namespace

TEST(Zip, PacksUnderBareNamesWithTheUtf8FlagOnlyForNonAsciiNamesAndPassesUnzip) {
    testsupport::TempAppFolder home;
    QDir().mkpath(home.File("a/b"));
    home.Write("a/b/plain.txt", Text(20000, "linha"));
    home.Write(QString::fromUtf8("a/relatório ção.txt"), Text(10, "acentuação"));
    home.Write("a/empty.dat", {});
    const QString archive = home.File("out.zip");
    const ZipStatus s = ZipFiles(archive, QStringList{home.File("a/b/plain.txt"), home.File(QString::fromUtf8("a/relatório ção.txt")),
                                                      home.File("a/empty.dat")});
    ASSERT_TRUE(s.Ok()) << s.text.toStdString();

    const ToolRun t = Tool("unzip", {"-t", archive});
    EXPECT_EQ(t.code, 0) << t.out.toStdString();
    EXPECT_TRUE(TestZip(archive).Ok());

    const auto entries = CentralEntries(home.Read("out.zip"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].first, QByteArray("plain.txt"));
    EXPECT_EQ(entries[0].second & 0x0800, 0);
    EXPECT_EQ(entries[1].first, QString::fromUtf8("relatório ção.txt").toUtf8());
    EXPECT_NE(entries[1].second & 0x0800, 0);
    EXPECT_EQ(ZipEntryNames(archive), (QStringList{"plain.txt", QString::fromUtf8("relatório ção.txt"), "empty.dat"}));

    // Deflated, and the content comes back byte for byte.
    EXPECT_LT(QFileInfo(archive).size(), Text(20000, "linha").size() / 2);
    EXPECT_EQ(Tool("unzip", {"-p", archive, "plain.txt"}).out, Text(20000, "linha"));

    // A given entry name replaces the file's own.
    ASSERT_TRUE(ZipFiles(home.File("named.zip"), QList<ZipInput>{{home.File("a/empty.dat"), "diag.log"}}).Ok());
    EXPECT_EQ(ZipEntryNames(home.File("named.zip")), QStringList{"diag.log"});
}

TEST(Zip, RefusalsLeaveNoArchive) {
    testsupport::TempAppFolder home;
    QDir().mkpath(home.File("d"));
    home.Write("x.txt", "x");
    home.Write("d/x.txt", "y");
    home.Write("old.zip", "old");
    struct Case {
        const char* what;
        QString archive;
        QList<ZipInput> files;
    };
    const QList<Case> cases = {
        {"nothing to pack", home.File("none.zip"), {}},
        {"missing file", home.File("missing.zip"), {{home.File("nope.txt"), {}}}},
        {"a folder is no file", home.File("folder.zip"), {{home.File("d"), {}}}},
        {"two entries of one name", home.File("twice.zip"), {{home.File("x.txt"), {}}, {home.File("d/x.txt"), {}}}},
        {"a folder part in the name", home.File("sub.zip"), {{home.File("x.txt"), "d/x.txt"}}},
        {"the archive exists", home.File("old.zip"), {{home.File("x.txt"), {}}}},
    };
    for (const Case& c : cases) {
        const ZipStatus s = ZipFiles(c.archive, c.files);
        EXPECT_FALSE(s.Ok()) << c.what;
        EXPECT_FALSE(s.text.isEmpty()) << c.what;
        if (c.archive != home.File("old.zip")) {
            EXPECT_FALSE(QFile::exists(c.archive)) << c.what;
        }
    }
    EXPECT_EQ(ZipFiles(home.File("none.zip"), QStringList{}).code, kZipNothingToDo);
    EXPECT_EQ(home.Read("old.zip"), QByteArray("old"));
}

TEST(Zip, TestReadsEveryEntryAgainstItsCrc) {
    testsupport::TempAppFolder home;
    const QByteArray content = Text(500, "dados");
    home.Write("a.txt", content);
    home.Write("b.txt", "segundo");
    // A stored archive (zip -0), so that one flipped byte of data reaches the CRC check.
    ASSERT_EQ(Tool("zip", {"-q", "-0", "-j", home.File("stored.zip"), home.File("a.txt"), home.File("b.txt")}).code, 0);
    EXPECT_TRUE(TestZip(home.File("stored.zip")).Ok());

    QByteArray bytes = home.Read("stored.zip");
    const qsizetype at = bytes.indexOf("dados 7919");
    ASSERT_GT(at, 0);
    bytes[at] = 'D';
    home.Write("crc.zip", bytes);
    const ZipStatus crc = TestZip(home.File("crc.zip"));
    EXPECT_FALSE(crc.Ok());
    EXPECT_TRUE(crc.text.startsWith("a.txt")) << crc.text.toStdString();

    // Our own deflated archive, cut short.
    ASSERT_TRUE(ZipFiles(home.File("deflated.zip"), QStringList{home.File("a.txt"), home.File("b.txt")}).Ok());
    const QByteArray whole = home.Read("deflated.zip");
    home.Write("cut.zip", whole.left(whole.size() / 2));
    EXPECT_FALSE(TestZip(home.File("cut.zip")).Ok());
    EXPECT_FALSE(TestZip(home.File("missing.zip")).Ok());
}
