#include "Backend.h"

namespace db::detail {
std::shared_ptr<Session> OpenSqlite(const QString&, int) {
    throw Error(kErrGeneral, QStringLiteral("SQLite: ainda não disponível"));
}
} // namespace db::detail
