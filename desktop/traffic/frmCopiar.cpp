/*
 * Lets the user pick a drive and a folder, then copies one received file there. The constructor
 * builds the controls and connects them last, Form_Load adds the file's name to the caption, and a
 * drive change moves the folder list. OK takes its decision from PlanCopy and its file work from
 * CopyOver, so this code holds just the questions and messages. DriveOfPath keeps the drive list
 * in step with the folder list, at the start and after a drive that cannot be read.
 */
#include "frmCopiar.h"

#include "MsgBox.h"
#include "NumberedError.h"
#include "TrafficLogic.h"

#include <QDir>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace traffic {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

QString DriveOfPath(const QStringList& roots, const QString& path) {
    QString best = "/";
    const QString p = QDir::cleanPath(path);
    for (const QString& r : roots) {
        const QString root = QDir::cleanPath(r);
        // The slash added to the root keeps "/media/disk2" from counting as part of "/media/disk".
        // With the roots "/", "/media" and "/media/disk", the path "/media/disk/x" lies under all
        // three and the longest wins; a path under none of them yields "/".
        if ((p == root || p.startsWith(root == "/" ? root : root + "/")) && root.size() > best.size()) best = root;
    }
    return best;
}

frmCopiar::frmCopiar(const QString& receivedName, const QString& sourcePath, QWidget* parent)
    : Form(parent), name_(receivedName), source_(sourcePath) {
    setObjectName("frmCopiar");
    SetCaption("Copiar Arquivo Recebido");
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* top = new QVBoxLayout(this);
    SSPanel2 = new QFrame(this);
    SSPanel2->setObjectName("SSPanel2");
    SSPanel2->setFrameShape(QFrame::Panel);
    SSPanel2->setFrameShadow(QFrame::Raised);
    auto* panel = new QVBoxLayout(SSPanel2);
    Drive1 = new platform::DriveList(SSPanel2);
    Drive1->setObjectName("Drive1");
    Dir1 = new platform::DirList(SSPanel2);
    Dir1->setObjectName("Dir1");
    Dir1->setMinimumHeight(180);
    panel->addWidget(Drive1);
    panel->addWidget(Dir1, 1);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), SSPanel2);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setToolTip("OK");
    cmdCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), SSPanel2);
    cmdCancelar->setObjectName("cmdCancelar");
    cmdCancelar->setToolTip("Cancelar");
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancelar);
    panel->addLayout(buttons);
    top->addWidget(SSPanel2);
    resize(360, 320);
    // The lists start at the program's current drive and folder.
    {
        QSignalBlocker block(Drive1);
        QStringList roots;
        for (int i = 0; i < Drive1->count(); ++i) roots << Drive1->itemText(i);
        // findText gives -1 for a root that is not in the list; max turns that into the first
        // entry.
        Drive1->setCurrentIndex(std::max(0, Drive1->findText(DriveOfPath(roots, Dir1->Path()))));
    }
    connect(Drive1, &platform::DriveList::Change, this, &frmCopiar::Drive1_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmCopiar::cmdOK_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmCopiar::cmdCancelar_Click);
}

void frmCopiar::Form_Load() {
    SetCaption("Copia Arquivo Recebido : " + name_);
    CenterOnScreen();
}

void frmCopiar::Drive1_Change() {
    const QString drive = Drive1->Drive();
    try {
        // The check comes before SetPath, so a drive that is missing or unreadable leaves the
        // folder list where it was. The catch below relies on that to find the drive to go back
        // to.
        const QDir root(drive);
        if (!root.exists() || !root.isReadable())
            throw platform::NumberedError(68, QString::fromUtf8("Dispositivo não disponível"));
        Dir1->SetPath(drive);
    } catch (const platform::NumberedError& e) {
        if (e.Number() == 68)
            MsgBox(QString::fromUtf8("O drive não está pronto. Insira o diskete no drive."), MsgButtons::OK,
                   MsgIcon::Exclamation);
        else
            MsgBox("Application error.", MsgButtons::OK, MsgIcon::Exclamation);
        QStringList roots;
        for (int i = 0; i < Drive1->count(); ++i) roots << Drive1->itemText(i);
        // Signals are held while the old drive is chosen again, so that this correction does not
        // call Drive1_Change a second time.
        QSignalBlocker block(Drive1);
        Drive1->setCurrentIndex(std::max(0, Drive1->findText(DriveOfPath(roots, Dir1->Path()))));
    }
}

// The plan is made at the click, from the folder shown at that moment. Whatever the outcome, a
// refused name, a failed copy or a declined overwrite included, the window closes afterwards;
// another try means opening it again. A fresh copy is confirmed with a message, while a successful
// overwrite says nothing.
void frmCopiar::cmdOK_Click() {
    const CopyPlan plan = PlanCopy(source_, Dir1->Path(), name_);
    switch (plan.step) {
    case CopyStep::Missing: MsgBox(QString::fromUtf8("Arquivo para a cópia não encontrado.")); break;
    case CopyStep::Refused: MsgBox(QString::fromUtf8("Nome de arquivo inválido: ") + name_); break;
    case CopyStep::Copy: {
        const QString error = CopyOver(plan.source, plan.target);
        MsgBox(error.isEmpty() ? QStringLiteral("Arquivo copiado.") : error);
        break;
    }
    case CopyStep::AskOverwrite:
        if (MsgBox(QString::fromUtf8("Arquivo já existe, copiar sobre o arquivo existente ?"), MsgButtons::OKCancel) ==
            platform::vbOK) {
            const QString error = CopyOver(plan.source, plan.target);
            if (!error.isEmpty()) MsgBox(error);
        }
        break;
    }
    Unload();
}

} // namespace traffic
