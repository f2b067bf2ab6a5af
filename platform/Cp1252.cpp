/*
 * Converts between Windows-1252 bytes and QString one UTF-16 unit at a time, and builds whole-file
 * reading and writing on that. Both directions share one table for bytes 0x80 to 0x9F, indexed
 * when decoding and searched by value when encoding, so a changed entry changes both. The other
 * bytes equal their code points.
 */
#include "Cp1252.h"

#include "Paths.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <array>

namespace platform {

namespace {

// Code points of bytes 0x80 to 0x9F; the undefined five keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QChar Cp1252Char(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHigh[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

int Cp1252Byte(QChar ch) {
    const char16_t u = ch.unicode();
    // U+0080 to U+009F must go to the table search: U+0081 is found there as byte 0x81, but U+0080
    // gives -1, because byte 0x80 is the euro sign.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}

QString FromCp1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = Cp1252Char(static_cast<unsigned char>(bytes[i]));
    return out;
}

QByteArray ToCp1252(const QString& text, bool* lossless) {
    QByteArray out(text.size(), Qt::Uninitialized);
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = Cp1252Byte(text[i]);
        // A character stored as a surrogate pair becomes two question marks, one for each unit.
        if (b < 0) {
            all = false;
            out[i] = '?';
        } else {
            out[i] = static_cast<char>(b);
        }
    }
    if (lossless) *lossless = all;
    return out;
}

bool ReadCp1252File(const QString& path, QString* text, QString* error) {
    QFile f(ResolveAppPath(path));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    *text = FromCp1252(f.readAll());
    return true;
}

bool WriteCp1252File(const QString& path, const QString& text, QString* error) {
    QSaveFile f(ResolveAppPath(path));
    // QSaveFile writes to a temporary file that takes the target's place at commit(), so a failed
    // write leaves the previous file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(ToCp1252(text)) < 0 || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

QStringList SplitLines(const QString& text) {
    QStringList lines = text.split('\n');
    // A final line feed leaves one empty piece, and only that one is dropped: "a\n\n" gives "a"
    // and an empty line, and empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}

} // namespace platform
