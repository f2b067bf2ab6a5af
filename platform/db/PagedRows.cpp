#include "PagedRows.h"

#include <algorithm>

namespace db {

using platform::Value;

Dialect DialectOf(const Connection& connection) {
    if (connection.BackendKind() == Backend::Sqlite) return Dialect::Sqlite;
    const QString name = connection.DbmsName();
    if (name.contains("SQLite", Qt::CaseInsensitive)) return Dialect::Sqlite;
    if (name.contains("Oracle", Qt::CaseInsensitive)) return Dialect::Oracle;
    if (name.contains("SQL Server", Qt::CaseInsensitive)) return Dialect::SqlServer;
    return Dialect::PostgreSql;
}

// Where a statement starts: after (or, backwards, before) the row of the anchor's key, or
// at the first (last) row of the result without one; then `offset` rows are skipped.
struct PagedRows::Plan {
    bool backwards = false;
    ValueRow anchor;
    qint64 offset = 0;
};

namespace {

bool HasNull(const ValueRow& key) {
    return key.isEmpty() || std::any_of(key.begin(), key.end(), [](const Value& v) { return v.IsNull() || v.IsEmpty(); });
}

QString Name(const SortKey& k) { return k.expression.simplified().toLower(); }

} // namespace

PagedRows::PagedRows(Connection& connection, RowQuery query, int blockRows, int cachedBlocks)
    : cn_(connection), query_(std::move(query)), dialect_(DialectOf(connection)),
      cache_(blockRows, cachedBlocks) {
    Reorder(query_.order);
}

void PagedRows::Reorder(const QList<SortKey>& order) {
    query_.order = order;
    keys_ = order;
    for (const SortKey& k : query_.uniqueKey)
        if (std::none_of(keys_.begin(), keys_.end(), [&](const SortKey& o) { return Name(o) == Name(k); }))
            keys_.append(k);
}

void PagedRows::SetOrder(const QList<SortKey>& order) {
    Reorder(order);
    cache_.Reset();  // the same rows: the count stays
}

void PagedRows::SetFilter(const QString& where, const QList<Value>& params) {
    query_.where = where;
    query_.params = params;
    Refresh();
}

void PagedRows::Refresh() {
    count_ = -1;
    cache_.Reset();
}

QString PagedRows::WhereClause(const QString& extra) const {
    QStringList parts;
    if (!query_.where.trimmed().isEmpty()) parts << '(' + query_.where + ')';
    if (!extra.isEmpty()) parts << '(' + extra + ')';
    return parts.isEmpty() ? QString() : " where " + parts.join(" and ");
}

qint64 PagedRows::Count() {
    if (count_ >= 0) return count_;
    last_ = {"select count(*) from " + query_.from + WhereClause({}), query_.params};
    Recordset rs = cn_.Execute(last_.sql, last_.params, CursorKind::Static);
    count_ = rs.Eof() ? 0 : rs.Field(0).ToInt64();
    return count_;
}

// The query's columns, then the order's keys as they are compared again: as text on
// PostgreSQL (exact to the microsecond, whatever the type; the server reads it back as
// the column's type), as stored on the SQLite file (no date conversion), as read elsewhere.
QString PagedRows::SelectList(bool keysOnly) const {
    QString list = keysOnly ? QString() : query_.columns;
    for (int i = 0; i < keys_.size(); ++i) {
        const QString& e = keys_[i].expression;
        QString key;
        switch (dialect_) {
        case Dialect::PostgreSql: key = "cast(" + e + " as varchar)"; break;
        case Dialect::Sqlite: key = "+(" + e + ")"; break;
        default: key = e; break;
        }
        if (!list.isEmpty()) list += ", ";
        list += QStringLiteral("%1 as k__%2").arg(key).arg(i + 1);
    }
    return list;
}

QString PagedRows::OrderBy(bool backwards) const {
    QStringList parts;
    for (const SortKey& k : keys_) parts << k.expression + ((k.descending != backwards) ? " desc" : "");
    return parts.join(", ");
}

// The rows that come after the key's row in the order (before it, backwards). Nulls sort
// last on PostgreSQL and Oracle, first on SQLite and SQL Server, in ascending order.
QString PagedRows::KeyCondition(const ValueRow& key, bool backwards, QList<Value>& params) const {
    const bool nullsHigh = dialect_ == Dialect::PostgreSql || dialect_ == Dialect::Oracle;
    const int m = static_cast<int>(keys_.size());
    QList<bool> desc, nullsAfter;
    for (const SortKey& k : keys_) {
        const bool d = k.descending != backwards;
        desc << d;
        nullsAfter << (k.nullable && (d ? !nullsHigh : nullsHigh));
    }
    const bool uniform = std::all_of(desc.begin(), desc.end(), [&](bool d) { return d == desc[0]; });
    const bool anyNullAfter = std::any_of(nullsAfter.begin(), nullsAfter.end(), [](bool b) { return b; });
    if ((dialect_ == Dialect::PostgreSql || dialect_ == Dialect::Sqlite) && uniform && !anyNullAfter && m > 1) {
        // A row value: the server walks its index from the key on.
        QStringList names, marks;
        for (int i = 0; i < m; ++i) {
            names << keys_[i].expression;
            marks << "?";
            params << key[i];
        }
        return '(' + names.join(", ") + ") " + (desc[0] ? "<" : ">") + " (" + marks.join(", ") + ')';
    }
    const auto term = [&](int i) {
        params << key[i];
        QString t = keys_[i].expression + (desc[i] ? " < ?" : " > ?");
        if (nullsAfter[i]) t = '(' + t + " or " + keys_[i].expression + " is null)";
        return t;
    };
    QString out;
    if (m > 1 && !nullsAfter[0]) {
        // The first key alone narrows the rows the server looks at.
        out = keys_[0].expression + (desc[0] ? " <= ?" : " >= ?") + " and ";
        params << key[0];
    }
    QString nested;
    int open = 0;
    for (int i = 0; i < m; ++i) {
        nested += term(i);
        if (i + 1 < m) {
            params << key[i];
            nested += " or (" + keys_[i].expression + " = ? and (";
            open += 2;
        }
    }
    nested += QString(open, ')');
    return out + '(' + nested + ')';
}

PagedStatement PagedRows::Statement(const Plan& plan, qint64 rows, bool keysOnly) const {
    PagedStatement st;
    st.params = query_.params;
    const QString extra = plan.anchor.isEmpty() ? QString() : KeyCondition(plan.anchor, plan.backwards, st.params);
    const QString list = SelectList(keysOnly);
    const QString where = WhereClause(extra);
    const QString order = OrderBy(plan.backwards);
    const QString orderBy = order.isEmpty() ? QString() : " order by " + order;
    const QString n = QString::number(rows), k = QString::number(plan.offset),
                  kn = QString::number(plan.offset + rows);
    switch (dialect_) {
    case Dialect::PostgreSql:
    case Dialect::Sqlite:
        st.sql = "select " + list + " from " + query_.from + where + orderBy + " limit " + n +
                 (plan.offset > 0 ? " offset " + k : QString());
        break;
    case Dialect::SqlServer:
        if (plan.offset == 0)
            st.sql = "select top " + n + " " + list + " from " + query_.from + where + orderBy;
        else
            st.sql = "select * from (select " + list + ", row_number() over (order by " +
                     (order.isEmpty() ? QStringLiteral("(select null)") : order) + ") as r__n from " +
                     query_.from + where + ") q where r__n > " + k + " and r__n <= " + kn + " order by r__n";
        break;
    case Dialect::Oracle: {
        const QString core = "select " + list + " from " + query_.from + where + orderBy;
        if (plan.offset == 0)
            st.sql = "select * from (" + core + ") where rownum <= " + n;
        else
            st.sql = "select * from (select q.*, rownum as r__n from (" + core + ") q where rownum <= " + kn +
                     ") where r__n > " + k;
        break;
    }
    }
    return st;
}

// The cheapest start for the rows from..to: the rows the server skips count.
PagedRows::Plan PagedRows::Choose(qint64 from, qint64 to) {
    Plan best;
    best.offset = from - 1;  // from the first row, by position
    if (!ByKeys()) return best;
    const int B = cache_.BlockRows();
    const auto consider = [&](bool backwards, const ValueRow& anchor, qint64 skip) {
        if (skip < best.offset) best = {backwards, anchor, skip};
    };
    for (const auto& [b, blk] : cache_.Held()) {
        if (blk.rows.isEmpty()) continue;
        const qint64 first = b * B + 1, last = b * B + blk.rows.size();
        if (last < from && !HasNull(blk.lastKey)) consider(false, blk.lastKey, from - last - 1);
        if (first > to && !HasNull(blk.firstKey)) consider(true, blk.firstKey, first - to - 1);
    }
    if (best.offset > 2 * B) {
        const qint64 n = Count();
        if (to <= n) consider(true, {}, n - to);
    }
    return best;
}

// A start far from every known row: the skipped rows are walked by their keys alone (the
// server reads the narrowest index that serves the order, and no skipped row is built
// whole), up to the last rows before the block; the nearest of them whose key holds no
// null becomes the anchor, so the block itself is read by key with little or no offset.
// The plan stays as it was when those rows are not all there (the result shrank) or all
// hold a null.
PagedRows::Plan PagedRows::Seek(const Plan& plan) {
    const qint64 near = std::min<qint64>(plan.offset, 16);
    const Plan walk{plan.backwards, plan.anchor, plan.offset - near};
    seek_ = Statement(walk, near, true);
    Recordset rs = cn_.Execute(seek_.sql, seek_.params, CursorKind::Static);
    const int m = static_cast<int>(keys_.size());
    QList<ValueRow> keys;
    for (; !rs.Eof(); rs.MoveNext()) keys.append(rs.Row().mid(0, m));
    if (keys.size() < near) return plan;
    for (qsizetype j = keys.size() - 1; j >= 0; --j)
        if (!HasNull(keys[j])) return {plan.backwards, keys[j], near - 1 - j};
    return plan;
}

void PagedRows::Read(qint64 from, qint64 to, std::map<qint64, CachedBlock>& got) {
    Plan plan = Choose(from, to);
    seek_ = {};
    if (ByKeys() && plan.offset > 2 * cache_.BlockRows()) plan = Seek(plan);
    const qint64 wanted = to - from + 1;
    last_ = Statement(plan, wanted);
    // Read whole at once (a few blocks at most): no server cursor, one exchange, and the
    // server free to share the work among its processes.
    Recordset rs = cn_.Execute(last_.sql, last_.params, CursorKind::Static);
    const int m = static_cast<int>(keys_.size());
    const int extra = (plan.offset > 0 && (dialect_ == Dialect::SqlServer || dialect_ == Dialect::Oracle)) ? 1 : 0;
    const int columns = rs.FieldCount() - m - extra;
    names_ = rs.FieldNames().mid(0, columns);
    QList<ValueRow> rows, keys;
    for (; !rs.Eof(); rs.MoveNext()) {
        ValueRow row = rs.Row();
        keys.append(row.mid(columns, m));
        row.resize(columns);
        rows.append(std::move(row));
    }
    if (plan.backwards) {
        std::reverse(rows.begin(), rows.end());
        std::reverse(keys.begin(), keys.end());
    } else if (rows.size() < wanted && (!rows.isEmpty() || from == 1)) {
        count_ = from - 1 + rows.size();  // the end of the result is among these rows
    }
    const int B = cache_.BlockRows();
    for (qsizetype i = 0; i < rows.size();) {
        const qint64 b = (from + i - 1) / B;
        CachedBlock blk;
        const qsizetype start = i;
        for (; i < rows.size() && (from + i - 1) / B == b; ++i) blk.rows.append(std::move(rows[i]));
        blk.firstKey = keys[start];
        blk.lastKey = keys[i - 1];
        got[b] = blk;
        cache_.Put(cache_.Generation(), b, std::move(blk));
    }
}

RowBlock PagedRows::Block(qint64 first, int count) {
    RowBlock out;
    out.generation = cache_.Generation();
    if (first < 1) {
        count -= static_cast<int>(1 - first);
        first = 1;
    }
    out.first = first;
    qint64 last = first + count - 1;
    if (count_ >= 0) last = std::min(last, count_);
    if (count <= 0 || last < first) return out;
    const int B = cache_.BlockRows();
    const qint64 b0 = (first - 1) / B, b1 = (last - 1) / B;
    std::map<qint64, CachedBlock> got;
    for (qint64 b = b0; b <= b1;) {
        if (const CachedBlock* held = cache_.Find(b)) {
            got[b] = *held;
            ++b;
            continue;
        }
        qint64 e = b;  // a run of blocks not held is read by one statement
        while (e + 1 <= b1 && !cache_.Find(e + 1)) ++e;
        qint64 to = (e + 1) * B;
        if (count_ >= 0) to = std::min(to, count_);
        Read(b * B + 1, to, got);
        b = e + 1;
    }
    for (qint64 pos = first; pos <= last; ++pos) {
        const auto it = got.find((pos - 1) / B);
        const qsizetype at = (pos - 1) % B;
        if (it == got.end() || at >= it->second.rows.size()) break;  // past the end of the result
        out.rows.append(it->second.rows[at]);
    }
    return out;
}

} // namespace db
