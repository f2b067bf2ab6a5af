#pragma once
// The user editor (right "U"): the users listed in lstUsuarios; picking one fills its name
// and its eight right boxes (C S T L A M U I); the password box never shows a stored
// password. "Inclusão", "Alteração" and "Exclusão" ask their question first; an empty
// password box on "Alteração" keeps the stored password.
//
// cmdSegurados ("&Segurados") opens the window of the user's granted insured parties; it
// is enabled, at each activation, exactly while InsuredRestriction is "S". That window's
// area plugs in the opener:
//
//     SetInsuredPartiesOpener([](QWidget* owner) { frmUsuSeg w; w.ShowModal(owner); });

#include "Form.h"
#include "UsuariosLogic.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <functional>

namespace mainwin {

class UsuariosFrm : public platform::Form {
    Q_OBJECT
public:
    explicit UsuariosFrm(QWidget* parent = nullptr);

    QListWidget* lstUsuarios = nullptr;
    QLineEdit* txtUsuario = nullptr;
    QLineEdit* txtSenha = nullptr;
    // In the order of the right letters C S T L A M U I.
    QCheckBox* chkConexao = nullptr;
    QCheckBox* chkSelecionar = nullptr;
    QCheckBox* chkConsultar = nullptr;
    QCheckBox* chkLog = nullptr;
    QCheckBox* chkConfRemoto = nullptr;
    QCheckBox* chkConfConexao = nullptr;
    QCheckBox* chkUsuarios = nullptr;
    QCheckBox* chkExportacao = nullptr;
    QPushButton* cmdIncluir = nullptr;
    QPushButton* cmdAlterar = nullptr;
    QPushButton* cmdExcluir = nullptr;
    QPushButton* cmdSegurados = nullptr;
    QPushButton* cmdFechar = nullptr;

    // The letters of the ticked boxes, in order.
    QString Rights() const;
    void SetRights(const QString& letters);

    void lstUsuarios_Click();
    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdSegurados_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    std::array<QCheckBox*, 8> boxes() const;
    // The name's refusal, else the question and, on yes, the action; true when it was done.
    bool RunAction(bool inserting, const char* question, const std::function<UserSaveResult()>& action);
    void Reload(const QString& pick);
};

// The routine cmdSegurados runs (owner: the users window); empty leaves the button inert.
using InsuredPartiesOpener = std::function<void(QWidget* owner)>;
void SetInsuredPartiesOpener(InsuredPartiesOpener opener);

} // namespace mainwin
