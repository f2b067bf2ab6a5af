#pragma once
// The policy data editor "Alterar Informações de Apólice": lists the destinations that
// have a policy row (all, sent, to send, or expiring, by sTipo), loads the chosen one's
// five lines of insurance into its boxes, locks itself for a destination whose policy
// data may not change, saves without or for sending, and prints the expiring list. What
// it decides lives in frmAltApoLogic.h; the handlers read the boxes, call it and show the
// outcome. Every statement runs on MainConnection.

#include "Form.h"
#include "Report.h"
#include "frmAltApoLogic.h"

#include <QList>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QFrame;
namespace platform {
class MaskedEdit;
}

namespace parties {

class frmAltApo : public platform::Form {
    Q_OBJECT
public:
    explicit frmAltApo(QWidget* parent = nullptr);
    ~frmAltApo() override;

    // The kind of list, set before the window is shown: "Enviados", "Enviar", "Vencidas";
    // anything else lists every row.
    QString sTipo;

    QComboBox* cmbClientes;
    QComboBox* cmbCliSeguradora;
    QComboBox* cbCxp;
    QRadioButton* optSegurado;
    QRadioButton* optCorretor;
    QRadioButton* optMervan;
    QFrame* Shape1;
    QLabel* lblAltApo;
    QLineEdit* txtStatus;
    QLineEdit* txtDataUltAtz;
    QLineEdit* txtUsuarioUltAtz;
    QLineEdit* txtDataEnvio;
    QPushButton* cmdSalvar;
    QPushButton* cmdFechar;
    QPushButton* cmdCancelar;
    QPushButton* cmdPrint;
    platform::ReportControl Cristal;

    // The boxes and frames of each line, in the checks' order (policy::PolicyLine).
    struct LineBoxes {
        QGroupBox* frame;
        platform::MaskedEdit* number;   // txApo<line>
        platform::MaskedEdit* start;    // txIniVig<line>
        platform::MaskedEdit* end;      // txFinVig<line>
        platform::MaskedEdit* limit;    // txLim<line>
    };
    std::array<LineBoxes, policy::kLineCount> lines;

    // Rebuilds the three lists from the database.
    void RefreshSegList();
    // Locks or unlocks the window by the destination flag of the mailbox.
    void PodeAlterarAPO(const QString& mailbox);
    // Loads the policy row of the mailbox into the boxes.
    void LoadPolicyData(const QString& mailbox);
    // The list rows, as the last refresh read them.
    const QList<policy::ListRow>& ListResult() const { return list_; }

    void cmbClientes_Click(int index);
    void cmbCliSeguradora_Click(int index);
    void optSegurado_Click();
    void optCorretor_Click();
    void cmdSalvar_Click();
    void cmdFechar_Click();
    void cmdPrint_Click();
    void cmdCancelar_Click();

    // The validity box's leave check: a text that is no date keeps the focus, with the
    // message.
    void ValidateMaskedDate(platform::MaskedEdit* box, const QString& message);

    // The box texts as the saves read them.
    policy::PolicyTexts LineTexts() const;

protected:
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void ChooseEntry(int index);
    void SelectOption(QRadioButton* option);
    void SetLineFramesEnabled(bool enabled);
    void Save(policy::SaveButton button);
    policy::DestChoice Dest() const;

    QList<policy::ListRow> list_;
    bool choosing_ = false;
    bool validating_ = false;
};

// Registers the expiry report's class under its two template names, drawn from
// tmp_apol_vencidas on MainConnection.
void RegisterPolicyExpiryReport();

// Plugs the editor into the main window's policy data entries, one per kind of list.
void PlugPolicyEntries();

// What the program plugs in: the entries above and the editor's rows of the screenshot
// table (MervanWin --screens).
void PlugPolicyWindows();

} // namespace parties
