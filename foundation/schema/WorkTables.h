#pragma once
// Names of the report work tables that are kept apart per computer or per user.

#include <QString>

namespace schema {

// The last-sending query's table of one computer: "TABSEGCNX_" followed by the computer
// name with every "-" removed; every other character stays, so "CAIXA.02" and "CAIXA02"
// have tables of their own. The name is always used quoted ("..."), so only what could end
// or break a quoted name goes too: the double quote and control characters. A name longer
// than kPerComputerTableMax bytes (UTF-8), which PostgreSQL would cut silently and so share
// between computers, keeps its start and ends in "_" and 8 hex digits of a digest of the
// whole suffix.
inline constexpr int kPerComputerTableMax = 63;
QString PerComputerTableName(const QString& computer);

// The mark of one user's rows on one computer in tmp_apol_vencidas (ve_usu_maquina): the
// user name immediately followed by the computer name.
QString UserComputerMark(const QString& user, const QString& computer);

} // namespace schema
