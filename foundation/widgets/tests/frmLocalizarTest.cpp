/*
 * Drives the Localizar dialogs through their own controls and checks the outcome on the owner's
 * grid: the active cell, the next start row and the messages shown. Search enters a text and
 * clicks one of the two search buttons. A dialog keeps its start row between clicks, so the order
 * of searches within a test matters. The frmLocalizar tests read a grid filled beforehand, while
 * the frmLocalizar2 tests use one whose rows are made on request and can check which blocks were
 * asked for.
 */
#include "frmLocalizar.h"
#include "frmLocalizar2.h"
#include "ListHelpers.h"
#include "TB.h"
#include "TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

using platform::Grid;

namespace {

const QString kNotFound = "Não é possivel localizar os dados correspondentes.";

// An owner window: a grid of the given column texts and its field-choice list.
struct Owner {
    QWidget window;
    // The window is the parent of the grid and the list and deletes both, so they have no delete
    // of their own.
    Grid* VS = new Grid(&window);
    QComboBox* cboFields = new QComboBox(&window);
    explicit Owner(const QList<QStringList>& columns) {
        QList<double> widths;
        QStringList headers, kinds;
        for (int c = 0; c < columns.size(); ++c) {
            widths << 8;
            headers << QString("Col%1").arg(c + 1);
            kinds << "TE";
        }
        TB::SetupGrid(*VS, widths, headers, kinds, cboFields);
        // The first column alone sets the row count, so no other column should be longer. Without
        // columns, value(0) is an empty list and gives 0 rows.
        VS->SetMaxRows(int(columns.value(0).size()));
        for (int c = 0; c < columns.size(); ++c)
            for (int r = 0; r < columns[c].size(); ++r) VS->SetCellText(c + 1, r + 1, columns[c][r]);
    }
};

// Clicks "Localizar próxima" by default; with next false, "Localizar primeira", which starts from
// the top.
void Search(frmLocalizar& dlg, const QString& text, bool next = true) {
    dlg.tLocalizar->setText(text);
    (next ? dlg.cmdLocalizar : dlg.cmdLocP)->click();
}

} // namespace

TEST(frmLocalizar, OpensOnTheActiveColumnWithTheOwnersColumns) {
    Owner owner({{"a"}, {"b"}, {"c"}});
    // Has to come before the dialog is built, as its constructor reads the active column to
    // preselect the list.
    owner.VS->SetActiveCell(2, 1);
    frmLocalizar dlg(owner.VS, owner.cboFields, &owner.window);
    EXPECT_EQ(dlg.windowTitle(), "Localizar");
    ASSERT_EQ(dlg.CboColunas->count(), 3);
    EXPECT_EQ(dlg.CboColunas->currentIndex(), 1);
    // List index 2 carries column number 3.
    EXPECT_EQ(platform::ItemData(dlg.CboColunas, 2), 3);
    EXPECT_TRUE(dlg.opCol[0]->isChecked());
    EXPECT_TRUE(dlg.ChLetras->isChecked());
    EXPECT_FALSE(dlg.ChCelulas->isChecked());
    EXPECT_EQ(dlg.NextStartRow(), 0);
    EXPECT_TRUE(dlg.cmdLocalizar->isDefault());
    EXPECT_EQ(dlg.ChLetras->text(), "Coincidir maiúsc/minúsc.");
}

TEST(frmLocalizar, MatchCaseTickedRespectsLetterCase) {
    struct Case { bool matchCase, whole; const char* sought; bool found; };
    // "SP" in row 2 is the only cell with an S. With case off, "s" is sought as "S" and is part of
    // it; as a whole cell, "S" is not equal to "SP".
    const Case cases[] = {
        {true, true, "sp", false}, {false, true, "sp", true}, {true, true, "SP", true},
        {false, false, "s", true}, {true, false, "s", false}, {true, true, "S", false},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedMsgBoxes boxes;
        Owner owner({{"RJ", "SP", "MG"}});
        owner.VS->SetActiveCell(1, 1);
        frmLocalizar dlg(owner.VS, owner.cboFields, &owner.window);
        dlg.ChLetras->setChecked(c.matchCase);
        dlg.ChCelulas->setChecked(c.whole);
        Search(dlg, c.sought);
        // The message is the sign of a miss, so the list of messages must be empty exactly when a
        // match is expected.
        EXPECT_EQ(boxes.Shown().isEmpty(), c.found) << c.sought << " case " << c.matchCase << " whole " << c.whole;
        if (c.found) {
            EXPECT_EQ(owner.VS->ActiveRow(), 2);
        }
    }
}

TEST(frmLocalizar, FindNextMovesOnAndWrapsAround) {
    testsupport::ScriptedMsgBoxes boxes;
    Owner owner({{"x", "x", "x", "x", "x", "x", "x", "x"}, {"", "", "alvo", "", "", "", "alvo 2", ""}});
    owner.VS->SetActiveCell(2, 1);
    frmLocalizar dlg(owner.VS, owner.cboFields, &owner.window);
    QList<int> rows;
    for (int i = 0; i < 3; ++i) {
        Search(dlg, "alvo");
        rows << owner.VS->ActiveRow();
    }
    // Row 3 sets the start row to 4 and row 7 sets it to 8. The third search finds nothing in row
    // 8, wraps around and ends on row 3 again.
    EXPECT_EQ(rows, QList<int>({3, 7, 3}));
    EXPECT_EQ(owner.VS->ActiveCol(), 2);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // "Localizar primeira" starts from row 1 again.
    Search(dlg, "alvo");
    // The wrapped search left the start row at 4, so the next match is row 7.
    EXPECT_EQ(owner.VS->ActiveRow(), 7);
    Search(dlg, "alvo", false);
    EXPECT_EQ(owner.VS->ActiveRow(), 3);
}

TEST(frmLocalizar, ATextFoundNowhereShowsTheMessageOnceAndLeavesTheActiveCell) {
    testsupport::ScriptedMsgBoxes boxes;
    Owner owner({{"um", "dois", "tres"}});
    owner.VS->SetActiveCell(1, 1);
    frmLocalizar dlg(owner.VS, owner.cboFields, &owner.window);
    Search(dlg, "dois");
    // The match in row 2 leaves start row 3, which is what gives the next search its second pass.
    EXPECT_EQ(owner.VS->ActiveRow(), 2);
    Search(dlg, "nada");  // after an earlier match: one pass, the wrap-around, one message
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].text, kNotFound);
    EXPECT_EQ(boxes.Shown()[0].title, "Localizar");
    EXPECT_EQ(boxes.Shown()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(owner.VS->ActiveRow(), 2);
    // The second pass began by resetting the start row and found nothing that would move it on.
    EXPECT_EQ(dlg.NextStartRow(), 0);
    Search(dlg, "nada");
    // With the start row at 0 there is one pass only, and this miss shows a message of its own.
    EXPECT_EQ(boxes.Shown().size(), 2);
}

TEST(frmLocalizar, AllColumnsEndsAtTheLastColumnThatMatched) {
    testsupport::ScriptedMsgBoxes boxes;
    QStringList col1(6), col2(6), col3(6);
    col1[4] = "achei";   // row 5
    col3[1] = "achei";   // row 2
    col3[4] = "achei";   // row 5
    Owner owner({col1, col2, col3});
    owner.VS->SetActiveCell(1, 1);
    frmLocalizar dlg(owner.VS, owner.cboFields, &owner.window);
    dlg.opCol[1]->setChecked(true);
    Search(dlg, "achei");
    EXPECT_EQ(owner.VS->ActiveCol(), 3);
    EXPECT_EQ(owner.VS->ActiveRow(), 2);
    // Column 1 matches first in row 5 and sets the start row to 6; column 3 then matches in row 2
    // and replaces it with 3. The last column with a match decides, even when its row is higher
    // up.
    EXPECT_EQ(dlg.NextStartRow(), 3);
    Search(dlg, "achei");  // from row 3 in every column
    EXPECT_EQ(owner.VS->ActiveCol(), 3);
    EXPECT_EQ(owner.VS->ActiveRow(), 5);
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST(frmLocalizar, AnEmptyTextMatchesTheFirstRowExamined) {
    testsupport::ScriptedMsgBoxes boxes;
    Owner owner({{"a", "b", "c"}});
    owner.VS->SetActiveCell(1, 3);
    frmLocalizar dlg(owner.VS, owner.cboFields, &owner.window);
    Search(dlg, "");
    // The search begins at row 1 and not at the active row 3, and an empty text is contained in
    // any cell.
    EXPECT_EQ(owner.VS->ActiveRow(), 1);
    Search(dlg, "");
    EXPECT_EQ(owner.VS->ActiveRow(), 2);
}

TEST(frmLocalizar, EscapeAndFecharCloseTheDialog) {
    Owner owner({{"a"}});
    frmLocalizar dlg(owner.VS, owner.cboFields, &owner.window);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    // Escape only hid the dialog, so the same object can be shown again for the button.
    dlg.show();
    dlg.cmdFechar->click();
    EXPECT_FALSE(dlg.isVisible());
}

// --- the virtual grid --------------------------------------------------------------------

namespace {
// An owner whose grid runs in virtual mode over rows made on demand: row r holds
// "item r" in column 1, and "alvo" in column 2 of the rows listed.
struct VirtualOwner {
    QWidget window;
    Grid* VS = new Grid(&window);
    QComboBox* cboFields = new QComboBox(&window);
    // Each request to the handler as a pair: first row and number of rows.
    QList<QPair<int, int>> asked;
    QList<int> targets;
    VirtualOwner(int rows, QList<int> alvo) : targets(std::move(alvo)) {
        TB::SetupGrid(*VS, {8, 8}, {"Item", "Marca"}, {"TE", "TE"}, cboFields);
        VS->SetVirtualRows(100);
        VS->SetVirtualMaxRows(rows);
        VS->SetMaxRows(rows);
        VS->SetVirtualMode(true);
        VS->SetQueryData([this](int row, int needed, int& loaded, int, bool&, bool&) {
            asked.append({row, needed});
            for (int r = row; r < row + needed; ++r) {
                // Filling moves the grid's current cell to column 2 of the last row made, so the
                // scan has to set its own column again after a fetch.
                VS->SetRow(r);
                VS->SetCol(1); VS->SetText(QString("item %1").arg(r));
                VS->SetCol(2); VS->SetText(targets.contains(r) ? "alvo" : "");
                ++loaded;
            }
        });
    }
};
} // namespace

TEST(frmLocalizar2, PagesThroughTheVirtualRowsAsTheSearchReachesThem) {
    testsupport::ScriptedMsgBoxes boxes;
    VirtualOwner owner(250, {150, 230});
    owner.VS->SetActiveCell(2, 1);
    // Drops the requests made while the grid was set up, so that the first entry belongs to the
    // search.
    owner.asked.clear();
    frmLocalizar2 dlg(owner.VS, owner.cboFields, &owner.window);
    EXPECT_EQ(dlg.CboColunas->currentIndex(), 1);
    Search(dlg, "alvo");
    EXPECT_EQ(owner.VS->ActiveRow(), 150);
    // The block of the start row, then the next block once row 100 had no match.
    ASSERT_GE(owner.asked.size(), 2);
    EXPECT_EQ(owner.asked[0], qMakePair(1, 100));
    EXPECT_EQ(owner.asked[1], qMakePair(101, 100));
    owner.asked.clear();
    Search(dlg, "alvo");
    // Row 150 left start row 151, and row 230 is the next one that holds "alvo".
    EXPECT_EQ(owner.VS->ActiveRow(), 230);
    ASSERT_GE(owner.asked.size(), 2);
    // For start row 151, (151 - 1) / 100 * 100 + 1 gives 101.
    EXPECT_EQ(owner.asked[0], qMakePair(101, 100));  // the block holding row 151
    EXPECT_EQ(owner.asked[1], qMakePair(201, 50));   // the last rows only
    // From start row 231 the rest of the last block has no match, so the second pass starts again
    // at row 1.
    Search(dlg, "alvo");  // wraps to the first again
    EXPECT_EQ(owner.VS->ActiveRow(), 150);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    // Nothing held longer than a few blocks, whatever the search read.
    EXPECT_LE(owner.VS->HeldRowCount(), 1000);
}

TEST(frmLocalizar2, ScansAMillionRowsWithinTheHeldBlocks) {
    testsupport::ScriptedMsgBoxes boxes;
    // The only match is in the last block, so the scan has to go through all 10,000 blocks of 100
    // rows.
    VirtualOwner owner(1000000, {999999});
    owner.VS->SetActiveCell(2, 1);
    frmLocalizar2 dlg(owner.VS, owner.cboFields, &owner.window);
    dlg.ChCelulas->setChecked(true);
    Search(dlg, "alvo");
    EXPECT_EQ(owner.VS->ActiveRow(), 999999);
    // Column 1 of the matching row is readable too, so its block is still held after the search.
    EXPECT_EQ(owner.VS->CellText(1, 999999), "item 999999");
    // The limit stays far below the million rows read, which shows that earlier blocks are let go
    // on the way.
    EXPECT_LE(owner.VS->HeldRowCount(), 2000);
}
