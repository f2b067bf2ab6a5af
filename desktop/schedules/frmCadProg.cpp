/*
 * Builds the schedule editor in code, fills it from MainConnection and hands the user's entries to
 * the save. Form_Load shows the clean-up setting, the schedule's fields and its chosen operations;
 * Form_Activate fills the lists on offer and works out the clean-up preview. Both read operations
 * under Unlocked(), so cmdOkSenha_Click runs the two reads again once the access code is accepted.
 * cmdGravar_Click copies the widgets into a ScheduleEntry, lets CheckSchedule judge it, and opens
 * the editor connection for WriteSchedule only if nothing was refused.
 */
#include "frmCadProg.h"

#include "ControlEvents.h"
#include "DbError.h"
#include "EditorConnection.h"
#include "Entries.h"
#include "FuncSpread.h"
#include "Globals.h"
#include "MsgBox.h"
#include "OperationsLogic.h"
#include "ProgramState.h"
#include "ScheduleEditorData.h"
#include "ScheduleRules.h"
#include "ScheduleSave.h"
#include "ScheduleSettingsOpeners.h"
#include "SchedulerComputerCheck.h"
#include "Screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using mainwin::CurrentScheduleCode;

using operations::AccessCodeKeyOf;
using operations::CloseEditorConnection;
using operations::OpenEditorConnection;
using operations::PickerMember;
using operations::TwoGridPicker;

namespace schedules {

using namespace schedules;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Headers and widths pair up by position; AppendLine fills the same two columns, code first and
// description second.
const QStringList kOperationHeaders{"Codigo", QString::fromUtf8("Operação")};
const QList<double> kOperationWidths{8, 30};

// The button is made without a parent; it gets one when a layout that belongs to a widget takes it
// in.
QPushButton* Button(const QString& text, const QString& tip) {
    auto* b = new QPushButton(text);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

void ShowError(const std::exception& e) {
    MsgBox(operations::SaveErrorMessage(e), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Erro"));
}

// A grid of offered operations set up (emptied) again, as the activation does.
void SetUpOffered(platform::Grid& grid) {
    QStringList headers = kOperationHeaders, kinds{"TE", "TE"};
    QList<double> widths = kOperationWidths;
    FuncSpread::SetupGrid(grid, headers, widths, kinds);
    grid.SetOperationMode(platform::Grid::OperationModeExtended);
}

// Grid rows and columns count from 1 here: with three lines in the grid, MaxRows is raised to 4
// and the new line goes into row 4.
void AppendLine(platform::Grid& grid, const OperationLine& line) {
    const int row = grid.MaxRows() + 1;
    grid.SetMaxRows(row);
    grid.SetCellText(1, row, line.code);
    grid.SetCellText(2, row, line.description);
}

// The icon a refusal of the save shows with.
MsgIcon RefusalIcon(const SaveOutcome& o) {
    // The two message constants are tested before the title, so an invalid day or date shows as
    // critical whatever its title. Of the rest, an "Aviso" gets the information icon unless its
    // text starts with "É necessário", which shows without an icon.
    if (o.message == kInvalidDay || o.message == kInvalidDate) return MsgIcon::Critical;
    if (o.title == QLatin1String("Aviso") && !o.message.startsWith(QString::fromUtf8("É necessário")))
        return MsgIcon::Information;
    return MsgIcon::None;
}

} // namespace

frmCadProg::frmCadProg(QWidget* parent) : platform::Form(parent) {
    setObjectName(QStringLiteral("frmCadProg"));
    SetCaption(QString::fromUtf8("Cadastro de programações"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    days = new DayRuleFields(this);
    times = new TimeListFields(this);
    chk_limpeza = new QCheckBox(QStringLiteral("Ativar"));
    cmb_periodo = new QComboBox;
    cmb_periodo->setEditable(true);
    // The list starts at 2 because cmb_periodo_LostFocus turns down anything lower. The box is
    // editable, so a period above 12 can still be typed.
    for (int m = 2; m <= 12; ++m) cmb_periodo->addItem(QString::number(m));
    // Adding the first item to an empty combo box makes it current, so the selection and the text
    // are reset for the box to start empty. The change handler is connected further down and does
    // not see this.
    cmb_periodo->setCurrentIndex(-1);
    cmb_periodo->setEditText(QString());
    cmb_periodo->setEnabled(false);
    lbl_periodo = new QLabel;
    chkExpAutomatica = new QCheckBox(QString::fromUtf8("Exportação Automática Ziba"));
    chkExp = new QCheckBox(QString::fromUtf8("Executar Exportação Cadastrada"));
    vsDestinatariosToSelect = new platform::Grid;
    vsDestinatariosSelecionados = new platform::Grid;
    cmdAddExp = Button(QStringLiteral(">"), QString());
    cmdDelExp = Button(QStringLiteral("<"), QString());
    // The picker works on the two grids it is given by reference, so both must exist before it is
    // made.
    picker = new TwoGridPicker(PickerMember::ScheduleExports, *vsDestinatariosToSelect, *vsDestinatariosSelecionados, this);
    pnlAuto = new QFrame(this);
    vsDestinatariosToSelectTR = new platform::Grid;
    vsDestinatariosSelecionadosTR = new platform::Grid;
    cmdAddAuto = Button(QStringLiteral(">"), QString());
    cmdDelAuto = Button(QStringLiteral("<"), QString());
    pickerTR = new TwoGridPicker(PickerMember::ScheduleAutomated, *vsDestinatariosToSelectTR,
                                 *vsDestinatariosSelecionadosTR, this);
    cmdEnvio = Button(QStringLiteral("Envio"), QStringLiteral("De Envio"));
    cmdRecebimento = Button(QStringLiteral("Recebimento"), QStringLiteral("De Recebimento"));
    cmdFecharAuto = Button(QStringLiteral("Voltar"), QString());
    Frame5 = new QGroupBox(QStringLiteral("Senha "));
    txtSenha = new QLineEdit;
    txtSenha->setEchoMode(QLineEdit::Password);
    txtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    // Key presses in this box go through eventFilter, which feeds them to the access-code
    // collector.
    txtSenha->installEventFilter(this);
    cmdOkSenha = Button(QStringLiteral("ok"), QString());
    cmdCadExport = Button(QString::fromUtf8("Exportações"), QString::fromUtf8("Cadastro de Exportações"));
    cmdAuto = Button(QString::fromUtf8("Processos"), QString::fromUtf8("Processos Automátizados"));
    cmdLimEnvia = Button(QStringLiteral("Limpeza Envia"), QString::fromUtf8("Configuração de Limpeza da pasta Envia"));
    cmdCancelar = Button(QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    cmdGravar = Button(QStringLiteral("Gravar"), QStringLiteral("Gravar"));
    txtProg = new QLineEdit(this);
    txtProg->setEnabled(false);
    txtProg->hide();

    // Layout: the day rule, then times beside the clean-up, the export processes, the buttons.
    auto* cleanup = new QGroupBox(QStringLiteral("Limpeza"));
    auto* cl = new QGridLayout(cleanup);
    cl->addWidget(chk_limpeza, 0, 0, 1, 3);
    cl->addWidget(new QLabel(QStringLiteral("Manter")), 1, 0);
    cl->addWidget(cmb_periodo, 1, 1);
    cl->addWidget(new QLabel(QStringLiteral("ultimos meses")), 1, 2);
    cl->addWidget(lbl_periodo, 2, 0, 1, 3);
    cl->setRowStretch(3, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(times, 2);
    middle->addWidget(cleanup, 1);
    auto* exports = new QGroupBox(QString::fromUtf8("Processos da Averbação Eletrônica"));
    auto* el = new QGridLayout(exports);
    el->addWidget(chkExpAutomatica, 0, 0);
    el->addWidget(chkExp, 1, 0);
    el->addWidget(vsDestinatariosToSelect, 0, 1, 3, 1);
    auto* eb = new QVBoxLayout;
    eb->addWidget(cmdAddExp);
    eb->addWidget(cmdDelExp);
    el->addLayout(eb, 0, 2, 3, 1);
    el->addWidget(vsDestinatariosSelecionados, 0, 3, 3, 1);
    // The two lists share the room left by the options, so a description shows whole.
    el->setColumnStretch(1, 1);
    el->setColumnStretch(3, 1);
    el->addWidget(Frame5, 2, 0);
    auto* fl = new QHBoxLayout(Frame5);
    fl->addWidget(txtSenha);
    fl->addWidget(cmdOkSenha);
    // Stays hidden until a double click on the offered exports calls for it.
    Frame5->hide();
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {cmdCadExport, cmdAuto, cmdLimEnvia}) bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(cmdCancelar);
    bottom->addWidget(cmdGravar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(days);
    layout->addLayout(middle);
    layout->addWidget(exports, 1);
    layout->addLayout(bottom);

    // The automated-process panel covers the lower part of the window when shown.
    pnlAuto->setFrameShape(QFrame::Panel);
    pnlAuto->setAutoFillBackground(true);
    auto* autoFrame = new QGroupBox(QString::fromUtf8("Processos Automátizados"), pnlAuto);
    auto* al = new QGridLayout(autoFrame);
    al->addWidget(vsDestinatariosToSelectTR, 0, 0, 3, 1);
    auto* ab = new QVBoxLayout;
    ab->addWidget(cmdAddAuto);
    ab->addWidget(cmdDelAuto);
    al->addLayout(ab, 0, 1, 3, 1);
    al->addWidget(vsDestinatariosSelecionadosTR, 0, 2, 3, 1);
    auto* pb = new QHBoxLayout;
    pb->addWidget(cmdEnvio);
    pb->addWidget(cmdRecebimento);
    pb->addStretch();
    pb->addWidget(cmdFecharAuto);
    al->addLayout(pb, 3, 0, 1, 3);
    auto* pl = new QVBoxLayout(pnlAuto);
    pl->addWidget(autoFrame);
    pnlAuto->hide();
    resize(820, 620);

    // The clicked signal comes from the user only; setChecked does not emit it. Code that ticks
    // chk_limpeza or chkExp must therefore call the matching handler itself, or the dependent
    // controls keep their old state.
    connect(chk_limpeza, &QCheckBox::clicked, this, [this] { chk_limpeza_Click(); });
    platform::OnComboChange(cmb_periodo, this, [this] { cmb_periodo_Change(); });
    connect(cmb_periodo, qOverload<int>(&QComboBox::activated), this, [this](int) { ComputePreview(); });
    cmb_periodo->installEventFilter(this);
    connect(chkExp, &QCheckBox::clicked, this, [this] { chkExp_Click(); });
    connect(cmdAddExp, &QPushButton::clicked, picker, &TwoGridPicker::Add);
    connect(cmdDelExp, &QPushButton::clicked, picker, &TwoGridPicker::Remove);
    connect(cmdAddAuto, &QPushButton::clicked, pickerTR, &TwoGridPicker::Add);
    connect(cmdDelAuto, &QPushButton::clicked, pickerTR, &TwoGridPicker::Remove);
    connect(vsDestinatariosToSelect, &platform::Grid::DblClick, this,
            [this](int, int) { vsDestinatariosToSelect_DblClick(); });
    connect(cmdOkSenha, &QPushButton::clicked, this, &frmCadProg::cmdOkSenha_Click);
    connect(cmdAuto, &QPushButton::clicked, this, [this] {
        // Worked out at each opening from the window's current size. At a height of 621 the panel
        // starts at 310 and is 311 high, so the odd pixel is not left uncovered at the bottom.
        pnlAuto->setGeometry(0, height() / 2, width(), height() - height() / 2);
        pnlAuto->raise();
        pnlAuto->show();
    });
    // Hiding the panel keeps its lists as they are; the processes picked there are written by
    // cmdGravar_Click with the rest.
    connect(cmdFecharAuto, &QPushButton::clicked, pnlAuto, &QWidget::hide);
    connect(cmdEnvio, &QPushButton::clicked, this, &frmCadProg::cmdEnvio_Click);
    connect(cmdRecebimento, &QPushButton::clicked, this, &frmCadProg::cmdRecebimento_Click);
    connect(cmdCadExport, &QPushButton::clicked, this, &frmCadProg::cmdCadExport_Click);
    connect(cmdLimEnvia, &QPushButton::clicked, this, &frmCadProg::cmdLimEnvia_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmCadProg::cmdCancelar_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmCadProg::cmdGravar_Click);
}

// Windows opened from here belong to the editor's parent where there is one, and to the editor
// itself otherwise.
QWidget* frmCadProg::Owner() { return parentWidget() ? parentWidget() : this; }

// Only listens: after its own handling each event goes on to Form::eventFilter, whose answer
// decides whether the widget still gets it.
bool frmCadProg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSenha && event->type() == QEvent::KeyPress) {
        // A zero from AccessCodeKeyOf means the key press has nothing for the collector, and it is
        // passed over.
        if (const int key = AccessCodeKeyOf(*static_cast<QKeyEvent*>(event))) txtSenha_KeyPress(key);
    }
    // The handler's true or false is not used here; the focus moves on even when the period was
    // turned down and emptied.
    if (watched == cmb_periodo && event->type() == QEvent::FocusOut) cmb_periodo_LostFocus();
    return Form::eventFilter(watched, event);
}

void frmCadProg::Form_Load() {
    CenterOnScreen();
    try {
        ApplyCleanupSetting();
        LoadSchedule();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// An inactive setting leaves the controls untouched, which at load means unticked, disabled and
// empty as the constructor made them.
void frmCadProg::ApplyCleanupSetting() {
    const CleanupSetting c = ReadCleanupSetting(MainConnection);
    if (!c.active) return;
    chk_limpeza->setChecked(true);
    // Called by hand because setChecked does not raise clicked; without it the period box would
    // stay disabled beside a ticked mark.
    chk_limpeza_Click();
    // A stored "S" without a period loads ticked with the box empty.
    cmb_periodo->setEditText(c.months ? QString::number(*c.months) : QString());
}

// Runs at load and again after the access code is accepted, so both pickers are set up and their
// counters zeroed before anything is appended. With an empty code it stops there and the fields
// keep what they hold. Errors are left to the caller, and both callers catch them.
void frmCadProg::LoadSchedule() {
    const QString code = CurrentScheduleCode;
    picker->SetUp(kOperationHeaders, kOperationWidths);
    pickerTR->SetUp(kOperationHeaders, kOperationWidths);
    picker->SetCount(0);
    pickerTR->SetCount(0);
    if (!code.isEmpty()) {
        const StoredSchedule s = ReadStoredSchedule(MainConnection, code);
        days->Clear();
        days->LoadStored(s.kind, s.day);
        chkExpAutomatica->setChecked(s.autoExport);
        times->SetTimes(s.times);
        // The last argument picks the side: true asks for the operations the schedule already has,
        // for the right grid, and false, in Form_Activate, for those on offer on the left.
        const QList<OperationLine> exports =
            ScheduleOperations(MainConnection, code, OperationGroup::Export, Unlocked(), true);
        // The export mark is not read from the stored schedule; it follows from the list. One
        // stored export operation is enough to tick it, and chkExp_Click then enables the grids
        // and the move buttons.
        if (!exports.isEmpty()) {
            chkExp->setChecked(true);
            chkExp_Click();
        }
        for (const OperationLine& l : exports) picker->AppendRight({l.code, l.description});
        for (const OperationLine& l :
             ScheduleOperations(MainConnection, code, OperationGroup::Automated, Unlocked(), true))
            pickerTR->AppendRight({l.code, l.description});
    }
    picker->UseExtendedSelection();
    pickerTR->UseExtendedSelection();
}

// Rebuilds the two left lists and leaves the right ones alone. It handles its own errors, so
// cmdOkSenha_Click can call it without a try block.
void frmCadProg::Form_Activate() {
    const QString code = CurrentScheduleCode;
    try {
        // Both lists are emptied before the first read, so a repeated activation does not add the
        // same operations twice.
        SetUpOffered(*vsDestinatariosToSelect);
        SetUpOffered(*vsDestinatariosToSelectTR);
        const QList<OperationLine> offered =
            ScheduleOperations(MainConnection, code, OperationGroup::Export, Unlocked(), false);
        for (const OperationLine& l : offered) AppendLine(*vsDestinatariosToSelect, l);
        // An empty list alone proves nothing, as the schedule may already have every operation.
        // The second query, made only when the list is empty, tells that case from a site with
        // none registered, and only the latter gets the message.
        if (offered.isEmpty() && !ExportOperationsRegistered(MainConnection))
            MsgBox(QString::fromUtf8("Não existem operações de exportação cadastradas. Utilize a opção Cadastro de "
                                     "Exportações para fazê-lo !"),
                   MsgButtons::OK, MsgIcon::Information, QStringLiteral("Aviso"));
        const QList<OperationLine> automated =
            ScheduleOperations(MainConnection, code, OperationGroup::Automated, Unlocked(), false);
        for (const OperationLine& l : automated) AppendLine(*vsDestinatariosToSelectTR, l);
        if (automated.isEmpty() && !AutomatedOperationsRegistered(MainConnection))
            MsgBox(QString::fromUtf8("Não existem operações cadastradas."), MsgButtons::OK, MsgIcon::Information,
                   QStringLiteral("Aviso"));
        // The setting is read again at each activation. If it is active, the stored period
        // replaces the text in the box; if not, the mark and the text stay as they are.
        const CleanupSetting c = ReadCleanupSetting(MainConnection);
        if (c.active) {
            chk_limpeza->setChecked(true);
            chk_limpeza_Click();
            cmb_periodo->setEditText(c.months ? QString::number(*c.months) : QString());
        }
        if (chk_limpeza->isChecked()) ComputePreview();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// Cancel is left as it came, so this handler never holds the window open. The collected access
// code is dropped with the window.
void frmCadProg::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel);
    sSenhaKVL.Clear();
}

// Unticking empties the period and its preview as well, so no leftover period stands beside an
// unticked mark. Ticking only opens the box and leaves the text to the user or the caller.
void frmCadProg::chk_limpeza_Click() {
    cmb_periodo->setEnabled(chk_limpeza->isChecked());
    if (!chk_limpeza->isChecked()) {
        cmb_periodo->setEditText(QString());
        lbl_periodo->clear();
    }
}

void frmCadProg::cmb_periodo_Change() {
    // The corrections below change the text of the same box and could call this handler again from
    // within; the flag makes such a nested call return at once.
    if (changingPeriod_) return;
    changingPeriod_ = true;
    const std::optional<QString> period = PeriodAfterChange(cmb_periodo->currentText());
    if (!period) {
        cmb_periodo->setEditText(QString());
        lbl_periodo->clear();
    } else {
        // The text is written only if PeriodAfterChange altered it. The cursor is then put behind
        // the last character, so typing goes on at the end.
        if (*period != cmb_periodo->currentText()) cmb_periodo->setEditText(*period);
        if (QLineEdit* edit = cmb_periodo->lineEdit()) edit->setCursorPosition(int(period->size()));
        // ComputePreview catches its own exceptions, so a failed database read still gets to the
        // line that resets the flag.
        ComputePreview();
    }
    changingPeriod_ = false;
}

// Returns whether the period may stand. Empty text passes here, since the save receives the mark
// and the period together and can judge them there. A leading number of 1 brings the message,
// empties box and preview and returns false; 2 passes.
bool frmCadProg::cmb_periodo_LostFocus() {
    const QString text = cmb_periodo->currentText();
    if (text.isEmpty() || LeadingNumber(text) >= 2) return true;
    MsgBox(QString::fromUtf8("O valor mínimo para o período das limpezas é de 2 meses"), MsgButtons::OK,
           MsgIcon::None, QStringLiteral("AVISO"));
    cmb_periodo->setEditText(QString());
    lbl_periodo->clear();
    return false;
}

// Blank text clears the label without a query. Otherwise the latest endorsement sent is read from
// the database on each call, and the preview is built from it and the number at the start of the
// text.
void frmCadProg::ComputePreview() {
    const QString text = cmb_periodo->currentText().trimmed();
    if (text.isEmpty()) {
        lbl_periodo->clear();
        return;
    }
    try {
        lbl_periodo->setText(CleanupPreview(LatestEndorsementSent(MainConnection), LeadingNumber(text)));
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// Only the access to the lists follows the mark. Operations already on the right stay there when
// it is unticked, and cmdGravar_Click then leaves them out of the entry.
void frmCadProg::chkExp_Click() {
    const bool on = chkExp->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{vsDestinatariosToSelect, vsDestinatariosSelecionados, cmdAddExp,
                                                      cmdDelExp})
        w->setEnabled(on);
}

void frmCadProg::vsDestinatariosToSelect_DblClick() {
    if (vsDestinatariosToSelect->isEnabled()) Frame5->show();
}

// Letters are folded to upper case before they are collected, so "a" (97) counts as "A" (65).
// Check works on these collected keys; the text of txtSenha itself is not read.
void frmCadProg::txtSenha_KeyPress(int KeyAscii) { sSenhaKVL.Key(QChar(KeyAscii).toUpper().unicode()); }

// Acceptance changes what Unlocked() returns, and so what ScheduleOperations is asked for. Both
// halves have to be read again, LoadSchedule for the right lists and Form_Activate for the left.
// The frame closes on either result, so another try starts with a new double click.
void frmCadProg::cmdOkSenha_Click() {
    if (sSenhaKVL.Check()) {
        try {
            LoadSchedule();
        } catch (const std::exception& e) {
            ShowError(e);
        }
        Form_Activate();
        repaint();
    } else {
        MsgBox(QString::fromUtf8("Senha inválida."));
    }
    Frame5->hide();
}

void frmCadProg::cmdGravar_Click() {
    ScheduleEntry e;
    e.code = CurrentScheduleCode;
    e.cleanupTicked = chk_limpeza->isChecked();
    e.period = cmb_periodo->currentText();
    e.exportTicked = chkExp->isChecked();
    // The list stays empty in the entry when the mark is off, even if the right grid still has
    // lines.
    if (e.exportTicked && CtDestSelecteds() > 0) e.exportOperations = picker->RightKeys();
    e.dayOfMonth = days->txtDiaMes->Text();
    e.date = days->txtEspecifica->Text();
    e.weekdays = days->BuscaDias();
    e.times = times->Times();
    e.autoExport = chkExpAutomatica->isChecked();
    // The automated processes have no mark of their own; the counter alone decides.
    if (CtDestSelectedsTR() > 0) e.automatedProcesses = pickerTR->RightKeys();
    e.unlocked = Unlocked();

    SaveOutcome outcome;
    // The check reads through MainConnection, so a refused entry never opens the editor
    // connection.
    if (std::optional<SaveOutcome> refused = CheckSchedule(MainConnection, e)) {
        outcome = *refused;
    } else {
        db::Connection& saving = OpenEditorConnection();
        if (!saving.IsOpen()) return;  // the opener showed why; nothing was written
        outcome = WriteSchedule(saving, e);
        // Closed before any message box appears, so the connection is not held while the user
        // reads.
        CloseEditorConnection();
    }
    // Only a saved schedule closes the window. After a refusal or a failure it stays open with the
    // entries in place for another try.
    switch (outcome.kind) {
    case SaveOutcome::Kind::Refused:
        MsgBox(outcome.message, MsgButtons::OK, RefusalIcon(outcome), outcome.title);
        // The check works on a copy of the entries, so it reports through this flag that the
        // period is to be emptied, and the form does it.
        if (outcome.periodEmptied) {
            cmb_periodo->setEditText(QString());
            lbl_periodo->clear();
        }
        return;
    case SaveOutcome::Kind::Failed:
        MsgBox(outcome.message);
        return;
    case SaveOutcome::Kind::Saved:
        sSenhaKVL.Clear();
        Unload();
        return;
    }
}

// Leaves without asking; whatever was not saved is dropped.
void frmCadProg::cmdCancelar_Click() {
    sSenhaKVL.Clear();
    Unload();
}

// The flag tells the two browsers apart: true opens the sending operations, false the receiving
// ones.
void frmCadProg::cmdEnvio_Click() { OpenOperationBrowser(CheckVariant::Editor, true, Owner()); }
void frmCadProg::cmdRecebimento_Click() { OpenOperationBrowser(CheckVariant::Editor, false, Owner()); }

void frmCadProg::cmdCadExport_Click() { OpenLinkedWindow(mainwin::entrykey::kExportOperations, Owner()); }

void frmCadProg::cmdLimEnvia_Click() { OpenLinkedWindow(mainwin::entrykey::kSendFolderCleanup, Owner()); }

} // namespace schedules
