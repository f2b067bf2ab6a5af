// Shows a configured grid in a real window and saves what the screen shows as a PNG, so the
// grid is known to draw, not only to hold data:
//
//   xvfb-run -a build/bin/grid_screenshot bench/grid/grid-screenshot.png
#include "Grid.h"
#include "Regional.h"
#include "TB.h"
#include "WindowShot.h"

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>

using platform::Grid;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::SetRegionalOverride(platform::RegionalSettings{"dd/MM/yyyy", ',', '.'});
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "grid-screenshot.png";

    QWidget window;
    window.setWindowTitle("Grid");
    auto* layout = new QVBoxLayout(&window);
    auto* fields = new QComboBox(&window);
    auto* grid = new Grid(&window);
    layout->addWidget(fields);
    layout->addWidget(grid);
    TB::SetupGrid(*grid, {4, 10, 22, 10, 8, 6, 12, 6},
                  {"OK", "Série", "Segurado", "Emissão", "Hora", "Qtde", "Valor", "UF"},
                  {"CHECK", "TC", "TE", "D", "H", "I", "D2", "TC"}, fields);
    const char* parties[] = {"TRANSPORTES ALFA", "LOGÍSTICA BETA", "CARGAS GAMA", "EXPRESSO DELTA"};
    const char* states[] = {"SP", "RJ", "MG", "PR"};
    grid->SetMaxRows(40);
    for (int r = 1; r <= 40; ++r) {
        grid->SetCellText(1, r, r % 3 == 0 ? "1" : "0");
        grid->SetCellText(2, r, QString("%1").arg(1000 + r, 6, 10, QChar('0')));
        grid->SetCellText(3, r, parties[r % 4]);
        grid->SetCellText(4, r, QDate(2026, 1, 1).addDays(r * 3).toString("dd/MM/yyyy"));
        grid->SetCellText(5, r, QTime(8, 0).addSecs(r * 437).toString("hh:mm:ss"));
        grid->SetCellText(6, r, QString::number(r * 7));
        grid->SetCellText(7, r, QString::number(r * 1234.5, 'f', 2));
        grid->SetCellText(8, r, states[r % 4]);
    }
    // A marked cell, a frozen column with its border, a locked row and the active cell.
    grid->SetRow(4); grid->SetCol(3); grid->SetForeColor(QColor(0, 128, 128));
    grid->SetColsFrozen(2);
    grid->SetRow(1); grid->SetRow2(40); grid->SetCol(2); grid->SetCol2(2);
    grid->SetCellBorderType(Grid::BorderRight); grid->SetCellBorderColor(Qt::blue);
    grid->SetAction(Grid::ActionSetBorder);
    grid->SetRow(6); grid->SetCol(3); grid->SetAction(Grid::ActionActiveCell);

    window.resize(900, 520);
    window.show();
    if (!bench::WaitShown(window)) return 1;
    const QPixmap shot = bench::SaveShot(window, out);
    if (shot.isNull()) return 1;
    std::printf("%s: %dx%d on %s\n", qPrintable(out), shot.width(), shot.height(),
                qPrintable(QGuiApplication::platformName()));
    return 0;
}
