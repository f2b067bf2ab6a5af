#pragma once
// Screen-wide helpers of the windows: the mouse pointer (the hourglass while work runs),
// letting pending window messages run, and the twips the window layouts are given in.

#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

// The original pointer values the windows set.
enum MousePointer { vbDefault = 0, vbHourglass = 11 };

// Sets the pointer of every window of the program; setting the same value twice changes
// nothing, and vbDefault always gives back the normal pointer.
void SetScreenMousePointer(int pointer);
int ScreenMousePointer();

// The hourglass while it lives, then the pointer that was set before.
class HourglassScope {
public:
    HourglassScope();
    ~HourglassScope();
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;
private:
    int previous_;
};

// Lets pending window messages (paint, clicks, timers) run.
void DoEvents();

// Twips: 15 twips to a pixel, as the layouts of the windows were drawn.
constexpr int TwipsPerPixel = 15;
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);
// Places a widget by its left, top, width and height in twips.
void SetGeometryTwips(QWidget* widget, double left, double top, double width, double height);
void MoveTwips(QWidget* widget, double left, double top);

} // namespace platform
