#pragma once
// Names of the report work tables that are kept apart per computer or per user.

#include <QString>

namespace schema {

// The last-sending query's table of one computer: "TABSEGCNX_" followed by the computer
// name keeping only its ASCII letters, digits and "_" (so "-" and anything that could
// change a statement's meaning drop out).
QString PerComputerTableName(const QString& computer);

// The mark of one user's rows on one computer in tmp_apol_vencidas (ve_usu_maquina): the
// user name immediately followed by the computer name.
QString UserComputerMark(const QString& user, const QString& computer);

} // namespace schema
