/*
 * Gathers typed characters in upper case and compares the whole text with the service access code;
 * once a check succeeds, further keys are ignored and Check stays true until Clear.
 */
#include "AccessCode.h"

#include "InstallSettings.h"

#include <QByteArray>
#include <QKeyEvent>

namespace operations {

void AccessCodeCollector::Key(int keyAscii) {
    if (accepted_) return;
    collected_ += QString(QChar(keyAscii)).toUpper();
}

void AccessCodeCollector::Keys(const QString& text) {
    for (const QChar c : text) Key(c.unicode());
}

bool AccessCodeCollector::Check() {
    if (accepted_) return true;
    accepted_ = EqualInConstantTime(collected_, ServiceAccessCode());
    return accepted_;
}

void AccessCodeCollector::Clear() {
    // Overwrites the characters before the text is released.
    collected_.fill(QChar(0));
    collected_.clear();
    accepted_ = false;
}

bool EqualInConstantTime(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const qsizetype n = std::max(x.size(), y.size());
    // Different lengths make diff nonzero from the start, needed because missing bytes count as 0:
    // "A" against "A" plus a NUL gives 1 ^ 2 = 3.
    unsigned diff = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char cx = i < x.size() ? uchar(x[i]) : 0;
        const unsigned char cy = i < y.size() ? uchar(y[i]) : 0;
        diff |= unsigned(cx ^ cy);
    }
    return diff == 0;
}

int AccessCodeKeyOf(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace) return 8;
    if (!event.text().isEmpty() && event.text()[0].isPrint()) return event.text()[0].unicode();
    return 0;
}

} // namespace operations
