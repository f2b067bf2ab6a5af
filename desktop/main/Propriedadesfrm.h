#pragma once
// The system properties window: four options of the parameters row, ticked unless stored
// "N", saved with "Gravar" (PropertiesLogic.h); "Diagnóstico" queues the diagnostics
// package for the service's administrator (Diagnostics.h). It opens only for "BASE" or a
// user with the right "U" (OpenPropertiesWindow).

#include "Form.h"

#include <QCheckBox>
#include <QPushButton>

namespace mainwin {

class Propriedadesfrm : public platform::Form {
    Q_OBJECT
public:
    explicit Propriedadesfrm(QWidget* parent = nullptr);

    QCheckBox* chkAverba = nullptr;
    QCheckBox* chkVerCxPostal = nullptr;
    QCheckBox* chkEnviaLogs = nullptr;
    QCheckBox* chkUserSeg = nullptr;
    QPushButton* cmdGravar = nullptr;
    QPushButton* cmdDiagnostico = nullptr;
    QPushButton* cmdFechar = nullptr;

    bool cmdGravar_Click();
    void cmdDiagnostico_Click();

protected:
    void Form_Load() override;
};

// Opens the window modally above owner; the refusal instead when the user may not.
void OpenPropertiesWindow(QWidget* owner);

} // namespace mainwin
