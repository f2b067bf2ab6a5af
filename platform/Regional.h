#pragma once
// The regional settings the suite depends on: the short-date format, the decimal and the
// thousands separators. They come from QLocale::system() (so LC_ALL=pt_BR.UTF-8 gives
// dd/MM/yyyy, "," and "."), never from the C library's locale; tests set their own.

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

namespace platform {

struct RegionalSettings {
    // The short-date format in the original platform's notation, upper or lower case as
    // the system gives it: "dd/MM/yyyy".
    QString shortDateFormat;
    QChar decimalSeparator = ',';
    QChar thousandsSeparator = '.';
};

// The settings in force: the override when one is set, else the system's.
RegionalSettings Regional();
// Replaces the settings in force (tests, or a program that must force them); std::nullopt
// goes back to the system's.
void SetRegionalOverride(std::optional<RegionalSettings> settings);

// True when the format, compared in upper case, is "DD/MM/YYYY" or "DD/MM/YY" in its
// first 10 (or 8) characters: day first, month second, "/" separators.
bool IsDayFirstSlashFormat(const QString& shortDateFormat);

// Reads a date typed or stored in the regional short form (with a 2- or 4-digit year; a
// two-digit year is the one nearest to today, see FullYear in Dates.h); invalid QDate when
// the text is no such date.
QDate ParseRegionalDate(const QString& text);
// The date written in the regional short form.
QString FormatRegionalDate(const QDate& date);

// Reads a number written with the regional separators, as the grids show it ("1.234,50",
// "-12", "0,5"): digits with an optional sign, thousands separators only between groups of
// three digits, at most one decimal separator. Nothing for any other text.
std::optional<double> ParseRegionalNumber(const QString& text);

} // namespace platform

namespace platform {

// The number with the regional separators, thousands grouped, exactly `decimals`
// decimals, rounded half away from zero, a minus sign before a negative number (the
// "#,##0.00" pattern for two decimals): 1234567.891 gives "1.234.567,89" under pt_BR.
QString FormatGroupedNumber(double value, int decimals = 2);

} // namespace platform
