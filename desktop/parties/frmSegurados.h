#pragma once
// The insured-party browser, a member of the grid-browser family over one of four lists
// chosen by sTipoAverba: insured parties ("nacional"), customs brokers
// ("internacionalDESP"), importers ("internacionalIMP") and the current policy-holder
// field rules ("Tomador"). Where it departs from the family: it reloads at activation only
// when bAlimComp is set; its Delete asks once more per row, deletes each record with its
// log row in one transaction and does not reload; a double click opens an insured party;
// its editors refresh the list themselves (frmCadSeg through ExibeUmaLinha, the rule
// editor through bAlimComp); its "Print" key prints the insured-party report.

#include "GridBrowser.h"
#include "InsuredLogic.h"

#include <functional>

namespace parties {

class frmSegurados : public browser::GridBrowser {
    Q_OBJECT
public:
    explicit frmSegurados(QWidget* parent = nullptr);

    // Written by the opener before the window is shown.
    QString sTipoAverba = "nacional";
    // True: the list is loaded at the next activation.
    bool bAlimComp = false;

    // Writes the current record of SharedRecordset into the grid's current row.
    void ExibeUmaLinha() { FillRow(); }

    void GridBrowserToolbar(platform::ToolbarButton* Button) override;
    void VS_KeyPress(int KeyAscii) override;
    void VS_DblClick(int Col, int Row) override;

    // The policy-holder rule editor, shown modally over the browser (EditMode set, and for
    // Alteração the rule in SharedRecordset). Nothing is shown while none is set.
    static void SetTomadorEditor(std::function<void(frmSegurados* browser)> editor);
    // The insured-party editor; by default frmCadSeg. Tests put their own.
    std::function<void(frmSegurados* browser)> insuredEditor;

protected:
    void DefineColumns() override;
    QString BaseQuery() const override { return Kind().baseQuery; }
    browser::SqlCondition UserRestriction() const override;
    QString OrderBy() const override { return Kind().orderBy; }
    bool Filterable() const override { return Kind().filterable; }
    void FillRow() override;
    browser::SqlStatement RowEditorQuery() const override;
    void HandOver() override;
    void ShowEditor() override;
    bool FillRowAfterEditor() const override { return false; }
    bool ConfirmRowDelete() override;
    bool DeleteRow() override;
    bool ReloadAfterDelete() const override { return false; }

    void Form_Load() override;
    void Form_Activate() override;

private:
    const InsuredKind& Kind() const { return InsuredKindOf(sTipoAverba); }
    void ShowKindButtons();
    void PrintReport();
    QString RowText(int col) const;
};

} // namespace parties
