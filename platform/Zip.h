#pragma once
// Zip archives on libzip, in place of the compression control the suite was designed on.
//
// Writing: every file is stored under a bare entry name (no folder part), deflated, read
// from disk in pieces while the archive is written (memory stays flat whatever the file
// sizes); a name that is not plain ASCII is stored in UTF-8 with the archive's UTF-8 flag
// set. The archive appears under its name only once it is whole: libzip writes it under a
// temporary name beside it and renames it when done.
//
// Testing: every entry is read to its end and checked against its CRC.
//
// Each operation answers as the control did, 0 on success, here with the reason beside
// the code (libzip's error number; kZipNothingToDo when there was nothing to pack).

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct ZipStatus {
    int code = 0;  // 0: success
    QString text;  // what went wrong, for the caller's log
    bool Ok() const { return code == 0; }
};

// No file was given to pack.
inline constexpr int kZipNothingToDo = -1;

// One file to pack: its path on disk and, when not empty, the bare name to store it
// under (by default the file's own name).
struct ZipInput {
    QString path;
    QString entryName;
};

// Deflate level of a new archive, 1 (fastest) to 9 (smallest); 6 is the usual default.
inline constexpr int kZipDefaultLevel = 6;

// Creates the archive with the files, in the order given. Fails, leaving nothing under
// archivePath, when the archive already exists, a file cannot be read, two entries would
// have one name, or an entry name holds a folder part.
ZipStatus ZipFiles(const QString& archivePath, const QList<ZipInput>& files, int level = kZipDefaultLevel);
ZipStatus ZipFiles(const QString& archivePath, const QStringList& files, int level = kZipDefaultLevel);

// Reads every entry of the archive to its end, checking each against its CRC; a missing,
// truncated or damaged archive is a failure naming the entry.
ZipStatus TestZip(const QString& archivePath);

// The entry names of an archive in their order (empty when it cannot be opened).
QStringList ZipEntryNames(const QString& archivePath);

// Opening received zip packages (libzip). A package comes from outside: nothing an entry
// names may reach outside the folder it is unpacked into, and nothing in it may grow past
// a cap. Entries are unpacked flat, each under its bare name (the text after the last "/"
// or "\"), so "../x", "/etc/x", "C:\x" and "a\..\..\x" all become "x". Folder entries
// (a name ending in "/" or "\", nothing stored) create nothing.
//
// A package is damaged, and nothing of it is unpacked, when
//  - it is no zip archive, or is truncated (no readable central directory);
//  - an entry's bare name is empty, "." or "..", or holds a control character;
//  - an entry is a link or a device (the entry's Unix mode, when it carries one);
//  - two entries' bare names are equal without regard to letter case;
//  - an entry is enciphered, or its bytes do not match its CRC;
//  - its entries would write more than the cap.

enum class ZipOutcome {
    Whole,       // tested, or unpacked, whole
    Damaged,     // see above
    WriteFailed, // a file could not be created or written (nothing of the package is left)
};

struct ZipResult {
    ZipOutcome outcome = ZipOutcome::Whole;
    QString reason;        // what was wrong, for logs (names in it are the entry's)
    QStringList created;   // bare names written, in the archive's order (unpacking only)
    qint64 bytes = 0;      // bytes the entries hold
    bool ok() const { return outcome == ZipOutcome::Whole; }
};

// Reads every entry of the archive against its CRC and checks its names for an unpacking
// into one folder, and that its entries hold at most maxBytes. Writes nothing.
ZipResult TestZipForExtraction(const QString& archive, qint64 maxBytes);

// Tests the archive as above, then writes each entry into `folder` under its bare name,
// created exclusively (an existing name, a link in its place included, fails the
// unpacking) and flushed to the disk; the folder is flushed at the end. At most maxBytes
// are written. On any failure the files this call created are removed again.
ZipResult ExtractZipFlat(const QString& archive, const QString& folder, qint64 maxBytes);

// The bare name of an entry name: the text after its last "/" or "\".
QString ZipBareName(const QString& entryName);


} // namespace platform
