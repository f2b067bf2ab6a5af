#pragma once
// The events of the standard controls that Qt gives no signal for, in the original forms:
//
//   GotFocus                     OnGotFocus(widget, context, handler())
//   KeyPress(KeyAscii)           OnKeyPress(widget, context, handler(int& KeyAscii)): the
//                                handler may replace the key (another character code) or
//                                discard it (KeyAscii = 0); text, combo and masked boxes
//   KeyDown(KeyCode, Shift)      OnKeyDown(widget, context, handler(int& KeyCode, int Shift)):
//                                the original key codes (vbKeyF1 112, vbKeyDelete 46, letters
//                                and digits their upper-case codes); KeyCode = 0 discards it
//   DblClick                     OnDblClick(widget, context, handler()) (frames, lists, labels)
//   MouseDown(Button, Shift, X, Y), MouseMove(Button, Shift, X, Y)
//                                OnMouseDown / OnMouseMove(widget, context, handler(...)),
//                                X and Y in twips from the control's top left corner
//   Change of an editable combo  OnComboChange(combo, context, handler()): the text typed or
//                                set from code
//   Click of a tab strip         OnTabClick(tabs, context, handler(int PreviousTab)): tabs
//                                counted from 0, also for a tab chosen from code
//
// As with VbEvents.h, a change made by code raises the same handler as the user's.

#include <QComboBox>
#include <QTabWidget>
#include <QWidget>
#include <functional>

namespace platform {

// The original platform's button and shift bits.
enum MouseButtonBits { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftBits { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
int VbMouseButton(Qt::MouseButtons buttons);
int VbShiftState(Qt::KeyboardModifiers modifiers);
// The original key code of a Qt key (0 when it has none).
int VbKeyCode(int qtKey);

void OnGotFocus(QWidget* widget, QObject* context, std::function<void()> handler);
void OnKeyPress(QWidget* widget, QObject* context, std::function<void(int& KeyAscii)> handler);
void OnKeyDown(QWidget* widget, QObject* context, std::function<void(int& KeyCode, int Shift)> handler);
void OnDblClick(QWidget* widget, QObject* context, std::function<void()> handler);
using MouseHandler = std::function<void(int Button, int Shift, double X, double Y)>;
void OnMouseDown(QWidget* widget, QObject* context, MouseHandler handler);
void OnMouseMove(QWidget* widget, QObject* context, MouseHandler handler);
void OnComboChange(QComboBox* combo, QObject* context, std::function<void()> handler);
void OnTabClick(QTabWidget* tabs, QObject* context, std::function<void(int PreviousTab)> handler);

} // namespace platform
