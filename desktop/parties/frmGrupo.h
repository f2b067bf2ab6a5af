#pragma once
// The group browser "Grupo de Segurados": the groups of insured parties, the base member
// of the grid-browser family. Restricted users see only the groups they created. Its
// editor is frmCadGrupo; its delete removes each group with its members in a transaction
// of its own on the second connection.

#include "GridBrowser.h"

#include <functional>

namespace parties {

class frmGrupo : public browser::GridBrowser {
    Q_OBJECT
public:
    explicit frmGrupo(QWidget* parent = nullptr);

    // Opens the second connection of the delete (OpenSecondConnection, which reports its own
    // failure); tests put their own.
    std::function<bool()> openSecondConnection;
    // Shows the editor modally (frmCadGrupo); tests put their own.
    std::function<void(QWidget* owner)> showEditor;

protected:
    void DefineColumns() override;
    QString BaseQuery() const override { return "select * from grupo"; }
    QStringList DateTextFields() const override { return {"gr_data_ult_atz"}; }
    browser::SqlCondition UserRestriction() const override;
    QString OrderBy() const override { return "gr_nome"; }
    void FillRow() override;
    void HandOver() override { browser::SelectedKey = KeyValue(1); }
    void ShowEditor() override;
    bool DeleteRow() override;
};

} // namespace parties
