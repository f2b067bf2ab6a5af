#pragma once
// The endorsement grid window "Averbação": the search's result in a read-only virtual grid
// (national or international column set), a member of the grid-browser family with its
// own toolbar. The grid asks for its rows as it shows them from BrowseRecordset; a sort
// runs the query again in the new order, a filter narrows it to the rows that share one
// cell's value; a record opens by its position in the current order, guarded by its six
// key texts; the report, export and clean-up windows open through the search's openers.

#include "EndorsementRows.h"
#include "GridBrowser.h"
#include "SideConnection.h"
#include "frmLocalizar.h"

#include <QLabel>
#include <QSet>
#include <functional>
#include <optional>

namespace endorsements {

class frmAverbaGeral2 : public browser::GridBrowser {
    Q_OBJECT
public:
    explicit frmAverbaGeral2(QWidget* parent = nullptr);

    QFrame* SSPanel1 = nullptr;  // "Aguarde. Carregando..." while the database works

    bool RowHeaderClicked = false;
    bool FilterOn = false;
    int FilterColumn = 0;
    QString FilterValue;

    const EndorsementColumnSet& ColumnSet() const { return set_; }

    void GridBrowserToolbar(platform::ToolbarButton* Button) override;
    void VS_KeyPress(int KeyAscii) override;
    void VS_DblClick(int Col, int Row) override;
    void OpenSelectedRecord();
    // Opens the record of grid row `row` whose key columns show `keys` (KeyColumns order).
    void OpenEndorsementRecord(int row, const QStringList& keys);
    void Sorteionew(int nCol, int nOrdem);
    // The rows may have changed (a writer closed): counted again, the grid shown anew with
    // its order, filter, frozen and hidden columns.
    void RefreshCount();

    // The find of "Localizar" run in the database on the window's own connection (see
    // LocalizarInDatabase): for one column, the first row from startRow on whose cell
    // matches (the rows just after the start looked at first, with their cells formed
    // here, then one statement over the rest); for every column (column 0), the last
    // column with such a row, found by one statement over all of them, and its first such
    // row. The row is placed by the count of
    // the rows before it. Shows "Localizando..." with a cancel button while it takes longer
    // than a moment (Cancelar stops the statement in the server). A column whose cell text
    // the server cannot write as the grid does is matched here value by value (its rows
    // then taken by the values that match), or, where it holds too many values, read in the
    // grid's order piece by piece, the progress shown against the rows.
    std::optional<LocalizarHit> FindInDatabase(const LocalizarOptions& options, int column, qint64 startRow);
    // For tests: the most values of a column whose cells are matched value by value
    // (beyond it the column is read piece by piece), and the rows just after the start a
    // search of one column looks at first (0: none); negative for the usual 10,000 and 2,000.
    static void SetFindLimitsForTests(int fewValues, int nearRows);

    // The record views: national and international; none opens nothing.
    using RecordViewOpener = std::function<void(QWidget* owner)>;
    static void SetRecordViewOpener(bool national, RecordViewOpener opener);

protected:
    void DefineColumns() override;
    QString BaseQuery() const override { return {}; }
    void FillRow() override {}
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void RunQuery(const std::optional<EndorsementFilter>& filter);
    void ApplyCount(qint64 count);
    void FilterKey(platform::ToolbarButton* button);
    void SortKey(int order);
    void QueryData(int Row, int RowsNeeded, int& RowsLoaded);
    db::SideConnection& Side();
    // The count of a result larger than its first block, made on the window's own
    // connection while the first screen shows; the grid grows to it when it comes.
    void StartCount();
    void CountArrived(quint64 filterGeneration, qint64 count);
    void GrowTo(qint64 count);
    // The blocks after and before the one the grid just took, read ahead on the window's
    // own connection into the result's cache, so that a page-down rarely waits for a read.
    void ReadAhead(int Row);

    EndorsementColumnSet set_;
    EndorsementRowContext context_;
    std::optional<EndorsementFilter> filter_;
    std::unique_ptr<db::SideConnection> side_;
    quint64 countingFor_ = 0;  // the filter generation a count was asked for
    quint64 aheadGeneration_ = 0;
    QSet<qint64> aheadBlocks_;  // asked for in aheadGeneration_
};

} // namespace endorsements
