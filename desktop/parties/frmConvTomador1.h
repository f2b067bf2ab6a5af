#pragma once
// The policy-holder field rule editor: a new rule (EditMode Inclusão) with every box open,
// or the rule in force of SharedRecordset with only its value open. A save validates,
// then retires the rule in force and inserts its successor (schema::SaveTomadorRule);
// Voltar asks the browser that opened it to reload its list.

#include "Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace parties {

class frmSegurados;

class frmConvTomador1 : public platform::Form {
    Q_OBJECT
public:
    explicit frmConvTomador1(QWidget* parent = nullptr);

    // The browser that opened the window (its bAlimComp is set at Voltar), or none.
    frmSegurados* browser = nullptr;

    QLineEdit* txtFantasia = nullptr;
    QLineEdit* txtCGC = nullptr;
    QComboBox* cmbCampo = nullptr;
    QLineEdit* txtValor = nullptr;
    QPushButton* cmdGravar = nullptr;
    QPushButton* cmdVoltar = nullptr;

    // The entry checks; keeps the field code for the save that follows.
    bool ValidaDados();
    void cmdGravar_Click();
    void cmdVoltar_Click();

protected:
    void Form_Load() override;

private:
    QString field_;
};

} // namespace parties
