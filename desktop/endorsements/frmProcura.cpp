/*
 * Lets the user set the criteria of an endorsement search and pick a party from a grid, then hands
 * the composed condition to the result window. The constructor builds the widgets and wires them.
 * Form_Load sets the default period and selects the national option, whose handler loads the grid
 * through FillSelectionGrid. A change of option relabels the boxes and fills the grid again, with
 * Mode deciding which party is listed. On a search, ReadInput copies the widgets and session
 * globals into a plain structure, ComposeSearch accepts or refuses it, and the condition travels
 * through the global SearchCondition. The grid's current row is shared state: clicks, the find and
 * the fill move it, and ReadInput reads it.
 */
#include "frmProcura.h"

#include "ControlEvents.h"
#include "EndorsementBrowser.h"
#include "Entries.h"
#include "Globals.h"
#include "ListHelpers.h"
#include "MsgBox.h"
#include "ProgramState.h"
#include "Regional.h"
#include "Screen.h"
#include "TB.h"
#include "UserRights.h"
#include "VbEvents.h"

#include <QStyle>

namespace endorsements {

using mainwin::InsuredRestriction;
using mainwin::NotAuthorisedMessage;
using mainwin::PlugEntry;
using mainwin::RiskExportsPresent;
using mainwin::UserRights;

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::SetGeometryTwips;

namespace {

// An option of a panel, at the panel's left margin (places in twips).
QRadioButton* Option(QWidget* parent, const char* name, const QString& caption, double top, double width) {
    // Qt makes radio buttons with the same parent exclusive by default, so the parent panel
    // defines the group. Moving an option to another panel changes which options switch it off.
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    SetGeometryTwips(o, 120, top, width, 300);
    return o;
}

// A raised 3-D panel holding a group of options.
QFrame* Panel(QWidget* parent, const char* name, double left, double top, double width, double height) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    SetGeometryTwips(f, left, top, width, height);
    return f;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// The signals are connected last, after every widget exists, so nothing set while building can run
// a handler that reaches a widget still null.
frmProcura::frmProcura(QWidget* parent) : platform::Form(parent) {
    setObjectName("frmProcura");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(platform::TwipsToPixels(11010), platform::TwipsToPixels(8025));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    SetGeometryTwips(Frame1, 120, 240, 9735, 2535);
    Label5 = Label(Frame1, "Label5", "PESQUISA");
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    SetGeometryTwips(Label5, 240, 120, 2000, 300);

    SSPanel1 = Panel(Frame1, "SSPanel1", 240, 480, 2895, 855);
    optAvNac = Option(SSPanel1, "optAvNac", QString::fromUtf8("Averbação nacional"), 90, 2700);
    optAvInter = Option(SSPanel1, "optAvInter", QString::fromUtf8("Averbação Internacional"), 450, 2700);
    pnlAI = Panel(Frame1, "pnlAI", 240, 1440, 2895, 855);
    optDespachante = Option(pnlAI, "optDespachante", "Despachante", 90, 2700);
    optImportador = Option(pnlAI, "optImportador", "Importador", 450, 2700);
    SSPanel3 = Panel(Frame1, "SSPanel3", 3360, 480, 1815, 1215);
    optDtEmbarque = Option(SSPanel3, "optDtEmbarque", "Dt Embarque", 90, 1620);
    optDtEmissao = Option(SSPanel3, "optDtEmissao", QString::fromUtf8("Dt Emissão"), 450, 1620);
    optDtInclusao = Option(SSPanel3, "optDtInclusao", QString::fromUtf8("Dt Inclusão"), 810, 1620);

    Label1 = Label(Frame1, "Label1", "Data  de:");
    SetGeometryTwips(Label1, 5400, 480, 1455, 255);
    txtDataInicial = platform::NewDateBox(Frame1, "txtDataInicial");
    SetGeometryTwips(txtDataInicial, 5400, 760, 1455, 345);
    Label2 = Label(Frame1, "Label2", QString::fromUtf8("Até:"));
    SetGeometryTwips(Label2, 7080, 480, 1455, 255);
    txtDataFinal = platform::NewDateBox(Frame1, "txtDataFinal");
    SetGeometryTwips(txtDataFinal, 7080, 760, 1455, 345);

    QPalette blue = palette();
    blue.setColor(QPalette::Text, Qt::blue);
    lblLocaliza1 = Label(Frame1, "lblLocaliza1", QString::fromUtf8("Série:"));
    SetGeometryTwips(lblLocaliza1, 5400, 1260, 1000, 255);
    txtChave = new QLineEdit(Frame1);
    txtChave->setObjectName("txtChave");
    // Goes with the series typed in national mode; optAvInter_Click lifts this limit and
    // optAvNac_Click puts it back.
    txtChave->setMaxLength(3);
    txtChave->setPalette(blue);
    SetGeometryTwips(txtChave, 5400, 1540, 1000, 345);
    lblLocaliza2 = Label(Frame1, "lblLocaliza2", QString::fromUtf8("Número:"));
    SetGeometryTwips(lblLocaliza2, 6600, 1260, 1935, 255);
    txtChave2 = new QLineEdit(Frame1);
    txtChave2->setObjectName("txtChave2");
    txtChave2->setPalette(blue);
    SetGeometryTwips(txtChave2, 6600, 1540, 1935, 345);
    chkNExportados = new QCheckBox(QString::fromUtf8("Não Exportados"), Frame1);
    chkNExportados->setObjectName("chkNExportados");
    SetGeometryTwips(chkNExportados, 5400, 2040, 2400, 300);

    cmd_executar = Button(Frame1, "cmd_executar", QString());
    cmd_executar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmd_executar->setIconSize(QSize(40, 40));
    cmd_executar->setToolTip("Pesquisar");
    SetGeometryTwips(cmd_executar, 8760, 720, 855, 855);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    SetGeometryTwips(Frame2, 120, 2880, 9735, 5055);
    Label4 = Label(Frame2, "Label4", "Grid Procurar por:");
    SetGeometryTwips(Label4, 240, 180, 1800, 255);
    cmbFind = new QComboBox(Frame2);
    cmbFind->setObjectName("cmbFind");
    cmbFind->setEditable(true);
    SetGeometryTwips(cmbFind, 2040, 120, 2400, 345);
    txtFind = new QLineEdit(Frame2);
    txtFind->setObjectName("txtFind");
    SetGeometryTwips(txtFind, 4560, 120, 2400, 345);
    btnPrimeira = Button(Frame2, "btnPrimeira", "Localizar");
    SetGeometryTwips(btnPrimeira, 7080, 100, 1200, 385);
    btnProximo = Button(Frame2, "btnProximo", QString::fromUtf8("Próximo"));
    SetGeometryTwips(btnProximo, 8400, 100, 1200, 385);
    Label3 = Label(Frame2, "Label3", "Segurado");
    Label3->setFont(bold);
    SetGeometryTwips(Label3, 240, 600, 4000, 255);
    vaSegurado = new platform::Grid(Frame2);
    vaSegurado->setObjectName("vaSegurado");
    vaSegurado->SetOperationMode(platform::Grid::OperationModeReadOnly);
    SetGeometryTwips(vaSegurado, 240, 900, 9255, 4020);

    // Each entry holds the address of a member pointer, so the loop both creates the button and
    // stores it in its member. All share one column and differ only in their top.
    struct Side { QPushButton** button; const char* name; const char* caption; int top; };
    const Side sides[] = {
        {&cmd_cadastro, "cmd_cadastro", "Cadastro", 360},   {&cmd_relatorio, "cmd_relatorio", "Relatório", 1200},
        {&cmd_limpeza, "cmd_limpeza", "Limpeza", 2040},     {&cmd_exportar, "cmd_exportar", "Exportar", 2880},
        {&cmdExpTarvine, "cmdExpTarvine", "TARVINE", 4200}, {&cmd_sair, "cmd_sair", "Sair", 7080},
    };
    for (const Side& s : sides) {
        *s.button = Button(this, s.name, QString::fromUtf8(s.caption));
        SetGeometryTwips(*s.button, 9960, s.top, 975, 855);
    }
    cmdExpTarvine->setVisible(false);

    // toggled fires for the option going off as well as for the one coming on; testing the flag
    // runs one handler per switch. It also fires when code changes the option, which Form_Load and
    // optAvInter_Click rely on to fill the grid.
    connect(optAvNac, &QRadioButton::toggled, this, [this](bool on) { if (on) optAvNac_Click(); });
    connect(optAvInter, &QRadioButton::toggled, this, [this](bool on) { if (on) optAvInter_Click(); });
    connect(optDespachante, &QRadioButton::toggled, this, [this](bool on) { if (on) optDespachante_Click(); });
    connect(optImportador, &QRadioButton::toggled, this, [this](bool on) { if (on) optImportador_Click(); });
    platform::OnGotFocus(txtDataInicial, this, [this] { txtDataInicial_GotFocus(); });
    platform::OnGotFocus(txtDataFinal, this, [this] { txtDataFinal_GotFocus(); });
    connect(txtDataInicial, &platform::MaskedEdit::LostFocus, this, [this] { txtDataInicial_LostFocus(); });
    connect(txtDataFinal, &platform::MaskedEdit::LostFocus, this, [this] { txtDataFinal_LostFocus(); });
    // KeyAscii is a reference, so the changed code replaces the typed one and the series is
    // entered in capitals. Text set by code does not come through here.
    platform::OnKeyPress(txtChave, this, [](int& KeyAscii) { KeyAscii = QChar(KeyAscii).toUpper().unicode(); });
    connect(txtChave2, &QLineEdit::textChanged, this, [this] { txtChave2_Change(); });
    connect(vaSegurado, &platform::Grid::Click, this, &frmProcura::vaSegurado_Click);
    connect(btnPrimeira, &QPushButton::clicked, this, &frmProcura::btnPrimeira_Click);
    connect(btnProximo, &QPushButton::clicked, this, &frmProcura::btnProximo_Click);
    connect(cmd_executar, &QPushButton::clicked, this, &frmProcura::cmd_executar_Click);
    connect(cmd_cadastro, &QPushButton::clicked, this, &frmProcura::cmd_cadastro_Click);
    connect(cmd_relatorio, &QPushButton::clicked, this, &frmProcura::cmd_relatorio_Click);
    connect(cmd_limpeza, &QPushButton::clicked, this, &frmProcura::cmd_limpeza_Click);
    connect(cmd_exportar, &QPushButton::clicked, this, &frmProcura::cmd_exportar_Click);
    connect(cmdExpTarvine, &QPushButton::clicked, this, &frmProcura::cmdExpTarvine_Click);
    connect(cmd_sair, &QPushButton::clicked, this, &frmProcura::cmd_sair_Click);
}

frmProcura::~frmProcura() {
    // Covers a window destroyed without Form_Unload having run. The comparison keeps a window that
    // is going away from clearing the registration of another one opened since.
    if (OpenSearchWindow() == this) SetOpenSearchWindow(nullptr);
}

// Puts the window in its starting state: default period, national endorsements, insured parties
// listed. The party options are cleared before the national option is set, because setting it
// fills the grid.
void frmProcura::Form_Load() {
    SetOpenSearchWindow(this);
    Move(2000, 2900);
    // A day given through SetToday wins over the system clock, which makes the default period
    // repeatable.
    const Period p = DefaultPeriod(today_.isValid() ? today_ : QDate::currentDate());
    txtDataInicial->SetText(p.first.toString("dd/MM/yyyy"));
    txtDataFinal->SetText(p.last.toString("dd/MM/yyyy"));
    optDtEmissao->setEnabled(true);
    optDtEmbarque->setText("Dt Embarque");
    // A plain setChecked(false) would not do here: Qt ignores it on the checked button of an
    // auto-exclusive group.
    platform::SetOptionValue(optDtEmbarque, false);
    platform::SetOptionValue(optDtEmissao, false);
    optDespachante->setEnabled(false);
    optImportador->setEnabled(false);
    platform::SetOptionValue(optDespachante, false);
    platform::SetOptionValue(optImportador, false);
    // Setting an option that is already on raises no toggled signal, so in that case the handler
    // is called directly. Either way the grid is loaded once.
    if (optAvNac->isChecked()) optAvNac_Click();
    else platform::SetOptionValue(optAvNac, true);
    platform::SetOptionValue(optAvInter, false);
    pnlAI->setEnabled(false);
    // The file database has no international tables.
    optAvInter->setEnabled(InternationalAvailable(MainConnection, CurrentDbKind()));
    Label3->setText("Segurado");
    // Hiding the button is only the first check; cmd_exportar_Click tests the same right again.
    cmd_exportar->setVisible(schema::HasUserRight(UserRights, schema::UserRight::Export));
    if (QWidget* owner = parentWidget()) owner->update();
}

void frmProcura::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel);
    if (OpenSearchWindow() == this) SetOpenSearchWindow(nullptr);
}

// The national option decides first, so the party options count only in international mode. There,
// Dispatcher is also the answer when neither party option is on.
PartyMode frmProcura::Mode() const {
    if (optAvNac->isChecked()) return PartyMode::Insured;
    return optImportador->isChecked() ? PartyMode::Importer : PartyMode::Dispatcher;
}

// ---- mode switches ---------------------------------------------------------------------

void frmProcura::optAvNac_Click() {
    // By the time this runs Qt has already switched the option on, so the Mode call inside
    // FillSelectionGrid sees national. The fill comes last, after the party options are cleared.
    optDtEmissao->setEnabled(true);
    optDtEmbarque->setText("Dt Embarque");
    platform::SetOptionValue(optDtEmbarque, true);
    // With both party options off, the next switch to international finds optDespachante unchecked
    // and gets its list from the toggled signal.
    platform::SetOptionValue(optDespachante, false);
    platform::SetOptionValue(optImportador, false);
    optDespachante->setEnabled(false);
    optImportador->setEnabled(false);
    pnlAI->setEnabled(false);
    Label3->setText("Segurado");
    lblLocaliza1->setEnabled(true);
    txtChave->setEnabled(true);
    // Cleared before the limit returns to three, since setMaxLength truncates what is there: the
    // ten dashes of international mode would otherwise stay as "---".
    txtChave->clear();
    txtChave->setMaxLength(3);
    lblLocaliza2->setText(QString::fromUtf8("Número:"));
    lblLocaliza2->setEnabled(true);
    txtChave2->setEnabled(true);
    FillSelectionGrid();
}

// Switches to a search by DI number, with the series box disabled and filled with dashes. The
// emission date is not offered here, so the date choice moves to the first option, relabelled as
// the departure date.
void frmProcura::optAvInter_Click() {
    optDtEmissao->setEnabled(false);
    optDtEmbarque->setText(QString::fromUtf8("Dt Saída"));
    platform::SetOptionValue(optDtEmbarque, true);
    optDespachante->setEnabled(true);
    optImportador->setEnabled(true);
    pnlAI->setEnabled(true);
    lblLocaliza1->setEnabled(false);
    txtChave->setMaxLength(32767);  // the three-character limit is for what is typed
    txtChave->setText("----------");
    txtChave->setEnabled(false);
    lblLocaliza2->setEnabled(true);
    lblLocaliza2->setText(QString::fromUtf8("Número da DI:"));
    txtChave2->setEnabled(true);
    Label3->setText("Despachante");
    // An option already on would raise no signal, so its handler is called directly to get the
    // list loaded.
    if (optDespachante->isChecked()) optDespachante_Click();
    else platform::SetOptionValue(optDespachante, true);  // fills the list
}

void frmProcura::optDespachante_Click() {
    Label3->setText("Despachante");
    FillSelectionGrid();
}

void frmProcura::optImportador_Click() {
    Label3->setText("Importador");
    FillSelectionGrid();
}

// Rebuilds the grid for the current mode in two stages: columns, headings and the find combo
// first, then the rows from the database. A failed read or a message therefore leaves an empty
// grid with the right headings.
void frmProcura::FillSelectionGrid() {
    cmbFind->clear();
    vaSegurado->SetRow(0);
    vaSegurado->SetCol(0);
    const PartyMode mode = Mode();
    SelectionList list = SelectionColumns(mode);
    // The old rows go before the column count changes, so no cell of the previous list remains
    // under the new headings.
    vaSegurado->SetMaxRows(0);
    vaSegurado->SetMaxCols(static_cast<int>(list.titles.size()));
    TB::SetGridColumnWidths(*vaSegurado, list.widths);
    TB::SetGridHeaders(*vaSegurado, list.titles);
    // One type per title: "TE" for the first column and "TC" for the rest, so three titles give
    // TE, TC, TC.
    QStringList kinds{"TE"};
    while (kinds.size() < list.titles.size()) kinds << "TC";
    TB::SetGridColumnTypes(*vaSegurado, kinds);
    // The combo offers the same titles as the headings, which is what lets btnProximo_Click turn
    // the chosen text back into a column.
    for (const QString& t : list.titles) cmbFind->addItem(t);
    try {
        // Replaces the whole list, including the titles used above. An exception is shown and ends
        // the fill; it does not leave this method.
        list = ReadSelectionList(MainConnection, mode, CurrentUser, InsuredRestriction);
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
        return;
    }
    // A message from the reader takes the place of the rows.
    if (!list.message.isEmpty()) {
        MsgBox(list.message);
        return;
    }
    for (const QStringList& row : list.rows) {
        // Grid rows and columns count from 1, with 0 for the headings, so row[0] goes to column 1.
        // SetRow also moves the current row, which ends on the last row added.
        vaSegurado->SetMaxRows(vaSegurado->MaxRows() + 1);
        vaSegurado->SetRow(vaSegurado->MaxRows());
        for (int c = 0; c < row.size(); ++c) vaSegurado->SetCellText(c + 1, vaSegurado->Row(), row[c]);
    }
}

// ---- boxes ---------------------------------------------------------------------------

void frmProcura::txtDataInicial_GotFocus() {
    txtDataInicial->SetMask("99/99/9999");
    txtDataInicial->setCursorPosition(0);
    txtDataInicial->selectAll();
}

void frmProcura::txtDataFinal_GotFocus() {
    txtDataFinal->SetMask("99/99/9999");
    txtDataFinal->setCursorPosition(0);
}

void frmProcura::txtDataInicial_LostFocus() { DateLostFocus(txtDataInicial); }
void frmProcura::txtDataFinal_LostFocus() { DateLostFocus(txtDataFinal); }

void frmProcura::DateLostFocus(platform::MaskedEdit* box) {
    // A blank date is accepted here, and once cmd_sair_Click has set closing_ the box is left
    // alone, so leaving the window brings no complaint about a half-typed date.
    if (closing_ || box->IsBlank()) return;
    const QString text = box->Text();
    const QDate d = platform::ParseRegionalDate(text.trimmed());
    // Characters 3 and 4 are the month of dd/MM/yyyy. "25/12/2024" gives 12 and passes;
    // "12/25/2024" gives 25 and is refused even if the regional parser reads it month first.
    if (d.isValid() && text.mid(3, 2).toInt() <= 12) {
        // Writes the date back in the one fixed form, whatever form the parser accepted.
        box->SetText(d.toString("dd/MM/yyyy"));
        return;
    }
    MsgBox(QString::fromUtf8("Data Inválida"), MsgButtons::OK, MsgIcon::Exclamation, "Mensagem");
    // The focus goes back to the box with its text selected, so typing replaces the bad date.
    box->setFocus();
    box->selectAll();
}

void frmProcura::txtChave2_Change() {
    const QString t = txtChave2->text();
    // Keeps the box numeric by cutting the last character. setText raises textChanged again, so
    // the method re-enters itself until the text parses or is empty: "1x2" becomes "1x", then "1".
    if (t.isEmpty() || platform::ParseRegionalNumber(t)) return;
    txtChave2->setText(t.left(t.size() - 1));
    // Reads the length from the box and not from t, because the nested calls may have shortened
    // the text further.
    txtChave2->setCursorPosition(static_cast<int>(txtChave2->text().size()));
}

void frmProcura::vaSegurado_Click(int Col, int Row) {
    // Makes the clicked row the current one, which ReadInput later reads for the party.
    vaSegurado->SetRow(Row);
    vaSegurado->SetCol(Col);
    vaSegurado->SetActiveCell(Col, Row);
}

// ---- the find in the list --------------------------------------------------------------

void frmProcura::btnPrimeira_Click() {
    // Position 0 restarts the find from the top; the rest is the same as for the next match.
    findPosition_ = 0;
    btnProximo_Click();
}

// Finds the next match in one column, continuing from findPosition_. The position is stored on a
// miss too, so the following press goes on from wherever FindNextInList left it.
void frmProcura::btnProximo_Click() {
    if (cmbFind->currentText().isEmpty() || txtFind->text().isEmpty()) {
        MsgBox(QString::fromUtf8("Os campos de pesquisa devem ser preenchidos."), MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    platform::HourglassScope hourglass;
    // The combo is editable, so its text may match no heading; the result is then 0 and the search
    // stays in the grid's current column.
    if (const int col = FindColumnOfTitle(cmbFind->currentText())) vaSegurado->SetCol(col);
    txtFind->setText(txtFind->text().toUpper());
    QStringList cells;
    // The list counts from 0 and the grid from 1, so row 1 is cells[0]. step.hit is already a grid
    // row, with 0 meaning no match.
    for (int r = 1; r <= vaSegurado->MaxRows(); ++r) cells << vaSegurado->CellText(vaSegurado->Col(), r);
    const FindStep step = FindNextInList(cells, findPosition_, txtFind->text());
    vaSegurado->SetRow(step.start);
    findPosition_ = step.position;
    if (!step.hit) {
        MsgBox(QString::fromUtf8("Registro não encontrado."));
        return;
    }
    // Column 1 becomes current after a hit, so the column searched has to be set again from the
    // combo on the next press.
    vaSegurado->SetCol(1);
    vaSegurado->SetRow(step.hit);
    vaSegurado->SetActiveCell(1, step.hit);
}

// ---- the search ------------------------------------------------------------------------

SearchInput frmProcura::ReadInput() const {
    SearchInput in;
    in.national = optAvNac->isChecked();
    in.importer = optImportador->isChecked();
    // Shipment is the fallback when neither of the other two date options is on.
    in.dateKind = optDtEmissao->isChecked()    ? DateKind::Emission
                  : optDtInclusao->isChecked() ? DateKind::Inclusion
                                               : DateKind::Shipment;
    in.startText = txtDataInicial->Text();
    in.endText = txtDataFinal->Text();
    in.series = txtChave->text();
    in.number = txtChave2->text();
    in.notExported = chkNExportados->isChecked();
    // The party comes from the current row, not from a separate selection. The third column is
    // read only when the list has one; otherwise the terminal is a null string.
    const int row = vaSegurado->Row();
    in.gridCnpj = vaSegurado->CellText(2, row);
    in.gridTerminal = vaSegurado->MaxCols() >= 3 ? vaSegurado->CellText(3, row) : QString();
    in.user = CurrentUser;
    in.insuredRestriction = InsuredRestriction;
    in.riskExportsPresent = RiskExportsPresent;
    return in;
}

void frmProcura::cmd_executar_Click() {
    // Reset before anything can return, so a refused search does not leave the flag from an
    // earlier one.
    GridQueryDone = false;
    const SearchOutcome out = ComposeSearch(ReadInput(), CurrentDbKind());
    // A refusal leaves SearchCondition as it was and opens nothing. The focus goes to the end date
    // only when that is the field named; any other case goes to the start date.
    if (!out.ok) {
        MsgBox(out.refusal.text, MsgButtons::OK, out.refusal.icon, out.refusal.title);
        (out.focus == SearchFocus::EndDate ? txtDataFinal : txtDataInicial)->setFocus();
        return;
    }
    // Notices inform but do not stop the search.
    for (const SearchNotice& n : out.notices) MsgBox(n.text, MsgButtons::OK, n.icon, n.title);
    // Must be set before the result window opens, since the call passes only this window and not
    // the condition.
    SearchCondition = out.condition;
    OpenResultWindow(*this);
}

// ---- side buttons ------------------------------------------------------------------------

void frmProcura::cmd_cadastro_Click() {
    OpenSideWindow(SideWindow::RegistryMenu, this);
    // The registry may have changed the parties, so the list is read again once the call returns.
    FillSelectionGrid();
}

void frmProcura::cmd_relatorio_Click() { OpenSideWindow(SideWindow::Report, this); }

void frmProcura::cmd_limpeza_Click() {
    // Tested by user name, not by a right: only the built-in user gets to the clean-up.
    if (CurrentUser != schema::kBuiltInUser) {
        MsgBox(QString::fromUtf8("Usuário não autorizado. Contate o seu administrador do sistema, caso queira "
                                 "executar esta opção."));
        return;
    }
    OpenSideWindow(SideWindow::Cleanup, this);
}

void frmProcura::cmd_exportar_Click() {
    if (!schema::HasUserRight(UserRights, schema::UserRight::Export)) {
        MsgBox(NotAuthorisedMessage());
        return;
    }
    OpenSideWindow(SideWindow::Export, this);
}

void frmProcura::cmdExpTarvine_Click() { OpenSideWindow(SideWindow::RiskExport, this); }

void frmProcura::cmd_sair_Click() {
    // Set before Unload so that a date box losing focus during the close skips its check.
    closing_ = true;
    Unload();
}

void PlugEndorsementSearch() {
    PlugEntry(mainwin::entrykey::kEndorsements, [](QWidget* owner) {
        // A new window is built for each call and destroyed when ShowModal returns, so no criteria
        // carry over from one opening to the next.
        frmProcura w;
        w.ShowModal(owner);
    });
}

} // namespace endorsements
