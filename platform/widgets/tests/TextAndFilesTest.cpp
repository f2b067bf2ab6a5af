/*
 * Tests the text box and the file, folder and drive lists against real files in temporary folders,
 * which vanish with their QTemporaryDir. The drive list is the exception: it gets a mount table
 * written in the test, so the result does not depend on the machine. Failures are checked by error
 * number through ErrorNumberOf, followed in places by a look at the control to see that its state
 * stayed as it was. The folder view is tested while shown, waiting on conditions because its rows
 * arrive through the event loop.
 */
#include "FileLists.h"
#include "NumberedError.h"
#include "RichTextBox.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// A failed ASSERT leaves only this helper, not the calling test, which goes on with the failure
// recorded. The file is closed when f goes out of scope, so the bytes are there for the next
// reader.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
using testsupport::PdfText;
// Gives 0 when fn throws nothing, so an expected number also proves that the error was raised.
// Exceptions of other types pass through to the test.
long ErrorNumberOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const NumberedError& e) {
        return e.Number();
    }
    return 0;
}
} // namespace

TEST(RichTextBox, LoadsRtfThroughUnrtfPlainTextAsItIsAndPrints) {
    QTemporaryDir dir;
    const QString rtf = dir.filePath("nomearquivo.rtf");
    // The space after a control word such as \b0 ends that word and is not text, hence the two
    // spaces before "do". The \'e9 forms are bytes in code page 1252: e9 is é, e7 e3 is çã.
    Write(rtf, "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Ajuda do sistema: \\b nome\\b0  do arquivo "
               "\\'e9 v\\'e1lido\\par Linha 2 a\\'e7\\'e3o\\par}");
    RichTextBox box;
    box.LoadFile(rtf);
    EXPECT_TRUE(box.Text().contains("Ajuda do sistema: nome do arquivo é válido")) << box.Text().toStdString();
    EXPECT_TRUE(box.Text().contains("Linha 2 ação"));
    EXPECT_TRUE(box.toHtml().contains("font-weight:700") || box.toHtml().contains("font-weight:600"));
    // Printed to a PDF, the text is there.
    const QString pdf = dir.filePath("ajuda.pdf");
    {
        // The inner block destroys the writer before PdfText opens the file, so that the PDF is
        // finished and closed by then.
        QPdfWriter writer(pdf);
        box.SelPrint(&writer);
    }
    EXPECT_TRUE(PdfText(pdf).contains("Linha 2 ação")) << PdfText(pdf).toStdString();
    // A plain text file (a log) is shown as it is, in Windows-1252.
    const QString log = dir.filePath("log.txt");
    // Has {\rtf inside the line but not at the start of the file, and must still be taken as plain
    // text. Byte e3 becomes ã and each CR LF one LF.
    Write(log, "linha 1 {\\rtf n\xe3o}\r\nlinha 2\r\n");
    box.LoadFile(log);
    EXPECT_EQ(box.Text(), "linha 1 {\\rtf não}\nlinha 2\n");
    box.LoadFile(rtf, rtfText);  // as text, the RTF codes show
    EXPECT_TRUE(box.Text().startsWith("{\\rtf1"));
    // A missing file or a folder: the control's error, the box unchanged.
    EXPECT_EQ(ErrorNumberOf([&] { box.LoadFile(dir.filePath("nada.rtf")); }), 53);
    // The box still holds the RTF source from the load as text, so the check after this one shows
    // that neither failed load replaced it.
    EXPECT_EQ(ErrorNumberOf([&] { box.LoadFile(dir.path()); }), 53);
    EXPECT_TRUE(box.Text().startsWith("{\\rtf1"));
}

TEST(FileLists, DrivesFromTheMountTableAndFilesByPattern) {
    // The table writes a space in a path as \040. Parsing keeps all eight entries, the repeated
    // one included; DriveRoots then leaves out proc, sysfs, tmpfs and cgroup2 and names the
    // repeated mount point once, which leaves three.
    const QByteArray table =
        "/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\n"
        "/dev/sdb1 /mnt/dados\\040novos xfs rw 0 0\ntmpfs /run tmpfs rw 0 0\n"
        "server:/export /srv/nfs nfs4 rw 0 0\ncgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n/dev/sdb1 /mnt/dados\\040novos xfs rw 0 0\n";
    const QList<MountEntry> mounts = ParseMountTable(table);
    ASSERT_EQ(mounts.size(), 8);
    EXPECT_EQ(mounts[3].mountPoint, "/mnt/dados novos");
    EXPECT_EQ(DriveRoots(mounts), (QStringList{"/", "/mnt/dados novos", "/srv/nfs"}));
    DriveList drives;
    drives.SetMounts(mounts);
    EXPECT_EQ(drives.count(), 3);
    EXPECT_EQ(drives.Drive(), "/");
    // Set up after SetMounts, so it counts only what the refused SetDrive emits: nothing.
    QSignalSpy changed(&drives, &DriveList::Change);
    EXPECT_EQ(ErrorNumberOf([&] { drives.SetDrive("/mnt/nao-existe"); }), 68);
    EXPECT_EQ(drives.Drive(), "/");
    EXPECT_EQ(changed.size(), 0);

    QTemporaryDir dir;
    for (const char* name : {"b.sql", "A.SQL", "c.txt", "Recebe01.sql"}) Write(dir.filePath(name), "x");
    QDir(dir.path()).mkdir("sub");
    FileList files;
    files.SetPattern("*.sql");
    files.SetPath(dir.path());
    QStringList listed;
    for (int i = 0; i < files.ListCount(); ++i) listed << files.List(i);
    // Patterns match without regard to case, as on the installations' file systems.
    EXPECT_EQ(listed, (QStringList{"A.SQL", "b.sql", "Recebe01.sql"}));
    // A semicolon separates patterns, and a file needs to match just one of them: c.txt is the
    // single hit. The list follows the new pattern without another SetPath.
    files.SetPattern("*.txt;*.log");
    EXPECT_EQ(files.ListCount(), 1);
    files.SetPattern("*.*");
    // The four files written above; the folder "sub" is not counted.
    EXPECT_EQ(files.ListCount(), 4);
    EXPECT_EQ(files.List(0), "A.SQL");
    files.SetFileName("c.txt");
    EXPECT_EQ(files.FileName(), "c.txt");

    DirList folders;
    QSignalSpy moved(&folders, &DirList::Change);
    folders.SetPath(dir.filePath("sub"));
    EXPECT_EQ(folders.Path(), QDir(dir.filePath("sub")).absolutePath());
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { folders.SetPath(dir.filePath("nada")); }), 76);
}

// Folders made beside the chosen one while the list is shown (other programs work in the
// same parent folder) leave the chosen folder wholly in view.
TEST(DirListView, TheChosenFolderStaysInViewWhenFoldersAppearAboveIt) {
    QTemporaryDir dir;
    for (int i = 0; i < 12; ++i) QDir(dir.path()).mkdir(QStringLiteral("m%1").arg(i, 2, 10, QChar('0')));
    QDir(dir.path()).mkdir("zz");
    DirList folders;
    folders.resize(200, 180);
    folders.show();
    folders.SetPath(dir.filePath("zz"));
    const auto wholly = [&] {
        // An index that is not laid out gives an invalid rectangle, which counts as not in view.
        // Both edges are tested, so a row cut off at the bottom fails too.
        const QRect r = folders.visualRect(folders.currentIndex());
        return r.isValid() && r.top() >= 0 && r.bottom() <= folders.viewport()->rect().bottom();
    };
    ASSERT_TRUE(QTest::qWaitFor(wholly, 5000));
    const QModelIndex parent = folders.currentIndex().parent();
    // Names starting with "a" sort before the twelve "m" folders, moving "zz" from row 12 to row
    // 24 of 25.
    for (int i = 0; i < 12; ++i) QDir(dir.path()).mkdir(QStringLiteral("a%1").arg(i, 2, 10, QChar('0')));
    // The new rows, and the sort that puts them above the chosen folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders.currentIndex().row() == 24; }, 10000));
    EXPECT_EQ(folders.model()->rowCount(parent), 25);
    // Checked at once, without waiting: by the time the row number is 24 the view must already
    // have scrolled to follow it.
    EXPECT_TRUE(wholly()) << folders.visualRect(folders.currentIndex()).top();
}
