/*
 * Asks for user and password and stays open after a refused log-on, so the user can try again.
 * cmdOk_Click first writes the server choice, when its frame is shown, then passes the credentials
 * and progress_ to RunLogon. The result is kept in accepted_, which ShowLogonWindow reads after
 * the modal showing ends.
 */
#include "frmLogon.h"

#include "MsgBox.h"
#include "frmPrincipal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mainwin {

frmLogon::frmLogon(platform::Progress& progress, QWidget* parent) : platform::Form(parent), progress_(progress)
{
    setObjectName("frmLogon");
    SetCaption(QString::fromUtf8("Identificação do Usuário"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName("txtUsuario");
    // Equal to kUserNameMaxLength of the user editor; a longer name there would not fit here, so
    // change both together.
    txtUsuario->setMaxLength(15);
    txtSenha = new QLineEdit(this);
    txtSenha->setObjectName("txtSenha");
    txtSenha->setEchoMode(QLineEdit::Password);
    form->addRow(QString::fromUtf8("Usuário :"), txtUsuario);
    form->addRow("Senha :", txtSenha);
    layout->addLayout(form);

    fraServidor = new QGroupBox(QString::fromUtf8("Servidor do banco de dados"), this);
    fraServidor->setObjectName("fraServidor");
    auto* frame = new QVBoxLayout(fraServidor);
    optEsteComputador = new QRadioButton("Este computador", fraServidor);
    optEsteComputador->setObjectName("optEsteComputador");
    optEsteComputador->setChecked(true);
    optOutroComputador = new QRadioButton("Outro computador da rede :", fraServidor);
    optOutroComputador->setObjectName("optOutroComputador");
    txtServidor = new QLineEdit(fraServidor);
    txtServidor->setObjectName("txtServidor");
    txtServidor->setEnabled(false);
    auto* other = new QHBoxLayout;
    other->addWidget(optOutroComputador);
    other->addWidget(txtServidor, 1);
    frame->addWidget(optEsteComputador);
    frame->addLayout(other);
    // The server box follows the second option: toggled sends true when it is chosen and false
    // when it is left, in line with the disabled start above.
    connect(optOutroComputador, &QRadioButton::toggled, txtServidor, &QWidget::setEnabled);
    // Hidden until Form_Load knows whether the choice is needed.
    fraServidor->hide();
    layout->addWidget(fraServidor);

    auto* buttons = new QHBoxLayout;
    cmdOk = new QPushButton("&OK", this);
    cmdOk->setObjectName("cmdOk");
    cmdCancelar = new QPushButton("&Cancelar", this);
    cmdCancelar->setObjectName("cmdCancelar");
    // Enter confirms, Esc cancels.
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancelar);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancelar);
    layout->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &frmLogon::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmLogon::cmdCancelar_Click);
    setMinimumWidth(380);
}

void frmLogon::Form_Load()
{
    fraServidor->setVisible(ServerChoiceNeeded());
    // The height depends on whether the frame is shown, so the window is fitted after that is
    // settled.
    adjustSize();
}

void frmLogon::cmdOk_Click()
{
    // isHidden tells the frame's own state; isVisible would also be false whenever the window
    // itself is not on screen, and the choice would be skipped.
    if (!fraServidor->isHidden()) {
        // When the choice is not written, no log-on is tried and the window stays.
        if (!WriteServerChoice(optEsteComputador->isChecked(), txtServidor->text())) return;
    }
    const LogonOutcome outcome = RunLogon({txtUsuario->text(), txtSenha->text()}, progress_);
    if (!outcome.ok) {
        // A failure may come without a message; the window then just stays open.
        if (!outcome.message.isEmpty()) platform::MsgBox(outcome.message);
        return;
    }
    // Set before Unload, since the caller reads it as soon as the window has closed.
    accepted_ = true;
    txtSenha->clear();
    Unload();
}

void frmLogon::cmdCancelar_Click()
{
    accepted_ = false;
    Unload();
}

bool ShowLogonWindow(frmPrincipal* owner)
{
    // The owner must not be null. Its wait label is held by reference, which is sound because this
    // window ends before the function returns.
    frmLogon logon(owner->WaitLabel());
    logon.ShowModal(owner);
    return logon.Accepted();
}

} // namespace mainwin
