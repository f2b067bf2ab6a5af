#pragma once
// A paged statement as psql is given it: each "?" replaced by its value as a quoted literal
// (what the ODBC driver sends the server, too). Header-only, so the benchmark support
// itself needs no database layer; the benchmarks that use it link that layer already.
#include "Connection.h"
#include "PagedRows.h"

#include <QString>

namespace bench {

inline QString InlineStatement(const db::PagedStatement& st)
{
    QString out;
    int next = 0;
    for (QChar c : st.sql) {
        if (c == '?') out += db::Connection::Quote(st.params.value(next++).ToString());
        else out += c;
    }
    return out;
}

} // namespace bench
