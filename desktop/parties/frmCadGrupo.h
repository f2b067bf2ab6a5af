#pragma once
// The group editor "Cadastro de grupos": the insured parties that may be added (left) and
// the group's members (right), two buttons that move the selected rows between them, the
// group's name and the save. A new group (EditMode Inclusão) takes its code when saved; an
// existing one (SelectedKey) has its membership rewritten. A party is known by its pair
// (mailbox id, company number).

#include "Form.h"
#include "GroupLogic.h"
#include "Grid.h"

#include <QLineEdit>
#include <QPushButton>

namespace parties {

class frmCadGrupo : public platform::Form {
    Q_OBJECT
public:
    explicit frmCadGrupo(QWidget* parent = nullptr);

    platform::Grid* vsDestinatariosToSelect = nullptr;
    platform::Grid* vsDestinatariosSelecionados = nullptr;
    QPushButton* cmdAddDests = nullptr;
    QPushButton* cmdDelDests = nullptr;
    QLineEdit* txtGrupo = nullptr;
    QPushButton* cmdGravar = nullptr;
    QPushButton* cmdFechar = nullptr;
    // The members as the window counts them.
    qint64 CtDestSelecteds = 0;

    void cmdAddDests_Click();
    void cmdDelDests_Click();
    void cmdGravar_Click();
    void cmdFechar_Click() { Unload(); }

    // The rows of a grid as parties (columns 1 to 3).
    static QList<GroupParty> Parties(const platform::Grid& grid);
    // A party grid (name, mailbox id, company number) set up empty by Inispread; the rights
    // window's lists share it.
    static void SetUpPartyGrid(platform::Grid& grid);
    static void AppendParty(platform::Grid& grid, const GroupParty& party);
    // Copies the selected rows of one grid to the end of the other (unless the other holds
    // their pair already), in ascending order; true when a selected row was visited.
    static bool CopySelected(platform::Grid& from, platform::Grid& to);

protected:
    void Form_Load() override;
};

} // namespace parties
