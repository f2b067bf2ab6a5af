#pragma once
// The base of the suite's errors that carry a number and a text, as the original
// platform's run-time and database errors did: the db layer's db::Error and the
// foundation's AppError derive from it, so that a routine that only reports an error
// catches it once, and every message writes it in the one form "Erro: <number>-<text>".

#include <QString>
#include <exception>
#include <stdexcept>

namespace platform {

class NumberedError : public std::runtime_error {
public:
    NumberedError(long number, const QString& text);

    long Number() const { return number_; }
    const QString& Text() const { return text_; }
    // "<number>-<text>"
    QString Detail() const { return ErrorDetail(number_, text_); }

    static QString ErrorDetail(long number, const QString& text);

private:
    long number_;
    QString text_;
};

// "<number>-<text>", the form that follows "Erro: " in the suite's messages.
inline QString ErrorDetail(long number, const QString& text) { return NumberedError::ErrorDetail(number, text); }
// "Erro: <number>-<text>".
QString ErrorMessage(const NumberedError& error);

// The text of any error: a numbered error's own text, else what() as UTF-8.
QString ErrorText(const std::exception& error);
// "<number>-<text>" of a numbered error, else what() as UTF-8.
QString ErrorDetail(const std::exception& error);

} // namespace platform
