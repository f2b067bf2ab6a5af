#include "TwoGridPicker.h"

#include "FuncSpread.h"
#include "GridTools.h"

#include <QSet>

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

void TwoGridPicker::AppendRight(const QStringList& cells) {
    Append(right_, cells);
    ++count_;
}

namespace {

QSet<QString> KeysOf(const Grid& grid) {
    QSet<QString> keys;
    keys.reserve(grid.MaxRows());
    for (int r = 1; r <= grid.MaxRows(); ++r) keys.insert(grid.CellText(1, r));
    return keys;
}

// A selection block that spans every row: whole columns or the whole grid.
bool SpansEveryRow(const Grid& grid) { return grid.SelBlockRow() == -1; }

// Removes the rows (ascending), each contiguous run at once, from the bottom up.
void DeleteRowList(Grid& grid, const QList<int>& rows) {
    int i = int(rows.size()) - 1;
    while (i >= 0) {
        int first = rows[i];
        const int last = rows[i];
        while (i > 0 && rows[i - 1] == first - 1) first = rows[--i];
        platform::DeleteRows(grid, first, last);
        --i;
    }
}

} // namespace

void TwoGridPicker::Add() {
    const QList<int> rows = left_.SelectedRows();
    if (rows.isEmpty() || SpansEveryRow(left_)) return;
    QSet<QString> onRight = KeysOf(right_);
    for (int r : rows) {
        const QString key = left_.CellText(1, r);
        if (onRight.contains(key)) continue;
        onRight.insert(key);
        ++count_;
        right_.SetMaxRows(count_);
        for (int c = 1; c <= options_.copiedColumns; ++c) right_.SetCellText(c, count_, left_.CellText(c, r));
    }
    if (options_.addRemovesFromLeft) DeleteRowList(left_, rows);
    left_.ClearBlockSelection();
}

void TwoGridPicker::Remove() {
    const QList<int> rows = right_.SelectedRows();
    if (options_.removeStopsOnWholeGrid && SpansEveryRow(right_)) return;
    if (options_.removeGivesBack) {
        QSet<QString> onLeft = KeysOf(left_);
        for (int r : rows) {
            const QString key = right_.CellText(1, r);
            if (onLeft.contains(key)) continue;
            onLeft.insert(key);
            const int row = left_.MaxRows() + 1;
            left_.SetMaxRows(row);
            for (int c = 1; c <= options_.copiedColumns; ++c) left_.SetCellText(c, row, right_.CellText(c, r));
        }
    }
    DeleteSelectedRows(right_);
    count_ = right_.MaxRows();
}

QStringList TwoGridPicker::RightKeys() const {
    QStringList keys;
    for (int r = 1; r <= right_.MaxRows(); ++r) keys << right_.CellText(1, r);
    return keys;
}
