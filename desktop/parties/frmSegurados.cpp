/*
 * Fills in the grid-browser family's hooks from the InsuredKind that sTipoAverba selects, so one
 * window serves four lists. Loading is split: Form_Load only raises bAlimComp, and the next
 * Form_Activate lowers it and loads the grid, which is also how an editor asks for a reload.
 * Editing passes through the shared EditMode, SelectedKey and SharedRecordset, and the row methods
 * work on the grid's current row. sTipoAverba must be set before the window is shown.
 */
#include "frmSegurados.h"

#include "GridLoad.h"
#include "GridTools.h"
#include "MsgBox.h"
#include "Paths.h"
#include "ProgramState.h"
#include "Report.h"
#include "Screen.h"
#include "frmCadSeg.h"

#include <QApplication>
#include <QStyle>

using mainwin::InsuredRestriction;

namespace parties {

using browser::BrowserTable;
using browser::EditConsulta;
using browser::EditInclusao;
using browser::EditMode;
using browser::GridBrowser;
using browser::SelectedKey;
using browser::SharedRecordset;
using browser::SqlCondition;
using browser::SqlStatement;

using platform::MsgBox;
using platform::ToolbarButton;

namespace {
// A static inside the function is built at the first call, so the editor can be registered before
// any browser exists. All browsers share it.
std::function<void(frmSegurados*)>& TomadorEditor() {
    static std::function<void(frmSegurados*)> editor;
    return editor;
}
} // namespace

void frmSegurados::SetTomadorEditor(std::function<void(frmSegurados* browser)> editor) {
    TomadorEditor() = std::move(editor);
}

frmSegurados::frmSegurados(QWidget* parent) : GridBrowser(parent) {
    resize(platform::TwipsToPixels(13725), platform::TwipsToPixels(8280));
    ToolbarButton* print = Toolbar1->Add("Print", "Imprime", platform::tbrDefault,
                                         style()->standardIcon(QStyle::SP_FileDialogInfoView));
    print->SetCaption("Relatorio");
    // The column chooser stands to the right of the eighteenth button.
    Toolbar1->Place(cboFields, 7800, 2895);
    // In the design Inclusão and Alteração are hidden; the kind shows what it uses.
    Toolbar1->Button(QString::fromUtf8("Inclusão"))->SetVisible(false);
    Toolbar1->Button(QString::fromUtf8("Alteração"))->SetVisible(false);
    // The editor gets its browser before it is shown, and lives on the stack until ShowModal
    // returns.
    insuredEditor = [](frmSegurados* browser) {
        frmCadSeg editor;
        editor.browser = browser;
        editor.ShowModal(browser);
    };
}

void frmSegurados::DefineColumns() {
    const InsuredKind& k = Kind();
    SetCaption(k.caption);
    BrowserTable = k.table;
    SetColumns(k.columns);
    // The kind's keys count from 0 and the family's slots from 1: keys[0] fills slot 1 and keys[3]
    // slot 4.
    for (int s = 0; s < 4; ++s) SetKeySlot(s + 1, k.keys[s].column, k.keys[s].field, k.keys[s].kind);
}

void frmSegurados::Form_Load() {
    GridBrowser::Form_Load();
    // The policy-holder rules' value column, fourth of four and 40 characters wide, starts
    // near the window's right edge: its title stands at its left, where the column shows.
    if (Kind().kind == "Tomador") VS->SetColHeaderAlign(4, platform::Grid::TypeHAlignLeft);
    bAlimComp = true;
}

// The flag is lowered before the load, so if the window is activated again during it, for instance
// after a message box, no second load starts. The inner braces end the hourglass before the grid
// takes the focus.
void frmSegurados::Form_Activate() {
    ShowKindButtons();
    if (!bAlimComp) return;
    bAlimComp = false;
    {
        platform::HourglassScope hourglass;
        LoadGrid(false);
    }
    VS->setFocus();
}

// The buttons start from the design state set in the constructor. The broker and importer lists
// lose the separator, Consulta and Delete, and only the policy-holder rules gain Inclusão.
void frmSegurados::ShowKindButtons() {
    const bool list = Kind().kind == "internacionalDESP" || Kind().kind == "internacionalIMP";
    // The separator after Close is the toolbar's second entry.
    Toolbar1->Button(2)->SetVisible(!list);
    Toolbar1->Button("Consulta")->SetVisible(!list);
    Toolbar1->Button("Delete")->SetVisible(!list);
    Toolbar1->Button(QString::fromUtf8("Inclusão"))->SetVisible(Kind().kind == "Tomador");
    Toolbar1->Button(QString::fromUtf8("Alteração"))->SetVisible(false);
}

SqlCondition frmSegurados::UserRestriction() const {
    // An empty condition adds no restriction, so kinds that are not filterable ignore the user's
    // rights setting here.
    if (!Kind().filterable) return {};
    return InsuredRestrictionCondition(InsuredRestriction, CurrentUser);
}

void frmSegurados::FillRow() {
    const int row = VS->Row();
    const TB::Columns& cols = Columns();
    for (int c = 1; c <= cols.size(); ++c) {
        // The try stands inside the loop, so a field that cannot be read costs its own cell and
        // the later columns are still written.
        try {
            const platform::Value v = SharedRecordset[cols[c - 1].field];
            // A null (or a field or record that cannot be read) leaves the cell as it was.
            if (v.IsNull() || v.IsEmpty()) continue;
            platform::SetCellValue(*VS, c, row, v);
        } catch (const std::exception&) {
        }
    }
}

SqlStatement frmSegurados::RowEditorQuery() const {
    SqlStatement s = GridBrowser::RowEditorQuery();
    // The text begins with "and", so it relies on the family's query already having a where clause
    // that it can extend. It holds no placeholder, which keeps the parameters in step.
    if (Kind().kind == "Tomador") s.sql += " and tom_status = 'S'";
    return s;
}

QString frmSegurados::RowText(int col) const { return VS->CellText(col, VS->Row()); }

void frmSegurados::HandOver() { SelectedKey = RowText(1); }

void frmSegurados::ShowEditor() {
    if (Kind().kind == "nacional") {
        if (insuredEditor) insuredEditor(this);
    } else if (Kind().kind == "Tomador") {
        if (TomadorEditor()) TomadorEditor()(this);
    }
}

void frmSegurados::GridBrowserToolbar(ToolbarButton* Button) {
    const QString key = Button->Key();
    // Only these two keys are handled here; the rest take the family's path, with its row
    // selection and lookup.
    if (key != QString::fromUtf8("Inclusão") && key != "Print") {
        GridBrowser::GridBrowserToolbar(Button);
        return;
    }
    if (platform::Selection(*VS).IsWholeGrid()) return;
    if (key == "Print") {
        PrintReport();
    } else if (Kind().kind == "Tomador") {
        // A new rule: no selected row and no lookup; the editor's return asks for a reload.
        EditMode = EditInclusao;
        if (TomadorEditor()) TomadorEditor()(this);
    }
    platform::SetScreenMousePointer(platform::vbDefault);
}

void frmSegurados::VS_KeyPress(int KeyAscii) {
    // Brokers and importers have no key fields and no editor.
    if (!Kind().hasEditor) return;
    GridBrowser::VS_KeyPress(KeyAscii);
}

void frmSegurados::VS_DblClick(int Col, int Row) {
    Q_UNUSED(Col);
    // Row 0 and below are headings, not records. The clicked row then becomes the current row
    // before OpenSelectedRow, since RowText and FillRow read VS->Row().
    if (Kind().kind != "nacional" || Row < 1) return;
    VS->SetActiveCell(1, Row);
    VS->SetRow(Row);
    VS->SetCol(1);
    EditMode = EditConsulta;
    OpenSelectedRow();
}

bool frmSegurados::ConfirmRowDelete() {
    const QString name = RowText(1);
    return MsgBox(QString::fromUtf8("Deletando o segurado todos os documentos e dados de apólice do mesmo serão "
                                    "eliminados. Confirma a deleção do segurado ") +
                      name + " .",
                  platform::MsgButtons::YesNo, platform::MsgIcon::None, "ALERTA") != platform::vbNo;
}

// The delete functions return an error text, and an empty one means success. The arguments are
// cell texts of the current row, and their column numbers differ by kind: 1, 5 and 3 for an
// insured party, 1, 2 and 3 for a rule. A change to a kind's column order must be followed here.
bool frmSegurados::DeleteRow() {
    QString error;
    if (Kind().kind == "nacional")
        error = DeleteInsuredParty(Connection(), CurrentUser, RowText(1), RowText(5), RowText(3));
    else if (Kind().kind == "Tomador")
        error = DeleteTomadorRule(Connection(), CurrentUser, RowText(1), RowText(2), RowText(3));
    else
        return false;
    if (error.isEmpty()) return true;
    MsgBox(QString::fromUtf8(kInsuredDeleteError) + error);
    return false;
}

void frmSegurados::PrintReport() {
    platform::ReportControl Cristal;
    Cristal.request.reportFileName =
        platform::AppPath("rpt/" + platform::ReportTemplateFor(kInsuredReportName, IsPostgreSql));
    // The formula is built from the same restriction and user as UserRestriction, whatever kind is
    // on screen. A failure is shown in a message, so the pointer is reset either way.
    Cristal.request.selectionFormula = InsuredReportFormula(InsuredRestriction, CurrentUser);
    Cristal.request.windowTitle = Caption();
    try {
        Cristal.PrintReport();
    } catch (const std::exception& e) {
        ShowLoadError(e);
    }
    platform::SetScreenMousePointer(platform::vbDefault);
}

} // namespace parties
