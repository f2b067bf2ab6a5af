// The window check finds a cut text, a covered sibling, a control past its parent's edge
// and a narrow grid column, and lets a text elided on purpose pass.
#include "Grid.h"
#include "WindowFit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <gtest/gtest.h>

using platform::WindowFitProblems;

namespace {

// Lays the window out, runs the check and gives one text per problem, empty when there is none. It
// can be called again on the same window after a change of geometry, since showing a visible
// window does nothing.
QStringList Problems(QWidget& w)
{
    w.show();
    // Layout and paint work can post further events, so a few rounds are run before anything is
    // measured.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QStringList out;
    for (const auto& p : WindowFitProblems(&w)) out << platform::FitProblemText(p);
    return out;
}

TEST(WindowFit, FindsWhatAUserCannotRead)
{
    QWidget w;
    w.resize(400, 200);
    auto* cut = new QRadioButton("Relatório Estatistico", &w);
    cut->setObjectName("cut");
    // Tall enough but only 40 pixels wide, so the width alone is at fault.
    cut->setGeometry(0, 0, 40, 20);
    auto* elided = new QLabel(QString::fromUtf8("Relatório Est…"), &w);
    elided->setObjectName("elided");
    elided->setToolTip("Relatório Estatistico");
    // Sized for the shortened text, which therefore fits; the tooltip carries the full one. Both
    // mark the cut as intended.
    elided->setGeometry(0, 30, elided->sizeHint().width(), 20);
    auto* a = new QPushButton("A", &w);
    a->setObjectName("a");
    a->setGeometry(0, 60, 60, 25);
    auto* b = new QPushButton("B", &w);
    b->setObjectName("b");
    // The first button covers x 0 to 59 and this one starts at 50, so ten pixels overlap. The
    // problem is expected on this later sibling, naming the first.
    b->setGeometry(50, 60, 60, 25);
    auto* low = new QRadioButton("Emissão", &w);
    low->setObjectName("low");
    // The opposite case to the first button: 120 pixels are wide enough, but a height of 8 cannot
    // hold a line of text.
    low->setGeometry(150, 0, 120, 8);
    auto* past = new QLabel("x", &w);
    past->setObjectName("past");
    // 390 + 30 = 420, twenty pixels past the window's width of 400.
    past->setGeometry(390, 100, 30, 20);
    auto* grid = new platform::Grid(&w);
    grid->setObjectName("grid");
    grid->setGeometry(0, 120, 300, 70);
    grid->SetMaxCols(1);
    grid->SetMaxRows(1);
    // Far too narrow for the 19 characters put into the cell below.
    grid->SetColWidth(1, 2);
    grid->SetCellText(1, 1, "012.345.678/0001-90");
    const QString all = Problems(w).join("\n");
    EXPECT_TRUE(all.contains("cut \"Relatório Estatistico\": needs")) << all.toStdString();
    EXPECT_FALSE(all.contains("elided")) << all.toStdString();
    EXPECT_TRUE(all.contains("low \"Emissão\": a line needs")) << all.toStdString();
    EXPECT_TRUE(all.contains("b \"a\": overlaps its sibling")) << all.toStdString();
    EXPECT_TRUE(all.contains("past \"past\": lies outside its parent")) << all.toStdString();
    EXPECT_TRUE(all.contains("grid/QHeaderView \"column 1 value \"012.345.678/0001-90\"\"")) << all.toStdString();
    // Widened to its value, the column passes.
    grid->WidenColumnsToContents();
    // Looks for the grid's entries alone, because the other controls still have their problems.
    EXPECT_FALSE(Problems(w).join("\n").contains("grid/")) << Problems(w).join("\n").toStdString();
}

// The texts of composite boxes, tabs and tool bars, and what a grid without scroll bars
// holds past its edge.
TEST(WindowFit, FindsWhatComposedControlsHide)
{
    QWidget w;
    w.resize(700, 300);
    auto* combo = new QComboBox(&w);
    combo->setObjectName("combo");
    combo->setEditable(true);
    combo->setEditText("12.345.678/0001-90");
    // 60 pixels must also hold the drop-down arrow, so the 18 characters of the edit text cannot
    // fit.
    combo->setGeometry(0, 0, 60, 24);
    auto* date = new QDateEdit(QDate(2026, 12, 2), &w);
    date->setObjectName("date");
    date->setDisplayFormat("dd/MM/yyyy");
    // Too narrow and too low at once, which is why two separate problems are expected for this
    // box.
    date->setGeometry(0, 30, 50, 10);
    auto* tabs = new QTabWidget(&w);
    tabs->setObjectName("tabs");
    tabs->setGeometry(0, 60, 300, 60);
    tabs->addTab(new QWidget, "Valores");
    // With eliding on and scroll buttons off, tabs that do not fit are squeezed and their texts
    // shortened, instead of staying reachable by scrolling.
    tabs->tabBar()->setElideMode(Qt::ElideRight);
    tabs->tabBar()->setUsesScrollButtons(false);
    for (const char* t : {"Mercadorias da averbação", "Impostos da averbação", "Outros dados da averbação"})
        tabs->addTab(new QWidget, t);
    auto* bar = new QToolBar(&w);
    bar->setObjectName("bar");
    bar->setGeometry(0, 130, 80, 30);
    for (const char* t : {"Primeiro", "Segundo", "Terceiro"}) bar->addAction(t);
    auto* grid = new platform::Grid(&w);
    grid->setObjectName("grid");
    grid->setGeometry(0, 170, 200, 120);
    // Without scroll bars the user has no bar to bring the columns past the edge into view; the
    // same columns pass below once the bars are back.
    grid->SetScrollBars(platform::Grid::ScrollBarsNone);
    grid->SetMaxCols(4);
    grid->SetMaxRows(1);
    for (int c = 1; c <= 4; ++c) grid->SetColWidth(c, 12);
    const QString all = Problems(w).join("\n");
    EXPECT_TRUE(all.contains("combo \"12.345.678/0001-90\": needs")) << all.toStdString();
    EXPECT_TRUE(all.contains("date \"02/12/2026\": needs")) << all.toStdString();
    EXPECT_TRUE(all.contains("date \"02/12/2026\": a line needs")) << all.toStdString();
    EXPECT_TRUE(all.contains("tabs/qt_tabwidget_tabbar \"Outros dados da averbação\"")) << all.toStdString();
    EXPECT_TRUE(all.contains("bar \"bar\": hides items behind its extension button")) << all.toStdString();
    EXPECT_TRUE(all.contains("grid \"grid\": holds columns past its right edge")) << all.toStdString();
    // Each made wide enough, nothing is left.
    combo->setGeometry(0, 0, 300, 24);
    date->setGeometry(0, 30, 200, 26);
    tabs->setGeometry(0, 60, 698, 60);
    tabs->tabBar()->setUsesScrollButtons(true);
    bar->setGeometry(0, 130, 400, 30);
    grid->SetScrollBars(platform::Grid::ScrollBarsBoth);
    // The whole list must be empty, so the new sizes may not cause an overlap or leave the window
    // either: the tabs end at 698 of 700 pixels.
    EXPECT_EQ(Problems(w).join("\n").toStdString(), "");
}

} // namespace
