#pragma once
// The one Windows-1252 codec of the suite, for every file it exchanges. All 256 byte
// values map both ways: the five codes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for U+0081, U+008D, U+008F, U+0090 and U+009D, so texts scrambled
// into codes 128 to 159 survive a round trip.

#include <QByteArray>
#include <QString>

namespace platform {

QString FromCp1252(const QByteArray& bytes);
// Characters with no Windows-1252 code become "?"; *lossless tells whether any did.
QByteArray ToCp1252(const QString& text, bool* lossless = nullptr);

// The character of one byte, and the byte of one character (-1 when it has none).
QChar Cp1252Char(unsigned char byte);
int Cp1252Byte(QChar ch);

// Whole-file reading and writing in Windows-1252. ReadCp1252File returns false (and
// leaves *error with the system's text) when the file cannot be read. A relative path is
// under the program folder (ResolveAppPath in Paths.h).
bool ReadCp1252File(const QString& path, QString* text, QString* error = nullptr);
bool WriteCp1252File(const QString& path, const QString& text, QString* error = nullptr);

// Splits a text into lines; accepts CR LF and LF, and a last line without an end.
QStringList SplitLines(const QString& text);

} // namespace platform
