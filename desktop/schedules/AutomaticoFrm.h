#pragma once
// The full edition's schedule overview: the four tabs of calendars, searches and hour
// lists (ScheduleTabs), and the buttons that open the schedule editor, delete a schedule,
// open the send and receive operation browsers after the scheduler-computer check, and
// open the alert e-mail settings. A right press on a weekly, date or day list hands the
// listed schedule's recorded files to the send selection in programme mode.

#include "Form.h"
#include "ScheduleOverviewWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <functional>

namespace schedules {

class MontarPacotesFrm;

class AutomaticoFrm : public platform::Form {
    Q_OBJECT
public:
    explicit AutomaticoFrm(QWidget* parent = nullptr);

    schedules::ScheduleTabs* tabs;
    QPushButton* cmdIncluir;
    QPushButton* cmdExcluir;
    QPushButton* cmdEmail;
    QPushButton* cmdEnvio;
    QPushButton* cmdRecebe;
    QPushButton* cmdFechar;
    QLabel* SSPanel1;

    // How the windows this one opens are shown (tests replace them): the schedule editor
    // (CurrentScheduleCode already set), and the send selection already in programme mode.
    std::function<void(QWidget* owner)> ShowEditor;
    std::function<void(MontarPacotesFrm& window)> ShowSelection;
    // Whether every press of the delete button ends with the clean-up reset (the full
    // edition's; the carriers' overview has no clean-up of its own to reset).
    bool ResetsCleanupOnDelete = true;

    // Handlers.
    void OpenSchedule(schedules::HourList* list);
    void cmdIncluir_Click();
    void cmdExcluir_Click();
    void ShowSelectedScheduleFiles();
    void ShowScheduleFiles(const QString& code);
    void cmdEnvio_Click();
    void cmdRecebe_Click();
    void cmdEmail_Click();

protected:
    void Form_Load() override;

private:
    QWidget* Owner();
};

} // namespace schedules
