#include "AppError.h"

AppError AppError::InvalidArgument() { return AppError(5, QStringLiteral("Chamada de procedimento ou argumento inválido")); }
AppError AppError::Overflow() { return AppError(6, QStringLiteral("Estouro")); }
AppError AppError::TypeMismatch() { return AppError(13, QStringLiteral("Tipos incompatíveis")); }
