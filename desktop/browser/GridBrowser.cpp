/*
 * Shows the rows of a query in a grid and lets the user open, delete, filter, sort, freeze and
 * hide from a toolbar, leaving what differs between browsers to hooks such as DefineColumns,
 * BaseQuery and ShowEditor. Form_Load lays out the columns and each Form_Activate fills the rows.
 * Opening a row copies its keys from the grid, queries that record and hands it to the editor
 * through SharedRecordset, which held the list before; EditMode must be set first. Sorting and
 * freezing act on the header last clicked or, failing that, on the column in cboFields.
 */
#include "GridBrowser.h"

#include "Globals.h"
#include "GridLoad.h"
#include "GridTools.h"
#include "ListHelpers.h"
#include "MsgBox.h"
#include "Screen.h"
#include "frmLocalizar.h"

#include <QApplication>
#include <QStyle>
#include <QVBoxLayout>

namespace browser {

using platform::Grid;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::ToolbarButton;

namespace {
const char* const kConfirmTitle = "Confirme...";
}

// Only builds the widgets and connects them; columns and headers wait for Form_Load, rows for
// Form_Activate.
GridBrowser::GridBrowser(QWidget* parent) : Form(parent) {
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Toolbar1 = new platform::Toolbar(this);
    layout->addWidget(Toolbar1);
    Frame1 = new QFrame(this);
    auto* frameLayout = new QVBoxLayout(Frame1);
    VS = new Grid(Frame1);
    VS->setFont(QFont("MS Sans Serif"));
    frameLayout->addWidget(VS);
    layout->addWidget(Frame1, 1);
    cboFields = new QComboBox;
    BuildToolbar();
    Toolbar1->Place(cboFields, 6360, 2895);
    connect(Toolbar1, &platform::Toolbar::ButtonClick, this, [this](ToolbarButton* b) { GridBrowserToolbar(b); });
    connect(VS, &Grid::Click, this, &GridBrowser::VS_Click);
    connect(VS, &Grid::KeyPress, this, &GridBrowser::VS_KeyPress);
    connect(VS, &Grid::DblClick, this, &GridBrowser::VS_DblClick);
    // The chooser's Click is the user's choice of a column (activated), not the items
    // the load adds.
    connect(cboFields, &QComboBox::activated, this, [this](int) { cboFields_Click(); });
}

// The keys are the very strings GridBrowserToolbar compares, accents included, so the two must
// change together. Filtro and Frozzen are check buttons: their handlers read whether the button is
// now pressed or released.
void GridBrowser::BuildToolbar() {
    struct Entry { const char* key; const char* tip; int style; QStyle::StandardPixmap icon; };
    const Entry entries[] = {
        {"Close", "Retorna ao menu principal.", platform::tbrDefault, QStyle::SP_DialogCloseButton},
        {nullptr, nullptr, platform::tbrSeparator, {}},
        {"Consulta", "Consulta/Altera Registro(s).", platform::tbrDefault, QStyle::SP_FileDialogContentsView},
        {"Inclusão", "Inclusão de Registro", platform::tbrDefault, QStyle::SP_FileDialogNewFolder},
        {"Alteração", "Alteração de Registro", platform::tbrDefault, QStyle::SP_FileDialogDetailedView},
        {"Delete", "Apaga Registro.", platform::tbrDefault, QStyle::SP_TrashIcon},
        {nullptr, nullptr, platform::tbrSeparator, {}},
        {"Filtro", "Filtra Registro(s).", platform::tbrCheck, QStyle::SP_FileDialogListView},
        {"Find", "Procura Registro(s).", platform::tbrDefault, QStyle::SP_FileDialogStart},
        {nullptr, nullptr, platform::tbrSeparator, {}},
        {"Asc", "Seleciona em ordem ascendente.", platform::tbrDefault, QStyle::SP_ArrowUp},
        {"Desc", "Seleciona em ordem descendente.", platform::tbrDefault, QStyle::SP_ArrowDown},
        {nullptr, nullptr, platform::tbrSeparator, {}},
        {"Frozzen", "Congela colunas.", platform::tbrCheck, QStyle::SP_DialogApplyButton},
        {nullptr, nullptr, platform::tbrSeparator, {}},
        {"Hide", "Esconde coluna(s).", platform::tbrDefault, QStyle::SP_DialogNoButton},
        {"RetornaHide", "Ativa coluna(s) escondida(s).", platform::tbrDefault, QStyle::SP_DialogYesButton},
    };
    for (const Entry& e : entries) {
        if (e.style == platform::tbrSeparator) {
            Toolbar1->AddSeparator(300);
            continue;
        }
        Toolbar1->Add(e.key, e.tip, e.style, style()->standardIcon(e.icon));
    }
    // Hidden here; Enter in the grid opens the row in the same mode.
    Toolbar1->Button("Alteração")->SetVisible(false);
}

// The list and the record handed to the editor are both read through this connection.
db::Connection& GridBrowser::Connection() { return MainConnection; }

// Slots count from 1 and are stored from 0, so slot 4 fills keys_[3]; a slot outside 1 to 4 is
// ignored without notice. Slot 1 is the one DeleteSelection reads.
void GridBrowser::SetKeySlot(int slot, int column, const QString& field, const QString& kind) {
    if (slot >= 1 && slot <= 4) keys_[slot - 1] = {column, field, kind};
}

void GridBrowser::Form_Load() {
    platform::HourglassScope hourglass;
    HeaderClicked = false;
    HeaderColumn = 0;
    frozenColumn_ = 0;
    // Must come before the rest: column count, chooser items, widths and headers are all taken
    // from columns_.
    DefineColumns();
    VS->SetOperationMode(Grid::OperationModeNormal);
    VS->SetGridShowHoriz(true);
    VS->SetGridShowVert(true);
    VS->SetGridSolid(true);
    VS->SetScrollBars(Grid::ScrollBarsBoth);
    VS->SetDisplayColHeaders(true);
    VS->SetDisplayRowHeaders(true);
    VS->SetRowHeaderDisplay(Grid::DispNumbers);
    VS->SetMaxRows(0);
    VS->SetMaxCols(int(columns_.size()));
    cboFields->clear();
    // Each item carries its grid column, counted from 1, as data, while columns_ counts from 0.
    // Sorting and freezing read the column back from that data.
    for (int c = 1; c <= columns_.size(); ++c) platform::AddItem(cboFields, columns_[c - 1].header, c);
    // A combo box selects its first item when items are added; -1 brings back "no column chosen",
    // which SortKey and FrozenKey test for.
    cboFields->setCurrentIndex(-1);
    TB::SetGridColumnWidths(*VS, TB::Widths(columns_));
    TB::SetGridHeaders(*VS, TB::Headers(columns_));
    VS->WidenColumnsToContents();
}

// Every activation loads the list again without a filter. The inner block ends the hourglass
// before the grid takes the focus.
void GridBrowser::Form_Activate() {
    {
        platform::HourglassScope hourglass;
        LoadGrid(false);
    }
    VS->setFocus();
}

void GridBrowser::Form_Unload(int&) { SharedRecordset.Close(); }

// Builds the list statement and fills the grid through SharedRecordset. A filter counts only if
// the browser allows one and the column exists; otherwise the whole list is loaded.
void GridBrowser::LoadGrid(bool filter, int filterColumn, const QString& filterValue) {
    // The Frozzen toggle pops up; the frozen columns stay.
    if (ToolbarButton* frozen = Toolbar1->Button("Frozzen")) frozen->SetValue(platform::tbrUnpressed);
    QList<SqlCondition> conditions;
    if (filter && Filterable() && filterColumn >= 1 && filterColumn <= columns_.size()) {
        VS->SetCol(filterColumn);
        const TB::Column& c = columns_[filterColumn - 1];
        conditions << FilterCondition(CurrentDbKind(), c.field, c.kind, DateTextFields().contains(c.field), filterValue);
    }
    // Added with or without a filter, so a filter can only narrow what the user may see.
    conditions << UserRestriction();
    const SqlStatement list = ListStatement(BaseQuery(), conditions, OrderBy(), GroupBy());
    GridLoadRequest request;
    request.sql = list.sql;
    // Parameters travel beside the SQL text, so both must come from the same statement.
    request.params = list.params;
    request.kinds = TB::Kinds(columns_);
    request.fillRow = [this](db::Recordset&, Grid&, int) { FillRow(); };
    LoadGridRows(*VS, Connection(), request, SharedRecordset);
}

// Reads the four key values from the selected row's cells, then opens the editor. Without a
// selected row nothing opens, and this holds for Inclusão too.
void GridBrowser::OpenSelectedRow() {
    const platform::GridSelection sel = platform::Selection(*VS);
    if (sel.row == -1) {
        platform::SetScreenMousePointer(platform::vbDefault);
        return;
    }
    VS->SetRow(sel.row);
    for (int k = 0; k < 4; ++k) {
        VS->SetCol(keys_[k].column);
        KeyValues[k] = VS->Text();
    }
    VS->SetCol(1);
    OpenRowEditor();
    VS->setFocus();
    platform::SetScreenMousePointer(platform::vbDefault);
}

// The order matters: the record must be in SharedRecordset before HandOver and ShowEditor, and the
// set is closed only after the row has been filled again. An exception on the way is shown to the
// user and goes no further.
void GridBrowser::OpenRowEditor() {
    try {
        const SqlStatement s = RowEditorQuery();
        SharedRecordset = Connection().Execute(s.sql, s.params);
        HandOver();
        ShowEditor();
        if (FillRowAfterEditor()) FillRow();
        SharedRecordset.Close();
    } catch (const std::exception& e) {
        ShowLoadError(e);
    }
}

// The table comes from the program-wide BrowserTable, so that must still name this browser's table
// when a row is opened.
SqlStatement GridBrowser::RowEditorQuery() const {
    return RowEditorStatement(BrowserTable, keys_, {KeyValues[0], KeyValues[1], KeyValues[2], KeyValues[3]});
}

void GridBrowser::GridBrowserToolbar(ToolbarButton* Button) {
    const platform::GridSelection sel = platform::Selection(*VS);
    // With the whole grid selected no button acts, Close included.
    if (sel.IsWholeGrid()) return;
    const QString key = Button->Key();
    if (key == "Consulta") {
        EditMode = EditConsulta;
        VS->SetCol(1);
        OpenSelectedRow();
    } else if (key == "Alteração") {
        EditMode = EditAlteracao;
        OpenSelectedRow();
    } else if (key == "Inclusão") {
        EditMode = EditInclusao;
        OpenSelectedRow();
    } else if (key == "Close") {
        Unload();
    } else if (key == "Delete") {
        DeleteSelection();
    } else if (key == "Filtro") {
        FilterKey(Button);
    } else if (key == "Find") {
        // The search window is modal, so Reactivate runs only once it has been closed.
        frmLocalizar find(VS, cboFields, this);
        find.exec();
        Reactivate();
    } else if (key == "Asc" || key == "Desc") {
        SortKey(key == "Asc" ? 1 : 2);
    } else if (key == "Frozzen") {
        FrozenKey(Button);
    } else if (key == "Hide") {
        HideKey();
    } else if (key == "RetornaHide") {
        ReturnHiddenKey();
    }
    platform::SetScreenMousePointer(platform::vbDefault);
}

// Works on whole selected rows only and asks once for all of them. Each row must then pass
// ConfirmRowDelete and DeleteRow; one that does not stays in the grid and the loop goes on with
// the next.
void GridBrowser::DeleteSelection() {
    const platform::GridSelection sel = platform::Selection(*VS);
    if (!sel.IsWholeRows() || sel.row < 1) return;
    if (MsgBox("Deseja realmente apagar este(s) registro(s). Digite sim para confirmar ou não para cancelar.",
               MsgButtons::YesNo, MsgIcon::Question, kConfirmTitle) == platform::vbNo)
        return;
    // Row numbers are gathered first, because removing rows inside the loop would shift those
    // still to be visited.
    QList<int> deleted;
    VS->SetCol(keys_[0].column);
    for (int r = sel.row; r <= sel.row2; ++r) {
        VS->SetRow(r);
        VS->SetCol(keys_[0].column);
        KeyValues[0] = VS->Text();
        if (ConfirmRowDelete() && DeleteRow()) deleted << r;
    }
    // Only the rows whose record was deleted leave the grid (from the bottom up, so the
    // numbers of the others hold).
    if (!deleted.isEmpty()) {
        // With rows 3 and 5 deleted, 5 leaves first and 3 is still row 3; the other way round, 5
        // would have become 4.
        for (auto r = deleted.crbegin(); r != deleted.crend(); ++r) platform::DeleteRows(*VS, *r, *r);
        VS->ClearBlockSelection();
    }
    if (ReloadAfterDelete()) LoadGrid(false);
    VS->setFocus();
}

// Pressed filters by the value of the selected cell, released loads the full list. Whole rows name
// no single cell, so the button pops up again.
void GridBrowser::FilterKey(ToolbarButton* button) {
    const platform::GridSelection sel = platform::Selection(*VS);
    if (sel.IsWholeRows()) {
        button->SetValue(platform::tbrUnpressed);
        return;
    }
    platform::HourglassScope hourglass;
    if (button->Value() == platform::tbrPressed) {
        // A selection without a column or row gives less than 1 and falls back to the first.
        const int col = std::max(1, sel.col), row = std::max(1, sel.row);
        VS->SetCol(col);
        VS->SetRow(row);
        // The cell's text is taken before the load replaces the rows.
        LoadGrid(true, col, VS->Text());
    } else {
        LoadGrid(false);
    }
}

void GridBrowser::SortKey(int order) {
    if (HeaderClicked) {
        TB::SortGrid(HeaderColumn, order, *VS);
        // The chooser follows the header, so it shows the column just sorted.
        cboFields->setCurrentIndex(platform::FindItemData(cboFields, HeaderColumn));
    } else if (cboFields->currentIndex() >= 0) {
        TB::SortGrid(cboFields->currentData().toInt(), order, *VS);
    }
    VS->setFocus();
}

// Pressed freezes the columns up to the chosen one and marks the edge with a blue line; released
// undoes both. A clicked header goes before the chooser, unless that column is already the frozen
// one.
void GridBrowser::FrozenKey(ToolbarButton* button) {
    const int lastRow = VS->MaxRows();
    if (button->Value() == platform::tbrPressed) {
        const bool chosen = cboFields->currentIndex() >= 0;
        if (HeaderClicked && VS->ColsFrozen() != HeaderColumn) {
            VS->SetColsFrozen(HeaderColumn);
            cboFields->setCurrentIndex(platform::FindItemData(cboFields, HeaderColumn));
            frozenColumn_ = HeaderColumn;
        } else if (chosen) {
            const int col = cboFields->currentData().toInt();
            if (VS->ColHidden(col)) {
                button->SetValue(platform::tbrUnpressed);
                MsgBox("Não é possível congelar esta coluna, ela se encontra escondida.", MsgButtons::OK,
                       MsgIcon::Critical, "Mensagem do Sistema");
                return;
            }
            VS->SetColsFrozen(col);
            VS->setFocus();
            // Remembered because the line must later be erased from this very column, whatever is
            // chosen by then.
            frozenColumn_ = col;
        }
        // With neither a header nor a chooser column there is nothing to freeze, so the button
        // pops up again.
        if (!chosen && !HeaderClicked) {
            button->SetValue(platform::tbrUnpressed);
            return;
        }
        // An empty grid has no cells to carry the line.
        if (frozenColumn_ >= 1 && lastRow >= 1)
            platform::SetBorder(*VS, frozenColumn_, 1, frozenColumn_, lastRow, Grid::BorderRight, QColor(0, 0, 255), 15);
        return;
    }
    // LoadGrid pops the button up without unfreezing, so whether anything is frozen is asked of
    // the grid, not of the button.
    if (VS->ColsFrozen() == 0) return;
    VS->SetColsFrozen(0);
    if (frozenColumn_ >= 1 && lastRow >= 1) platform::SetBorder(*VS, frozenColumn_, 1, frozenColumn_, lastRow, 0, Qt::black);
}

void GridBrowser::HideKey() {
    const platform::GridSelection sel = platform::Selection(*VS);
    // Without a selected column it ends before the question is asked.
    if (sel.col == -1) return;
    if (MsgBox("Deseja realmente Esconder esta(s) coluna(s). Digite sim para confirmar ou não para cancelar.",
               MsgButtons::YesNo, MsgIcon::Question, kConfirmTitle) == platform::vbNo)
        return;
    for (int c = sel.col; c <= sel.col2; ++c) VS->SetColHidden(c, true);
    VS->setFocus();
}

void GridBrowser::ReturnHiddenKey() {
    if (MsgBox("Deseja retornar coluna(s) escondidas. Digite sim para confirmar ou não para cancelar.",
               MsgButtons::YesNo, MsgIcon::Question, kConfirmTitle) == platform::vbNo)
        return;
    // Shows every column, not just those hidden last, and then sets the widths from columns_
    // again.
    for (int c = 1; c <= VS->MaxCols(); ++c) VS->SetColHidden(c, false);
    TB::SetGridColumnWidths(*VS, TB::Widths(columns_));
    VS->setFocus();
}

// Row 0 is the header. A click there makes its column the one to sort or freeze; a click on any
// other row gives the choice back to cboFields.
void GridBrowser::VS_Click(int Col, int Row) {
    if (Row == 0) {
        HeaderClicked = true;
        HeaderColumn = Col;
    } else {
        HeaderClicked = false;
    }
}

void GridBrowser::VS_KeyPress(int KeyAscii) {
    // 13 is the Enter key; other keys do nothing here.
    if (KeyAscii != 13) return;
    EditMode = EditAlteracao;
    OpenSelectedRow();
}

// A column picked in the chooser replaces an earlier header click, which would otherwise still win
// in SortKey.
void GridBrowser::cboFields_Click() {
    HeaderClicked = false;
    VS->ClearBlockSelection();
}

} // namespace browser
