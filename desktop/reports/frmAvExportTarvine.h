#pragma once
// "Exportação" for the risk-management firm: the checks and the argument vector of its
// converter P_CnvTarvine (RiskExportLogic.h), run under the wait panel; after a run the
// folder is kept in the parameters row and the summary of what still waits is read again:
// the last export's date, the waiting documents per inclusion day (vsDt) and, for the day
// picked, per insured party (vsSegurados). The window holds every day's party rows and
// shows the picked day's.

#include "ExportLogic.h"
#include "ExportWidgets.h"
#include "Form.h"
#include "Grid.h"
#include "MaskedEdit.h"
#include "RiskExportLogic.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace reports {

class frmAvExportTarvine : public platform::Form {
    Q_OBJECT
public:
    explicit frmAvExportTarvine(QWidget* parent = nullptr);

    platform::MaskedEdit* txDtIni = nullptr;
    platform::MaskedEdit* txDtFin = nullptr;
    QRadioButton* optNExp = nullptr;
    QRadioButton* Option2 = nullptr;
    QGroupBox* fraSegurados = nullptr;
    QLineEdit* txDest = nullptr;
    QPushButton* Command1 = nullptr;
    QRadioButton* optTodos = nullptr;
    QRadioButton* optSelecionar = nullptr;
    QRadioButton* optGrupo = nullptr;
    QComboBox* cbCli = nullptr;
    QComboBox* cbxGrupo = nullptr;
    QListWidget* cbxCGC = nullptr;
    QListWidget* cbxCodGrupo = nullptr;
    QPushButton* cExecutar = nullptr;
    QPushButton* cFechar = nullptr;
    QLabel* pnlAguarde = nullptr;
    QLineEdit* txtUltimaExportacao = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    platform::Grid* vsDt = nullptr;
    platform::Grid* vsSegurados = nullptr;
    QTimer* Timer1 = nullptr;

    void SetToday(const QDate& today) { today_ = today; }
    const RiskSummary& Summary() const { return summary_; }
    const ExportLists& Lists() const { return lists_; }

    void RefreshListaDeTransp();
    void RefreshResumo();
    // A click on a row of the day grid (1-based).
    void vsDt_Click(int Col, int Row);
    void optTodos_Click() { options_.ChooseAll(); }
    void optSelecionar_Click() { options_.ChooseOne(); }
    void optGrupo_Click() { options_.ChooseGroup(); }
    void cExecutar_Click();
    void Command1_Click();

protected:
    void Form_Load() override;

private:
    QDate today_;
    ExportLists lists_;
    PartyOptions options_;
    RiskSummary summary_;
};

} // namespace reports
