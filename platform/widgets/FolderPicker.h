#pragma once
// The folder picker: asks the user for a folder and gives its path, or nothing when the
// user cancelled. Like MsgBox it goes through one process-wide handler, which tests replace
// (ScriptedFolderPicker) so that no test opens a real dialog. With no display the default
// handler answers "cancelled".

#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>

namespace platform {

struct FolderPickerRequest {
    QString title;
    QString startFolder;
    QWidget* parent = nullptr;  // the window asking (owner of a picker window)
};

using FolderPickerHandler = std::function<std::optional<QString>(const FolderPickerRequest&)>;

std::optional<QString> PickFolder(QWidget* parent, const QString& title, const QString& startFolder = QString());

// Replaces the handler; returns the one it replaced. An empty handler restores the default.
FolderPickerHandler SetFolderPickerHandler(FolderPickerHandler handler);

// Answers the pickers shown while it lives from a script (a path, or std::nullopt for
// "cancelled"; unscripted pickers are cancelled) and records what they asked.
class ScriptedFolderPicker {
public:
    ScriptedFolderPicker();
    ~ScriptedFolderPicker();
    ScriptedFolderPicker(const ScriptedFolderPicker&) = delete;
    ScriptedFolderPicker& operator=(const ScriptedFolderPicker&) = delete;

    void Answer(std::optional<QString> answer) { answers_.push_back(std::move(answer)); }
    const QList<FolderPickerRequest>& Shown() const { return shown_; }

private:
    std::deque<std::optional<QString>> answers_;
    QList<FolderPickerRequest> shown_;
    FolderPickerHandler previous_;
};

} // namespace platform
