#pragma once
// The message-box handler of the windowed programs: a QMessageBox with the original
// platform's button texts when a display is present and the program is interactive; with
// no display, or for an unattended run, the core's default (the text to the error output
// or the unattended sink, the default answer).

#include "MsgBox.h"

class QWidget;

namespace platform {

// Installs the window handler as the process-wide one (a windowed program's start-up
// calls it once, after making its QApplication).
void UseWindowMsgBoxes();

// The window handler itself.
MsgAnswer ShowWindowMsgBox(const MsgBoxRequest& request);

// The window a box belongs to: the active modal window, else the active window, else the
// program's active form; nullptr when the program shows none.
QWidget* MsgBoxOwner();

// True when windows can be shown: a widgets application on a real display (not the
// offscreen or minimal platform).
bool HasDisplay();

} // namespace platform
