/*
 * Lists insured parties with their last connection and can narrow the list to those that did not
 * connect in a period. Each activation rebuilds a work table and fills the grid from it; the Find
 * button opens a period question whose OK fills the same grid through another query. Fill serves
 * both paths, and its false result means the user declined a large list, on which the callers
 * close the window. Opening a row passes the party on through the globals SelectedKey, EditMode
 * and SharedRecordset to an editor plugged in from outside.
 */
#include "frmSegCnx.h"

#include "BrowserGlobals.h"
#include "Globals.h"
#include "GridTools.h"
#include "ListHelpers.h"
#include "MsgBox.h"
#include "ProgramState.h"
#include "Screen.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace endorsements {

using mainwin::InsuredRestriction;
using mainwin::LocalComputerName;
using mainwin::MainWindow;
using mainwin::frmPrincipal;

using browser::BrowserTable;
using browser::EditAlteracao;
using browser::EditConsulta;
using browser::EditMode;
using browser::GridBrowser;
using browser::SelectedKey;
using browser::SharedRecordset;

using platform::Grid;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::ToolbarButton;

namespace {

// A function-local static is built on first use, so an opener can be registered at any point of
// start-up. It starts empty, which is why OpenParty tests it before calling.
frmSegCnx::EditorOpener& Editor() {
    static frmSegCnx::EditorOpener opener;
    return opener;
}

// Does nothing when there is no main window, so the list also works without one.
void WaitLabel(const QString& caption) {
    if (frmPrincipal* main = MainWindow()) main->WaitLabel().Status(caption);
}

} // namespace

void frmSegCnx::SetEditorOpener(EditorOpener opener) { Editor() = std::move(opener); }

frmSegCnx::frmSegCnx(QWidget* parent) : GridBrowser(parent) {
    setObjectName("frmSegCnx");
    SetWidth(6600);
    SetHeight(6780);
    Toolbar1->Button("Consulta")->SetToolTipText("Consulta/Altera Segurado");
    // Only Close, Consulta, Find, Asc and Desc, a gap after Close, Consulta, Find and Desc.
    for (const char* key : {"Inclusão", "Alteração", "Delete", "Filtro", "Frozzen", "Hide", "RetornaHide"})
        Toolbar1->Button(QString::fromUtf8(key))->SetVisible(false);
    // Reached by position and not by key: adding or removing a base button before it changes which
    // one is hidden.
    Toolbar1->Button(15)->SetVisible(false);
    Toolbar1->Add("Print", "Imprime", platform::tbrDefault, style()->standardIcon(QStyle::SP_FileDialogDetailedView))
        ->SetVisible(false);
    // The period question, over the grid until OK takes it or Cancelar.
    fraLocalizar = new QGroupBox("Localizar ", Frame1);
    fraLocalizar->setObjectName("fraLocalizar");
    // Without its own background the frame would let the grid underneath show through.
    fraLocalizar->setAutoFillBackground(true);
    auto* find = new QVBoxLayout(fraLocalizar);
    find->addWidget(new QLabel(QString::fromUtf8("Segurados que não se conectaram no período :"), fraLocalizar));
    auto* dates = new QHBoxLayout;
    const auto dateBox = [this](const char* name) {
        auto* box = new platform::MaskedEdit(fraLocalizar);
        box->setObjectName(name);
        box->SetMask("##/##/####");
        return box;
    };
    txtDataInicial = dateBox("txtDataInicial");
    txtDataFinal = dateBox("txtDataFinal");
    dates->addWidget(txtDataInicial);
    dates->addWidget(new QLabel(QString::fromUtf8("até"), fraLocalizar));
    dates->addWidget(txtDataFinal);
    find->addLayout(dates);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton("OK", fraLocalizar);
    cmdOK->setObjectName("cmdOK");
    cmdCancelar = new QPushButton("Cancelar", fraLocalizar);
    cmdCancelar->setObjectName("cmdCancelar");
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancelar);
    find->addLayout(buttons);
    fraLocalizar->adjustSize();
    fraLocalizar->hide();
    connect(cmdOK, &QPushButton::clicked, this, &frmSegCnx::cmdOK_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmSegCnx::cmdCancelar_Click);
    // "Aguarde. Carregando..." with its progress while the grid fills.
    SSPanel1 = new QFrame(Frame1);
    SSPanel1->setObjectName("SSPanel1");
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    auto* wait = new QVBoxLayout(SSPanel1);
    auto* caption = new QLabel("Aguarde. Carregando...", SSPanel1);
    caption->setAlignment(Qt::AlignCenter);
    wait->addWidget(caption);
    pb1 = new QProgressBar(SSPanel1);
    pb1->setObjectName("pb1");
    wait->addWidget(pb1);
    SSPanel1->resize(289, 70);
    SSPanel1->hide();
}

// The order here is fixed by other code: Fill writes cells 1 to 4 in this order, and OpenParty
// reads the name from column 1 and the key from column 4.
void frmSegCnx::DefineColumns() {
    SetCaption("Segurados x Conexão");
    BrowserTable = "Averbacao_Consulta";
    SetColumns({{"Nome", 15, "TE", "Fantasia"},
                {"CNPJ", 15, "TE", "CNPJ"},
                {QString::fromUtf8("Ult.Conexão"), 10, "DC", "Data_Envio"},
                {"CxpostalCGC", 25, "TH", "AV_CxpostalCgc"}});
}

void frmSegCnx::Form_Load() {
    // The base load runs first; the user and table name set below must be ready before
    // Form_Activate, which uses both.
    GridBrowser::Form_Load();
    if (!today_.isValid()) today_ = QDate::currentDate();
    user_ = SegCnxUserOf(CurrentUser, InsuredRestriction);
    // The name is derived from the computer's, so the work table belongs to a machine and not to a
    // user.
    table_ = SegCnxTable(LocalComputerName);
    CenterOnScreen();
}

void frmSegCnx::Form_Activate() {
    {
        // The inner block ends the hourglass before the focus moves to the grid.
        platform::HourglassScope hourglass;
        Rebuild();
    }
    VS->setFocus();
}

void frmSegCnx::Form_Unload(int&) {}

// Returns to the full list, dropping any period filter. Messages from the rebuild are shown, but
// the list is still read afterwards.
void frmSegCnx::Rebuild() {
    period_ = false;
    VS->SetMaxRows(0);
    TB::SetGridColumnTypes(*VS, TB::Kinds(Columns()));
    for (const SegCnxMessage& m : RebuildSegCnx(MainConnection, CurrentDbKind(), table_, user_))
        MsgBox(m.text, MsgButtons::OK, MsgIcon::None, m.title);
    if (!Fill(SegCnxListQuery(CurrentDbKind(), table_, user_), false)) Unload();
}

// Returns false only when the user cancels the question about a large list. A database error or an
// empty result is reported and returns true, so the window stays open.
bool frmSegCnx::Fill(const SegCnxQuery& query, bool period) {
    QList<SegCnxRow> rows;
    try {
        rows = ReadSegCnxRows(MainConnection, query);
    } catch (const platform::NumberedError& e) {
        MsgBox("Erro: " + QString::number(e.Number()) + ":" + e.Text());
        // A failed period query keeps the rows already on screen; a failed full list empties the
        // grid.
        if (!period) VS->SetMaxRows(0);
        return true;
    }
    if (rows.isEmpty()) {
        MsgBox(QString::fromUtf8("Nenhum registro encontrado."), MsgButtons::OK, MsgIcon::None, "Aviso");
        return true;
    }
    // A count equal to the limit is filled without asking. The question comes before the grid is
    // touched, so cancelling changes nothing in it.
    if (rows.size() > kSegCnxAskAbove &&
        MsgBox(SegCnxFillQuestion(rows.size()), MsgButtons::OKCancel, MsgIcon::None, "Alerta") == platform::vbCancel)
        return false;
    period_ = period;
    VS->SetMaxRows(int(rows.size()));
    // Centres the wait panel: a frame 440 wide and a panel 289 wide give (440 - 289) / 2 = 75. A
    // frame smaller than the panel gives 0, not a negative place.
    SSPanel1->move(std::max(0, (Frame1->width() - SSPanel1->width()) / 2), std::max(0, (Frame1->height() - SSPanel1->height()) / 2));
    pb1->setRange(0, int(rows.size()));
    pb1->setValue(0);
    SSPanel1->show();
    SSPanel1->raise();
    // Painted at once, because the loop below does not return to the event loop.
    SSPanel1->repaint();
    // Drawing stays off while the cells are written and must be turned on again after the loop.
    VS->SetReDraw(false);
    for (int i = 0; i < rows.size(); ++i) {
        const SegCnxRow& r = rows[i];
        const int row = i + 1;
        VS->SetCellText(1, row, r.fantasia);
        VS->SetCellText(2, row, r.cgc);
        VS->SetCellText(3, row, r.dataEnvio);
        VS->SetCellText(4, row, r.key);
        pb1->setValue(row);
    }
    platform::LockRows(*VS, 1, VS->MaxRows());
    VS->SetReDraw(true);
    VS->WidenColumnsToContents();
    SSPanel1->hide();
    return true;
}

void frmSegCnx::GridBrowserToolbar(ToolbarButton* Button) {
    const platform::GridSelection sel = platform::Selection(*VS);
    if (sel.IsWholeGrid()) return;
    const QString key = Button->Key();
    if (key == "Consulta") {
        EditMode = EditConsulta;
        OpenParty();
    } else if (key == "Find") {
        FindKey();
    } else if (key == "Asc" || key == "Desc") {
        Sort(key == "Asc" ? 1 : 2);
    } else if (key == "Close") {
        // Close goes to the base class and returns at once, skipping the pointer reset below.
        GridBrowser::GridBrowserToolbar(Button);
        return;
    }
    platform::SetScreenMousePointer(platform::vbDefault);
}

void frmSegCnx::FindKey() {
    // Proposes the last 31 days: on 20/05 the boxes show 19/04 and 20/05.
    txtDataInicial->SetText(today_.addDays(-31).toString("dd/MM/yyyy"));
    txtDataFinal->SetText(today_.toString("dd/MM/yyyy"));
    fraLocalizar->adjustSize();
    fraLocalizar->move(std::max(0, (Frame1->width() - fraLocalizar->width()) / 2), 20);
    fraLocalizar->show();
    fraLocalizar->raise();
}

void frmSegCnx::cmdOK_Click() {
    const QString from = txtDataInicial->Text(), to = txtDataFinal->Text();
    // The question stays open after a bad date. The focus goes to the first box whichever of the
    // two failed, with its ten characters of dd/MM/yyyy selected.
    if (!ValidPeriodDate(from) || !ValidPeriodDate(to)) {
        txtDataInicial->setFocus();
        MsgBox(QString::fromUtf8("Data Inválida - Digite Novamente"), MsgButtons::OK, MsgIcon::Information,
               QString::fromUtf8("Data Inválida"));
        txtDataInicial->setSelection(0, 10);
        return;
    }
    const SegCnxQuery q = SegCnxPeriodQuery(CurrentDbKind(), table_, user_, QDate::fromString(from.trimmed(), "dd/MM/yyyy"),
                                            QDate::fromString(to.trimmed(), "dd/MM/yyyy"));
    // Hidden before the fill so that it does not cover the wait panel.
    fraLocalizar->hide();
    platform::HourglassScope hourglass;
    if (!Fill(q, true)) Unload();
}

// Opens the editor on the selected row. EditMode must be set by the caller beforehand, as the
// opener receives only this window.
void frmSegCnx::OpenParty() {
    const platform::GridSelection sel = platform::Selection(*VS);
    if (sel.row < 1 || VS->MaxRows() < 1) return;
    SelectedKey = VS->CellText(1, sel.row).trimmed();
    const SegCnxQuery q = SegCnxPartyQuery(SegCnxPartyOf(VS->CellText(4, sel.row)));
    try {
        SharedRecordset = MainConnection.Execute(q.sql, q.params);
    } catch (const platform::NumberedError& e) {
        MsgBox("Erro: " + QString::number(e.Number()) + ":" + e.Text());
        return;
    }
    // The record set stays open while the editor runs and is closed as soon as the opener returns,
    // so the opener has to finish reading it by then. No record means no editor.
    if (!SharedRecordset.Eof() && Editor()) Editor()(this);
    SharedRecordset.Close();
}

void frmSegCnx::Sort(int order) {
    int column = 0;
    // A clicked heading wins over the field combo, whose item data holds the column number. With
    // neither, column stays 0 and nothing is sorted.
    if (HeaderClicked) column = HeaderColumn;
    else if (cboFields->currentIndex() >= 0) column = cboFields->currentData().toInt();
    if (column < 1) return;
    if (VS->MaxRows() > kSegCnxAskAbove &&
        MsgBox(SegCnxSortQuestion(VS->MaxRows()), MsgButtons::OKCancel, MsgIcon::None, "Alerta") == platform::vbCancel)
        return;
    WaitLabel("Aguarde.Processando...");
    if (order == 1) QApplication::processEvents();
    TB::SortGrid(column, order, *VS);
    // Shows the column sorted by its heading in the combo as well, so the two agree.
    if (HeaderClicked) cboFields->setCurrentIndex(platform::FindItemData(cboFields, column));
    WaitLabel(QString());
    VS->setFocus();
}

void frmSegCnx::VS_KeyPress(int KeyAscii) {
    // 13 is Enter. It opens the party for alteration, whereas the Consulta button opens the same
    // record for consultation.
    if (KeyAscii != 13) return;
    EditMode = EditAlteracao;
    OpenParty();
}

void frmSegCnx::VS_DblClick(int, int) {
    const platform::GridSelection sel = platform::Selection(*VS);
    // A double click only makes the name cell of the selected row active; it does not open the
    // party.
    if (sel.row >= 1) VS->SetActiveCell(1, sel.row);
}

} // namespace endorsements
