/*
 * Keeps one handler for the whole process and sends every folder request through it. PickFolder
 * holds the caller's window in g_parent while the handler runs, because DefaultPicker reads the
 * dialog's owner from there. A ScriptedFolderPicker puts its own handler in when built and puts
 * the former one back when destroyed, so nested ones must end in reverse order.
 */
#include "FolderPicker.h"

#include "WindowMsgBoxes.h"

#include <QFileDialog>
#include <QGuiApplication>

namespace platform {

namespace {
QWidget* g_parent = nullptr;

std::optional<QString> DefaultPicker(const FolderPickerRequest& r) {
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") return std::nullopt;
    // Without a window named by the caller, the one the user is in owns the dialog.
    const QString path = QFileDialog::getExistingDirectory(g_parent ? g_parent : MsgBoxOwner(), r.title, r.startFolder);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

FolderPickerHandler& Handler() {
    static FolderPickerHandler handler = DefaultPicker;
    return handler;
}
} // namespace

std::optional<QString> PickFolder(QWidget* parent, const QString& title, const QString& startFolder) {
    g_parent = parent;
    const auto answer = Handler()({title, startFolder, parent});
    g_parent = nullptr;
    return answer;
}

FolderPickerHandler SetFolderPickerHandler(FolderPickerHandler handler) {
    FolderPickerHandler previous = Handler();
    Handler() = handler ? std::move(handler) : FolderPickerHandler(DefaultPicker);
    return previous;
}

ScriptedFolderPicker::ScriptedFolderPicker() {
    previous_ = SetFolderPickerHandler([this](const FolderPickerRequest& r) -> std::optional<QString> {
        shown_.append(r);
        // An empty script and a scripted std::nullopt both mean cancelled, but the scripted one is
        // also used up, so the next picker gets the answer after it.
        if (answers_.empty() || !answers_.front()) {
            if (!answers_.empty()) answers_.pop_front();
            return std::nullopt;
        }
        const QString path = *answers_.front();
        answers_.pop_front();
        return path;
    });
}

ScriptedFolderPicker::~ScriptedFolderPicker() { SetFolderPickerHandler(previous_); }

} // namespace platform
