#pragma once
// The registry menu of the endorsement module: a borderless column of eight flat buttons
// that open the registry windows modally over the menu (insured parties, customs brokers,
// importers and policy-holder rules in the insured-party browser, the last-sending query,
// the group browser) and "Sair". The button under the pointer is raised.
//
// The endorsement search shows it with ShowRegistryMenu(owner) and rebuilds its own
// insured-party list after it returns. The last-sending query is the main window's entry
// mn_segXcon: its button opens that entry's plugged window, and does nothing while none is
// plugged.

#include "Form.h"

#include <QLineEdit>
#include <QPushButton>

namespace parties {

// A flat command button whose bevel width raises it (0 flat, 2 raised).
class BevelButton : public QPushButton {
    Q_OBJECT
public:
    explicit BevelButton(const QString& caption, QWidget* parent = nullptr);
    int BevelWidth() const { return bevel_; }
    void SetBevelWidth(int width);

private:
    int bevel_ = 0;
};

class frmMenuCad : public platform::Form {
    Q_OBJECT
public:
    explicit frmMenuCad(QWidget* parent = nullptr);

    BevelButton* cmd_cadastroseg = nullptr;
    BevelButton* cmd_despachante = nullptr;
    BevelButton* cmd_importador = nullptr;
    BevelButton* cmd_segXconexao = nullptr;
    BevelButton* cmd_segXconexaoInt = nullptr;
    BevelButton* cmd_grupoSeg = nullptr;
    BevelButton* cmdTomador = nullptr;
    BevelButton* cmd_sair = nullptr;
    QLineEdit* txt = nullptr;

    void cmd_cadastroseg_Click();
    void cmd_despachante_Click();
    void cmd_importador_Click();
    void cmd_segXconexao_Click();
    void cmd_segXconexaoInt_Click() {}
    void cmd_grupoSeg_Click();
    void cmdTomador_Click();
    void cmd_sair_Click() { Unload(); }

    // The six buttons that take part in the highlight.
    QList<BevelButton*> Highlighted() const;
    // The pointer moved over one of them: it is raised, the other five flattened.
    void Highlight(BevelButton* over);

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

// Shows the registry menu modally above its owner; returns when "Sair" closed it.
void ShowRegistryMenu(QWidget* owner);

} // namespace parties
