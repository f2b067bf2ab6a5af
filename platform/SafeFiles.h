#pragma once
// File moves that never replace what is already there: a report, an archive or a received
// file that lands under a name in use fails (or takes another name), it never overwrites.

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Renames `from` to `to` in one step, failing when `to` exists (Linux renameat2 with
// RENAME_NOREPLACE; where the file system cannot do that, a hard link and an unlink, which
// fail the same way). False with the system's text in *error.
bool RenameNoReplace(const QString& from, const QString& to, QString* error = nullptr);

// Copies `from` to a new file `to`, read and written in pieces; fails when `to` exists (it
// is left as it was). Not flushed to the disk: for scratch copies. A copy that fails half
// way is removed. False with the reason in *error.
bool CopyFileNoReplace(const QString& from, const QString& to, QString* error = nullptr);

// Moves `from` to `to` without replacing `to`: a rename when both lie on one file system;
// across file systems a copy under a hidden temporary name beside `to`, flushed to disk,
// renamed to `to` without replacing, then `from` deleted. Nothing is left half-written
// under `to`. False with the reason in *error (`from` then stays where it was).
bool MoveNoReplace(const QString& from, const QString& to, QString* error = nullptr);

// Copies `from` over `to` so that `to` is only ever seen whole: the bytes go to a hidden
// temporary file beside `to`, are flushed to the disk and renamed over `to` in one step
// (an existing `to` is replaced). A failed copy leaves `to` as it was and no temporary
// file. False with the reason in *error.
bool CopyFileReplacing(const QString& from, const QString& to, QString* error = nullptr);

// How WriteFileDurably places the new content.
enum class DurableWrite {
    Replace,    // an existing file is replaced in one step
    NoReplace,  // an existing file makes the write fail (the file is left as it was)
};

// Writes `content` to `path` so that a crash at any moment leaves either no file (or the
// old one) or the whole new one: the bytes go to a hidden temporary file beside it
// (".<name>.XXXXXX"), are flushed to the disk, get `mode`, are renamed to `path` in one
// step (never replacing with NoReplace) and the folder is flushed. False with the reason
// in *error; the temporary file is removed then.
bool WriteFileDurably(const QString& path, const QByteArray& content, DurableWrite how,
                      unsigned mode = 0644, QString* error = nullptr);

// Flushes a folder's entries (a rename or a new file in it) to the disk.
void SyncFolder(const QString& folder);

// Flushes an open file's bytes to the disk; false when the system refused.
bool SyncFile(int fd);

// Starts writing `size` bytes of an open file from `from` to the disk without waiting for
// them, so that a later SyncFile of a file written piece by piece has little left to wait for.
void StartSyncRange(int fd, qint64 from, qint64 size);

// The first name that `taken` says is free, trying `first` and then `candidate(n)` for
// n = 1, 2, ... up to `limit`; an empty text when none is free.
QString NextFreeName(const QString& first, const std::function<QString(int)>& candidate,
                     const std::function<bool(const QString&)>& taken, int limit = 9999);

} // namespace platform
