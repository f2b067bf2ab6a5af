#pragma once
// The log-on window: user and password, and, when mervan.ini names no database server,
// the frame that asks for it ("Este computador" / "Outro computador da rede :"). OK
// writes the server choice, runs the log-on (Logon.h) and closes on success; a refusal is
// shown and the window stays. Cancel closes it without logging on.

#include "Form.h"
#include "Logon.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace mainwin {

class frmLogon : public platform::Form {
    Q_OBJECT
public:
    // progress: the main window's wait label, for the received SQL files.
    explicit frmLogon(platform::Progress& progress, QWidget* parent = nullptr);

    QLineEdit* txtUsuario = nullptr;
    QLineEdit* txtSenha = nullptr;
    QGroupBox* fraServidor = nullptr;
    QRadioButton* optEsteComputador = nullptr;
    QRadioButton* optOutroComputador = nullptr;
    QLineEdit* txtServidor = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancelar = nullptr;

    bool Accepted() const { return accepted_; }

    void cmdOk_Click();
    void cmdCancelar_Click();

protected:
    void Form_Load() override;

private:
    platform::Progress& progress_;
    bool accepted_ = false;
};

// Shows the log-on window modally above the main window; true once a user logged on.
class frmPrincipal;
bool ShowLogonWindow(frmPrincipal* owner);

} // namespace mainwin
