#pragma once
// The deletion of old files of one folder, as the scheduler's upkeep and the document
// converter's clean-up do it.

#include <QDate>
#include <QString>
#include <functional>

namespace cnv {

// Deletes the folder's plain files that match the pattern (the listing rules of the
// original platform: letter case ignored, "*" and "?") and whose last-modified day lies
// before today minus `days`; a file of the limit day stays. Nothing happens when the
// folder does not exist. A file that cannot be deleted raises AppError to the caller.
// `today` is for tests; an invalid date means the current date. A file for which `keep`
// (when given) is true stays whatever its age.
void DeleteFilesOlderThan(int days, const QString& folder, const QString& pattern,
                          const QDate& today = QDate(),
                          const std::function<bool(const QString& path)>& keep = {});

} // namespace cnv
