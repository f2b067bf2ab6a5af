#include "WindowMsgBoxes.h"

#include "Form.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace platform {

bool HasDisplay() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platformName = QGuiApplication::platformName();
    return platformName != "offscreen" && platformName != "minimal";
}

namespace {

QString ButtonText(MsgAnswer a) {
    switch (a) {
    case vbOK: return "OK";
    case vbCancel: return "Cancelar";
    case vbAbort: return "Anular";
    case vbRetry: return "Repetir";
    case vbIgnore: return "Ignorar";
    case vbYes: return "Sim";
    case vbNo: return "Não";
    }
    return "OK";
}

MsgAnswer ShowQMessageBox(const MsgBoxRequest& r) {
    // Owned by the window the user is in: centred on it, modal to it, and drawn by the
    // window manager as its dialog (a box without an owner came up unpainted).
    QMessageBox box(MsgBoxOwner());
    box.setWindowModality(box.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    box.setText(r.text);
    box.setWindowTitle(r.title.isEmpty() ? QCoreApplication::applicationName() : r.title);
    switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    const MsgButtonSet set = ButtonsOf(r.buttons);
    QPushButton* buttons[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < set.count; ++i) {
        const MsgAnswer a = set.answers[i];
        const auto role = (a == vbCancel || a == vbNo) ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons[i] = box.addButton(ButtonText(a), role);
    }
    const int def = std::clamp(r.defaultButton, 1, set.count) - 1;
    box.setDefaultButton(buttons[def]);
    box.exec();
    for (int i = 0; i < set.count; ++i)
        if (box.clickedButton() == buttons[i]) return set.answers[i];
    // Closed without a button: the cancel-like answer, as the original does.
    return set.answers[set.count - 1];
}

} // namespace

QWidget* MsgBoxOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    // Offscreen, or before the window manager made it active: the program's active form.
    if (Form* form = Form::ActiveForm()) return form->window();
    return nullptr;
}

MsgAnswer ShowWindowMsgBox(const MsgBoxRequest& r) {
    if (IsUnattended() || !HasDisplay()) return AnswerUnattended(r);
    return ShowQMessageBox(r);
}

void UseWindowMsgBoxes() { SetMsgBoxHandler(ShowWindowMsgBox); }

} // namespace platform
