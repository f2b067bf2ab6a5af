#pragma once
// The screenshot programs' two steps around a shown window: wait until the screen shows it,
// then grab what the screen shows and save it as a PNG. Header-only: the programs that
// include it link Qt Widgets and Qt Test themselves; the bench support stays on Qt Core.

#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdio>

namespace bench {

// True once the window is exposed; says so on the error output when it never is.
inline bool WaitShown(QWidget& window) {
    if (QTest::qWaitForWindowExposed(&window)) return true;
    std::fprintf(stderr, "the window was not shown\n");
    return false;
}

// Lets the window settle for `settleMs`, then saves what the screen shows of it as `out`.
// A null picture (and a line on the error output) when it cannot be grabbed or saved.
inline QPixmap SaveShot(QWidget& window, const QString& out, int settleMs = 300) {
    QTest::qWait(settleMs);
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    if (shot.isNull() || !shot.save(out, "PNG", 0)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(out));
        return {};
    }
    return shot;
}

} // namespace bench
