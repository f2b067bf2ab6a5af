#include "FileDialogs.h"

#include "FileDialog.h"
#include "WindowMsgBoxes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

void InstallSaveFileWindow() {
    SetSaveFileHandler([](const SaveFileRequest& r) -> std::optional<QString> {
        // Owned by the window the user is in, as a message box is: centred on it, modal to
        // it and drawn as its dialog.
        QFileDialog dialog(MsgBoxOwner(), r.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(r.filter);
        QString suffix = r.defaultExtension;
        if (suffix.startsWith('.')) suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
        dialog.setDirectory(r.initialFolder.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                : r.initialFolder);
        dialog.selectFile(r.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first();
    });
}

} // namespace platform
