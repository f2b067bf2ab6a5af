#include "MsgBox.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
MsgBoxHandler g_handler;
bool g_unattended = false;
std::function<void(const QString&)> g_sink;

} // namespace

MsgButtonSet ButtonsOf(MsgButtons b) {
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

MsgAnswer DefaultAnswer(const MsgBoxRequest& request) {
    const MsgButtonSet set = ButtonsOf(request.buttons);
    const int def = std::clamp(request.defaultButton, 1, set.count) - 1;
    return set.answers[def];
}

MsgAnswer AnswerUnattended(const MsgBoxRequest& r) {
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

MsgAnswer MsgBox(const MsgBoxRequest& request) {
    MsgBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    return handler ? handler(request) : AnswerUnattended(request);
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
