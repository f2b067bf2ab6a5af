/*
 * Lets the user pick a folder with a drive list and a folder tree that are kept in step. A new
 * drive moves the tree; StartIn and a failed drive change set the drive list from the tree's path
 * instead. The choice waits in chosen_ until ChooseFolder reads it after the modal showing, and
 * UseFolderChooser registers ChooseFolder as the picker's handler.
 */
#include "frmPegaDir.h"

#include "FolderPicker.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "WindowMsgBoxes.h"

#include <QDir>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mainwin {

QString DriveNotReadyMessage() { return QString::fromUtf8("O drive não está pronto. Insira o diskete no drive."); }

frmPegaDir::frmPegaDir(QWidget* parent) : platform::Form(parent)
{
    setObjectName("frmPegaDir");
    SetCaption(QString::fromUtf8("Selecione a pasta"));
    Drive1 = new platform::DriveList(this);
    Drive1->setObjectName("Drive1");
    Dir1 = new platform::DirList(this);
    Dir1->setObjectName("Dir1");
    cmdOk = new QPushButton("&OK", this);
    cmdOk->setObjectName("cmdOk");
    cmdCancelar = new QPushButton("&Cancelar", this);
    cmdCancelar->setObjectName("cmdCancelar");
    // Enter confirms, Esc cancels.
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Drive1);
    layout->addWidget(Dir1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancelar);
    layout->addLayout(buttons);
    resize(380, 420);
    connect(Drive1, &platform::DriveList::Change, this, &frmPegaDir::Drive1_Change);
    connect(cmdOk, &QPushButton::clicked, this, &frmPegaDir::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmPegaDir::cmdCancelar_Click);
    // Puts the drive list on the drive of the folder the tree already shows.
    StartIn(Dir1->Path());
}

// The longest matching root wins, with "/" as the fallback. With roots "/", "/media" and
// "/media/usb", the folder "/media/usb/x" gives "/media/usb". The slash added to the prefix keeps
// "/media/usb2" from matching "/media/usb"; it gives "/media".
QString frmPegaDir::DriveOf(const QString& folder) const
{
    QString best = QStringLiteral("/");
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemText(i);
        const QString prefix = root.endsWith('/') ? root : root + '/';
        if ((folder == root || folder.startsWith(prefix)) && root.size() > best.size()) best = root;
    }
    return best;
}

void frmPegaDir::StartIn(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    Dir1->SetPath(folder);
    // Without the block, setting the index could run Drive1_Change, which would move the tree from
    // the folder to the drive's root.
    const QSignalBlocker block(Drive1);
    const int i = Drive1->findText(DriveOf(Dir1->Path()));
    // findText gives -1 when the list lacks that drive; the selection then stays.
    if (i >= 0) Drive1->setCurrentIndex(i);
}

void frmPegaDir::Drive1_Change()
{
    const QString drive = Drive1->Drive();
    try {
        // Keeps SetDrive from raising Change and entering this method again.
        const QSignalBlocker block(Drive1);
        Drive1->SetDrive(drive);
        Dir1->SetPath(drive);
    } catch (const platform::NumberedError&) {
        platform::MsgBox(DriveNotReadyMessage(), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        // A second block is needed: the one in the try ended when the exception left it. The drive
        // list then goes back to the drive of the folder Dir1 reports.
        const QSignalBlocker block(Drive1);
        const int i = Drive1->findText(DriveOf(Dir1->Path()));
        if (i >= 0) Drive1->setCurrentIndex(i);
    }
}

void frmPegaDir::cmdOk_Click()
{
    // The only place that sets a choice, so closing the window any other way yields nothing.
    chosen_ = Dir1->Path();
    Unload();
}

void frmPegaDir::cmdCancelar_Click()
{
    chosen_.reset();
    Unload();
}

std::optional<QString> ChooseFolder(QWidget* owner, const QString& caption, const QString& start)
{
    frmPegaDir w;
    // An empty caption keeps the constructor's title.
    if (!caption.isEmpty()) w.SetCaption(caption);
    w.StartIn(start);
    w.ShowModal(owner);
    return w.Chosen();
}

void UseFolderChooser()
{
    // Without a display the window could not be shown, so no handler is set.
    if (!platform::HasDisplay()) return;
    platform::SetFolderPickerHandler([](const platform::FolderPickerRequest& r) {
        return ChooseFolder(r.parent, r.title, r.startFolder);
    });
}

} // namespace mainwin
