/*
 * Adapts the finished base window by replacing its editor, its delete behaviour and one list's
 * trigger.
 */
#include "AutomaticoFrmTR.h"

#include "frmCadProgTR.h"

#include <QGroupBox>

namespace schedules {

using schedules::HourList;

AutomaticoFrmTR::AutomaticoFrmTR(QWidget* parent) : AutomaticoFrm(parent) {
    setObjectName(QStringLiteral("AutomaticoFrmTR"));
    ShowEditor = [](QWidget* owner) {
        frmCadProgTR editor;
        editor.ShowModal(owner);
    };
    ResetsCleanupOnDelete = false;
    // The null slot drops every link from this signal to the form. Left in place, the first press
    // of a double click would already open the editor.
    disconnect(tabs->lstTodosHora, &HourList::MousePressed, this, nullptr);
    connect(tabs->lstTodosHora, &HourList::DoubleClicked, this, [this] { OpenSchedule(tabs->lstTodosHora); });
    for (QGroupBox* frame : findChildren<QGroupBox*>())
        if (frame->title().startsWith(QStringLiteral("Emails de Contato")))
            frame->setTitle(QStringLiteral("Emails de Contato do  Sistema"));
}

} // namespace schedules
