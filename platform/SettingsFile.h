#pragma once
// The one routine through which the suite writes its settings files (mervan.ini,
// proxy.ini, jexwcli.cnf and any other that a program rewrites while others may read it or
// write it too). Safe with several writers and readers at once, in one process or many:
//
//  1. an exclusive lock is taken on ".<file>.lock" beside the file (flock; the lock file
//     stays, so that every writer locks the same one; a writer that dies releases it);
//  2. the current content is read (none when the file is missing) and handed to the
//     caller's change, which gives the new content: a read, change and write of one key
//     never loses another writer's key;
//  3. the new content goes to a temporary file of a unique name in the same folder
//     (".<file>.<process>.<random>.tmp"), is flushed to the disk and given the existing
//     file's mode, owner and group (owner and group as far as the account may: the group
//     alone when the owner cannot be kept); a new file gets newFileMode, owner-only unless
//     the caller says otherwise;
//  4. the temporary file is renamed over the file in one step, and the folder flushed.
//
// A reader that opens the file at any moment gets the old or the new content whole, never
// an empty or a partial file. Temporary files that a writer which died left behind are
// removed by the next write. The lock and temporary files are hidden ("." first), so that
// listings of the folder never take them for files of the suite. A relative path is under
// the program folder (ResolveAppPath).

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

struct FileResult {
    bool ok = true;
    int number = 0;  // the system's error number when not ok
    QString text;    // the system's text, with what failed
};

struct SettingsFileOptions {
    unsigned newFileMode = 0600;
    // How long a writer waits for another one to finish before it gives up.
    int lockWaitMs = 10000;
};

// The new content, given the current one (std::nullopt when the file does not exist). An
// exception it throws leaves the file as it was and reaches the caller of
// UpdateSettingsFile (the lock released).
using SettingsChange = std::function<QByteArray(const std::optional<QByteArray>& current)>;

FileResult UpdateSettingsFile(const QString& path, const SettingsChange& change,
                                   const SettingsFileOptions& options = {});

// The text of a settings file: Windows-1252, as the suite writes them. A file that an
// editor saved with a UTF-8 byte-order mark is read without the mark, as UTF-8 (as
// Windows-1252 when it is no valid UTF-8), so that its first key is still found.
QString DecodeSettingsText(const QByteArray& bytes);

// The file's whole content, read as a reader of a settings file does (no lock: a writer
// replaces the file in one step); std::nullopt when the file does not exist, and when it
// cannot be read (*failure then tells why).
std::optional<QByteArray> ReadSettingsFile(const QString& path, FileResult* failure);

// The file's whole new content.
FileResult WriteSettingsFile(const QString& path, const QByteArray& content,
                                  const SettingsFileOptions& options = {});

} // namespace platform
