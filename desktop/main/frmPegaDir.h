#pragma once
// The folder chooser: a drive list Drive1 (the drives the window layer lists), a folder
// tree Dir1, OK and Cancel, shown modally. OK closes it with the folder chosen in Dir1;
// Cancel closes it with nothing. The caller writes the path into its own box:
//
//     if (const auto path = platform::PickFolder(this, caption, txDest->text()))
//         txDest->setText(*path);
//
// With a display MervanWin makes this window platform::PickFolder's handler
// (UseFolderChooser), so tests answer it with platform::ScriptedFolderPicker. A drive that
// cannot be read gives "O drive não está pronto. Insira o diskete no drive." and the drive
// list returns to the drive of the folder shown.

#include "FileLists.h"
#include "Form.h"

#include <QPushButton>
#include <optional>

namespace mainwin {

class frmPegaDir : public platform::Form {
    Q_OBJECT
public:
    explicit frmPegaDir(QWidget* parent = nullptr);

    platform::DriveList* Drive1 = nullptr;
    platform::DirList* Dir1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // The folder chosen with OK; nothing after Cancel (or before either).
    std::optional<QString> Chosen() const { return chosen_; }
    // Starts in this folder (and on its drive); an absent folder keeps the current one.
    void StartIn(const QString& folder);

    void Drive1_Change();
    void cmdOk_Click();
    void cmdCancelar_Click();

private:
    // The drive of the list that holds the folder (the longest root that contains it).
    QString DriveOf(const QString& folder) const;
    std::optional<QString> chosen_;
};

// The message of a drive that cannot be read.
QString DriveNotReadyMessage();

// Shows the chooser modally above owner, titled caption (when not empty), starting in
// start; the chosen folder or nothing.
std::optional<QString> ChooseFolder(QWidget* owner, const QString& caption, const QString& start);

// Makes the chooser platform::PickFolder's handler while there is a display (MervanWin's
// start-up calls it once); without one the window layer's default stays.
void UseFolderChooser();

} // namespace mainwin
