#pragma once
// "Cadastro de Segurado por Usuário": for one user at a time, the insured parties he may
// see (right) and those he may not (left); two arrows move the selected rows and the save
// rewrites his rows of ususegurado. Only an unrestricted user changes rights: a
// restricted one sees his own lists with the arrows and the save disabled.

#include "Form.h"
#include "GroupLogic.h"
#include "Grid.h"

#include <QComboBox>
#include <QPushButton>

namespace parties {

class frmUsuSeg : public platform::Form {
    Q_OBJECT
public:
    explicit frmUsuSeg(QWidget* parent = nullptr);

    QComboBox* cmbClientes = nullptr;
    platform::Grid* vsDestinatariosToSelect = nullptr;
    platform::Grid* vsDestinatariosSelecionados = nullptr;
    QPushButton* cmdAddDests = nullptr;
    QPushButton* cmdDelDests = nullptr;
    QPushButton* cmdBot[2] = {nullptr, nullptr};  // 0 saves, 1 closes

    void RefreshSegList();
    void AlimentaSpread();
    void cmdAddDests_Click();
    void cmdDelDests_Click();
    void GravarDados();
    // Saves the right list as a group of insured parties through the group editor's save
    // (EditMode Inclusão a new group, else the group SelectedKey); no control offers it.
    void GravarGrupo(const QString& groupName);
    void cmdBot_Click(int index);

protected:
    void Form_Load() override;
};

} // namespace parties
