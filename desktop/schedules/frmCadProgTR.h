#pragma once
// The carriers' schedule editor (right "A"): the day rule, the times (an interval's end of
// 23:59 gives the limit 00:00), the operations the schedule runs besides the connection,
// and the save (SaveCarrierSchedule on the second connection), which closes the window.
// CurrentScheduleCode names the schedule to change (empty: a new one). The send and
// receive operation browsers open after the editor's scheduler-computer check; the
// clean-up settings open from cmdLimpEnvia.

#include "Form.h"
#include "Grid.h"
#include "ScheduleEditorWidgets.h"
#include "TwoGridPicker.h"

#include <QCheckBox>
#include <QPushButton>

namespace schedules {

class frmCadProgTR : public platform::Form {
    Q_OBJECT
public:
    explicit frmCadProgTR(QWidget* parent = nullptr);

    // Handlers.
    void cmdGravar_Click();
    void cmdCadExport_Click();
    void SSCommand1_Click();
    void cmdLimpEnvia_Click();

    schedules::DayRuleFields* days;
    schedules::TimeListFields* times;
    QPushButton* cmdAdd;     // the time group's add button
    QPushButton* cmdRemove;  // and its remove button
    platform::Grid* vsDestinatariosToSelect;
    platform::Grid* vsDestinatariosSelecionados;
    QPushButton* cmdAddDests;
    QPushButton* cmdDelDests;
    operations::TwoGridPicker* picker;
    QPushButton* cmdCadExport;
    QPushButton* SSCommand1;
    QPushButton* cmdLimpEnvia;
    QPushButton* cmdGravar;
    QPushButton* cmdCancelar;
    QCheckBox* chkExpAutomatica;  // never shown

    int CtDestSelecteds() const { return picker->Count(); }

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

} // namespace schedules
