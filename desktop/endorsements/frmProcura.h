#pragma once
// The endorsement search window: national or international endorsements, the kind of date
// and the period, or a series and number, or the not-exported filter, and the insured
// party (national) or the dispatcher or importer (international) picked from a selection
// grid that can be searched by column. The search button composes SearchCondition and
// opens the result window above it; the side buttons open the registry menu, the reports,
// the clean-up and the export.

#include "EndorsementSearch.h"
#include "Form.h"
#include "Grid.h"
#include "MaskedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace endorsements {

class frmProcura : public platform::Form {
    Q_OBJECT
public:
    explicit frmProcura(QWidget* parent = nullptr);
    ~frmProcura() override;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label5 = nullptr;
    QFrame* SSPanel1 = nullptr;
    QRadioButton* optAvNac = nullptr;
    QRadioButton* optAvInter = nullptr;
    QFrame* pnlAI = nullptr;
    QRadioButton* optDespachante = nullptr;
    QRadioButton* optImportador = nullptr;
    QFrame* SSPanel3 = nullptr;
    QRadioButton* optDtEmbarque = nullptr;
    QRadioButton* optDtEmissao = nullptr;
    QRadioButton* optDtInclusao = nullptr;
    QLabel* Label1 = nullptr;
    platform::MaskedEdit* txtDataInicial = nullptr;
    QLabel* Label2 = nullptr;
    platform::MaskedEdit* txtDataFinal = nullptr;
    QLabel* lblLocaliza1 = nullptr;
    QLineEdit* txtChave = nullptr;
    QLabel* lblLocaliza2 = nullptr;
    QLineEdit* txtChave2 = nullptr;
    QCheckBox* chkNExportados = nullptr;
    QPushButton* cmd_executar = nullptr;

    QGroupBox* Frame2 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbFind = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* btnPrimeira = nullptr;
    QPushButton* btnProximo = nullptr;
    QLabel* Label3 = nullptr;
    platform::Grid* vaSegurado = nullptr;

    QPushButton* cmd_cadastro = nullptr;
    QPushButton* cmd_relatorio = nullptr;
    QPushButton* cmd_limpeza = nullptr;
    QPushButton* cmd_exportar = nullptr;
    QPushButton* cmdExpTarvine = nullptr;
    QPushButton* cmd_sair = nullptr;

    // The day the window takes as today for its default period (tests set it before Load).
    void SetToday(const QDate& today) { today_ = today; }

    void FillSelectionGrid();
    void optAvNac_Click();
    void optAvInter_Click();
    void optDespachante_Click();
    void optImportador_Click();
    void txtDataInicial_GotFocus();
    void txtDataFinal_GotFocus();
    void txtDataInicial_LostFocus();
    void txtDataFinal_LostFocus();
    void txtChave2_Change();
    void vaSegurado_Click(int Col, int Row);
    void btnPrimeira_Click();
    void btnProximo_Click();
    void cmd_executar_Click();
    void cmd_cadastro_Click();
    void cmd_relatorio_Click();
    void cmd_limpeza_Click();
    void cmd_exportar_Click();
    void cmdExpTarvine_Click();
    void cmd_sair_Click();

    int FindPosition() const { return findPosition_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void DateLostFocus(platform::MaskedEdit* box);
    PartyMode Mode() const;
    SearchInput ReadInput() const;

    QDate today_;
    int findPosition_ = 0;
    bool closing_ = false;
};

// Plugs the search window into the main window's endorsement entry.
void PlugEndorsementSearch();

} // namespace endorsements
