#pragma once
// The operation browsers: members of the grid-browser family that list the operations of
// one kind from taboperacao and lead to the editor of that kind (frmCadExport,
// frmProgEnvio, frmProgRecebe). Where they differ from the family: "Inclusão" opens the
// editor with no row, an opened operation is every row of its code by oe_seq (nothing
// opens when it has none), a delete removes the operation with its partner and schedule
// rows in one transaction, and "Filtro" over whole columns takes its value from the active
// row. Each refuses, when it opens, a user without the right "A".

#include "GridBrowser.h"
#include "OperationsLogic.h"

#include <functional>

namespace operations {

class OperationBrowser : public browser::GridBrowser {
    Q_OBJECT
public:
    explicit OperationBrowser(operations::OperationKind kind, QWidget* parent = nullptr);

    operations::OperationKind Kind() const { return kind_; }
    // Stands in for the editor when set (tests): runs where the editor would be shown.
    std::function<void()> editorStandIn;

    void GridBrowserToolbar(platform::ToolbarButton* Button) override;

protected:
    void DefineColumns() override;
    QString BaseQuery() const override;
    QString OrderBy() const override { return QStringLiteral("oe_ds_operacao"); }
    QString GroupBy() const override;
    void FillRow() override;
    void ShowEditor() override;
    bool DeleteRow() override;
    void OpenRowEditor() override;
    void Form_Load() override;

    // The member's editor, shown modally.
    virtual void ShowOperationEditor() = 0;
    // The export browser's unlocked state.
    virtual bool Unlocked() const { return false; }

private:
    operations::OperationKind kind_;
};

} // namespace operations
