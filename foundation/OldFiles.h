#pragma once
// The deletion of old files of one folder, for the scheduler's clean-ups and the
// converters' temporary files alike.
//
// A clean-up stays inside its folder: the folder is opened once (a folder that is itself a
// link is followed to the folder it names), and then only the regular files directly in it
// are deleted, each by its name relative to the opened folder. Entries that are links,
// sub-folders, devices or hidden files are left alone and never followed; no name comes
// from anywhere but the folder's own listing. Names match the pattern as GetDirList
// matches it (letter case ignored, "*" and "?", a final ".*" also matching names without
// a dot). "Today" is the date of platform::Now().

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// True for a file (by its path) that must stay whatever its age.
using KeepFile = std::function<bool(const QString& path)>;

// What a file that cannot be deleted does: raise AppError (75, "Erro de caminho/arquivo: "
// + path + ...) to the caller, or stay while the others go.
enum class OnDeleteFailure { Raise, Skip };

// Deletes the matching files whose last-modified time is before `limit`; gives how many
// went. A relative folder is under the program folder (found without regard to case); a
// folder that does not exist deletes nothing. A file that went meanwhile is no error.
qint64 DeleteFilesModifiedBefore(const QDateTime& limit, const QString& folder, const QString& pattern,
                                 const KeepFile& keep = {}, OnDeleteFailure onFailure = OnDeleteFailure::Raise);

// Deletes every matching file whatever its age.
qint64 DeleteMatchingFiles(const QString& folder, const QString& pattern);

// Deletes the matching files whose last-modified day lies before today minus `days`; a
// file of the limit day stays.
void DeleteFilesOlderThan(int days, const QString& folder, const QString& pattern, const KeepFile& keep = {});
