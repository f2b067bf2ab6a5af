/*
 * Keeps one save-dialog handler in a function-local static, which SaveFileDialog calls and
 * SetSaveFileHandler swaps, handing back the old one so a caller can restore it.
 */
#include "FileDialog.h"

namespace platform {

namespace {
SaveFileHandler& Handler() {
    static SaveFileHandler handler;
    return handler;
}
} // namespace

std::optional<QString> SaveFileDialog(const SaveFileRequest& request) {
    if (!Handler()) return std::nullopt;
    return Handler()(request);
}

SaveFileHandler SetSaveFileHandler(SaveFileHandler handler) {
    SaveFileHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

} // namespace platform
