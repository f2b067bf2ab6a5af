#pragma once
// The international record view "Consulta Averbação Internacional": one endorsement of the
// grid window's international result whole, read-only (importer, broker, document, dates,
// five tabs with origin and destination, values, goods, taxes and logistics), with first,
// previous, next and last moving through that result (BrowseRecordset) from the record the
// grid window positioned it on. The taxes and goods are read again at every display.

#include "Form.h"
#include "Grid.h"
#include "InternationalRecordView.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace endorsements {

class frmVerAverbacaoInternacional : public platform::Form {
    Q_OBJECT
public:
    explicit frmVerAverbacaoInternacional(QWidget* parent = nullptr);

    QLabel* Label(const QString& name) const { return labels_.value(name); }
    QRadioButton* optExportado = nullptr;
    QTabWidget* SSTab1 = nullptr;
    platform::Grid* vaImpostos = nullptr;
    platform::Grid* vaMercadorias = nullptr;
    QPushButton* Command2 = nullptr;  // Primeiro
    QPushButton* Command1 = nullptr;  // Ultimo
    QPushButton* cmdAnterior = nullptr;
    QPushButton* cmdProximo = nullptr;
    QPushButton* cmdVoltar = nullptr;

    // Shows the current record of BrowseRecordset in every control, then its taxes and
    // goods; false (the failure shown as "Erro: n:desc", the shown record kept) when it
    // could not be read.
    bool ShowInternationalRecord();
    void FillTaxesAndGoods(const QString& aviId);

    void Command2_Click();
    void Command1_Click();
    void cmdAnterior_Click();
    void cmdProximo_Click();
    void cmdVoltar_Click() { Unload(); }

protected:
    void Form_Load() override;

private:
    QLabel* AddLabel(const QString& name);
    QHash<QString, QLabel*> labels_;
};

// Shows the view modally over `owner` (the grid window) from the current record.
void ShowInternationalRecordView(QWidget* owner);

} // namespace endorsements
