#pragma once
// Message boxes with the answers of the original platform. Every box of every program goes
// through MsgBox(), which hands it to one process-wide handler:
//  - by default (every headless program) the text goes to standard error, or to the sink
//    set below, and the box's default answer is taken;
//  - a windowed program's start-up installs the window handler of the widgets layer
//    (UseWindowMsgBoxes in platform/widgets/WindowMsgBoxes.h), which shows a QMessageBox
//    when a display is present and the program is interactive;
//  - tests install a handler (ScriptedMsgBoxes in the test support) that records every box
//    and answers from a script.

#include <QString>
#include <functional>

namespace platform {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// The answers, with the numbers of the original platform.
enum MsgAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MsgBoxRequest {
    QString text;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    QString title;          // empty: the program's own title
    int defaultButton = 1;  // 1, 2 or 3: which button is the default answer
};

using MsgBoxHandler = std::function<MsgAnswer(const MsgBoxRequest&)>;

MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK,
                 MsgIcon icon = MsgIcon::None, const QString& title = QString(),
                 int defaultButton = 1);
MsgAnswer MsgBox(const MsgBoxRequest& request);

// The answer a box takes when nobody can answer it: its default button.
MsgAnswer DefaultAnswer(const MsgBoxRequest& request);

// The default handler: writes the box's title and text on one line to the unattended sink
// (standard error when unset) and takes the default answer.
MsgAnswer AnswerUnattended(const MsgBoxRequest& request);

// The buttons of a box in order (1 to 3 entries), with the answer each gives.
struct MsgButtonSet { MsgAnswer answers[3]; int count; };
MsgButtonSet ButtonsOf(MsgButtons buttons);

// Replaces the process-wide handler; returns the one it replaced. An empty handler
// restores the default.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// Unattended programs (the scheduler as a service, the converters, the bridge) never wait
// for a person: with this set, the window handler too writes the box to standard error (or
// to the sink set below) and takes the default answer even when a display is present.
void SetUnattended(bool unattended);
bool IsUnattended();

// Where the unattended default handler writes the boxes' texts; standard error when unset
// (a program with a log sets its log writer here).
void SetUnattendedSink(std::function<void(const QString& line)> sink);

} // namespace platform
