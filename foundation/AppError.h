#pragma once
// A run-time error that a foundation routine lets reach its caller (the routines that show
// their own failures in a message box never throw it). It carries the number and the text
// of the original platform's run-time errors, so that a caller that shows it writes
// "Erro: <number>-<text>" as everywhere else.

#include <QString>
#include <stdexcept>

class AppError : public std::runtime_error {
public:
    AppError(int number, const QString& text);

    int Number() const { return number_; }
    QString Text() const { return text_; }

    // The errors the foundation raises.
    static AppError InvalidArgument();  // 5: an argument outside what the routine accepts
    static AppError Overflow();         // 6: a count beyond its limit
    static AppError TypeMismatch();     // 13: a value that is not of the kind needed

private:
    int number_;
    QString text_;
};
