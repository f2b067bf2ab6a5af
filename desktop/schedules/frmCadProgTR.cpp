/*
 * Builds a schedule editor for automated processes only: a day rule, a list of times and one
 * picker. Form_Load checks the user's right, then fills the fields and the right grid from the
 * stored schedule; Form_Activate fills the left grid with what is on offer. cmdGravar_Click
 * gathers the widgets into a CarrierScheduleEntry and writes it over the editor connection once
 * CheckCarrierSchedule has passed it. CurrentScheduleCode links the three steps, and an empty one
 * means there is no stored schedule to read.
 */
#include "frmCadProgTR.h"

#include "DbErrorText.h"
#include "EditorConnection.h"
#include "Entries.h"
#include "Globals.h"
#include "MsgBox.h"
#include "ProgramState.h"
#include "ScheduleEditorData.h"
#include "ScheduleSave.h"
#include "ScheduleSettingsOpeners.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

using mainwin::CheckRightOnOpen;
using mainwin::CurrentScheduleCode;

using operations::CloseEditorConnection;
using operations::OpenEditorConnection;
using operations::PickerMember;
using operations::TwoGridPicker;

namespace schedules {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// The picture comes from the parent's style, so parent must not be null. The button starts without
// text and shows its icon only.
QPushButton* Button(QStyle::StandardPixmap picture, const QString& name, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(parent->style()->standardIcon(picture), QString(), parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

} // namespace

frmCadProgTR::frmCadProgTR(QWidget* parent) : platform::Form(parent) {
    setObjectName(QStringLiteral("frmCadProgTR"));
    SetCaption(QStringLiteral("Cadastro de programações"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    days = new schedules::DayRuleFields(this);
    times = new schedules::TimeListFields(this);
    // The time fields are shared with the other editor, which leaves this setting alone; here the
    // interval end is switched to the carriers' variant.
    times->SetIntervalEnd(schedules::IntervalEnd::Carriers);
    // These two are not new buttons but second names for those inside the time fields, which own
    // them. Nothing is connected to them here.
    cmdAdd = times->cmdAddHora;
    cmdRemove = times->cmdDelHora;
    vsDestinatariosToSelect = new platform::Grid(this);
    vsDestinatariosToSelect->setObjectName(QStringLiteral("vsDestinatariosToSelect"));
    vsDestinatariosSelecionados = new platform::Grid(this);
    vsDestinatariosSelecionados->setObjectName(QStringLiteral("vsDestinatariosSelecionados"));
    picker = new TwoGridPicker(PickerMember::ScheduleAutomated, *vsDestinatariosToSelect, *vsDestinatariosSelecionados, this);
    cmdAddDests = Button(QStyle::SP_ArrowRight, QStringLiteral("cmdAddDests"), QString(), this);
    cmdDelDests = Button(QStyle::SP_ArrowLeft, QStringLiteral("cmdDelDests"), QString(), this);
    // The two browsers' buttons say what they open: their captions, not arrow pictures
    // that read as the grids' list arrows.
    cmdCadExport = Button(QStyle::SP_ArrowUp, QStringLiteral("cmdCadExport"), QStringLiteral("De Envio"), this);
    SSCommand1 = Button(QStyle::SP_ArrowDown, QStringLiteral("SSCommand1"), QStringLiteral("De Recebimento"), this);
    // The tip given above doubles as the caption, so cmdCadExport reads "De Envio" and SSCommand1
    // "De Recebimento".
    for (QPushButton* b : {cmdCadExport, SSCommand1}) {
        b->setIcon(QIcon());
        b->setText(b->toolTip());
    }
    cmdLimpEnvia = Button(QStyle::SP_TrashIcon, QStringLiteral("cmdLimpEnvia"),
                          QStringLiteral("Configuração de Limpeza da pasta Envia"), this);
    cmdGravar = Button(QStyle::SP_DialogSaveButton, QStringLiteral("cmdGravar"), QStringLiteral("Gravar"), this);
    cmdCancelar = Button(QStyle::SP_DialogCancelButton, QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"), this);
    // Never shown to the user. It carries the stored automatic-export flag from Form_Load to
    // cmdGravar_Click, so a save writes back the value that was loaded; its caption is not seen.
    chkExpAutomatica = new QCheckBox(QStringLiteral("Check1"), this);
    chkExpAutomatica->setObjectName(QStringLiteral("chkExpAutomatica"));
    chkExpAutomatica->hide();

    auto* operations = new QGroupBox(QStringLiteral("Processos Automatizados"), this);
    auto* ol = new QGridLayout(operations);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(cmdAddDests);
    moves->addWidget(cmdDelDests);
    moves->addStretch(1);
    auto* browsers = new QVBoxLayout;
    browsers->addWidget(cmdCadExport);
    browsers->addWidget(SSCommand1);
    browsers->addWidget(cmdLimpEnvia);
    browsers->addStretch(1);
    ol->addWidget(vsDestinatariosToSelect, 0, 0);
    ol->addLayout(moves, 0, 1);
    ol->addWidget(vsDestinatariosSelecionados, 0, 2);
    ol->addLayout(browsers, 0, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGravar);
    buttons->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(days);
    layout->addWidget(times);
    layout->addWidget(operations, 1);
    layout->addLayout(buttons);
    resize(720, 640);

    connect(cmdAddDests, &QPushButton::clicked, picker, &TwoGridPicker::Add);
    connect(cmdDelDests, &QPushButton::clicked, picker, &TwoGridPicker::Remove);
    connect(cmdCadExport, &QPushButton::clicked, this, [this] { cmdCadExport_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(cmdLimpEnvia, &QPushButton::clicked, this, [this] { cmdLimpEnvia_Click(); });
    connect(cmdGravar, &QPushButton::clicked, this, [this] { cmdGravar_Click(); });
    // Closes at once, with no question about unsaved entries.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmCadProgTR::Form_Load() {
    // Comes before everything else, so without right "A" the window unloads with no schedule read
    // and no grid set up.
    if (!CheckRightOnOpen('A')) {
        Unload();
        return;
    }
    CenterOnScreen();
    // The picker needs its columns and a zero counter before AppendRight adds the first line.
    picker->SetUp({QStringLiteral("Codigo"), QString::fromUtf8("Operação")}, {8, 30});
    picker->SetCount(0);
    if (!CurrentScheduleCode.isEmpty()) {
        try {
            // The mark is ticked by a "980" line only, never by the operations listed.
            const schedules::StoredSchedule s = schedules::ReadStoredSchedule(MainConnection, CurrentScheduleCode);
            // The fields are filled before the operations are read, so if that second read fails,
            // the day rule and the times are already on screen when the error shows.
            days->LoadStored(s.kind, s.day);
            chkExpAutomatica->setChecked(s.autoExport);
            times->SetTimes(s.times);
            // The first flag is the access-code one, fixed to false as this editor has no code to
            // enter. The second asks for the operations the schedule already has; Form_Activate
            // passes false there for those on offer.
            const QList<schedules::OperationLine> chosen = schedules::ScheduleOperations(
                MainConnection, CurrentScheduleCode, schedules::OperationGroup::WithKind, false, true);
            // A stored schedule without operations is not an error: the message shows and the
            // window opens with an empty right grid.
            if (chosen.isEmpty()) MsgBox(schedules::kOperationsNotFound);
            for (const schedules::OperationLine& op : chosen) picker->AppendRight({op.code, op.description});
        } catch (const platform::NumberedError& e) {
            MsgBox(DbErrorText(e), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Erro"));
        }
    }
    // Stands outside the block above, so it also applies to a new schedule and after a failed
    // read.
    picker->UseExtendedSelection();
}

void frmCadProgTR::Form_Activate() {
    // AppendLeft only adds, so without this a second activation would list each operation twice.
    // As the rows go first, a failed read leaves the left grid empty.
    vsDestinatariosToSelect->SetMaxRows(0);
    try {
        for (const schedules::OperationLine& op : schedules::ScheduleOperations(
                 MainConnection, CurrentScheduleCode, schedules::OperationGroup::WithKind, false, false))
            picker->AppendLeft({op.code, op.description});
    } catch (const platform::NumberedError& e) {
        MsgBox(DbErrorText(e), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Erro"));
    }
    picker->UseExtendedSelection();
}

void frmCadProgTR::cmdGravar_Click() {
    schedules::CarrierScheduleEntry e;
    e.code = CurrentScheduleCode;
    e.dayOfMonth = days->txtDiaMes->Text();
    e.date = days->txtEspecifica->Text();
    e.weekdays = days->BuscaDias();
    e.times = times->Times();
    // Taken as the right grid stands; an empty list goes into the entry too, and the check or the
    // save deals with it.
    e.operations = picker->RightKeys();
    e.autoExport = chkExpAutomatica->isChecked();
    // The checks first: a refusal opens no connection.
    schedules::SaveOutcome o;
    if (std::optional<schedules::SaveOutcome> refused = schedules::CheckCarrierSchedule(e)) {
        o = *refused;
    } else {
        db::Connection& saving = OpenEditorConnection();
        o = schedules::SaveCarrierSchedule(saving, e);
        // The connection is closed before the outcome is shown, so it is not held open behind a
        // message box.
        CloseEditorConnection();
    }
    // Only a saved schedule unloads the window; the other two outcomes show their message and keep
    // the entries on screen.
    switch (o.kind) {
    case schedules::SaveOutcome::Kind::Saved:
        Unload();
        return;
    case schedules::SaveOutcome::Kind::Refused:
        // The title decides the icon: a refusal titled "Aviso", say, gets the information icon,
        // and one without a title gets none.
        MsgBox(o.message, MsgButtons::OK, o.title.isEmpty() ? MsgIcon::None : MsgIcon::Information, o.title);
        return;
    case schedules::SaveOutcome::Kind::Failed:
        MsgBox(o.message);
        return;
    }
}

void frmCadProgTR::cmdCadExport_Click() {
    // True selects the sending operations, matching the "De Envio" caption. The browser is opened
    // without an owner window.
    schedules::OpenOperationBrowser(schedules::CheckVariant::Editor, true, nullptr);
}

void frmCadProgTR::SSCommand1_Click() {
    // The same browser with the flag off, for the receiving operations.
    schedules::OpenOperationBrowser(schedules::CheckVariant::Editor, false, nullptr);
}

void frmCadProgTR::cmdLimpEnvia_Click() {
    schedules::OpenLinkedWindow(QString::fromLatin1(mainwin::entrykey::kSendFolderCleanup), nullptr);
}

} // namespace schedules
