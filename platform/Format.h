#pragma once
// Format(value, pattern) as the windows and reports use it, with the regional separators of
// the platform layer (Regional()):
//  - number patterns of "0" (a digit always written), "#" (a digit written when there is
//    one), "." (the decimal separator) and "," (thousands grouping when it stands between
//    digit places): "#,##0.00" gives "1.234,50", "##0.00" "1234,50", "00" "07"; the number
//    is rounded half away from zero to the places of the pattern;
//  - date and time patterns: "dd/mm/yyyy", "dd/mm/yy", "hh:mm:ss", "hh:mm" and their parts
//    (d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss; "m" right after an hour means minutes);
//    "/" is the date separator;
//  - sections "positive;negative" (and ";zero"): the section of the number's sign, the
//    negative one writing the number without its sign, with the characters around its
//    number pattern as they stand: "#,##0.00;(#,##0.00)" gives "(1.234,50)" for -1234.5;
//  - a number pattern given a text that is no number, or a date pattern given a text that
//    is no date, gives the text as it is; Null and Empty give "".
// Numbers are read from texts with either separator ("1234.5", "1234,5"), dates from the
// regional short form or the ISO form.

#include "Value.h"

#include <QString>

namespace platform {

QString Format(const Value& value, const QString& pattern);

} // namespace platform
