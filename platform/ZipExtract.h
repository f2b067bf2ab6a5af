#pragma once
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

#include <QString>
#include <QStringList>

namespace platform {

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
