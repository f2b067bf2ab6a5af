/*
 * Lists the operations of one kind, export, send or receive, in the generic grid browser and opens
 * an editor for them. The kind given at construction selects the caption, columns, query and
 * grouping that the methods here supply to the base class. Opening a row reads it into the shared
 * record set and sets SelectedKey before the editor runs; afterwards the grid row is refilled from
 * that record set. The field order is repeated in the columns, the query and FillRow, and the
 * three must stay in step.
 */
#include "OperationBrowser.h"

#include "Entries.h"
#include "GridLoad.h"
#include "GridTools.h"
#include "MsgBox.h"
#include "Screen.h"

#include <algorithm>

using mainwin::CheckRightOnOpen;

namespace operations {

using browser::BrowserTable;
using browser::EditInclusao;
using browser::EditMode;
using browser::GridBrowser;
using browser::SelectedKey;
using browser::SharedRecordset;

using operations::OperationKind;
using platform::ToolbarButton;

OperationBrowser::OperationBrowser(OperationKind kind, QWidget* parent) : GridBrowser(parent), kind_(kind) {}

void OperationBrowser::Form_Load() {
    // A refused user's window is unloaded before the base class loads anything.
    if (!CheckRightOnOpen('A')) {
        Unload();
        return;
    }
    GridBrowser::Form_Load();
    if (kind_ == OperationKind::Receive) {
        for (const char* key : {"Frozzen", "Hide", "RetornaHide"}) Toolbar1->Button(key)->SetVisible(false);
        Toolbar1->Button(15)->SetVisible(false);  // the separator before "Hide"
    }
}

void OperationBrowser::DefineColumns() {
    const QString code = QString::fromUtf8("Código KV&L");
    switch (kind_) {
    case OperationKind::Export:
        SetCaption(QString::fromUtf8("Operações de Exportação"));
        SetColumns({{code, 3, "TE", "OE_CD_OPERACAO"},
                    {QString::fromUtf8("Descrição"), 40, "TE", "oe_ds_operacao"},
                    {"Usuario Ult.Atz", 15, "TE", "oe_usu_ult_atz"}});
        break;
    case OperationKind::Send:
    case OperationKind::Receive:
        SetCaption(kind_ == OperationKind::Send ? QString::fromUtf8("Operações de Envio")
                                                : QString::fromUtf8("Operações de Recebimento"));
        // Send and receive have one column more than export: Documento in third place, which moves
        // the user to column 4. FillRow makes the same distinction.
        SetColumns({{code, 3, "TE", "OE_CD_OPERACAO"},
                    {QString::fromUtf8("Descrição"), 40, "TE", "oe_ds_operacao"},
                    {"Documento", 40, "TE", "oe_documento"},
                    {"Usuario Ult.Atz", 15, "TE", "oe_usu_ult_atz"}});
        break;
    }
    BrowserTable = "taboperacao";
    SetKeySlot(1, 1, "oe_cd_operacao", "A");
}

QString OperationBrowser::BaseQuery() const {
    switch (kind_) {
    case OperationKind::Export:
        // While unlocked the programs of the site are listed too, both alternatives in one
        // bracket so that a filter narrows them alike.
        return Unlocked() ? "SELECT  oe_cd_operacao, oe_ds_operacao ,oe_usu_ult_atz from taboperacao where "
                            "(oe_exp='S' or oe_tipo='C')"
                          : "SELECT  oe_cd_operacao, oe_ds_operacao ,oe_usu_ult_atz from taboperacao where oe_exp='S'";
    case OperationKind::Send:
        return "SELECT  oe_cd_operacao, oe_ds_operacao ,oe_documento,oe_usu_ult_atz from taboperacao where oe_tipo='E'";
    case OperationKind::Receive:
        return "SELECT  oe_cd_operacao, oe_ds_operacao ,oe_documento,oe_usu_ult_atz from taboperacao where oe_tipo='R'";
    }
    return {};
}

QString OperationBrowser::GroupBy() const {
    // One line per code, description and user: an export operation has a row per group.
    return kind_ == OperationKind::Export ? QStringLiteral("oe_cd_operacao,oe_ds_operacao,oe_usu_ult_atz") : QString();
}

void OperationBrowser::FillRow() {
    const int row = VS->Row();
    QStringList fields{"oe_cd_operacao", "oe_ds_operacao"};
    if (kind_ != OperationKind::Export) fields << "oe_documento";
    fields << "oe_usu_ult_atz";
    // Grid columns count from 1 and the list from 0: for an export, column 3 takes fields[2], the
    // user.
    for (int c = 1; c <= fields.size(); ++c) {
        // Each cell is tried alone: a field that cannot be read leaves its cell as it was, and the
        // others are still filled. This is also what lets the method be called on a closed record
        // set.
        try {
            platform::SetCellValue(*VS, c, row, SharedRecordset[fields[c - 1]]);
        } catch (const std::exception&) {
        }
    }
}

void OperationBrowser::ShowEditor() {
    if (editorStandIn)
        editorStandIn();
    else
        ShowOperationEditor();
}

void OperationBrowser::OpenRowEditor() {
    try {
        // Read whole, so that no statement stays open on the file database while the editor
        // saves on its second connection.
        SharedRecordset = Connection().Execute("select * from taboperacao where oe_cd_operacao = ? order by oe_seq",
                                               {KeyValue(1)}, db::CursorKind::Static);
        // The operation may have been deleted since the grid was loaded; then no editor opens.
        if (SharedRecordset.Eof()) {
            SharedRecordset.Close();
            return;
        }
        SelectedKey = KeyValue(1);
        ShowEditor();
        FillRow();
        // Closed last, because FillRow still reads from it after the editor returns.
        SharedRecordset.Close();
    } catch (const std::exception& e) {
        SharedRecordset.Close();
        ShowLoadError(e);
    }
}

// Reports its own error; the result tells the caller whether the deletion went through.
bool OperationBrowser::DeleteRow() {
    try {
        operations::DeleteOperation(Connection(), kind_, KeyValue(1));
        return true;
    } catch (const std::exception& e) {
        platform::MsgBox(operations::SaveErrorMessage(e));
        return false;
    }
}

void OperationBrowser::GridBrowserToolbar(ToolbarButton* Button) {
    const platform::GridSelection sel = platform::Selection(*VS);
    // With the whole grid selected no button does anything, the base class's included.
    if (sel.IsWholeGrid()) return;
    const QString key = Button->Key();
    if (key == QString::fromUtf8("Inclusão")) {
        // Set before the editor opens, since the editors' parts read it to tell a new operation
        // from an existing one.
        EditMode = EditInclusao;
        ShowEditor();
        FillRow();  // on the closed record set: nothing is written
        platform::SetScreenMousePointer(platform::vbDefault);
        return;
    }
    if (key == "Filtro" && sel.IsWholeColumns() && Button->Value() == platform::tbrPressed) {
        // Whole columns have no first row: the value is the active row's; with no rows
        // there is nothing to filter on.
        if (VS->MaxRows() == 0) {
            // The button is released again, so it does not look as if a filter were active.
            Button->SetValue(platform::tbrUnpressed);
            return;
        }
        // An active row outside the list is brought to its nearest end: with 10 rows, 0 gives 1
        // and 12 gives 10. std::clamp needs a lower bound not above the upper one, so the empty
        // list has to be dealt with first.
        const int row = std::clamp(VS->ActiveRow(), 1, VS->MaxRows());
        const int col = std::max(1, sel.col);
        LoadGrid(true, col, VS->CellText(col, row));
        platform::SetScreenMousePointer(platform::vbDefault);
        return;
    }
    // Everything else, including Filtro on single cells or when released, keeps the base class's
    // behaviour.
    GridBrowser::GridBrowserToolbar(Button);
}

} // namespace operations
