#pragma once
// The overdue-programme dialog "Programações Atrasadas do dia": the day's missed runs in
// the grid grdAtrasados (code, time, choice), a click on a row turns its choice between
// "N" and "S"; Iniciar puts the chosen runs into the monitor's overdue list (or, with none
// chosen, records now as the last run), Desativar shuts the scheduler down.

#include "Grid.h"
#include "Overdue.h"

#include "Form.h"
#include <QPushButton>
#include <functional>

class frmAtrasada : public platform::Form {
    Q_OBJECT
public:
    // monitorList: the monitor's overdue list; desativar: the monitor's shut-down.
    frmAtrasada(OverdueList* monitorList, std::function<void()> desativar, QWidget* owner = nullptr);

    platform::Grid* grdAtrasados;
    QPushButton* cmdIniciar;
    QPushButton* cmdDesativar;

    void SetRows(const QList<OverdueRow>& rows);
    QList<OverdueRow> Rows() const;

    void Form_Activate() override;
    void grdAtrasados_Click(int Col, int Row);
    void cmdIniciar_Click();
    void cmdDesativar_Click();

private:
    OverdueList* monitorList_;
    std::function<void()> desativar_;
};

// The overdue check: from the run shown, the runs missed before now (carriers'
// computation); when there are any, the dialog lists them ("N") and is shown modally over
// the monitor window, itself shown in its normal size first.
void CheckOverdueProgrammes(QWidget* monitor, const ShownNextRun& shown, OverdueList& monitorList,
                            const std::function<void()>& desativar);
