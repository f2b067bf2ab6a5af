#pragma once
// A run-time error that a foundation routine lets reach its caller (the routines that show
// their own failures in a message box never throw it). It carries the number and the text
// of the original platform's run-time errors (platform::NumberedError), so that a caller
// that shows it writes "Erro: <number>-<text>" as everywhere else.

#include "NumberedError.h"

#include <QString>

class AppError : public platform::NumberedError {
public:
    AppError(long number, const QString& text) : platform::NumberedError(number, text) {}

    // The errors the foundation raises.
    static AppError InvalidArgument();  // 5: an argument outside what the routine accepts
    static AppError Overflow();         // 6: a count beyond its limit
    static AppError TypeMismatch();     // 13: a value that is not of the kind needed
};
