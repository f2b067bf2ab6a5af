#pragma once
// The export operation editor "Cadastro de Operações de Exportação": a description, the
// converter, its output folder, the documents and the insured parties (all, or chosen
// groups through the two-grid picker). Behind the hidden frame "Progamas Externos" (a
// double-click on the upper frame) the service access code unlocks the registration of a
// program of the site: while the editor or its browser is unlocked every save writes one
// program row of kind "C".

#include "AccessCode.h"
#include "Form.h"
#include "Grid.h"
#include "OperationsLogic.h"
#include "TwoGridPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace operations {

class frmCadExpAtz : public platform::Form {
    Q_OBJECT
public:
    // sSenhaKVL: the browser's unlocked state, read and set here.
    explicit frmCadExpAtz(QString& sSenhaKVL, QWidget* parent = nullptr);

    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5;
    QLineEdit *txtDescricao, *txDest, *txtSenha, *txtNomeProg, *txtDirProgExt;
    QPushButton *Command1, *Command2, *cmdOkSenha, *cmdAddDests, *cmdDelDests, *cmdGravar, *cmdFechar;
    QComboBox* cbConv;
    QRadioButton *optTodos, *optExp, *opt9pos, *opt6pos, *optTodosSeg, *optGrupoSeg;
    platform::Grid *vsDestinatariosToSelect, *vsDestinatariosSelecionados;
    TwoGridPicker* picker;

    int CtDestSelecteds() const { return picker->Count(); }
    bool Unlocked() const;

    void Frame1_DblClick();
    void txtSenha_KeyPress(int KeyAscii);
    void cmdOkSenha_Click();
    void Command1_Click();
    void optGrupoSeg_Click();
    void cmdGravar_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadSteps();
    void EnableGroups(bool on);
    operations::ExportInput ReadInput() const;

    QString& sSenhaKVL_;
    AccessCodeCollector sSenha_;
};

} // namespace operations
