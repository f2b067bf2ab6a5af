#pragma once
// The alert-mail settings window (right "A"): the SMTP server, sender and log-on of the
// scheduler's alert mail in the parameters row, and the alert recipients of tabbip. The
// reading and writing are AlertMailSettings'. The password box is masked; the stored
// password is recovered into it at load, and stored again only in protected form. A
// stored value that cannot be recovered leaves the box empty and is kept by the save
// while the box is left untouched.

#include "Form.h"
#include "Grid.h"
#include "Toolbar.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace schedules {

class frmCadEmail : public platform::Form {
    Q_OBJECT
public:
    explicit frmCadEmail(QWidget* parent = nullptr);

    void FillAlertRecipientGrid();
    void SaveAlertRecipient();
    void DeleteAlertRecipient();
    void ClearAlertRecipientEntry();
    void Command1_Click();
    void BarraOper_ButtonClick(platform::ToolbarButton* Button);
    void grdBips_DblClick(int Col, int Row);

    platform::Toolbar* BarraOper;
    QLineEdit* txtNome;
    QCheckBox* chkAtivo;
    QLineEdit* txEmail;
    platform::Grid* grdBips;
    QLineEdit* txtSMTP;
    QLineEdit* txtFROM;
    QLineEdit* txtUsuario;
    QLineEdit* txtSenha;
    QPushButton* Command1;

protected:
    void Form_Load() override;

private:
    // The stored password could not be recovered and the box was not touched since.
    bool keepStoredPassword_ = false;
};

} // namespace schedules
