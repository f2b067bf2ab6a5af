#pragma once
// The grid browser: the window of the registry and result lists. A toolbar Toolbar1 with
// the family's keys, the column chooser cboFields on it, and the grid VS listing one query,
// read-only. A member fills in its contract (DefineColumns, the query parts, FillRow, the
// hand-over to its editor, DeleteRow) and may add keys of its own (GridBrowserToolbar is
// virtual: a member handles its keys and calls the family's for the others).

#include "BrowserGlobals.h"
#include "Form.h"
#include "Grid.h"
#include "GridBrowserLogic.h"
#include "TB.h"
#include "Toolbar.h"

#include <QComboBox>
#include <QFrame>

namespace db { class Connection; }

namespace browser {

class GridBrowser : public platform::Form {
    Q_OBJECT
public:
    explicit GridBrowser(QWidget* parent = nullptr);

    platform::Toolbar* Toolbar1 = nullptr;
    QComboBox* cboFields = nullptr;
    QFrame* Frame1 = nullptr;
    platform::Grid* VS = nullptr;

    // The family's procedures.
    void LoadGrid(bool filter = false, int filterColumn = 0, const QString& filterValue = QString());
    void OpenSelectedRow();
    // Reads the record of KeyValues, hands it over and shows the editor (a member may
    // read it its own way).
    virtual void OpenRowEditor();
    virtual void GridBrowserToolbar(platform::ToolbarButton* Button);
    void VS_Click(int Col, int Row);
    virtual void VS_KeyPress(int KeyAscii);
    // The family handles no double click; a member may.
    virtual void VS_DblClick(int Col, int Row) { Q_UNUSED(Col); Q_UNUSED(Row); }
    void cboFields_Click();

    // The column definition (ColumnHeaders, ColumnWidths, ColumnFields, ColumnTypes).
    const TB::Columns& Columns() const { return columns_; }
    QString KeyValue(int slot) const { return KeyValues[slot - 1]; }
    int FrozenColumn() const { return frozenColumn_; }

protected:
    // --- the member's contract ----------------------------------------------------------
    // Caption, BrowserTable, the columns and the key slots (SetColumns, SetKeySlot).
    virtual void DefineColumns() = 0;
    // The list query without conditions ("select * from grupo").
    virtual QString BaseQuery() const = 0;
    // The fields the member holds as a date in a text column (the filter's day comparison).
    virtual QStringList DateTextFields() const { return {}; }
    // The user restriction, joined with AND to a filter condition.
    virtual SqlCondition UserRestriction() const { return {}; }
    virtual QString OrderBy() const { return {}; }
    // The list's grouping ("group by" columns), none by default.
    virtual QString GroupBy() const { return {}; }
    // Writes the current record of SharedRecordset into the grid's current row.
    virtual void FillRow() = 0;
    // The hand-over (EditMode is set; SelectedKey and what the editor reads) and the modal
    // editor; nothing when the member has no editor.
    virtual void HandOver() {}
    virtual void ShowEditor() {}
    // Deletes the record of KeyValue(1) (the grid's current row is its row); true when it
    // was deleted.
    virtual bool DeleteRow() { return false; }
    // --- where a member departs from the family ----------------------------------------
    // Whether the filter applies to the list (false: the statement is fixed, Filtro loads
    // the whole list).
    virtual bool Filterable() const { return true; }
    // The statement of the record handed to the editor (every column of BrowserTable by
    // the key slots).
    virtual SqlStatement RowEditorQuery() const;
    // Whether the current row is written again (FillRow) when the editor returns.
    virtual bool FillRowAfterEditor() const { return true; }
    // Asked per selected row after the delete's confirmation, the row current: false
    // skips its DeleteRow.
    virtual bool ConfirmRowDelete() { return true; }
    // Whether the list is loaded again after a delete. The rows whose delete succeeded
    // leave the grid either way.
    virtual bool ReloadAfterDelete() const { return true; }
    // The connection of the lists (MainConnection).
    virtual db::Connection& Connection();

    void SetColumns(const TB::Columns& columns) { columns_ = columns; }
    void SetKeySlot(int slot, int column, const QString& field, const QString& kind = "A");
    void SetToolbarIcons();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

    bool HeaderClicked = false;
    int HeaderColumn = 0;
    QString KeyValues[4];

private:
    void BuildToolbar();
    void DeleteSelection();
    void FilterKey(platform::ToolbarButton* button);
    void SortKey(int order);
    void FrozenKey(platform::ToolbarButton* button);
    void HideKey();
    void ReturnHiddenKey();

    TB::Columns columns_;
    QList<KeySlot> keys_{{}, {}, {}, {}};
    int frozenColumn_ = 0;
};

} // namespace browser
