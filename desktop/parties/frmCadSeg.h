#pragma once
// The insured-party editor "Cadastro do Segurado": one row of segurados, taken from the
// current record of SharedRecordset (and SelectedKey, the opener's first column). The key
// (mailbox id and own company number) is shown, never edited. Gravar checks and updates
// the row in one statement and stays open; Voltar reads the row again, has the browser
// that opened it rewrite its current row, and closes.

#include "Form.h"
#include "InsuredLogic.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace parties {

class frmSegurados;

class frmCadSeg : public platform::Form {
    Q_OBJECT
public:
    explicit frmCadSeg(QWidget* parent = nullptr);

    // The browser that opened the window (its row is rewritten at Voltar), or none.
    frmSegurados* browser = nullptr;

    QLineEdit *txtFantasiaKVL, *txtCxPostal, *txtCGCKVL;
    QLabel* lblDesde;
    QLineEdit *txtFantasiaSeg, *txtCodigo, *txtCGC, *txtCGCExt, *txtRazao, *txtCorretor;
    QRadioButton *optSegurado, *optCorretor, *optMervan;
    QLineEdit *txtContato, *txtTelefone, *txtEmail;
    QComboBox* cmbSeguradora;
    QLineEdit* txtSeguradora;
    QLineEdit* txtApo[9];  // txt21, txt27, txt32, txt54, txt55, txt38, txt52, txt56, txt58
    QPushButton *cmdGravar, *cmdVoltar;
    QPushButton* cmdEstipulacao;  // "Estipulação Autorizada": the party's stipulations

    bool CheckInsuredPartyEdit();
    void cmdGravar_Click();
    void cmdVoltar_Click();
    void cmdEstipulacao_Click();
    // What the boxes hold, as the save writes it.
    InsuredEdit ReadEdit() const;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace parties
