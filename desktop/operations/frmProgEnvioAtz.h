#pragma once
// The send operation editor "Processos de Envio": one taboperacao row of kind "E" (a
// folder, a name and extension mask, what happens to a sent file) and its partner
// mailboxes in progdestino, chosen through the two-grid picker. The folders can be changed
// only with FullAccess.

#include "EditorParts.h"
#include "Form.h"

#include <QCheckBox>
#include <QRadioButton>

namespace operations {

class frmProgEnvioAtz : public platform::Form {
    Q_OBJECT
public:
    explicit frmProgEnvioAtz(QWidget* parent = nullptr);

    QCheckBox* chkAtivo;
    QLineEdit *txtDescricao, *txtDocumento, *txDest_Arq_Enviar, *txtNome, *txtExtensao, *txDest_Arq_Enviado;
    QComboBox* cbConv;
    QPushButton *Command1, *Command2, *cmdGravar, *cmdFechar;
    QRadioButton *optMoverArq, *optApagarArq;
    PartnerFrame partners;

    int CtDestSelecteds() const { return partners.picker->Count(); }
    void cmdGravar_Click();

protected:
    void Form_Load() override;

private:
    void LoadSteps();
};

} // namespace operations
