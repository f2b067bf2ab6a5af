#include "MsgBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
MsgBoxHandler g_handler;
bool g_unattended = false;
std::function<void(const QString&)> g_sink;

struct ButtonSet { MsgAnswer answers[3]; int count; };

ButtonSet Buttons(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK: return {{vbOK, vbOK, vbOK}, 1};
    case MsgButtons::OKCancel: return {{vbOK, vbCancel, vbCancel}, 2};
    case MsgButtons::AbortRetryIgnore: return {{vbAbort, vbRetry, vbIgnore}, 3};
    case MsgButtons::YesNoCancel: return {{vbYes, vbNo, vbCancel}, 3};
    case MsgButtons::YesNo: return {{vbYes, vbNo, vbNo}, 2};
    case MsgButtons::RetryCancel: return {{vbRetry, vbCancel, vbCancel}, 2};
    }
    return {{vbOK, vbOK, vbOK}, 1};
}

bool HasDisplay() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platformName = QGuiApplication::platformName();
    return platformName != "offscreen" && platformName != "minimal";
}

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

MsgAnswer WriteAndDefault(const MsgBoxRequest& r) {
    const MsgAnswer answer = DefaultAnswer(r);
    QString line = r.title.isEmpty() ? r.text : r.title + ": " + r.text;
    line.replace("\r\n", " ").replace('\n', ' ');
    std::function<void(const QString&)> sink;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        sink = g_sink;
    }
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    return answer;
}

MsgAnswer ShowQMessageBox(const MsgBoxRequest& r) {
    QMessageBox box;
    box.setText(r.text);
    box.setWindowTitle(r.title.isEmpty() ? QCoreApplication::applicationName() : r.title);
    switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    const ButtonSet set = Buttons(r.buttons);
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

MsgAnswer DefaultHandler(const MsgBoxRequest& r) {
    if (IsUnattended() || !HasDisplay()) return WriteAndDefault(r);
    return ShowQMessageBox(r);
}

} // namespace

MsgAnswer DefaultAnswer(const MsgBoxRequest& request) {
    const ButtonSet set = Buttons(request.buttons);
    const int def = std::clamp(request.defaultButton, 1, set.count) - 1;
    return set.answers[def];
}

MsgAnswer MsgBox(const MsgBoxRequest& request) {
    MsgBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    return handler ? handler(request) : DefaultHandler(request);
}

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                 int defaultButton) {
    return MsgBox(MsgBoxRequest{text, buttons, icon, title, defaultButton});
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    MsgBoxHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

void SetUnattended(bool unattended) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_unattended = unattended;
}

bool IsUnattended() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_unattended;
}

void SetUnattendedSink(std::function<void(const QString&)> sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}

} // namespace platform
