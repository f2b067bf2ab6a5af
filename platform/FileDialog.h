#pragma once
// The save dialog of the suite's interactive runs, through one process-wide handler, as
// message boxes go: a windowed program installs the window handler (platform/widgets), the
// tests install one that answers from a script, and with neither (no display, unattended)
// the dialog counts as cancelled.

#include <QString>
#include <functional>
#include <optional>

namespace platform {

struct SaveFileRequest {
    QString title;
    QString fileName;          // the proposed name
    QString filter;            // "*.csv"
    QString defaultExtension;  // ".csv": added to a chosen name without one
    QString initialFolder;     // empty: the user's documents folder
};

// The chosen path, or std::nullopt when the dialog was cancelled.
using SaveFileHandler = std::function<std::optional<QString>(const SaveFileRequest&)>;

std::optional<QString> SaveFileDialog(const SaveFileRequest& request);
// Replaces the handler; returns the one it replaced. An empty handler restores the default.
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler);

} // namespace platform
