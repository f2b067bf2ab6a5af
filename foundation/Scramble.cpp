#include "Scramble.h"

#include "AppError.h"
#include "Cp1252.h"

namespace {

// The positions are counted in a signed 16-bit number by the other programs.
constexpr qsizetype kMaxLength = 32767;

QString Shift(const QString& text, int direction) {
    if (text.size() > kMaxLength) throw AppError::Overflow();
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        int code = platform::Cp1252Byte(text[i]);
        if (code < 0) code = '?';
        const int shifted = code + direction * static_cast<int>((i + 1) % 26);
        if (shifted < 0 || shifted > 255) throw AppError::InvalidArgument();
        out[i] = platform::Cp1252Char(static_cast<unsigned char>(shifted));
    }
    return out;
}

} // namespace

QString EncodeText(const QString& text) { return Shift(text, +1); }
QString DecodeText(const QString& text) { return Shift(text, -1); }
