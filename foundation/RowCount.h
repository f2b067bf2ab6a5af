#pragma once
// Row count of a listing's SELECT and the lookup that puts the endorsement list back on
// the row the user was on.

#include "Recordset.h"

namespace db { class Connection; }

#include <QString>

// The number of rows the SELECT statement returns, counted on the connection (or on
// MainConnection) with "select count(*) as regs FROM ..." (the ORDER and GROUP parts cut
// off); 0 when the statement does not begin with SELECT or the count gives no row. Query
// failures reach the caller (db::Error).
double CountRows(db::Connection& connection, const QString& sql);
double CountRows(const QString& sql);

// The count statement CountRows runs, or an empty text when it runs none.
QString CountRowsSql(const QString& sql);

// Moves a static recordset onto the endorsement row: national mode (the search window's
// national option) matches av_filial, av_serie, av_numero, av_dt_emb, av_transportadora
// and av_tipo_docto against the six texts; international mode matches avi_id against the
// first. Searches from the current row to the end, then once from the first row. True
// with the recordset on the match; false with it at Eof. A forward recordset is searched
// in one pass from its first row; standing past it, it raises db::Error (it cannot go back).
bool FindEndorsementRow(db::Recordset& rs, const QString& branch, const QString& series,
                        const QString& number, const QString& shipDate,
                        const QString& carrier, const QString& docType, bool national);
