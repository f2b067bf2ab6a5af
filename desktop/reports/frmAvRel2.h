#pragma once
// The report selection window "Selecionar por:": the report kind (analytic, statistic,
// summary, international), its totalling, the date column and period, and the insured
// parties (or, for international endorsements, the customs broker or importer). Its
// print button produces the report (ReportPrint). The lists and the default period come
// from ReportLists; the international kind is disabled on the file database, which has no
// international tables.

#include "Form.h"
#include "MaskedEdit.h"
#include "Report.h"
#include "ReportPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace reports {

class frmAvRel2 : public platform::Form {
    Q_OBJECT
public:
    explicit frmAvRel2(QWidget* parent = nullptr);

    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* opt_estatistico = nullptr;
    QRadioButton* chkResumo = nullptr;
    QRadioButton* optInternacional = nullptr;

    QGroupBox* Frame5 = nullptr;
    QRadioButton* chkGeral = nullptr;
    QRadioButton* chkGeralTpDocto = nullptr;
    QRadioButton* chkGeralObs = nullptr;
    QRadioButton* chkOrigem = nullptr;
    QRadioButton* optCancelado = nullptr;
    QRadioButton* optRamo = nullptr;
    QRadioButton* opt_outras_taxas = nullptr;
    QRadioButton* optSerie = nullptr;
    QRadioButton* OptTranspProp = nullptr;
    QRadioButton* optCliente = nullptr;
    QRadioButton* OptTpMovto = nullptr;
    QRadioButton* OptFilial = nullptr;
    QRadioButton* OptRepetidos = nullptr;

    QGroupBox* Frame4 = nullptr;
    QRadioButton* optDtEmbarque = nullptr;
    QRadioButton* optDtEmissao = nullptr;
    QLabel* lblLabels1 = nullptr;
    platform::MaskedEdit* txtDataInicial = nullptr;
    QLabel* lblLabels0 = nullptr;
    platform::MaskedEdit* txtDataFinal = nullptr;

    QGroupBox* fraSelecao = nullptr;
    QRadioButton* optTodos = nullptr;
    QRadioButton* optSelecionar = nullptr;
    QRadioButton* optGrupo = nullptr;
    QRadioButton* optTodos2 = nullptr;
    QRadioButton* optDespachante = nullptr;
    QRadioButton* optImportador = nullptr;
    QCheckBox* chkDespachante = nullptr;
    QCheckBox* chkCGC = nullptr;
    QComboBox* cbxCliente = nullptr;
    QComboBox* cbxGrupo = nullptr;
    QComboBox* cbxCliente2 = nullptr;
    QComboBox* cbxDespImp = nullptr;
    QComboBox* cbxCodGrupo = nullptr;
    QComboBox* cbxCGC = nullptr;

    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancela = nullptr;
    platform::ReportControl Cristal;

    // The day the window takes as today (tests and pictures set it before Load).
    void SetToday(const QDate& today) { today_ = today; }

    void Option4_Click();
    void opt_estatistico_Click();
    void chkResumo_Click();
    void optInternacional_Click();
    void chkGeral_Click();
    void chkOrigem_Click();
    void optCliente_Click();
    void OptFilial_Click();
    void OptRepetidos_Click();
    void optTodos_Click();
    void optSelecionar_Click();
    void optGrupo_Click();
    void optTodos2_Click();
    void optDespachante_Click();
    void optImportador_Click();
    void carregaCombo();
    void cmdPrint_Click();
    void cmdCancela_Click();

    // What the print action reads of the controls.
    reports::PrintInput ReadInput() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ShowNationalChoice();

    QDate today_;
};

} // namespace reports
