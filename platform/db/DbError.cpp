/*
 * Builds db::Error: the base takes number and text, this class the rest.
 */
#include "DbError.h"

namespace db {

Error::Error(long number, const QString& text, const QString& sqlState, bool unreachable)
    : platform::NumberedError(number, text), sqlState_(sqlState), unreachable_(unreachable) {}

} // namespace db
