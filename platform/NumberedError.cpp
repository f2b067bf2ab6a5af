#include "NumberedError.h"

namespace platform {

NumberedError::NumberedError(long number, const QString& text)
    : std::runtime_error(ErrorDetail(number, text).toStdString()), number_(number), text_(text) {}

QString NumberedError::ErrorDetail(long number, const QString& text) {
    return QString::number(number) + QLatin1Char('-') + text;
}

QString ErrorMessage(const NumberedError& error) { return QStringLiteral("Erro: ") + error.Detail(); }

QString ErrorText(const std::exception& error) {
    if (auto* numbered = dynamic_cast<const NumberedError*>(&error)) return numbered->Text();
    return QString::fromUtf8(error.what());
}

QString ErrorDetail(const std::exception& error) {
    if (auto* numbered = dynamic_cast<const NumberedError*>(&error)) return numbered->Detail();
    return QString::fromUtf8(error.what());
}

} // namespace platform
