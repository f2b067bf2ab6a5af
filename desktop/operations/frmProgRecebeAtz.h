#pragma once
// The receive operation editor "Cadastro de Processos de Recebimento": one taboperacao row
// of kind "R" (the folder that gets the received files, the document they must be, the
// name pattern they are written under) and its partner mailboxes in progdestino. The
// folder can be changed only with FullAccess; "?" shows the help on the name pattern.

#include "EditorParts.h"
#include "Form.h"

#include <QCheckBox>

namespace operations {

class frmProgRecebeAtz : public platform::Form {
    Q_OBJECT
public:
    explicit frmProgRecebeAtz(QWidget* parent = nullptr);

    QCheckBox *chkAtivo, *chkSeparador, *chkDia, *chkMes, *chkAno, *chkHora, *chkMinuto, *chkSegundo, *chkSequencial;
    QLineEdit *txtDescricao, *txtDocumento, *txDest, *txtNome, *txtExtensao;
    QComboBox* cbConv;
    QPushButton *Command2, *cmdDuvidaNome, *cmdGravar, *cmdFechar;
    PartnerFrame partners;

    int CtDestSelecteds() const { return partners.picker->Count(); }
    void cmdGravar_Click();
    void cmdDuvidaNome_Click();

protected:
    void Form_Load() override;

private:
    void LoadSteps();
};

} // namespace operations
