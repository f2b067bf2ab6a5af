#pragma once
// The authorised stipulations of one insured party (the segurados row of SharedRecordset):
// a read-only list, loaded at the first activation, and the edit boxes below it. A save
// inserts a stipulation, or, once a row was chosen by a double click, rewrites that row;
// Limpar goes back to inserting.

#include "Form.h"
#include "Grid.h"
#include "MaskedEdit.h"
#include "RightsLogic.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace parties {

class frmCadEstipulacaoAtz : public platform::Form {
    Q_OBJECT
public:
    explicit frmCadEstipulacaoAtz(QWidget* parent = nullptr);

    platform::Grid* Vs = nullptr;
    QLineEdit* txtCNPJEmb = nullptr;
    QLineEdit* txtRazaoEmb = nullptr;
    QLineEdit* txtFantasiaEmb = nullptr;
    QComboBox* cmbSeguradora = nullptr;
    platform::MaskedEdit* txtInicio = nullptr;
    platform::MaskedEdit* txtFim = nullptr;
    QComboBox* cmbFiliais = nullptr;
    QPushButton* cmdGravar = nullptr;
    QPushButton* cmdLimpar = nullptr;
    QPushButton* cmdSair = nullptr;

    bool InsertMode = true;
    bool ListLoaded = false;
    // The client number of the row a change rewrites.
    QString ChosenClient;

    void RefreshStipulationList();
    void LoadInsurerCombo();
    bool ValidateStipulation();
    void ClearStipulationFields();
    void Vs_DblClick(int Col, int Row);
    void cmdGravar_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    StipulationEntry Entry() const;
    QString mailbox_;
    QString company_;
};

} // namespace parties
