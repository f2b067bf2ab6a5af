#pragma once
// Text routines of the main program: padding, typed amounts, cutting and zero-padding.
// Positions are 1-based. CutAt and ZeroPad let their failures reach the caller as
// AppError (AppError.h).

#include "Value.h"

#include <QString>

// The twin of PadLeftWith (FuncUtils.h): fill put after text (width - length) times; a
// text at or beyond the width unchanged.
QString PadRightWith(const QString& text, const QString& fill, int width);

// A typed amount as a text with "," as the decimal separator and at least two decimals:
// "12" gives "12,00", "12.5" "12,50", "1.234,56" "1234,56", ",5" ",50". An empty text sets
// the caller's variable to "0" and gives an empty text; any other text leaves it as it
// was.
QString NormalizeMoneyText(QString& text);

// Removes every occurrence of character but the last one, in the caller's variable, and
// returns it. A character argument that is not exactly one character changes nothing.
QString KeepLastOccurrence(const QString& character, QString& text);

// The text without the count characters that begin at position; a range past the end
// removes up to the end. A position below 1 or a negative count throws
// AppError::InvalidArgument.
QString CutAt(const QString& text, int position, int count);

// The value read as a number (a numeric text as the number it holds), written as its plain
// decimal text and padded on the left with "0" to width. A value that is no number (an
// empty text, Null and Empty included) throws AppError::TypeMismatch.
QString ZeroPad(const platform::Value& value, int width);
