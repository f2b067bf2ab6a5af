#pragma once
// Dates written with a two-digit year ("DD/MM/YY" on the status board, in the archives and
// in several exchanged files). Inside the programs every date has four digits: a two-digit
// year is read once, here, as the year nearest to today, and writers keep the two-digit
// forms their formats require.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform {

// The four-digit year that a two-digit year (0 to 99) stands for: of the years ending in
// those two digits, the one nearest to the reference year, from fifty years before it to
// forty-nine after it (in 2026: 76 is 1976, 75 is 2075). A year outside 0 to 99 is
// returned as it is.
int FullYear(int twoDigitYear, int referenceYear);
// The same around today's year.
int FullYear(int twoDigitYear);

// Reads a date (and time) written in a format of numeric fields in Qt's notation: "d",
// "dd", "M", "MM", "yy", "yyyy", "h", "hh", "H", "HH", "m", "mm", "s", "ss", "z", "zzz",
// and other characters (or quoted text) as they stand. A doubled letter takes exactly that
// many digits, a single one one or two. A "yy" year goes through FullYear (so "29/02/00" is
// 29 February 2000). Invalid when the text does not match the format whole or names no such
// date. A format with other fields (month names, AM/PM) is read by Qt as it stands.
// referenceYear 0 means today's year.
QDate ReadDate(const QString& text, const QString& format, int referenceYear = 0);
QDateTime ReadDateTime(const QString& text, const QString& format, int referenceYear = 0);

} // namespace platform
