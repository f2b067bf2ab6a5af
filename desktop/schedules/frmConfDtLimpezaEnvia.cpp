/*
 * Builds the clean-up settings window in code and moves one setting, an on/off mark and a number
 * of months, between the main connection and two widgets. Form_Load checks the right first, then
 * measures the send folder, fills the month list and shows the stored setting, if there is one.
 * cmdGravar_Click takes the same two widgets back through CheckCleanup before SaveCleanup writes
 * them. A refusal or a database error leaves the window open with what was chosen; just a
 * completed save, the cancel button or Esc closes it from here.
 */
#include "frmConfDtLimpezaEnvia.h"

#include "ControlEvents.h"
#include "DbErrorText.h"
#include "Entries.h"
#include "Globals.h"
#include "MsgBox.h"
#include "SendCleanup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

using mainwin::CheckRightOnOpen;

namespace schedules {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {
const QString kTitle = QStringLiteral("Mervan");

// Shows a database error and returns, so each caller decides what follows: the load goes on with
// an empty setting, the save stops before its success message.
void Failed(const platform::NumberedError& e) {
    MsgBox(DbErrorText(e), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Erro"));
}
} // namespace

frmConfDtLimpezaEnvia::frmConfDtLimpezaEnvia(QWidget* parent) : platform::Form(parent) {
    setObjectName(QStringLiteral("frmConfDtLimpezaEnvia"));
    SetCaption(QStringLiteral("Configuração da Data de Limpeza da pasta envia e recebe"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    chkAtivado = new QCheckBox(QStringLiteral("Ativo"), this);
    chkAtivado->setObjectName(QStringLiteral("chkAtivado"));
    cmbMes = new QComboBox(this);
    cmbMes->setObjectName(QStringLiteral("cmbMes"));
    // Editable so that a stored value outside the list still shows; what is typed is
    // discarded (below), so the month comes only from the list.
    cmbMes->setEditable(true);
    // The line edit exists only once the combo is editable, so setEditable comes first. Read-only
    // stops typing but not setEditText, which the load uses.
    cmbMes->lineEdit()->setReadOnly(true);
    lbltamanho = new QLabel(this);
    lbltamanho->setObjectName(QStringLiteral("lbltamanho"));
    lbltamanho->setWordWrap(true);
    lbltamanho->setMinimumHeight(48);
    cmdGravar = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    cmdGravar->setObjectName(QStringLiteral("cmdGravar"));
    cmdGravar->setToolTip(QStringLiteral("Gravar"));
    cmdCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setToolTip(QStringLiteral("Cancelar"));

    auto* frame = new QGroupBox(QStringLiteral("Configuração de limpeza da pasta envia e recebe"), this);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(chkAtivado);
    auto* months = new QHBoxLayout;
    months->addWidget(new QLabel(QStringLiteral("Manter apenas os"), frame));
    months->addWidget(cmbMes);
    months->addWidget(new QLabel(QStringLiteral("ultimos meses."), frame));
    months->addStretch(1);
    inFrame->addLayout(months);
    inFrame->addWidget(lbltamanho);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGravar);
    buttons->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    resize(440, 210);
    // Freezes the size just set, so it has to follow resize.
    setFixedSize(size());

    connect(cmdGravar, &QPushButton::clicked, this, [this] { cmdGravar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Unload(); });
    // Esc closes the window as its cancel button does.
    SetCancelButton(cmdCancelar);
    // The key arrives by reference, and setting it to 0 drops the keystroke.
    platform::OnKeyPress(cmbMes, this, [](int& key) { key = 0; });
}

void frmConfDtLimpezaEnvia::Form_Load() {
    // Without the right nothing is measured or read; the return is needed because Unload does not
    // leave this method.
    if (!CheckRightOnOpen('A')) {
        Unload();
        return;
    }
    // Centred on the window that opened it (the active one while this one loads).
    platform::Form* opener = platform::Form::ActiveForm();
    // Subtracting this window's own centre turns the opener's centre into a top-left position.
    // With no other form active the screen is used instead.
    if (opener && opener != this) move(opener->geometry().center() - rect().center());
    else CenterOnScreen();
    const schedules::FolderUsage usage = schedules::UsageOf(schedules::SendFolderPath());
    lbltamanho->setText(schedules::SizeLine(usage.bytes, usage.files));
    cmbMes->addItems(schedules::CleanupMonths());
    // Filling an empty combo selects its first item. Clearing the index and the text keeps the box
    // blank when no setting is stored, instead of showing a month count nobody chose.
    cmbMes->setCurrentIndex(-1);
    cmbMes->setEditText(QString());
    try {
        if (const std::optional<schedules::SendCleanupSetting> s = schedules::LoadCleanup(MainConnection)) {
            chkAtivado->setChecked(s->active);
            // Set as text rather than by index, so a stored value that is not in the list appears
            // as it is. The save reads the same text, so CheckCleanup sees that value if it is
            // left unchanged.
            cmbMes->setEditText(s->months);
        }
    } catch (const platform::NumberedError& e) {
        Failed(e);
    }
}

void frmConfDtLimpezaEnvia::cmdGravar_Click() {
    const QString months = cmbMes->currentText();
    if (const std::optional<QString> refused = schedules::CheckCleanup(chkAtivado->isChecked(), months)) {
        MsgBox(*refused, MsgButtons::OK, MsgIcon::Exclamation, kTitle);
        return;
    }
    try {
        schedules::SaveCleanup(MainConnection, chkAtivado->isChecked(), months);
    } catch (const platform::NumberedError& e) {
        Failed(e);
        return;
    }
    MsgBox(schedules::kCleanupSaved, MsgButtons::OK, MsgIcon::Information, kTitle);
    Unload();
}

} // namespace schedules
