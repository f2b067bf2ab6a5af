/*
 * Edits one user's rights as two grids, with the parties still to grant on the left and the
 * granted ones on the right. Choosing a user makes AlimentaSpread query both lists afresh and set
 * which buttons work; the arrows then move rows between the grids without touching the database.
 * GravarDados reads the right grid as it stands and hands the whole list to SaveRights. Grid
 * set-up, copying and reading are borrowed from frmCadGrupo's static functions, so both windows
 * depend on the same column layout.
 */
#include "frmUsuSeg.h"

#include "BrowserGlobals.h"
#include "FuncSpread.h"
#include "Globals.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "ProgramState.h"
#include "RightsLogic.h"
#include "frmCadGrupo.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>

using mainwin::InsuredRestriction;

namespace parties {

using browser::EditInclusao;
using browser::EditMode;
using browser::SelectedKey;
using browser::SqlStatement;

using platform::Grid;
using platform::MsgBox;

frmUsuSeg::frmUsuSeg(QWidget* parent) : Form(parent) {
    SetCaption(QString::fromUtf8("Cadastro de Segurado por Usuário"));
    auto* layout = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QString::fromUtf8("Código Usuário:")));
    cmbClientes = new QComboBox(this);
    cmbClientes->setEditable(false);
    cmbClientes->setMinimumWidth(160);
    top->addWidget(cmbClientes);
    top->addStretch();
    layout->addLayout(top, 0, 0, 1, 3);
    layout->addWidget(new QLabel("Segurados Cadastrados no Mervan:"), 1, 0);
    layout->addWidget(new QLabel(QString::fromUtf8("Segurados Selecionados para o Usuário:")), 1, 2);
    vsDestinatariosToSelect = new Grid(this);
    vsDestinatariosSelecionados = new Grid(this);
    cmdAddDests = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this);
    cmdDelDests = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QString(), this);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cmdAddDests);
    moves->addWidget(cmdDelDests);
    moves->addStretch();
    layout->addWidget(vsDestinatariosToSelect, 2, 0);
    layout->addLayout(moves, 2, 1);
    layout->addWidget(vsDestinatariosSelecionados, 2, 2);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    cmdBot[0] = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    cmdBot[0]->setToolTip("Grava/Atualizar Lista");
    cmdBot[1] = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    cmdBot[1]->setToolTip("Fechar");
    foot->addWidget(cmdBot[0]);
    foot->addWidget(cmdBot[1]);
    layout->addLayout(foot, 3, 0, 1, 3);
    resize(780, 440);
    // activated fires for the user's own choice and not for setCurrentIndex, which is why
    // Form_Load calls AlimentaSpread itself. It also fires when the same user is picked again,
    // which reloads the lists and drops moves not yet saved.
    connect(cmbClientes, &QComboBox::activated, this, [this] { AlimentaSpread(); });
    connect(cmdAddDests, &QPushButton::clicked, this, &frmUsuSeg::cmdAddDests_Click);
    connect(cmdDelDests, &QPushButton::clicked, this, &frmUsuSeg::cmdDelDests_Click);
    connect(cmdBot[0], &QPushButton::clicked, this, [this] { cmdBot_Click(0); });
    connect(cmdBot[1], &QPushButton::clicked, this, [this] { cmdBot_Click(1); });
}

// The user list must come first, because AlimentaSpread takes the user from the combo's current
// text. With no user found that text is empty, and the lists are still queried.
void frmUsuSeg::Form_Load() {
    RefreshSegList();
    if (cmbClientes->count() > 0) cmbClientes->setCurrentIndex(0);
    AlimentaSpread();
}

void frmUsuSeg::RefreshSegList() {
    try {
        const SqlStatement s = RightsUserStatement(InsuredRestriction, CurrentUser);
        // RecordCount is read before any row has been walked, which is why a Static cursor is
        // requested.
        db::Recordset rs = MainConnection.Execute(s.sql, s.params, db::CursorKind::Static);
        if (rs.RecordCount() <= 0)
            MsgBox("Nenhum usuario encontrado.", platform::MsgButtons::OK, platform::MsgIcon::None, "Aviso");
        // Clearing comes after the query, so a failed query leaves the earlier user names in
        // place.
        cmbClientes->clear();
        for (; !rs.Eof(); rs.MoveNext()) cmbClientes->addItem(rs["us_usuario"].ToString());
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
    }
}

void frmUsuSeg::AlimentaSpread() {
    const QString user = cmbClientes->currentText();
    // For the user "BASE", compared with exact case, the left list stays empty and both arrows are
    // disabled, so the right list can only be looked at.
    const bool base = user == "BASE";
    Grid& left = *vsDestinatariosToSelect;
    Grid& right = *vsDestinatariosSelecionados;
    frmCadGrupo::SetUpPartyGrid(left);
    // Each list has its own try: if the left query fails, its message is shown, the right list is
    // still loaded and the button states below are still set.
    try {
        const SqlStatement s = UngrantedPartiesStatement(user);
        db::Recordset rs = MainConnection.Execute(s.sql, s.params);
        if (rs.Eof())
            MsgBox(QString::fromUtf8("Não existem segurados cadastrados !"), platform::MsgButtons::OK,
                   platform::MsgIcon::Information, "Aviso");
        for (; !base && !rs.Eof(); rs.MoveNext())
            frmCadGrupo::AppendParty(left, {rs["sg_fantasia"].ToString(), rs["sg_cxpostal"].ToString(),
                                            rs["sg_cgc_averbacao"].ToString()});
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
    }
    frmCadGrupo::SetUpPartyGrid(right);
    try {
        const SqlStatement s = GrantedPartiesStatement(user);
        db::Recordset rs = MainConnection.Execute(s.sql, s.params);
        if (rs.Eof()) MsgBox(QString::fromUtf8("Usuário sem segurados cadastrados."));
        for (; !rs.Eof(); rs.MoveNext())
            frmCadGrupo::AppendParty(right, {rs["sg_fantasia"].ToString(), rs["sg_cxpostal"].ToString(),
                                             rs["sg_cgc_averbacao"].ToString()});
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
    }
    left.SetOperationMode(Grid::OperationModeExtended);
    right.SetOperationMode(Grid::OperationModeExtended);
    // A restricted user only looks at his own rights.
    const bool mayChange = MayChangeRights(InsuredRestriction, CurrentUser);
    // The arrows need both conditions, while the save button depends on the right to change alone.
    cmdAddDests->setEnabled(!base && mayChange);
    cmdDelDests->setEnabled(!base && mayChange);
    cmdBot[0]->setEnabled(mayChange);
}

void frmUsuSeg::cmdAddDests_Click() {
    // The method is public and can be called without a click, so the button's state is tested
    // again here.
    if (!cmdAddDests->isEnabled()) return;
    Grid& left = *vsDestinatariosToSelect;
    // Rows are deleted from the source only after CopySelected reports true. A copy that did not
    // happen thus leaves them where they were, and no party is lost from both lists.
    if (frmCadGrupo::CopySelected(left, *vsDestinatariosSelecionados)) DeleteSelectedRows(left);
    left.ClearBlockSelection();
}

void frmUsuSeg::cmdDelDests_Click() {
    if (!cmdDelDests->isEnabled()) return;
    Grid& right = *vsDestinatariosSelecionados;
    if (frmCadGrupo::CopySelected(right, *vsDestinatariosToSelect)) DeleteSelectedRows(right);
}

void frmUsuSeg::GravarDados() {
    // The rule behind the disabled button is applied again, so a direct call by a restricted user
    // writes nothing and shows nothing.
    if (!MayChangeRights(InsuredRestriction, CurrentUser)) return;
    const QString user = cmbClientes->currentText();
    const QString error =
        SaveRights(MainConnection, user, frmCadGrupo::Parties(*vsDestinatariosSelecionados), CurrentUser);
    if (!error.isEmpty()) {
        MsgBox(error);
        return;
    }
    MsgBox("Segurados gravados para o segurado: " + user + " .");
}

void frmUsuSeg::GravarGrupo(const QString& groupName) {
    const QList<GroupParty> parties = frmCadGrupo::Parties(*vsDestinatariosSelecionados);
    // The name is tested before the list, so with both missing only the message about the name
    // appears.
    if (groupName.isEmpty()) {
        MsgBox(QString::fromUtf8("Erro. Nome do grupo não informado."));
        return;
    }
    if (parties.isEmpty()) {
        MsgBox(QString::fromUtf8("Erro.Nenhum segurado selecionado para o grupo."));
        return;
    }
    // SelectedKey is passed in both modes, but for a new group the save takes its code from the
    // counter instead. A refusal leaves the window open with its lists intact; only success closes
    // it.
    const GroupSaveResult r =
        SaveGroup(MainConnection, EditMode == EditInclusao, SelectedKey, groupName, parties, CurrentUser);
    if (!r.ok) {
        MsgBox(r.message);
        return;
    }
    MsgBox("Dados do grupo gravado");
    Unload();
}

// Index 0 saves and leaves the window open; any other index closes it. Moves not yet saved exist
// only in the grids.
void frmUsuSeg::cmdBot_Click(int index) {
    if (index == 0)
        GravarDados();
    else
        Unload();
}

} // namespace parties
