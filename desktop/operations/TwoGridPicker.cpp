#include "TwoGridPicker.h"

#include "FuncSpread.h"
#include "GridTools.h"

#include <QSet>

namespace operations {

using platform::Grid;

PickerOptions OptionsOf(PickerMember member) {
    PickerOptions o;
    if (member == PickerMember::SendSelection) {
        o.copiedColumns = 1;
        o.addRemovesFromLeft = false;
        o.addOnDoubleClick = true;
        o.removeGivesBack = false;
        o.removeStopsOnWholeGrid = false;
        o.headerPerGrid = true;
    }
    return o;
}

TwoGridPicker::TwoGridPicker(PickerMember member, Grid& left, Grid& right, QObject* parent)
    : QObject(parent), member_(member), options_(OptionsOf(member)), left_(left), right_(right) {
    if (options_.addOnDoubleClick) connect(&left_, &Grid::DblClick, this, [this](int, int) { Add(); });
}

void TwoGridPicker::SetUpGrid(Grid& grid, QStringList headers, QList<double> widths) {
    QStringList kinds;
    for (int i = 0; i < headers.size(); ++i) kinds << "TE";
    const bool editor = member_ == PickerMember::ExportGroups || member_ == PickerMember::SendPartners ||
                        member_ == PickerMember::ReceivePartners;
    if (editor)
        Inispread(grid, headers, widths, kinds);
    else
        FuncSpread::SetupGrid(grid, headers, widths, kinds);
    // The two grids are narrow: their columns show side by side in the window's font.
    grid.SetFitColumnsToView(true);
}

void TwoGridPicker::SetUp(const QStringList& headers, const QList<double>& widths) {
    SetUp(headers, widths, headers, widths);
}

void TwoGridPicker::SetUp(const QStringList& leftHeaders, const QList<double>& leftWidths,
                          const QStringList& rightHeaders, const QList<double>& rightWidths) {
    SetUpGrid(left_, leftHeaders, leftWidths);
    SetUpGrid(right_, rightHeaders, rightWidths);
}

void TwoGridPicker::UseExtendedSelection() {
    left_.SetOperationMode(Grid::OperationModeExtended);
    right_.SetOperationMode(Grid::OperationModeExtended);
}

void TwoGridPicker::Append(Grid& grid, const QStringList& cells) {
    const int row = grid.MaxRows() + 1;
    grid.SetMaxRows(row);
    for (int c = 0; c < cells.size(); ++c) grid.SetCellText(c + 1, row, cells[c]);
}

void TwoGridPicker::AppendLeft(const QStringList& cells) { Append(left_, cells); }

namespace {

QSet<QString> KeysOf(const Grid& grid) {
    QSet<QString> keys;
    keys.reserve(grid.MaxRows());
    for (int r = 1; r <= grid.MaxRows(); ++r) keys.insert(grid.CellText(1, r));
    return keys;
}

} // namespace

void TwoGridPicker::AppendRight(const QStringList& cells) {
    // A key already chosen is not chosen twice, whatever the rows a load gives (two rows
    // of one group, say). The keys are gathered again only when the grid changed since.
    if (rightKeysRows_ != right_.MaxRows()) {
        rightKeys_ = KeysOf(right_);
        rightKeysRows_ = right_.MaxRows();
    }
    const QString key = cells.value(0);
    if (rightKeys_.contains(key)) return;
    Append(right_, cells);
    rightKeys_.insert(key);
    rightKeysRows_ = right_.MaxRows();
    ++count_;
}

namespace {

// A selection block that spans every row: whole columns or the whole grid.
bool SpansEveryRow(const Grid& grid) { return grid.SelBlockRow() == -1; }


} // namespace

void TwoGridPicker::Add() {
    rightKeysRows_ = -1;
    const QList<int> rows = left_.SelectedRows();
    if (rows.isEmpty() || SpansEveryRow(left_)) return;
    QSet<QString> onRight = KeysOf(right_);
    QList<int> copied;
    for (int r : rows) {
        const QString key = left_.CellText(1, r);
        if (onRight.contains(key)) continue;
        onRight.insert(key);
        copied << r;
    }
    // The new rows at the end of the right grid, in the selection's order; the count once.
    const int first = count_ + 1;
    count_ += int(copied.size());
    right_.SetMaxRows(count_);
    for (int i = 0; i < copied.size(); ++i)
        for (int c = 1; c <= options_.copiedColumns; ++c) right_.SetCellText(c, first + i, left_.CellText(c, copied[i]));
    if (options_.addRemovesFromLeft) left_.RemoveRows(rows);
    left_.ClearBlockSelection();
}

void TwoGridPicker::Remove() {
    rightKeysRows_ = -1;
    const QList<int> rows = right_.SelectedRows();
    if (options_.removeStopsOnWholeGrid && SpansEveryRow(right_)) return;
    if (options_.removeGivesBack) {
        QSet<QString> onLeft = KeysOf(left_);
        QList<int> back;
        for (int r : rows) {
            const QString key = right_.CellText(1, r);
            if (onLeft.contains(key)) continue;
            onLeft.insert(key);
            back << r;
        }
        const int first = left_.MaxRows() + 1;
        left_.SetMaxRows(left_.MaxRows() + int(back.size()));
        for (int i = 0; i < back.size(); ++i)
            for (int c = 1; c <= options_.copiedColumns; ++c) left_.SetCellText(c, first + i, right_.CellText(c, back[i]));
    }
    DeleteSelectedRows(right_);
    count_ = right_.MaxRows();
}

QStringList TwoGridPicker::RightKeys() const {
    QStringList keys;
    for (int r = 1; r <= right_.MaxRows(); ++r) keys << right_.CellText(1, r);
    return keys;
}

} // namespace operations
