#pragma once
// The last-sending query "Segurados x Conexão": when each insured party the user may see
// last sent an endorsement. A member of the grid-browser family with only Close,
// Consulta, Find, Asc and Desc: every activation rebuilds the computer's work table and
// lists it; Find asks for a period and lists the parties whose last sending lies outside
// it; Consulta (and Enter) opens the insured-party editor on the row's party.

#include "GridBrowser.h"
#include "MaskedEdit.h"
#include "SegCnxLogic.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

namespace endorsements {

class frmSegCnx : public browser::GridBrowser {
    Q_OBJECT
public:
    explicit frmSegCnx(QWidget* parent = nullptr);

    QGroupBox* fraLocalizar = nullptr;
    platform::MaskedEdit* txtDataInicial = nullptr;
    platform::MaskedEdit* txtDataFinal = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QFrame* SSPanel1 = nullptr;
    QProgressBar* pb1 = nullptr;

    void GridBrowserToolbar(platform::ToolbarButton* Button) override;
    void VS_KeyPress(int KeyAscii) override;
    void VS_DblClick(int Col, int Row) override;
    void cmdOK_Click();
    void cmdCancelar_Click() { fraLocalizar->hide(); }
    // Whether the grid shows a period result (else the full list).
    bool ShowsPeriod() const { return period_; }
    // The day the period question counts back from (today unless a test sets it).
    void SetToday(const QDate& day) { today_ = day; }

    // The insured-party editor, shown modally over this window with the party's segurados
    // row in SharedRecordset (plugged by the registry; nothing opens while none is).
    using EditorOpener = std::function<void(QWidget* owner)>;
    static void SetEditorOpener(EditorOpener opener);

protected:
    void DefineColumns() override;
    QString BaseQuery() const override { return {}; }
    void FillRow() override {}
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void Rebuild();
    // Fills the grid from the query; false when the window is to close (the large-result
    // question answered Cancel).
    bool Fill(const SegCnxQuery& query, bool period);
    void OpenParty();
    void Sort(int order);
    void FindKey();

    SegCnxUser user_;
    QString table_;
    bool period_ = false;
    QDate today_;
};

} // namespace endorsements
