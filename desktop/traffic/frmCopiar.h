#pragma once
// The copy window "Copiar Arquivo Recebido": a drive and a folder list; OK copies the
// received file that a receive operation produced (its path) into the folder shown, under
// the name it was received with, asking before it replaces a file of that name.

#include "FileLists.h"
#include "Form.h"

#include <QFrame>
#include <QPushButton>

namespace traffic {

class frmCopiar : public platform::Form {
    Q_OBJECT
public:
    // The received file's name (the traffic grid's column 1) and the produced file's path
    // (its column 8).
    frmCopiar(const QString& receivedName, const QString& sourcePath, QWidget* parent = nullptr);

    QFrame* SSPanel2 = nullptr;
    platform::DriveList* Drive1 = nullptr;
    platform::DirList* Dir1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Drive1_Change();
    void cmdOK_Click();
    void cmdCancelar_Click() { Unload(); }

protected:
    void Form_Load() override;

private:
    QString name_, source_;
};

// The drive (a root of the drive list) that holds the path: the longest root it lies under.
QString DriveOfPath(const QStringList& roots, const QString& path);

} // namespace traffic
