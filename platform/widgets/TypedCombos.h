#pragma once
// Editable combo boxes as the windows were designed on them: the box keeps exactly what is
// typed. Qt gives an editable QComboBox an inline completer (typing "1" over the list "2"
// to "12" shows "10"), makes Enter pick a listed item that differs only in letter case, and
// adds a typed text to the list on Enter. None of that happens here: the windows' Change
// and leave handlers check the text the user typed.
//
// KeepTypedComboText() installs, once per application, a filter that takes the completer
// off every editable combo box and stops Enter from inserting, before the box gets its
// first key, focus or input-method text; every Form calls it, so every window's combos
// (also those in a frame, a tab or a non-Form dialog of the program) keep what is typed.

class QComboBox;

namespace platform {

void KeepTypedComboText();
// The same for one box at once (a box used before any window was made).
void KeepTypedText(QComboBox* combo);

} // namespace platform
