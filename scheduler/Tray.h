#pragma once
// The notification-area icon's mouse messages: the X coordinate of the mouse-move event
// the icon's events arrive as, in twips, divided by the twips per pixel and rounded, is
// the mouse message: 513 (left button down) gives 1, 515 (left double click) 3, 516
// (right button down) 2, anything else 0.

inline constexpr int kTrayLeftDown = 513;
inline constexpr int kTrayLeftDoubleClick = 515;
inline constexpr int kTrayRightDown = 516;

int TrayMouseMessage(double xTwips, double twipsPerPixel = 15);
