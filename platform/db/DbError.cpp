#include "DbError.h"

namespace db {

Error::Error(long number, const QString& text, const QString& sqlState, bool unreachable)
    : std::runtime_error(QString::number(number).append('-').append(text).toStdString()),
      number_(number), text_(text), sqlState_(sqlState), unreachable_(unreachable) {}

} // namespace db
