#pragma once
// "Limpeza": the built-in administrator deletes endorsement documents by shipment period,
// insured party and line of insurance, or one insured party with all its documents
// (CleanupLogic.h: one transaction with its audit row). Anyone but "BASE" is refused when
// the window opens.

#include "Form.h"
#include "InsuredLists.h"
#include "MaskedEdit.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace reports {

class frmAvLimpeza2 : public platform::Form {
    Q_OBJECT
public:
    explicit frmAvLimpeza2(QWidget* parent = nullptr);

    platform::MaskedEdit* txtDe = nullptr;
    platform::MaskedEdit* txtAte = nullptr;
    QLineEdit* txtRamo = nullptr;
    QComboBox* cbCli = nullptr;
    QPushButton* btnLimpar = nullptr;
    QPushButton* cmdFechar = nullptr;
    QComboBox* cmbSegurado = nullptr;
    QPushButton* cmdLimpaSegurado = nullptr;
    QPushButton* SSCommand1 = nullptr;

    void SetToday(const QDate& today) { today_ = today; }
    // The parties at the lists' positions; an entry of its own, empty, stands for all
    // parties in front of them when the user is unrestricted.
    const QList<InsuredParty>& Parties() const { return parties_; }

    void RefreshListaDeTransp();
    void btnLimpar_Click();
    void cmdLimpaSegurado_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // The party at a list position; nothing for the blank entry or no choice.
    const InsuredParty* PartyAt(int index) const;

    QDate today_;
    QList<InsuredParty> parties_;
    bool blankEntry_ = false;
    bool refused_ = false;
};

} // namespace reports
