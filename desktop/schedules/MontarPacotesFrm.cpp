/*
 * Builds the window that pairs files with destination mailboxes and hands the pairing to
 * SaveSelection. Files reach the chosen grid from the listed folder, from a typed path or from a
 * stored programme, and AppendChosen writes the row in all three cases; destinations move between
 * their two grids through picker. The chosen grids are themselves the data: the save reads their
 * rows back, and CtFilesSelecteds only mirrors a row count. The caption carries the mode, which
 * OpenForProgramme switches after loading the form, because Form_Load sets up the grids it fills.
 * A successful save empties the selection and, in programme mode, closes the window.
 */
#include "MontarPacotesFrm.h"

#include "DbError.h"
#include "DbErrorText.h"
#include "Entries.h"
#include "FileLists.h"
#include "FuncSpread.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "MsgBox.h"
#include "Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using mainwin::CheckRightOnOpen;

using operations::PickerMember;
using operations::TwoGridPicker;

namespace schedules {

using namespace schedules;
using platform::MsgBox;
using platform::MsgButtons;

namespace {

QPushButton* Button(const QString& text, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

// Builds one "TE" entry per header, so the kinds list always has the headers' length; the caller
// must pass as many widths as headers.
void SetUp(platform::Grid& grid, QStringList headers, QList<double> widths) {
    QStringList kinds;
    for (int i = 0; i < headers.size(); ++i) kinds << QStringLiteral("TE");
    FuncSpread::SetupGrid(grid, headers, widths, kinds);
    grid.SetOperationMode(platform::Grid::OperationModeExtended);
}

} // namespace

// Creates the controls as children of the form, so Qt deletes them with it, then lays them out and
// connects the signals last, when every widget a handler touches exists. Grid columns and database
// content wait for Form_Load.
MontarPacotesFrm::MontarPacotesFrm(QWidget* parent) : platform::Form(parent) {
    setObjectName(QStringLiteral("MontarPacotesFrm"));
    SetCaption(kModeSend);
    Drive1 = new platform::DriveList(this);
    Dir1 = new platform::DirList(this);
    Text1 = new QLineEdit(this);
    BtAddToList = Button(QStringLiteral(">"), QString(), this);
    vsArquivosToSelect = new platform::Grid(this);
    vsArquivosToSelect->setObjectName("vsArquivosToSelect");
    cmdAddFiles = Button(QStringLiteral(">>"), QString(), this);
    vsArquivosSelecionados = new platform::Grid(this);
    vsArquivosSelecionados->setObjectName("vsArquivosSelecionados");
    cmdDelFiles = Button(QStringLiteral("<<"), QStringLiteral("Excluir"), this);
    vsDestinatariosToSelect = new platform::Grid(this);
    vsDestinatariosToSelect->setObjectName("vsDestinatariosToSelect");
    cmdAddDests = Button(QStringLiteral(">"), QString(), this);
    cmdDelDests = Button(QStringLiteral("<"), QString(), this);
    vsDestinatariosSelecionados = new platform::Grid(this);
    vsDestinatariosSelecionados->setObjectName("vsDestinatariosSelecionados");
    // The picker is given references to both destination grids, so it can only be built after
    // them.
    picker = new TwoGridPicker(PickerMember::SendSelection, *vsDestinatariosToSelect, *vsDestinatariosSelecionados, this);
    cmdSubAdm = Button(QStringLiteral("Documento"), QString(), this);
    Frame1 = new QGroupBox(this);
    cmbSubject = new QComboBox(Frame1);
    // An editable box lets the type be typed as well as picked, which is why cmdGravar_Click reads
    // its current text and not an index.
    cmbSubject->setEditable(true);
    cmbSubject->addItems({QString(), "NOTFIS", "OCOREN", "DOCCOB", "CONEMB"});
    txtSubject = new QLineEdit(Frame1);
    txtSubject->setMaxLength(15);
    cmdGravar = Button(QStringLiteral("Gravar"), QStringLiteral("Gravar"), this);
    cmdFechar = Button(QStringLiteral("Fechar"), QStringLiteral("Fechar"), this);
    // This box and the label below stay hidden and only hold state: whether a programme is being
    // edited, and its code. "." is the label's text when there is no programme.
    chkProg = new QCheckBox(QStringLiteral("Programação"), this);
    chkProg->hide();
    lblCod_Prog = new QLabel(QStringLiteral("."), this);
    lblCod_Prog->hide();
    Drive1->setObjectName("Drive1");
    Dir1->setObjectName("Dir1");

    // The labels are created without a parent; adding them to the layout makes Frame1 their owner.
    auto* frameLayout = new QGridLayout(Frame1);
    frameLayout->addWidget(new QLabel(QStringLiteral("Padrões pré definidos :")), 0, 0);
    frameLayout->addWidget(cmbSubject, 0, 1);
    frameLayout->addWidget(new QLabel(QStringLiteral("Padrão estabelecido :")), 1, 0);
    frameLayout->addWidget(txtSubject, 1, 1);
    Frame1->hide();

    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(Drive1);
    left->addWidget(Dir1, 1);
    grid->addLayout(left, 0, 0, 3, 1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Caminho/Mascara :")));
    pathRow->addWidget(Text1, 1);
    // The folder and mask are shown whole: the box is at least as wide as its text.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(t) + 12);
    });
    pathRow->addWidget(BtAddToList);
    grid->addLayout(pathRow, 0, 1, 1, 3);
    auto* toSelect = new QVBoxLayout;
    toSelect->addWidget(new QLabel(QStringLiteral("Arquivos para serem selecionados")));
    toSelect->addWidget(vsArquivosToSelect, 1);
    grid->addLayout(toSelect, 1, 1);
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addStretch();
    fileButtons->addWidget(cmdAddFiles);
    fileButtons->addWidget(cmdDelFiles);
    fileButtons->addStretch();
    grid->addLayout(fileButtons, 1, 2);
    auto* selected = new QVBoxLayout;
    selected->addWidget(new QLabel(QStringLiteral("Arquivos selecionados")));
    selected->addWidget(vsArquivosSelecionados, 1);
    grid->addLayout(selected, 1, 3);
    auto* dests = new QHBoxLayout;
    dests->addWidget(vsDestinatariosToSelect, 1);
    auto* destButtons = new QVBoxLayout;
    destButtons->addWidget(cmdAddDests);
    destButtons->addWidget(cmdDelDests);
    dests->addLayout(destButtons);
    dests->addWidget(vsDestinatariosSelecionados, 1);
    grid->addLayout(dests, 2, 1, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdSubAdm);
    bottom->addWidget(Frame1, 1);
    bottom->addWidget(cmdGravar);
    bottom->addWidget(cmdFechar);
    grid->addLayout(bottom, 3, 0, 1, 4);
    // Comes to 656 by 448 pixels.
    resize(9840 / 15, 6720 / 15);

    // textEdited fires for the user's typing but not for setText, so the replacement below does
    // not call this handler again, and a path written by ListFolder keeps its case.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end; without restoring it, typing in the middle of the
        // path would jump.
        const int at = Text1->cursorPosition();
        Text1->setText(t.toUpper());
        Text1->setCursorPosition(at);
    });
    connect(Dir1, &platform::DirList::Change, this, &MontarPacotesFrm::ListFolder);
    // A new drive only moves Dir1; the file list follows from Dir1's Change signal, connected
    // above.
    connect(Drive1, &platform::DriveList::Change, this, [this] { Dir1->SetPath(Drive1->Drive()); });
    connect(BtAddToList, &QPushButton::clicked, this, &MontarPacotesFrm::BtAddToList_Click);
    connect(cmdAddFiles, &QPushButton::clicked, this, &MontarPacotesFrm::AddFilesFromList);
    // The cell position is ignored: a double click adds all the selected rows, just as the button
    // does.
    connect(vsArquivosToSelect, &platform::Grid::DblClick, this, [this](int, int) { AddFilesFromList(); });
    // A drag starts only with something selected; what it does is decided on the drop, in
    // OnDragDrop.
    connect(vsArquivosToSelect, &platform::Grid::MouseDown, this, [this](int, int, int, int) {
        if (vsArquivosToSelect->SelectedRowCount() > 0) vsArquivosToSelect->Drag();
    });
    connect(vsArquivosSelecionados, &platform::Grid::DragDrop, this,
            [this](platform::Grid* source, int, int) { OnDragDrop(vsArquivosSelecionados, source); });
    connect(vsArquivosToSelect, &platform::Grid::DragDrop, this,
            [this](platform::Grid* source, int, int) { OnDragDrop(vsArquivosToSelect, source); });
    connect(cmdDelFiles, &QPushButton::clicked, this, &MontarPacotesFrm::cmdDelFiles_Click);
    connect(cmdAddDests, &QPushButton::clicked, picker, &TwoGridPicker::Add);
    connect(cmdDelDests, &QPushButton::clicked, picker, &TwoGridPicker::Remove);
    connect(cmdSubAdm, &QPushButton::clicked, this, [this] { Frame1->setVisible(!Frame1->isVisible()); });
    // activated reports the user's choices only. The picked text becomes a starting point that can
    // still be edited in txtSubject, and the blank first entry empties it.
    connect(cmbSubject, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { txtSubject->setText(cmbSubject->itemText(index)); });
    connect(cmdGravar, &QPushButton::clicked, this, &MontarPacotesFrm::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
}

void MontarPacotesFrm::SetUpGrids() {
    // The column order here is what ListFolder, AppendChosen and ChosenFiles rely on when they
    // address cells by number.
    SetUp(*vsArquivosToSelect, {"Nome", "Tamanho", "Data", "Hora"}, {45, 12, 15, 12});
    SetUp(*vsArquivosSelecionados, {"Nome", "Pasta"}, {30, 150});
    // The small grids show their columns side by side in the window's font.
    for (platform::Grid* g : {vsArquivosToSelect, vsArquivosSelecionados, vsDestinatariosToSelect,
                              vsDestinatariosSelecionados})
        g->SetFitColumnsToView(true);
    // The right grid gets a second column with no title and width 0; the save reads destinations
    // from column 1.
    picker->SetUp({"Destinatários"}, {20}, {"Selecionados", ""}, {20, 0});
    picker->UseExtendedSelection();
}

void MontarPacotesFrm::Form_Load() {
    // Without the right the form unloads itself before the grids are set up; OpenForProgramme
    // tests IsLoaded for this case.
    if (!CheckRightOnOpen(QChar('S'))) {
        Unload();
        return;
    }
    CtFilesSelecteds = 0;
    SetUpGrids();
    // Columns must be set up before the partners are appended, so the picker is prepared and its
    // count zeroed first.
    picker->SetCount(0);
    try {
        const QStringList partners = SendPartners(MainConnection);
        for (const QString& name : partners) picker->AppendLeft({name});
        // The window opens all the same (the folders can be browsed); the user learns how
        // destinations come, since none can be chosen until they do.
        if (partners.isEmpty())
            MsgBox(QStringLiteral("Não existem destinos para envio !\n\n"
                                  "Os destinos chegam na lista de parceiros que o administrador do serviço envia "
                                  "a esta caixa postal: peça-lhe que cadastre o destino e faça uma conexão "
                                  "antes de selecionar os arquivos."),
                   MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Aviso"));
    } catch (const db::Error& e) {
        // A failed read leaves the window open with no or few destinations; the folder is still
        // listed below.
        MsgBox(DbErrorText(e), MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Erro"));
    }
    Frame1->hide();
    if (Dir1->Path().isEmpty()) Dir1->SetPath(QDir::currentPath());
    // Called directly so the grid is filled even when Dir1 already had a path and nothing changed.
    ListFolder();
}

void MontarPacotesFrm::ListFolder() {
    QString prefix = Dir1->Path();
    if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
    Text1->setText(prefix + QStringLiteral("*.*"));
    // Emptied before it is resized, so the new listing does not start from the old folder's rows.
    vsArquivosToSelect->SetMaxRows(0);
    const QList<ListedFile> files = ListFolderFiles(prefix);
    vsArquivosToSelect->SetMaxRows(int(files.size()));
    int row = 0;
    for (const ListedFile& f : files) {
        // Grid rows count from 1, hence the increment before the first write.
        ++row;
        vsArquivosToSelect->SetCellText(1, row, f.name);
        vsArquivosToSelect->SetCellText(2, row, f.size);
        vsArquivosToSelect->SetCellText(3, row, f.date);
        vsArquivosToSelect->SetCellText(4, row, f.time);
    }
}

// A file counts as chosen when name and folder both match exactly, case included, so the same name
// from two folders takes two rows. Folders must therefore be written the same way each time;
// AddFilesFromList cuts trailing slashes for that.
bool MontarPacotesFrm::HasChosen(const SelectedFile& file) const {
    for (int r = 1; r <= vsArquivosSelecionados->MaxRows(); ++r)
        if (vsArquivosSelecionados->CellText(1, r) == file.name && vsArquivosSelecionados->CellText(2, r) == file.folder)
            return true;
    return false;
}

// Adds a row without looking for duplicates: the two user actions call HasChosen first, while a
// stored programme's rows are taken as they come. The row has to exist before its cells are
// written.
void MontarPacotesFrm::AppendChosen(const SelectedFile& file) {
    const int row = vsArquivosSelecionados->MaxRows() + 1;
    vsArquivosSelecionados->SetMaxRows(row);
    vsArquivosSelecionados->SetCellText(1, row, file.name);
    vsArquivosSelecionados->SetCellText(2, row, file.folder);
    CtFilesSelecteds = vsArquivosSelecionados->MaxRows();
}

void MontarPacotesFrm::AddFilesFromList() {
    const QString path = Dir1->Path();
    // A path of 60 characters passes and one of 61 is refused, counted before trailing slashes are
    // cut. The selection survives the refusal, since it is cleared only at the end.
    if (path.size() > 60) {
        MsgBox(QStringLiteral("Caminho de localização do arquivo: ") + path +
               QStringLiteral(" é muito longo, alterar para outra pasta"));
        return;
    }
    // "/data/" becomes "/data", but the size test keeps the root "/" from turning into an empty
    // folder.
    QString folder = path;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    // Row 0 starts the search, each found row is the starting point for the next, and a result of
    // 0 or less ends it.
    for (int r = vsArquivosToSelect->NextSelectedRow(0); r > 0; r = vsArquivosToSelect->NextSelectedRow(r)) {
        const SelectedFile file{vsArquivosToSelect->CellText(1, r), folder};
        if (!HasChosen(file)) AppendChosen(file);
    }
    vsArquivosToSelect->SetAction(platform::Grid::ActionSelModeClear);
}

// An empty box and a file already chosen are passed over silently; only text that SplitTypedPath
// cannot split gets a message.
void MontarPacotesFrm::BtAddToList_Click() {
    const QString text = Text1->text();
    if (text.isEmpty()) return;
    const std::optional<SelectedFile> file = SplitTypedPath(text);
    if (file && HasChosen(*file)) return;
    if (!file) {
        MsgBox(QStringLiteral("Formato inválido da informação !"), MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Aviso"));
        return;
    }
    AppendChosen(*file);
    vsArquivosSelecionados->SetRow(vsArquivosSelecionados->MaxRows());
}

// Only drags that began in the list of available files count. Dropped on the chosen grid they act
// like the add button; dropped back on their own grid they just clear the selection. Chosen files
// are removed by button, not by dragging.
void MontarPacotesFrm::OnDragDrop(platform::Grid* target, platform::Grid* source) {
    if (source != vsArquivosToSelect) return;
    if (target == vsArquivosSelecionados)
        AddFilesFromList();
    else if (target == vsArquivosToSelect)
        vsArquivosToSelect->SetAction(platform::Grid::ActionSelModeClear);
}

void MontarPacotesFrm::cmdDelFiles_Click() {
    DeleteSelectedRows(*vsArquivosSelecionados);
    CtFilesSelecteds = vsArquivosSelecionados->MaxRows();
}

// Reads the rows back as name and folder, the same order in which AddFilesFromList builds a
// SelectedFile.
QList<SelectedFile> MontarPacotesFrm::ChosenFiles() const {
    QList<SelectedFile> files;
    for (int r = 1; r <= vsArquivosSelecionados->MaxRows(); ++r)
        files << SelectedFile{vsArquivosSelecionados->CellText(1, r), vsArquivosSelecionados->CellText(2, r)};
    return files;
}

// Empties both chosen grids and the programme state. The destination rows are removed behind the
// picker's back, so its count is reset by hand; CheckSelection would otherwise be given a stale
// number. The caption and the document type are left as they are.
void MontarPacotesFrm::ClearChosen() {
    vsArquivosSelecionados->SetMaxRows(0);
    vsDestinatariosSelecionados->SetMaxRows(0);
    lblCod_Prog->setText(QStringLiteral("."));
    chkProg->setChecked(false);
    CtFilesSelecteds = 0;
    picker->SetCount(0);
}

// CheckSelection decides between three outcomes: a question that, answered yes, deletes the
// programme's stored selection; a plain refusal that leaves the window as it was; or no refusal,
// which saves. Every failure returns before ClearChosen, so the user can correct or retry with the
// same rows.
void MontarPacotesFrm::cmdGravar_Click() {
    const bool programme = chkProg->isChecked();
    const QString type = DocumentTypeOf(cmbSubject->currentText(), txtSubject->text());
    const int files = vsArquivosSelecionados->MaxRows();
    const std::optional<SelectionRefusal> refusal =
        CheckSelection(files, picker->Count(), type, txtSubject->text(), programme);
    const bool inProgrammeMode = Caption() == kModeProgramme;
    // Outside programme mode the code passed to the save is empty, not the label's ".".
    const QString code = inProgrammeMode ? lblCod_Prog->text() : QString();
    if (refusal && refusal->question) {
        if (MsgBox(refusal->message, MsgButtons::YesNo, platform::MsgIcon::Question, refusal->title) != platform::vbYes)
            return;
        try {
            DeleteProgrammeSelection(MainConnection, lblCod_Prog->text());
        } catch (const db::Error& e) {
            MsgBox(kSaveFailedPrefix + e.Text() + QStringLiteral("."), MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Erro"));
            return;
        }
        MsgBox(QStringLiteral("Programação gravada com sucesso !"), MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Aviso"));
    } else if (refusal) {
        // A refusal without a title is shown without an icon too.
        MsgBox(refusal->message, MsgButtons::OK,
               refusal->title.isEmpty() ? platform::MsgIcon::None : platform::MsgIcon::Information, refusal->title);
        return;
    } else {
        QStringList destinations;
        for (int r = 1; r <= vsDestinatariosSelecionados->MaxRows(); ++r)
            destinations << vsDestinatariosSelecionados->CellText(1, r);
        try {
            // The time is passed in, so the whole selection is saved with one moment.
            SaveSelection(MainConnection, ChosenFiles(), destinations, type, code, platform::Now());
        } catch (const db::Error& e) {
            MsgBox(kSaveFailedPrefix + e.Text() + QStringLiteral("."), MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Erro"));
            return;
        }
    }
    // Both the save and the confirmed delete arrive here.
    MsgBox(QStringLiteral("Arquivos selecionados com sucesso !"), MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Aviso"));
    ClearChosen();
    if (inProgrammeMode) Unload();
}

void MontarPacotesFrm::OpenForProgramme(const QString& code) {
    // Form_Load must have run before any row is written, and it may have unloaded the form again
    // for lack of the right; then there is nothing to fill.
    LoadForm();
    if (!IsLoaded()) return;
    // Removes what an earlier use left behind. It also resets the code label and the hidden box,
    // so both are set only afterwards.
    ClearChosen();
    try {
        for (const QString& name : ProgrammeDestinations(MainConnection, code)) picker->AppendRight({name});
        for (const SelectedFile& f : ProgrammeFiles(MainConnection, code)) AppendChosen(f);
    } catch (const db::Error& e) {
        MsgBox(DbErrorText(e), MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Erro"));
    }
    // Counted from the grid rather than from the query, so the numbers still agree with the rows
    // if reading stopped halfway.
    picker->SetCount(vsDestinatariosSelecionados->MaxRows());
    CtFilesSelecteds = vsArquivosSelecionados->MaxRows();
    // cmdGravar_Click recognises programme mode by this caption and takes the code from the label.
    SetCaption(kModeProgramme);
    lblCod_Prog->setText(code);
    chkProg->setChecked(true);
}

} // namespace schedules
