#include "Backend.h"

namespace db::detail {
std::shared_ptr<Session> OpenOdbc(const QString&, int) {
    throw Error(kErrGeneral, QStringLiteral("ODBC: ainda não disponível"));
}
} // namespace db::detail
