#pragma once
// The connection settings window (right "M"): the installation's mailbox id (read-only),
// the connection kind (HTTP, the only one) and the proxy: server, port, user and
// password. "Gravar" saves the kind and writes proxy.ini (ConnectionSettings.h); values
// that cannot be written are refused with a message and nothing is written. The password
// box never shows the stored password: left empty it keeps it (while a proxy user is
// given; without a user no password is kept). "Retornar" rewrites the dial-up client file
// with MailboxId and closes the window.

#include "Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace mainwin {

class frmConfModem : public platform::Form {
    Q_OBJECT
public:
    explicit frmConfModem(QWidget* parent = nullptr);

    QLineEdit* txtCxPostal = nullptr;
    QRadioButton* optHttp = nullptr;
    QLineEdit* txtProxyServidor = nullptr;
    QLineEdit* txtProxyPorta = nullptr;
    QLineEdit* txtProxyUsuario = nullptr;
    QLineEdit* txtProxySenha = nullptr;
    QPushButton* cmdGravar = nullptr;
    QPushButton* cmdRetornar = nullptr;

    // True when the settings were saved.
    bool cmdGravar_Click();
    void cmdRetornar_Click();

protected:
    void Form_Load() override;
};

} // namespace mainwin
