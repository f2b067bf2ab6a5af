/*
 * Keeps one program-wide pointer state in step with Qt's stack of override cursors, and converts
 * twips to pixels for placing widgets. The hourglass scope saves and restores that state through
 * the same setter.
 */
#include "Screen.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <cmath>

namespace platform {

namespace {
int g_pointer = vbDefault;
}

void SetScreenMousePointer(int pointer) {
    if (pointer == g_pointer) return;
    // Qt stacks override cursors, so the one pushed for the hourglass is popped here; an unmatched
    // push would leave it showing.
    if (g_pointer != vbDefault) QApplication::restoreOverrideCursor();
    g_pointer = pointer;
    if (pointer == vbHourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
    else g_pointer = vbDefault;
}

int ScreenMousePointer() { return g_pointer; }

HourglassScope::HourglassScope() : previous_(g_pointer) { SetScreenMousePointer(vbHourglass); }
// In nested scopes the inner one saved vbHourglass, so its end changes nothing and the outermost
// restores the pointer.
HourglassScope::~HourglassScope() { SetScreenMousePointer(previous_); }

void DoEvents() { QCoreApplication::processEvents(); }

// Rounds to the nearest pixel: 22 twips give 1, 23 give 2.
int TwipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
double PixelsToTwips(int pixels) { return double(pixels) * TwipsPerPixel; }

void SetGeometryTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void MoveTwips(QWidget* widget, double left, double top) {
    widget->move(TwipsToPixels(left), TwipsToPixels(top));
}

} // namespace platform
