#pragma once
// "Consulta Exportação Solicitadas - Bramo": the ERP bridge's export requests of the last
// 30 days (ExportRequests.h), filtered by processed state, with a search of one column:
// btnPrimeira from the first row, btnProximo from the row after the last hit (after a
// search without a hit, from the first row again).

#include "ExportRequests.h"
#include "Form.h"
#include "Grid.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace reports {

class frmConsultaExportacao : public platform::Form {
    Q_OBJECT
public:
    explicit frmConsultaExportacao(QWidget* parent = nullptr);

    QComboBox* cmbFind = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* btnPrimeira = nullptr;
    QPushButton* btnProximo = nullptr;
    QRadioButton* optSim = nullptr;
    QRadioButton* optNao = nullptr;
    QRadioButton* optTodos = nullptr;
    platform::Grid* vaSegurado = nullptr;
    QPushButton* cFechar = nullptr;

    void SetToday(const QDate& today) { today_ = today; }
    int LastFoundRow() const { return lastFoundRow_; }

    void LoadExportRequests();
    void btnPrimeira_Click();
    void btnProximo_Click();

protected:
    void Form_Load() override;

private:
    QDate today_;
    QList<QStringList> rows_;
    int lastFoundRow_ = 0;
};

} // namespace reports
