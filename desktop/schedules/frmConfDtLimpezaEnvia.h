#pragma once
// The send-folder clean-up settings window (right "A"): switches the scheduler's clean-up
// of old sent and received files on or off, chooses how many months it keeps (1 to 12,
// from the list only), and tells how much the send folder holds (SendCleanup.h).

#include "Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace schedules {

class frmConfDtLimpezaEnvia : public platform::Form {
    Q_OBJECT
public:
    explicit frmConfDtLimpezaEnvia(QWidget* parent = nullptr);

    void cmdGravar_Click();

    QCheckBox* chkAtivado;
    QComboBox* cmbMes;
    QLabel* lbltamanho;
    QPushButton* cmdGravar;
    QPushButton* cmdCancelar;

protected:
    void Form_Load() override;
};

} // namespace schedules
