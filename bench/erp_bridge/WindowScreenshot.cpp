// Shows the bridge's progress window in a real window, part way through a run, and saves
// what the screen shows as a PNG:
//
//   xvfb-run -a build/bin/erp_bridge_screenshot docs/erpbridge-window.png
#include "F_Principal.h"
#include "WindowShot.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "erpbridge-window.png";
    F_Principal window;
    window.show();
    window.Step(0, 50000);
    window.Status("TRANSPORTES ALFA");
    QTest::qWait(150);  // past the window's pace
    window.Step(18250, 50000);
    if (!bench::WaitShown(window)) return 1;
    const QPixmap shot = bench::SaveShot(window, out);
    if (shot.isNull()) return 1;
    std::printf("saved %s (%dx%d)\n", qPrintable(out), shot.width(), shot.height());
    return 0;
}
