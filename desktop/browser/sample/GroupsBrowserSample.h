#pragma once
// One small member of the grid-browser family, over the groups table with the group
// browser's columns: the family's test and its screenshot use it. Its editor is a stand-in
// that records what it was handed and closes once shown; its delete removes the group row.

#include "GridBrowser.h"

namespace db { class Connection; }

namespace browser {

class EditorStandIn : public platform::Form {
public:
    QList<QPair<int, QString>> opened;

protected:
    void Form_Activate() override;
};

class GroupsBrowserSample : public GridBrowser {
public:
    explicit GroupsBrowserSample(db::Connection& cn, QWidget* parent = nullptr);
    EditorStandIn editor;
    QStringList deleted;
    QString restrictToUser;
    int loads = 0;

protected:
    void DefineColumns() override;
    QString BaseQuery() const override { return "select * from grupo"; }
    QStringList DateTextFields() const override { return {"gr_data_ult_atz"}; }
    SqlCondition UserRestriction() const override;
    QString OrderBy() const override { return "gr_nome"; }
    void FillRow() override;
    void HandOver() override { SelectedKey = KeyValue(1); }
    void ShowEditor() override { editor.ShowModal(this); }
    bool DeleteRow() override;
    db::Connection& Connection() override { return cn_; }

private:
    db::Connection& cn_;
};

} // namespace browser
