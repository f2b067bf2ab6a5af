#include "frmCadGrupo.h"

#include "BrowserGlobals.h"
#include "FuncSpread.h"
#include "Globals.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "ProgramState.h"
#include "Screen.h"
#include "UserRights.h"

#include <QApplication>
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

namespace {

bool HoldsPair(const Grid& grid, const QString& mailbox, const QString& company) {
    for (int r = 1; r <= grid.MaxRows(); ++r)
        if (grid.CellText(2, r) == mailbox && grid.CellText(3, r) == company) return true;
    return false;
}

} // namespace

void frmCadGrupo::SetUpPartyGrid(Grid& grid) {
    QStringList headers{"Segurados", "CxPostal", "CGC"};
    QList<double> widths{18, 8, 15};
    QStringList kinds{"TE", "TE", "TE"};
    Inispread(grid, headers, widths, kinds);
}

void frmCadGrupo::AppendParty(Grid& grid, const GroupParty& p) {
    const int row = grid.MaxRows() + 1;
    grid.SetMaxRows(row);
    grid.SetCellText(1, row, p.name);
    grid.SetCellText(2, row, p.mailbox);
    grid.SetCellText(3, row, p.company);
}

frmCadGrupo::frmCadGrupo(QWidget* parent) : Form(parent) {
    SetCaption("Cadastro de grupos");
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* layout = new QGridLayout(this);
    vsDestinatariosToSelect = new Grid(this);
    vsDestinatariosSelecionados = new Grid(this);
    cmdAddDests = new QPushButton(this);
    cmdAddDests->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    cmdDelDests = new QPushButton(this);
    cmdDelDests->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cmdAddDests);
    moves->addWidget(cmdDelDests);
    moves->addStretch();
    layout->addWidget(vsDestinatariosToSelect, 0, 0);
    layout->addLayout(moves, 0, 1);
    layout->addWidget(vsDestinatariosSelecionados, 0, 2);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel("Nome do Grupo:"));
    txtGrupo = new QLineEdit(this);
    txtGrupo->setStyleSheet("color: blue");
    // Capped at the column's width, so the database never refuses or cuts a typed name.
    txtGrupo->setMaxLength(TextColumnWidth("grupo", "gr_nome"));
    foot->addWidget(txtGrupo, 1);
    cmdGravar = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    cmdGravar->setToolTip("Gravar");
    cmdFechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    cmdFechar->setToolTip("Fechar");
    foot->addWidget(cmdGravar);
    foot->addWidget(cmdFechar);
    layout->addLayout(foot, 1, 0, 1, 3);
    resize(760, 420);
    connect(cmdAddDests, &QPushButton::clicked, this, &frmCadGrupo::cmdAddDests_Click);
    connect(cmdDelDests, &QPushButton::clicked, this, &frmCadGrupo::cmdDelDests_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmCadGrupo::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmCadGrupo::cmdFechar_Click);
}

void frmCadGrupo::Form_Load() {
    Grid& left = *vsDestinatariosToSelect;
    Grid& right = *vsDestinatariosSelecionados;
    SetUpPartyGrid(left);
    const bool isNew = EditMode == EditInclusao;
    const bool restricted = schema::UserRestricted(InsuredRestriction, CurrentUser);
    try {
        const SqlStatement s = CandidateStatement(isNew, SelectedKey, restricted, CurrentUser);
        db::Recordset rs = MainConnection.Execute(s.sql, s.params);
        if (rs.Eof())
            MsgBox(QString::fromUtf8("Não existem segurados cadastrados !"), platform::MsgButtons::OK,
                   platform::MsgIcon::Information, "Aviso");
        for (; !rs.Eof(); rs.MoveNext()) AppendParty(left, {rs[0].ToString(), rs[1].ToString(), rs[2].ToString()});
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
    }
    CtDestSelecteds = 0;
    SetUpPartyGrid(right);
    if (!isNew) {
        try {
            const SqlStatement s = MemberStatement(SelectedKey);
            db::Recordset rs = MainConnection.Execute(s.sql, s.params);
            if (rs.Eof()) {
                MsgBox(QString::fromUtf8("Erro. Segurados do grupo não localizado."));
            } else {
                const platform::Value name = rs["gr_nome"];
                for (; !rs.Eof(); rs.MoveNext()) {
                    ++CtDestSelecteds;
                    AppendParty(right, {rs["sg_fantasia"].ToString(), rs["gi_cxpostal"].ToString(),
                                      rs["gi_cgc_averba"].ToString()});
                }
                txtGrupo->setText(name.IsNull() ? QString() : name.ToString());
                txtGrupo->setEnabled(false);
            }
        } catch (const std::exception& e) {
            MsgBox(platform::ErrorText(e));
        }
    }
    left.SetOperationMode(Grid::OperationModeExtended);
    right.SetOperationMode(Grid::OperationModeExtended);
}

bool frmCadGrupo::CopySelected(Grid& from, Grid& to) {
    // A selection that spans every row (the grid reports its block from row -1) moves nothing.
    if (from.SelBlockRow() == -1) return false;
    bool visited = false;
    for (int r = from.NextSelectedRow(0); r != -1; r = from.NextSelectedRow(r)) {
        visited = true;
        const GroupParty p{from.CellText(1, r), from.CellText(2, r), from.CellText(3, r)};
        if (HoldsPair(to, p.mailbox, p.company)) continue;
        AppendParty(to, p);
    }
    return visited;
}

void frmCadGrupo::cmdAddDests_Click() {
    Grid& left = *vsDestinatariosToSelect;
    if (CopySelected(left, *vsDestinatariosSelecionados)) DeleteSelectedRows(left);
    CtDestSelecteds = vsDestinatariosSelecionados->MaxRows();
    left.ClearBlockSelection();
}

void frmCadGrupo::cmdDelDests_Click() {
    Grid& right = *vsDestinatariosSelecionados;
    if (CopySelected(right, *vsDestinatariosToSelect)) DeleteSelectedRows(right);
    CtDestSelecteds = right.MaxRows();
}

QList<GroupParty> frmCadGrupo::Parties(const Grid& grid) {
    QList<GroupParty> out;
    for (int r = 1; r <= grid.MaxRows(); ++r) out << GroupParty{grid.CellText(1, r), grid.CellText(2, r), grid.CellText(3, r)};
    return out;
}

void frmCadGrupo::cmdGravar_Click() {
    const QString refusal = GroupSaveRefusal(txtGrupo->text(), CtDestSelecteds);
    if (!refusal.isEmpty()) {
        MsgBox(refusal);
        return;
    }
    const GroupSaveResult r = SaveGroup(MainConnection, EditMode == EditInclusao, SelectedKey, txtGrupo->text(),
                                        Parties(*vsDestinatariosSelecionados), CurrentUser);
    if (!r.ok) {
        MsgBox(r.message);
        return;
    }
    MsgBox("Dados do grupo gravado");
    Unload();
}

} // namespace parties
