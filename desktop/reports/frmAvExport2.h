#pragma once
// "Exportação": exports the endorsements of a period by hand through a converter or the
// ERP bridge found in the program folder. The user picks the converter, the period and
// its date criterion, the documents (not yet exported or all) and all insured parties,
// one or a group; the checks and the command line are PlanExport's (ExportLogic.h). The
// run takes an argument vector through RunAndPoll, the window disabled under its wait
// panel meanwhile; the folder and the converter are then kept in the parameters row.
// cmdCnfBanco runs P_CNVDBLINK.EXE CFG. ssConsulta (hidden) opens the export-request query.

#include "ExportLogic.h"
#include "ExportWidgets.h"
#include "Form.h"
#include "MaskedEdit.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace reports {

class frmAvExport2 : public platform::Form {
    Q_OBJECT
public:
    explicit frmAvExport2(QWidget* parent = nullptr);

    QRadioButton* optDtEmb = nullptr;
    QRadioButton* optDtEmissao = nullptr;
    QRadioButton* optDtInclusao = nullptr;
    platform::MaskedEdit* txDtIni = nullptr;
    platform::MaskedEdit* txDtFin = nullptr;
    QRadioButton* optNExp = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* txDest = nullptr;
    QPushButton* Command1 = nullptr;
    QComboBox* cbConv = nullptr;
    QPushButton* cmdCnfBanco = nullptr;
    QRadioButton* optTodos = nullptr;
    QRadioButton* optSelecionar = nullptr;
    QRadioButton* optGrupo = nullptr;
    QComboBox* cbCli = nullptr;
    QComboBox* cbxGrupo = nullptr;
    QListWidget* cbxCGC = nullptr;       // never shown: the key of each cbCli entry
    QListWidget* cbxCodGrupo = nullptr;  // never shown: the code of each cbxGrupo entry
    QGroupBox* fraNumero = nullptr;      // "Campo Número", never shown
    QRadioButton* opt9pos = nullptr;
    QRadioButton* opt6pos = nullptr;
    QPushButton* ssConsulta = nullptr;
    QPushButton* cLimpar = nullptr;
    QPushButton* cFechar = nullptr;
    QLabel* pnlAguarde = nullptr;

    // The day the default period follows (today unless a test sets it before loading).
    void SetToday(const QDate& today) { today_ = today; }
    bool OpeningComplete() const { return complete_; }
    const ExportLists& Lists() const { return lists_; }

    void RefreshListaDeTransp();
    void optSelecionar_Click() { options_.ChooseOne(); }
    void optGrupo_Click() { options_.ChooseGroup(); }
    // The converter list got or lost the focus: the width follows its entry.
    void cbConv_FocusChanged();
    void cLimpar_Click();
    void cmdCnfBanco_Click();
    void Command1_Click();
    void ssConsulta_Click();

    // Opens the export-request query (plugged by PlugExportWindows).
    static void SetRequestQueryOpener(std::function<void(QWidget* owner)> opener);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ExportChoices ReadChoices() const;
    // Runs the program with the window disabled under the wait panel.
    void RunDisabled(const QString& program, const QStringList& arguments);

    QDate today_;
    bool complete_ = false;
    ExportLists lists_;
    PartyOptions options_;
};

} // namespace reports
