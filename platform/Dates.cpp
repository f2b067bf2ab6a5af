/*
 * Reads dates and times by walking a format and the text side by side. ReadDate and ReadDateTime
 * call Read, which lets Parse collect the raw fields, widens a two-digit year with FullYear and
 * then checks that the day and time exist. When Parse meets a field it does not handle, it raises
 * a flag that travels back up, and the public function gives the whole text to Qt instead. Without
 * that flag, a failure comes out as an invalid date.
 */
#include "Dates.h"

#include <optional>
#include <utility>

namespace platform {

int FullYear(int twoDigitYear, int referenceYear) {
    if (twoDigitYear < 0 || twoDigitYear > 99) return twoDigitYear;
    // The first year of the window ending in those digits.
    const int start = referenceYear - 50;
    // The second remainder is needed because % keeps the sign in C++. For 75 around 2026, start is
    // 1976 and (75 - 1976) % 100 is -1, which becomes 99 and gives 2075; for 76 the offset is 0
    // and the year 1976.
    const int offset = ((twoDigitYear - start) % 100 + 100) % 100;
    return start + offset;
}

int FullYear(int twoDigitYear) { return FullYear(twoDigitYear, QDate::currentDate().year()); }

namespace {

struct Fields {
    // A field absent from the format keeps its value here, so a format with only a time gives 1
    // January 1900 at that time.
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
    bool twoDigitYear = false;
};

// Reads `digits` digits (or, for a single letter, one or two) at pos; nullopt when fewer.
std::optional<int> Number(const QString& text, qsizetype& pos, int minDigits, int maxDigits) {
    int value = 0;
    int n = 0;
    // Takes as many digits as allowed and never gives one back: with the format "dM", "111" is day
    // 11 and month 1, while "11" fails because the day has used both digits.
    while (n < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    if (n < minDigits) return std::nullopt;
    return value;
}

// nullopt when the text does not follow the format; `other` set when the format holds a
// field this reader does not know (Qt reads those).
std::optional<Fields> Parse(const QString& text, const QString& format, bool* other) {
    Fields f;
    // pos walks the text and i the format; each field or literal must move both before the next
    // one is looked at.
    qsizetype pos = 0, i = 0;
    *other = false;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == '\'') {  // quoted text; '' is a quote
            ++i;
            while (i < format.size()) {
                if (format[i] == '\'') {
                    // Inside quoted text a doubled quote uses two characters of the format but one
                    // of the text, and the quotation goes on.
                    if (i + 1 < format.size() && format[i + 1] == '\'') {
                        if (pos >= text.size() || text[pos] != '\'') return std::nullopt;
                        ++pos;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (pos >= text.size() || text[pos] != format[i]) return std::nullopt;
                ++pos;
                ++i;
            }
            continue;
        }
        // The length of a run of the same letter decides how the field is read, so "dd" is one
        // field and not two.
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        const char letter = c.unicode() < 128 ? char(c.unicode()) : 0;
        int* target = nullptr;
        int minDigits = 0, maxDigits = 0;
        switch (letter) {
        case 'd': target = &f.day; break;
        case 'M': target = &f.month; break;
        case 'h': case 'H': target = &f.hour; break;
        case 'm': target = &f.minute; break;
        case 's': target = &f.second; break;
        case 'y': target = &f.year; break;
        case 'z': target = &f.msec; break;
        // The flag tells "let Qt read this" apart from "the text does not match", since both
        // return nullopt.
        case 'a': case 'A': case 't': *other = true; return std::nullopt;
        default: break;
        }
        // Any other character, including a letter that names no field, must appear in the text as
        // often as in the format.
        if (!target) {
            for (qsizetype k = 0; k < run; ++k, ++pos)
                if (pos >= text.size() || text[pos] != c) return std::nullopt;
            i += run;
            continue;
        }
        if (letter == 'y') {
            if (run != 2 && run != 4) { *other = true; return std::nullopt; }
            minDigits = maxDigits = int(run);
            // Remembered because the value alone cannot tell: "0026" under "yyyy" is also 26 but
            // must not be moved to another century.
            f.twoDigitYear = run == 2;
        } else if (letter == 'z') {
            if (run != 1 && run != 3) { *other = true; return std::nullopt; }
            minDigits = 1;
            maxDigits = 3;
        } else {
            if (run > 2) { *other = true; return std::nullopt; }  // day and month names
            minDigits = run == 2 ? 2 : 1;
            maxDigits = 2;
        }
        const std::optional<int> value = Number(text, pos, minDigits, maxDigits);
        if (!value) return std::nullopt;
        *target = *value;
        i += run;
    }
    // Text left over after the last field is a mismatch, so "01/02/2024x" does not pass as
    // "dd/MM/yyyy".
    if (pos != text.size()) return std::nullopt;
    return f;
}

} // namespace

namespace {

// The date and the time the text names; nullopt when it names none. *other is set when Qt
// must read the format.
std::optional<std::pair<QDate, QTime>> Read(const QString& text, const QString& format, int referenceYear,
                                            bool* other) {
    const std::optional<Fields> f = Parse(text, format, other);
    if (!f) return std::nullopt;
    const int year = f->twoDigitYear
                         ? (referenceYear ? FullYear(f->year, referenceYear) : FullYear(f->year))
                         : f->year;
    const QDate date(year, f->month, f->day);
    const QTime time(f->hour, f->minute, f->second, f->msec);
    // Parse checks digits and not ranges, so 31/02 or hour 25 is turned down here. The year is
    // already widened by then, which matters for 29 February.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return std::pair{date, time};
}

} // namespace

QDateTime ReadDateTime(const QString& text, const QString& format, int referenceYear) {
    bool other = false;
    const auto read = Read(text, format, referenceYear, &other);
    // Tested before the result, because read is empty in this case too. Qt gets the text
    // untouched, so FullYear plays no part on this path.
    if (other) return QDateTime::fromString(text, format);
    return read ? QDateTime(read->first, read->second) : QDateTime();
}

QDate ReadDate(const QString& text, const QString& format, int referenceYear) {
    bool other = false;
    const auto read = Read(text, format, referenceYear, &other);
    if (other) return QDate::fromString(text, format);
    return read ? read->first : QDate();
}

} // namespace platform
