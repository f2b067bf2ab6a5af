#pragma once
// The suite's reversible text scramble, used for the database user and password of
// mervan.ini, the proxy credentials, the users' passwords and the mailbox id of the
// parameters row. Other programs and stored texts depend on it: it is kept bit for bit.
//
// Each character is taken as its Windows-1252 code (0 to 255; a character without one
// counts as "?"), and the character at 1-based position i is shifted by i modulo 26:
// EncodeText adds the shift, DecodeText subtracts it. Codes do not wrap around. A
// scrambled text has the length of the plain one; written to a file through the
// Windows-1252 codec it gives the very bytes the other programs write and read.
//
// Failures reach the caller as AppError (AppError.h):
//  - a shifted code outside 0 to 255 (encoding a character whose code plus its shift
//    exceeds 255, decoding one whose code is smaller than its shift): InvalidArgument;
//  - a text longer than 32767 characters: Overflow.

#include <QString>

QString EncodeText(const QString& text);
QString DecodeText(const QString& text);
