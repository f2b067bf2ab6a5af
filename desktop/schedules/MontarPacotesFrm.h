#pragma once
// The send selection window: files of the workstation's folders (or a typed path or mask)
// and destination mailboxes recorded for the scheduler's next connection (send mode), or
// again under a programme's code (programme mode, opened by the schedule overview). The
// rules and the save are SendSelection's; the destinations go through the two-grid picker.

#include "Form.h"
#include "Grid.h"
#include "SendSelection.h"
#include "TwoGridPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform { class DriveList; class DirList; }

namespace schedules {

class MontarPacotesFrm : public platform::Form {
    Q_OBJECT
public:
    explicit MontarPacotesFrm(QWidget* parent = nullptr);

    // The overview's hand-over: loads the window, fills both chosen grids with the
    // programme's files and destinations and switches to programme mode.
    void OpenForProgramme(const QString& code);

    // The files listed for choosing, and the chosen ones (the grids' rows).
    QList<schedules::SelectedFile> ChosenFiles() const;

    // Handlers.
    void ListFolder();
    void AddFilesFromList();
    void BtAddToList_Click();
    void cmdDelFiles_Click();
    void cmdGravar_Click();
    void OnDragDrop(platform::Grid* target, platform::Grid* source);

    platform::DriveList* Drive1;
    platform::DirList* Dir1;
    QLineEdit* Text1;
    QPushButton* BtAddToList;
    platform::Grid* vsArquivosToSelect;
    QPushButton* cmdAddFiles;
    platform::Grid* vsArquivosSelecionados;
    QPushButton* cmdDelFiles;
    platform::Grid* vsDestinatariosToSelect;
    QPushButton* cmdAddDests;
    QPushButton* cmdDelDests;
    platform::Grid* vsDestinatariosSelecionados;
    operations::TwoGridPicker* picker;
    QPushButton* cmdSubAdm;
    QGroupBox* Frame1;
    QComboBox* cmbSubject;
    QLineEdit* txtSubject;
    QPushButton* cmdGravar;
    QPushButton* cmdFechar;
    QCheckBox* chkProg;
    QLabel* lblCod_Prog;

    int CtFilesSelecteds = 0;

protected:
    void Form_Load() override;

private:
    void SetUpGrids();
    void AppendChosen(const schedules::SelectedFile& file);
    bool HasChosen(const schedules::SelectedFile& file) const;
    void ClearChosen();
};

} // namespace schedules
