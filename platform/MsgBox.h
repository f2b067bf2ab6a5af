#pragma once
// Message boxes with the answers of the original platform. Every box of every program goes
// through MsgBox(), which hands it to one process-wide handler:
//  - by default a QMessageBox when a display is present and the program is interactive;
//  - with no display (or for an unattended program, see SetUnattended) the text goes to
//    standard error and the box's default answer is taken;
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

// Replaces the process-wide handler; returns the one it replaced. An empty handler
// restores the default.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// Unattended programs (the scheduler as a service, the converters, the bridge) never wait
// for a person: with this set, the default handler writes the box to standard error (or
// to the sink set below) and takes the default answer even when a display is present.
void SetUnattended(bool unattended);
bool IsUnattended();

// Where the unattended default handler writes the boxes' texts; standard error when unset
// (a program with a log sets its log writer here).
void SetUnattendedSink(std::function<void(const QString& line)> sink);

} // namespace platform
