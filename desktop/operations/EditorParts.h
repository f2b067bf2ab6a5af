#pragma once
// What the send and receive operation editors share: the document boxes (the standards'
// list and the "Novo" box), the partner picker with its buttons, the folder buttons, and
// the outcome of a save.

#include "Grid.h"
#include "OperationsLogic.h"
#include "TwoGridPicker.h"

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace platform { class Form; }

namespace operations {

// The editors' window: its caption, a fixed border without minimise and maximise buttons.
void SetUpEditorWindow(platform::Form& editor, const QString& caption);
// The row of the buttons "Gravar" and "Fechar" (their tool tips the same), on the right.
QLayout* SaveCloseButtons(QPushButton*& cmdGravar, QPushButton*& cmdFechar);

// The frame "Parceiros" with the two grids and their buttons.
struct PartnerFrame {
    QGroupBox* frame = nullptr;
    platform::Grid* vsDestinatariosToSelect = nullptr;
    platform::Grid* vsDestinatariosSelecionados = nullptr;
    QPushButton* cmdAddDests = nullptr;
    QPushButton* cmdDelDests = nullptr;
    TwoGridPicker* picker = nullptr;
};
PartnerFrame MakePartnerFrame(QWidget* owner, PickerMember member);
// The picker's set-up and lists: every destination for a new operation ("Não existem
// destinos para selecionar.!" when there is none), else those not among its partners, and
// its partners on the right; last, extended selection.
void LoadPartners(PartnerFrame& f, bool isNew, const QString& code);

// The standards' list filled, with the stored document selected when it is one exactly,
// else put into the "Novo" box (trimmed).
void LoadDocument(QComboBox* list, QLineEdit* newBox, const QString& stored, bool isNew);
QString SelectedStandard(const QComboBox* list);

// A folder button: the picker starts at the box's folder when it names one; a confirmed
// folder goes into the box.
void PickFolderInto(QWidget* owner, QLineEdit* box);

// The editors' load: a user without the right "A" is refused and the editor unloads;
// otherwise the steps run, a database error reported as the lists report theirs.
void LoadOrRefuse(platform::Form& editor, const std::function<void()>& steps);

// The fields both file editors hold, read from their controls (the partners only while
// the counter is above 0).
void ReadFileOperation(operations::FileOperationInput& in, QCheckBox* active, QLineEdit* description, QComboBox* list,
                       QLineEdit* newDocument, QLineEdit* folder, QLineEdit* name, QLineEdit* extension,
                       const PartnerFrame& partners);

// Shows a check's message.
void ShowNotice(const operations::Notice& notice);
// Runs a save on the editors' connection, then: the saved message and the editor closes,
// the limit message and it closes, or the error and it stays open.
void SaveAndFinish(platform::Form& editor, const std::function<operations::SaveOutcome(db::Connection&)>& save,
                   const QString& savedMessage = QStringLiteral("Dados gravados"));

// The field's text, Null and Empty as "".
QString FieldText(const char* field);

} // namespace operations
