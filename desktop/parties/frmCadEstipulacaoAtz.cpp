/*
 * Maintains the authorized stipulations of one insured party: a grid lists them and the boxes
 * below add or change one. Form_Load takes the party's mailbox and company from the shared
 * recordset, and the first Form_Activate fills the grid. InsertMode decides what a save does:
 * clearing the boxes selects insert, while double-clicking a row copies it to the boxes, keeps its
 * client in ChosenClient and selects update. A successful save reloads the grid.
 */
#include "frmCadEstipulacaoAtz.h"

#include "BrowserGlobals.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "GridTools.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "ProgramState.h"
#include "Screen.h"
#include "TB.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace parties {

using browser::SelectedKey;
using browser::SharedRecordset;
using browser::SqlStatement;

using platform::Grid;
using platform::MsgBox;

namespace {

// Headers, widths, types and kFields are parallel lists of 13 columns; a column added or moved in
// one must be changed in the others at the same position.
const QStringList kHeaders{"CNPJ", QString::fromUtf8("Razão Social"), "Fantasia", "Seguradora", "Inicio", "Fim",
                           "Aplicar p/ Filiais.", "Usuario Inc.", "Data Inc.", "Hora Inc.", "Usuario UltAtz.",
                           "Data Ult.Atz.", "Hora Ult.Atz."};
const QList<double> kWidths{20, 30, 20, 20, 20, 20, 20, 15, 10, 10, 15, 10, 10};
const QStringList kTypes{"TE", "TE", "TE", "TE", "DC", "DC", "TE", "TE", "DC", "H", "TE", "DC", "H"};
// The query's field of each column (the dates and times of one stamp share a field).
const int kFields[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 10};

// An untouched box reads as its mask with prompts, "__/__/____", not as an empty text, so blank
// checks have to allow for that. The parent widget owns the box.
platform::MaskedEdit* DateBox(QWidget* parent) {
    auto* box = new platform::MaskedEdit(parent);
    box->SetMask("##/##/####");
    box->SetPromptChar('_');
    return box;
}

} // namespace

// Builds and connects the widgets only; nothing is read from the database until Form_Load.
frmCadEstipulacaoAtz::frmCadEstipulacaoAtz(QWidget* parent) : Form(parent) {
    SetCaption(QString::fromUtf8("Cadastro de Estipulação Autorizada"));
    auto* layout = new QVBoxLayout(this);
    auto* fraEmAut = new QGroupBox(this);
    auto* top = new QVBoxLayout(fraEmAut);
    Vs = new Grid(fraEmAut);
    top->addWidget(Vs);
    layout->addWidget(fraEmAut, 1);
    auto* frmCadAutorizada = new QGroupBox(this);
    auto* form = new QFormLayout(frmCadAutorizada);
    txtCNPJEmb = new QLineEdit(frmCadAutorizada);
    txtCNPJEmb->setMaxLength(15);
    txtRazaoEmb = new QLineEdit(frmCadAutorizada);
    txtRazaoEmb->setMaxLength(35);
    txtFantasiaEmb = new QLineEdit(frmCadAutorizada);
    txtFantasiaEmb->setMaxLength(15);
    cmbSeguradora = new QComboBox(frmCadAutorizada);
    // Being editable, the box can show an insurer name from a grid row even when that name is not
    // among its items.
    cmbSeguradora->setEditable(true);
    txtInicio = DateBox(frmCadAutorizada);
    txtFim = DateBox(frmCadAutorizada);
    cmbFiliais = new QComboBox(frmCadAutorizada);
    cmbFiliais->setEditable(true);
    cmbFiliais->addItems({"SIM", "NAO"});
    form->addRow("CNPJ:", txtCNPJEmb);
    form->addRow(QString::fromUtf8("Razão Social:"), txtRazaoEmb);
    form->addRow("Nome Fantasia:", txtFantasiaEmb);
    form->addRow("Seguradora:", cmbSeguradora);
    form->addRow("Inicio:", txtInicio);
    form->addRow("Fim:", txtFim);
    form->addRow("Aplicar a regra  para as filiais:", cmbFiliais);
    layout->addWidget(frmCadAutorizada);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdGravar = new QPushButton("&Gravar", this);
    cmdLimpar = new QPushButton("&Limpar", this);
    cmdSair = new QPushButton("&Sair", this);
    buttons->addWidget(cmdGravar);
    buttons->addWidget(cmdLimpar);
    buttons->addWidget(cmdSair);
    layout->addLayout(buttons);
    resize(900, 560);
    connect(Vs, &Grid::DblClick, this, &frmCadEstipulacaoAtz::Vs_DblClick);
    connect(cmdGravar, &QPushButton::clicked, this, &frmCadEstipulacaoAtz::cmdGravar_Click);
    connect(cmdLimpar, &QPushButton::clicked, this, &frmCadEstipulacaoAtz::ClearStipulationFields);
    connect(cmdSair, &QPushButton::clicked, this, [this] { Unload(); });
}

// Resets ListLoaded so that the next activation fills the grid, and starts in insert mode with
// empty boxes.
void frmCadEstipulacaoAtz::Form_Load() {
    platform::HourglassScope hourglass;
    ListLoaded = false;
    TB::SetupGrid(*Vs, kWidths, kHeaders, kTypes);
    // A Null, an Empty or a field that cannot be read all give an empty text, so a missing field
    // does not stop the form from opening.
    auto text = [](const char* field) {
        try {
            const platform::Value v = SharedRecordset[field];
            return v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
        } catch (const std::exception&) {
            return QString();
        }
    };
    // Mailbox and company are copied once here; the list and the saves use these copies, so later
    // moves of the shared recordset do not change which party is edited.
    mailbox_ = text("sg_cxpostal");
    company_ = text("sg_cgc_averbacao");
    SetCaption(QString::fromUtf8("Cadastro de Estipulação Autorizada - ") + mailbox_ + "- " + SelectedKey);
    InsertMode = true;
    LoadInsurerCombo();
    cmbFiliais->setCurrentIndex(0);
}

// Runs the query on the first activation only; coming back to the window keeps the grid as it is,
// and saves refresh it themselves.
void frmCadEstipulacaoAtz::Form_Activate() {
    if (ListLoaded) return;
    RefreshStipulationList();
    ListLoaded = true;
}

void frmCadEstipulacaoAtz::RefreshStipulationList() {
    // The grid is emptied before the query, so an error or an empty result leaves no rows from an
    // earlier load on screen.
    Vs->SetMaxRows(0);
    TB::SetGridColumnTypes(*Vs, kTypes);
    db::Recordset rs;
    try {
        const SqlStatement s = StipulationListStatement(mailbox_, company_);
        // The row count is needed before the rows are read, to size the grid, hence the static
        // cursor.
        rs = MainConnection.Execute(s.sql, s.params, db::CursorKind::Static);
    } catch (const std::exception& e) {
        // An exception that carries no number of its own is reported as number 0.
        const auto* numbered = dynamic_cast<const platform::NumberedError*>(&e);
        MsgBox("Erro: " + QString::number(numbered ? numbered->Number() : 0) + ":" + platform::ErrorText(e));
        return;
    }
    if (rs.RecordCount() <= 0) {
        MsgBox("Nenhum registro encontrado.");
        return;
    }
    Vs->SetMaxRows(int(rs.RecordCount()));
    for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
        Vs->SetRow(row);
        for (int c = 1; c <= kHeaders.size(); ++c) {
            try {
                // The column number goes along with the value because two columns can share a
                // field: columns 9 and 10 both read field 8, one for its date and the other for
                // its time. A cell that throws is skipped and the rest of the row is still filled.
                Vs->SetCellText(c, row, StipulationCellText(c, rs[kFields[c - 1]]));
            } catch (const std::exception&) {
            }
        }
        platform::LockRow(*Vs, row);
    }
}

void frmCadEstipulacaoAtz::LoadInsurerCombo() {
    try {
        db::Recordset rs = MainConnection.Execute("Select * From TabSeguradora Order By seg_fantasia");
        // An empty table leaves the box as it was, without "Não Informado".
        if (rs.Eof()) return;
        cmbSeguradora->clear();
        // Keeps "Não Informado" at index 0, which is the entry that loading and clearing select.
        cmbSeguradora->addItem(QString::fromUtf8("Não Informado"));
        for (; !rs.Eof(); rs.MoveNext()) cmbSeguradora->addItem(rs["seg_fantasia"].ToString());
        cmbSeguradora->setCurrentIndex(0);
    } catch (const std::exception& e) {
        MsgBox("Erro ao carregar o combo de seguradoras: " + platform::ErrorText(e), platform::MsgButtons::OK,
               platform::MsgIcon::Exclamation);
    }
}

StipulationEntry frmCadEstipulacaoAtz::Entry() const {
    return {txtCNPJEmb->text(), txtRazaoEmb->text(),     txtFantasiaEmb->text(), cmbSeguradora->currentText(),
            txtInicio->Text(),  txtFim->Text(),          cmbFiliais->currentText()};
}

// CheckStipulation returns 0 when the entry passes, otherwise a position from 1 that matches the
// order of the fields array: 3 gives fields[2], the start date. A new check that returns another
// number needs its box added there.
bool frmCadEstipulacaoAtz::ValidateStipulation() {
    QString message;
    const int refused = CheckStipulation(Entry(), &message);
    if (refused == 0) return true;
    MsgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    QWidget* fields[] = {txtCNPJEmb, txtFantasiaEmb, txtInicio, txtFim};
    fields[refused - 1]->setFocus();
    return false;
}

// Going back to insert mode makes the next save ignore ChosenClient, so the row chosen before is
// not updated by mistake.
void frmCadEstipulacaoAtz::ClearStipulationFields() {
    InsertMode = true;
    txtCNPJEmb->clear();
    txtFantasiaEmb->clear();
    txtRazaoEmb->clear();
    txtInicio->SetText(txtInicio->BlankText());
    txtFim->SetText(txtFim->BlankText());
    // The insurer box can be without items when the table was empty or its load failed.
    if (cmbSeguradora->count() > 0) cmbSeguradora->setCurrentIndex(0);
    cmbFiliais->setCurrentIndex(0);
    txtCNPJEmb->setFocus();
}

// Works on the grid's active row rather than the signal's arguments; 0 or less means there is no
// row to edit.
void frmCadEstipulacaoAtz::Vs_DblClick(int Col, int Row) {
    Q_UNUSED(Col);
    Q_UNUSED(Row);
    const int row = Vs->ActiveRow();
    if (row <= 0) return;
    Vs->SetRow(row);
    txtCNPJEmb->setText(Vs->CellText(1, row));
    txtRazaoEmb->setText(Vs->CellText(2, row));
    txtFantasiaEmb->setText(Vs->CellText(3, row));
    cmbSeguradora->setCurrentText(Vs->CellText(4, row));
    txtInicio->SetText(Vs->CellText(5, row));
    txtFim->SetText(Vs->CellText(6, row));
    cmbFiliais->setCurrentText(Vs->CellText(7, row));
    // Keeps the client as listed, apart from the box, so the update still gets the row's old key
    // when the user types a different CNPJ.
    ChosenClient = Vs->CellText(1, row);
    InsertMode = false;
}

// Both statements receive the party's mailbox and company; only the update also needs
// ChosenClient. On failure the boxes and the mode stay as they were, so the user can correct the
// entry and save again.
void frmCadEstipulacaoAtz::cmdGravar_Click() {
    if (!ValidateStipulation()) return;
    const StipulationEntry e = Entry();
    try {
        const QString sql = InsertMode ? StipulationInsertSql(mailbox_, company_, e, CurrentUser)
                                       : StipulationUpdateSql(mailbox_, company_, ChosenClient, e, CurrentUser);
        MainConnection.ExecuteNonQuery(sql);
    } catch (const std::exception& ex) {
        MsgBox(QString::fromUtf8("Erro ") + (InsertMode ? "ao inserir " : "ao atualizar ") +
                   QString::fromUtf8("cadastro de estipulação autorizada: ") + platform::ErrorText(ex),
               platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return;
    }
    // After an update the row may have a new key, so ChosenClient follows it for a second save
    // without another double-click. It is padded to 15 digits: "12345678000190" becomes
    // "012345678000190".
    if (!InsertMode) ChosenClient = PadLeftWith(e.client.trimmed(), "0", 15);
    MsgBox("Dados cadastrados com sucesso no banco de dados", platform::MsgButtons::OK, platform::MsgIcon::Information);
    RefreshStipulationList();
}

} // namespace parties
