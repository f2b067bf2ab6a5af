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

} // namespace platform
