#pragma once
// File moves that never replace what is already there: a report, an archive or a received
// file that lands under a name in use fails (or takes another name), it never overwrites.

#include <QString>

namespace platform {

// Renames `from` to `to` in one step, failing when `to` exists (Linux renameat2 with
// RENAME_NOREPLACE; where the file system cannot do that, a hard link and an unlink, which
// fail the same way). False with the system's text in *error.
bool RenameNoReplace(const QString& from, const QString& to, QString* error = nullptr);

// Moves `from` to `to` without replacing `to`: a rename when both lie on one file system;
// across file systems a copy under a hidden temporary name beside `to`, flushed to disk,
// renamed to `to` without replacing, then `from` deleted. Nothing is left half-written
// under `to`. False with the reason in *error (`from` then stays where it was).
bool MoveNoReplace(const QString& from, const QString& to, QString* error = nullptr);

} // namespace platform
