/*
 * Builds and drives the parts common to the operation editors. On load the user's right is checked
 * first, then the editor's steps fill the controls from the database and the shared record set. On
 * save the controls are read into a plain input structure, the save runs on the editors'
 * connection, and its outcome decides the message and whether the window closes. Whether the
 * operation is new, and which one is edited, comes from the browser's shared EditMode and
 * SelectedKey.
 */
#include "EditorParts.h"

#include "BrowserGlobals.h"
#include "Counters.h"
#include "EditorConnection.h"
#include "Entries.h"
#include "GridLoad.h"
#include "FolderPicker.h"
#include "Form.h"
#include "Globals.h"
#include "MsgBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using mainwin::CheckRightOnOpen;

namespace operations {

using browser::EditInclusao;
using browser::EditMode;
using browser::SelectedKey;
using browser::SharedRecordset;

using namespace operations;
using platform::MsgBox;

void SetUpEditorWindow(platform::Form& editor, const QString& caption) {
    editor.SetCaption(caption);
    editor.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    editor.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

// The buttons are created without a parent; Qt gives them one when the returned layout is
// installed on a window, so the caller must install it.
QLayout* SaveCloseButtons(QPushButton*& cmdGravar, QPushButton*& cmdFechar) {
    auto* buttons = new QHBoxLayout;
    cmdGravar = new QPushButton("Gravar");
    cmdGravar->setToolTip("Gravar");
    cmdFechar = new QPushButton("Fechar");
    cmdFechar->setToolTip("Fechar");
    buttons->addStretch();
    buttons->addWidget(cmdGravar);
    buttons->addWidget(cmdFechar);
    return buttons;
}

// The grids and buttons belong to the frame through its layout, the picker to owner. The struct
// holds plain pointers, so it can be copied but must not be used once owner is gone.
PartnerFrame MakePartnerFrame(QWidget* owner, PickerMember member) {
    PartnerFrame f;
    f.frame = new QGroupBox("Parceiros", owner);
    auto* grid = new QGridLayout(f.frame);
    f.vsDestinatariosToSelect = new platform::Grid;
    f.vsDestinatariosSelecionados = new platform::Grid;
    f.cmdAddDests = new QPushButton(">>");
    f.cmdDelDests = new QPushButton("<<");
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(f.cmdAddDests);
    moves->addWidget(f.cmdDelDests);
    moves->addStretch();
    grid->addWidget(f.vsDestinatariosToSelect, 0, 0);
    grid->addLayout(moves, 0, 1);
    grid->addWidget(f.vsDestinatariosSelecionados, 0, 2);
    f.picker = new TwoGridPicker(member, *f.vsDestinatariosToSelect, *f.vsDestinatariosSelecionados, owner);
    QObject::connect(f.cmdAddDests, &QPushButton::clicked, f.picker, &TwoGridPicker::Add);
    QObject::connect(f.cmdDelDests, &QPushButton::clicked, f.picker, &TwoGridPicker::Remove);
    return f;
}

void LoadPartners(PartnerFrame& f, bool isNew, const QString& code) {
    f.picker->SetUp({"Cod.KV&L", "Parceiro"}, {8, 30});
    for (QWidget* w : std::initializer_list<QWidget*>{f.vsDestinatariosToSelect, f.vsDestinatariosSelecionados,
                                                      f.cmdAddDests, f.cmdDelDests})
        w->setEnabled(true);
    const PickerRows offered = DestinationsOffered(MainConnection, isNew ? QString() : code);
    for (const QStringList& row : offered) f.picker->AppendLeft(row);
    if (isNew && offered.isEmpty())
        MsgBox(QString::fromUtf8("Não existem destinos para selecionar.!"), platform::MsgButtons::OK,
               platform::MsgIcon::Information, "Aviso");
    f.picker->SetCount(0);
    if (!isNew)
        for (const QStringList& row : PartnersChosen(MainConnection, code)) f.picker->AppendRight(row);
    f.picker->UseExtendedSelection();
}

void LoadDocument(QComboBox* list, QLineEdit* newBox, const QString& stored, bool isNew) {
    list->clear();
    list->addItems(DocumentStandards());
    // A QComboBox selects its first item when filled from empty; without this a new operation
    // would start with a standard the user never chose.
    list->setCurrentIndex(-1);
    if (isNew) return;
    // The lookup uses the trimmed text, so blanks around the stored value do not push a standard
    // into the other box.
    const QString document = stored.trimmed();
    const int index = DocumentStandards().indexOf(document);
    if (index >= 0)
        list->setCurrentIndex(index);
    else
        newBox->setText(document);
}

QString SelectedStandard(const QComboBox* list) { return list->currentIndex() >= 0 ? list->currentText() : QString(); }

void PickFolderInto(QWidget* owner, QLineEdit* box) {
    const QString text = box->text().trimmed();
    // An empty box, the kNoFolder text or a folder that does not exist gives an empty start, so
    // the picker is not sent to a missing place. A cancelled picker leaves the box as it was.
    const QString start = !text.isEmpty() && text != kNoFolder && FolderExists(text) ? LookedUp(text) : QString();
    if (const std::optional<QString> folder = platform::PickFolder(owner, "Pasta", start))
        box->setText(ShownFolder(*folder));
}

void ShowNotice(const Notice& notice) {
    MsgBox(notice.text, platform::MsgButtons::OK, platform::MsgIcon::None, notice.title);
}

void LoadOrRefuse(platform::Form& editor, const std::function<void()>& steps) {
    // The check comes before the steps, so for a refused user none of their reading takes place.
    if (!CheckRightOnOpen('A')) {
        editor.Unload();
        return;
    }
    try {
        steps();
    } catch (const std::exception& e) {
        ShowLoadError(e);
    }
}

void ReadFileOperation(FileOperationInput& in, QCheckBox* active, QLineEdit* description, QComboBox* list,
                       QLineEdit* newDocument, QLineEdit* folder, QLineEdit* name, QLineEdit* extension,
                       const PartnerFrame& partners) {
    // The mode and the key come from the browser's shared state, not from a control. The key is
    // copied for a new operation too, so isNew tells whether it counts.
    in.isNew = EditMode == EditInclusao;
    in.key = SelectedKey;
    in.active = active->isChecked();
    in.description = description->text();
    in.standard = SelectedStandard(list);
    in.newDocument = newDocument->text();
    in.folder = folder->text();
    in.name = name->text();
    in.extension = extension->text();
    in.partners = partners.picker->Count() > 0 ? partners.picker->RightKeys() : QStringList();
    in.user = CurrentUser;
}

void SaveAndFinish(platform::Form& editor, const std::function<SaveOutcome(db::Connection&)>& save,
                   const QString& savedMessage) {
    const SaveOutcome outcome = save(OpenEditorConnection());
    // Closed before any message, so the connection is not held while a box waits for the user.
    CloseEditorConnection();
    switch (outcome.kind) {
    case SaveOutcome::Saved:
        MsgBox(savedMessage);
        editor.Unload();
        break;
    case SaveOutcome::Limit:
        MsgBox(schema::kOperationLimitMessage);
        editor.Unload();
        break;
    case SaveOutcome::Failed:
        // The window stays open, so the entered values are kept and the save can be tried again.
        MsgBox(outcome.message);
        break;
    }
}

QString FieldText(const char* field) {
    // Reads the current row of the shared record set, which must therefore still be open when an
    // editor loads an existing operation.
    const platform::Value v = SharedRecordset[field];
    return v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
}

} // namespace operations
