#include "AppError.h"

AppError::AppError(int number, const QString& text)
    : std::runtime_error(QString("%1-%2").arg(number).arg(text).toStdString()), number_(number), text_(text) {}

AppError AppError::InvalidArgument() { return AppError(5, QStringLiteral("Chamada de procedimento ou argumento inválido")); }
AppError AppError::Overflow() { return AppError(6, QStringLiteral("Estouro")); }
AppError AppError::TypeMismatch() { return AppError(13, QStringLiteral("Tipos incompatíveis")); }
