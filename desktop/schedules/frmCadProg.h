#pragma once
// The full edition's schedule editor: one schedule's day rule and times (the shared field
// groups), the export operations it runs and its automated processes (two two-grid
// pickers, the second on the panel pnlAuto), the automatic Ziba export, and the
// installation's endorsement clean-up period with its preview. CurrentScheduleCode, set by
// the opener, says which schedule (empty: a new one); the editor only reads it. Behind the
// hidden access-code frame the programs of the site are offered too. The save is
// ScheduleSave's.

#include "AccessCode.h"
#include "Form.h"
#include "Grid.h"
#include "ScheduleEditorWidgets.h"
#include "TwoGridPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace schedules {

class frmCadProg : public platform::Form {
    Q_OBJECT
public:
    explicit frmCadProg(QWidget* parent = nullptr);

    schedules::DayRuleFields* days;
    schedules::TimeListFields* times;
    QCheckBox* chk_limpeza;
    QComboBox* cmb_periodo;
    QLabel* lbl_periodo;
    QCheckBox* chkExpAutomatica;
    QCheckBox* chkExp;
    platform::Grid* vsDestinatariosToSelect;
    platform::Grid* vsDestinatariosSelecionados;
    QPushButton* cmdAddExp;
    QPushButton* cmdDelExp;
    operations::TwoGridPicker* picker;
    QFrame* pnlAuto;
    platform::Grid* vsDestinatariosToSelectTR;
    platform::Grid* vsDestinatariosSelecionadosTR;
    QPushButton* cmdAddAuto;
    QPushButton* cmdDelAuto;
    operations::TwoGridPicker* pickerTR;
    QPushButton* cmdEnvio;
    QPushButton* cmdRecebimento;
    QPushButton* cmdFecharAuto;
    QGroupBox* Frame5;
    QLineEdit* txtSenha;
    QPushButton* cmdOkSenha;
    QPushButton* cmdCadExport;
    QPushButton* cmdAuto;
    QPushButton* cmdLimEnvia;
    QPushButton* cmdCancelar;
    QPushButton* cmdGravar;
    QLineEdit* txtProg;

    // CtDestSelecteds and CtDestSelectedsTR are the pickers' counters.
    int CtDestSelecteds() const { return picker->Count(); }
    int CtDestSelectedsTR() const { return pickerTR->Count(); }
    // sSenhaKVL: the access code accepted.
    bool Unlocked() const { return sSenhaKVL.Accepted(); }

    // Handlers.
    void chk_limpeza_Click();
    void cmb_periodo_Change();
    bool cmb_periodo_LostFocus();
    void chkExp_Click();
    void vsDestinatariosToSelect_DblClick();
    void txtSenha_KeyPress(int KeyAscii);
    void cmdOkSenha_Click();
    void cmdGravar_Click();
    void cmdCancelar_Click();
    void cmdEnvio_Click();
    void cmdRecebimento_Click();
    void cmdCadExport_Click();
    void cmdLimEnvia_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadSchedule();
    void ApplyCleanupSetting();
    void ComputePreview();
    QWidget* Owner();

    operations::AccessCodeCollector sSenhaKVL;
    bool changingPeriod_ = false;
};

} // namespace schedules
