// The two-grid picker: every member over the same cases (add, remove, a key already on the
// other side, a whole-grid selection, several separate blocks), the counter checked against
// the right grid after each move.
#include "TwoGridPicker.h"

#include <QTest>
#include <gtest/gtest.h>

using operations::PickerMember;
using operations::TwoGridPicker;

using platform::Grid;

namespace {

struct Side {
    QStringList keys;  // column 1, top to bottom
};

struct PickerCase {
    const char* name;
    QStringList left, right;   // keys loaded (column 2 is "n" + key)
    QList<int> select;         // rows selected (empty: the whole grid)
    bool add;                  // add (else remove)
    // Expected after the move, for the operation editors and the schedule pairs, and for
    // the send selection (which keeps its left list and copies column 1 only).
    QStringList leftAfter, rightAfter;
    QStringList leftAfterSelection, rightAfterSelection;
};

QStringList Keys(const Grid& g) {
    QStringList k;
    for (int r = 1; r <= g.MaxRows(); ++r) k << g.CellText(1, r);
    return k;
}

const PickerMember kMembers[] = {PickerMember::ExportGroups, PickerMember::SendPartners, PickerMember::ReceivePartners,
                                 PickerMember::ScheduleExports, PickerMember::ScheduleAutomated,
                                 PickerMember::SendSelection};

const char* Name(PickerMember m) {
    switch (m) {
    case PickerMember::ExportGroups: return "ExportGroups";
    case PickerMember::SendPartners: return "SendPartners";
    case PickerMember::ReceivePartners: return "ReceivePartners";
    case PickerMember::ScheduleExports: return "ScheduleExports";
    case PickerMember::ScheduleAutomated: return "ScheduleAutomated";
    case PickerMember::SendSelection: return "SendSelection";
    }
    return "";
}

// The columns each member's window gives its two grids.
void SetUpColumns(TwoGridPicker& picker) {
    if (picker.Options().headerPerGrid)
        picker.SetUp({QString::fromUtf8("Destinatários")}, {20}, {"Selecionados", ""}, {20, 0});
    else
        picker.SetUp({"Cod", "Nome"}, {8, 30});
}

} // namespace

TEST(TwoGridPicker, EveryMemberMovesRowsAndKeepsTheCounterEqualToTheRightGrid) {
    const QList<PickerCase> cases{
        {"add two rows", {"A", "B", "C", "D"}, {}, {2, 3}, true, {"A", "D"}, {"B", "C"}, {"A", "B", "C", "D"}, {"B", "C"}},
        {"add nothing selected", {"A", "B"}, {"X"}, {-1}, true, {"A", "B"}, {"X"}, {"A", "B"}, {"X"}},
        {"add a key already right", {"A", "B"}, {"B"}, {1, 2}, true, {}, {"B", "A"}, {"A", "B"}, {"B", "A"}},
        {"add whole grid", {"A", "B"}, {}, {}, true, {"A", "B"}, {}, {"A", "B"}, {}},
        {"add several blocks", {"A", "B", "C", "D", "E"}, {"X"}, {1, 3, 5}, true, {"B", "D"}, {"X", "A", "C", "E"},
         {"A", "B", "C", "D", "E"}, {"X", "A", "C", "E"}},
        {"remove one row", {"A"}, {"X", "Y", "Z"}, {2}, false, {"A", "Y"}, {"X", "Z"}, {"A"}, {"X", "Z"}},
        {"remove a key already left", {"B"}, {"A", "B"}, {2}, false, {"B"}, {"A"}, {"B"}, {"A"}},
        {"remove whole grid", {"A"}, {"X", "Y"}, {}, false, {"A"}, {"X", "Y"}, {"A"}, {}},
        {"remove several blocks", {}, {"V", "W", "X", "Y"}, {1, 3, 4}, false, {"V", "X", "Y"}, {"W"}, {}, {"W"}},
    };
    for (PickerMember member : kMembers) {
        for (const PickerCase& c : cases) {
            SCOPED_TRACE(std::string(Name(member)) + ": " + c.name);
            Grid left, right;
            TwoGridPicker picker(member, left, right);
            SetUpColumns(picker);
            for (const QString& k : c.left) picker.AppendLeft({k, "n" + k});
            for (const QString& k : c.right) picker.AppendRight({k, "n" + k});
            ASSERT_EQ(picker.Count(), c.right.size());
            picker.UseExtendedSelection();
            Grid& from = c.add ? left : right;
            if (c.select.isEmpty())
                from.SetSelection(-1, -1, -1, -1);
            else
                for (int r : c.select)
                    if (r > 0) from.SetRowSelected(r, true);
            c.add ? picker.Add() : picker.Remove();
            const bool selection = member == PickerMember::SendSelection;
            EXPECT_EQ(Keys(left), selection ? c.leftAfterSelection : c.leftAfter);
            EXPECT_EQ(Keys(right), selection ? c.rightAfterSelection : c.rightAfter);
            EXPECT_EQ(picker.Count(), right.MaxRows());
            EXPECT_EQ(picker.RightKeys(), Keys(right));
            // What the add copies: columns 1 to 3, the send selection column 1 only.
            if (c.add && right.MaxRows() > c.right.size()) {
                EXPECT_EQ(right.CellText(2, right.MaxRows()), selection ? QString() : "n" + Keys(right).last());
            }
        }
    }
}

TEST(TwoGridPicker, GridsCarryTheDeletionMarkColumnAndTheSendSelectionAddsOnDoubleClick) {
    Grid left, right;
    TwoGridPicker picker(PickerMember::SendSelection, left, right);
    picker.SetUp({QString::fromUtf8("Destinatários")}, {20}, {"Selecionados", ""}, {20, 0});
    EXPECT_EQ(left.MaxCols(), 2);
    EXPECT_EQ(right.MaxCols(), 3);
    EXPECT_EQ(right.CellText(3, 0), "Se esta deletado");
    picker.AppendLeft({"TRANSP"});
    picker.UseExtendedSelection();
    left.SetRowSelected(1, true);
    emit left.DblClick(1, 1);
    EXPECT_EQ(Keys(right), QStringList{"TRANSP"});
    left.SetRowSelected(1, true);
    emit left.DblClick(1, 1);  // once only
    EXPECT_EQ(picker.Count(), 1);

    Grid l2, r2;
    TwoGridPicker editor(PickerMember::SendPartners, l2, r2);
    editor.SetUp({"Cod.KV&L", "Parceiro"}, {8, 30});
    editor.AppendLeft({"40011111", "TRANSP"});
    editor.UseExtendedSelection();
    l2.SetRowSelected(1, true);
    emit l2.DblClick(1, 1);  // no double-click handling
    EXPECT_EQ(editor.Count(), 0);
    EXPECT_EQ(l2.OperationMode(), Grid::OperationModeExtended);
}

// Whatever the rows loaded (a key twice in the chosen rows, or offered beside its chosen
// twin), a key stands once in the right grid, and the counter follows it.
TEST(TwoGridPicker, AKeyNeverStandsTwiceInTheRightGrid) {
    for (PickerMember member : kMembers) {
        SCOPED_TRACE(Name(member));
        Grid left, right;
        TwoGridPicker picker(member, left, right);
        SetUpColumns(picker);
        for (const char* k : {"A", "B", "A"}) picker.AppendRight({k, QString("n") + k});
        EXPECT_EQ(Keys(right), (QStringList{"A", "B"}));
        EXPECT_EQ(picker.Count(), 2);
        for (const char* k : {"A", "C", "C"}) picker.AppendLeft({k, QString("n") + k});
        picker.UseExtendedSelection();
        for (int r = 1; r <= 3; ++r) left.SetRowSelected(r, true);
        picker.Add();
        EXPECT_EQ(Keys(right), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(picker.Count(), 3);
        // Out and in again: still once.
        right.SetRowSelected(2, true);
        picker.Remove();
        for (const char* k : {"B", "B"}) picker.AppendRight({k, QString("n") + k});
        EXPECT_EQ(Keys(right), (QStringList{"A", "C", "B"}));
        EXPECT_EQ(picker.Count(), right.MaxRows());
    }
}
