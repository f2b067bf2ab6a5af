#pragma once
// A paged statement as psql is given it: each "?" replaced by its value as a quoted literal
// (what the ODBC driver sends the server, too). Header-only, so the benchmark support
// itself needs no database layer; the benchmarks that use it link that layer already.
#include "Connection.h"
#include "PagedRows.h"

#include <QString>

namespace bench {

// A statement and its bound values, each "?" replaced by its value's literal.
inline QString InlineStatement(const QString& sql, const QList<platform::Value>& params)
{
    QString out;
    int next = 0;
    for (QChar c : sql) {
        if (c == '?') out += db::Connection::Quote(params.value(next++).ToString());
        else out += c;
    }
    return out;
}

inline QString InlineStatement(const db::PagedStatement& st) { return InlineStatement(st.sql, st.params); }

} // namespace bench
