// The window check finds a cut text, a covered sibling, a control past its parent's edge
// and a narrow grid column, and lets a text elided on purpose pass.
#include "Grid.h"
#include "WindowFit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using platform::WindowFitProblems;

namespace {

QStringList Problems(QWidget& w)
{
    w.show();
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
    cut->setGeometry(0, 0, 40, 20);
    auto* elided = new QLabel(QString::fromUtf8("Relatório Est…"), &w);
    elided->setObjectName("elided");
    elided->setToolTip("Relatório Estatistico");
    elided->setGeometry(0, 30, elided->sizeHint().width(), 20);
    auto* a = new QPushButton("A", &w);
    a->setObjectName("a");
    a->setGeometry(0, 60, 60, 25);
    auto* b = new QPushButton("B", &w);
    b->setObjectName("b");
    b->setGeometry(50, 60, 60, 25);
    auto* past = new QLabel("x", &w);
    past->setObjectName("past");
    past->setGeometry(390, 100, 30, 20);
    auto* grid = new platform::Grid(&w);
    grid->setObjectName("grid");
    grid->setGeometry(0, 120, 300, 70);
    grid->SetMaxCols(1);
    grid->SetMaxRows(1);
    grid->SetColWidth(1, 2);
    grid->SetCellText(1, 1, "012.345.678/0001-90");
    const QString all = Problems(w).join("\n");
    EXPECT_TRUE(all.contains("cut \"Relatório Estatistico\": needs")) << all.toStdString();
    EXPECT_FALSE(all.contains("elided")) << all.toStdString();
    EXPECT_TRUE(all.contains("b \"a\": overlaps its sibling")) << all.toStdString();
    EXPECT_TRUE(all.contains("past \"past\": lies outside its parent")) << all.toStdString();
    EXPECT_TRUE(all.contains("grid/QHeaderView \"column 1 value \"012.345.678/0001-90\"\"")) << all.toStdString();
    // Widened to its value, the column passes.
    grid->WidenColumnsToContents();
    EXPECT_FALSE(Problems(w).join("\n").contains("grid/")) << Problems(w).join("\n").toStdString();
}

} // namespace
