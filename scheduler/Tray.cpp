/*
 * Divides the twips back into a message number: 7695 / 15 = 513 gives 1; a scale of zero or less
 * gives 0.
 */
#include "Tray.h"

#include <cmath>

int TrayMouseMessage(double xTwips, double twipsPerPixel) {
    if (twipsPerPixel <= 0) return 0;
    switch (static_cast<long>(std::lround(xTwips / twipsPerPixel))) {
    case kTrayLeftDown: return 1;
    case kTrayLeftDoubleClick: return 3;
    case kTrayRightDown: return 2;
    default: return 0;
    }
}
