#include "PagedRows.h"

#include <algorithm>
#include <atomic>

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

// Filter generations are unique in the process: a count made for one row source is never
// taken by another.
quint64 NextFilterGeneration() {
    static std::atomic<quint64> next{1};
    return next++;
}

} // namespace

PagedRows::PagedRows(Connection& connection, RowQuery query, int blockRows, int cachedBlocks)
    : cn_(connection), query_(std::move(query)), dialect_(DialectOf(connection)),
      cache_(blockRows, cachedBlocks), filterGeneration_(NextFilterGeneration()) {
    Reorder(query_.order);
}

void PagedRows::Reorder(const QList<SortKey>& order) {
    query_.order = order;
    keys_ = order;
    for (const SortKey& k : query_.uniqueKey)
        if (std::none_of(keys_.begin(), keys_.end(), [&](const SortKey& o) { return Name(o) == Name(k); }))
            keys_.append(k);
    if (!query_.identityOf.isEmpty() && ByKeys()) {
        // The row's own identity, never null, after the key: a total order whatever the key holds.
        if (dialect_ == Dialect::PostgreSql) keys_.append({query_.identityOf + ".ctid", false, false});
        else if (dialect_ == Dialect::Sqlite) keys_.append({query_.identityOf + ".rowid", false, false});
    }
}

// PostgreSQL and the SQLite file read a block after a known row by a few statements, each
// a range of the order the server finds in its index (see Segments); the other servers
// by one statement with the whole condition.
bool PagedRows::Segmented() const {
    return ByKeys() && (dialect_ == Dialect::PostgreSql || dialect_ == Dialect::Sqlite);
}

void PagedRows::SetOrder(const QList<SortKey>& order) {
    Reorder(order);
    known_.clear();
    cache_.Reset();  // the same rows: the count stays
}

void PagedRows::SetFilter(const QString& where, const QList<Value>& params) {
    query_.where = where;
    query_.params = params;
    Refresh();
}

void PagedRows::Refresh() {
    count_ = -1;
    filterGeneration_ = NextFilterGeneration();
    known_.clear();
    cache_.Reset();
}

void PagedRows::Note(qint64 row, const ValueRow& key) {
    if (!Segmented() || row < 1 || key.size() != keys_.size()) return;
    const int B = cache_.BlockRows();
    const qint64 start = (row - 1) / B * B + 1;  // the first row of its block
    known_[row] = key;
    if (start == 1 || known_.count(start - 1)) return;
    // The keys of rows row - 1 back to start - 1 (start - 1 the anchor of the block).
    const qint64 want = row - start + 1;
    QList<ValueRow> keys;
    for (const Cond& range : Segments(key, true)) {
        const PagedStatement st = StatementWith(&range, Plan{true, {}, 0}, want - keys.size(), true);
        for (Recordset rs = cn_.Execute(st.sql, st.params, CursorKind::Static); !rs.Eof(); rs.MoveNext())
            keys.append(rs.Row().mid(0, keys_.size()));
        if (keys.size() >= want) break;
    }
    if (start > 1 && keys.size() == want) known_[start - 1] = keys.last();
    if (known_.size() > 8) known_.erase(known_.begin());
}

void PagedRows::SetCount(quint64 filterGeneration, qint64 count) {
    if (filterGeneration == filterGeneration_ && count >= 0) count_ = count;
}

PagedStatement PagedRows::CountStatement() const {
    return {"select count(*) from " + query_.from + WhereClause({}), query_.params};
}

QString PagedRows::WhereClause(const QString& extra) const {
    QStringList parts;
    if (!query_.where.trimmed().isEmpty()) parts << '(' + query_.where + ')';
    if (!extra.isEmpty()) parts << '(' + extra + ')';
    return parts.isEmpty() ? QString() : " where " + parts.join(" and ");
}

qint64 PagedRows::Count() {
    if (count_ >= 0) return count_;
    last_ = CountStatement();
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

// ---- Null-safe key conditions ----------------------------------------------------------
// Nulls sort as the servers sort them (their indexes hold them so): last on PostgreSQL in
// ascending order, first on the SQLite file; a descending key and a backward read turn
// that round. So a condition on a key column says "after" as the order does, nulls
// included: after a value come the greater values, then (where nulls sort high) the
// nulls; after a null only the values (where nulls sort low), or nothing.

namespace {
bool NoValue(const Value& v) { return v.IsNull() || v.IsEmpty(); }
} // namespace

// Key column i equal to the key's value, a null equal to a null.
QString PagedRows::Equal(int i, const ValueRow& key, QList<Value>& params) const {
    if (NoValue(key[i])) return keys_[i].expression + " is null";
    params << key[i];
    return keys_[i].expression + " = ?";
}

// The conditions on key column i alone whose rows come after the key's value, in the
// order they come.
QList<PagedRows::Cond> PagedRows::AfterTerms(int i, const ValueRow& key, bool backwards) const {
    const bool nullsHigh = dialect_ == Dialect::PostgreSql || dialect_ == Dialect::Oracle;
    const SortKey& k = keys_[i];
    const bool desc = k.descending != backwards;
    const bool nullsAfter = desc ? !nullsHigh : nullsHigh;
    QList<Cond> terms;
    if (!NoValue(key[i])) {
        terms.append({k.expression + (desc ? " < ?" : " > ?"), {key[i]}});
        if (k.nullable && nullsAfter) terms.append({k.expression + " is null", {}});
    } else if (!nullsAfter) {
        terms.append({k.expression + " is not null", {}});
    }
    return terms;
}

// The rows after the key's row, compared from key column `from` on (the columns before it
// taken as equal): one condition; false when no row can come after.
bool PagedRows::After(const ValueRow& key, bool backwards, int from, Cond& out) const {
    const int m = static_cast<int>(keys_.size());
    QStringList alternatives;
    QList<Value> params;
    for (const Cond& t : AfterTerms(from, key, backwards)) {
        alternatives << t.text;
        params += t.params;
    }
    Cond deeper;
    if (from + 1 < m && After(key, backwards, from + 1, deeper)) {
        const QString equal = Equal(from, key, params);
        alternatives << '(' + equal + " and " + deeper.text + ')';
        params += deeper.params;
    }
    if (alternatives.isEmpty()) return false;
    out.text = alternatives.size() == 1 ? alternatives[0] : '(' + alternatives.join(" or ") + ')';
    out.params = params;
    return true;
}

// The rows after the key's row as ranges that follow one another in the order, each the
// key columns before one column equal to the key's and that column after it (greater, or
// the nulls): a range the server finds in an index of the order's columns and walks from
// its start. The deepest range comes first. Past the order's own columns (where the
// rows are sorted by a column the user chose), the rows equal in those columns are one
// range with the rest of the key compared inside it; so are the rows equal in the unique
// key's first two columns.
QList<PagedRows::Cond> PagedRows::Segments(const ValueRow& key, bool backwards) const {
    const int m = static_cast<int>(keys_.size());
    // The columns with ranges of their own: the sort column the user chose, or else the
    // unique key's first two (a document's series and number leave a handful of rows
    // each); every range costs a statement, and the deeper keys' one range is small.
    const int levels = std::min<int>(m, query_.order.isEmpty() ? 2 : static_cast<int>(query_.order.size()));
    QList<Cond> out;
    const auto prefix = [&](int n, QList<Value>& params) {
        QStringList parts;
        for (int j = 0; j < n; ++j) parts << Equal(j, key, params);
        return parts;
    };
    // One range: the first n key columns equal to the key's, then the term after them.
    const auto append = [&](int n, const Cond& term) {
        Cond c;
        QStringList parts = prefix(n, c.params);
        parts << term.text;
        c.params += term.params;
        c.text = parts.join(" and ");
        out.append(c);
    };
    if (levels < m) {
        Cond deep;
        if (After(key, backwards, levels, deep)) append(levels, deep);
    }
    for (int i = levels - 1; i >= 0; --i)
        for (const Cond& t : AfterTerms(i, key, backwards)) append(i, t);
    return out;
}

PagedStatement PagedRows::CountBeforeStatement(const ValueRow& key) const {
    if (Segmented()) {
        // The rows before it range by range, each counted in the index: one statement.
        PagedStatement st;
        QStringList counts;
        for (const Cond& range : Segments(key, true)) {
            counts << "(select count(*) from " + query_.from + WhereClause(range.text) + ')';
            st.params += query_.params;
            st.params += range.params;
        }
        st.sql = "select " + (counts.isEmpty() ? QStringLiteral("0") : counts.join(" + "));
        return st;
    }
    Cond before;
    if (!After(key, true, 0, before)) before.text = "1 = 0";
    PagedStatement st{"select count(*) from " + query_.from + WhereClause(before.text), query_.params};
    st.params += before.params;
    return st;
}

PagedStatement PagedRows::SelectAfterStatement(const ValueRow& key, const QString& select,
                                               const QList<Value>& selectParams) const {
    Cond c;
    if (!key.isEmpty() && !After(key, false, 0, c)) c.text = "1 = 0";
    PagedStatement st{"select " + select + " from " + query_.from + WhereClause(c.text), selectParams};
    st.params += query_.params;
    st.params += c.params;
    return st;
}

PagedStatement PagedRows::FirstAfterStatement(const ValueRow& key, const QString& condition,
                                              const QList<Value>& params) const {
    Cond c;
    if (key.isEmpty()) c.text = condition;
    else if (After(key, false, 0, c)) c.text = '(' + c.text + ") and (" + condition + ')';
    else c.text = "1 = 0";
    c.params += params;
    if (dialect_ != Dialect::PostgreSql || !ByKeys()) return StatementWith(&c, Plan{}, 1, true);
    // The matches first, then the first of them in the order: the server reads the rows
    // once (a match may be rare, so walking the order's index and looking at each row
    // would cost more), and sorts only the matches. "offset 0" keeps the two apart.
    PagedStatement st;
    st.params = query_.params;
    st.params += c.params;
    QStringList raw, order, keys;
    for (int i = 0; i < keys_.size(); ++i) {
        raw << QStringLiteral("%1 as o__%2").arg(keys_[i].expression).arg(i + 1);
        order << QStringLiteral("o__%1").arg(i + 1) + (keys_[i].descending ? " desc" : "");
        keys << QStringLiteral("k__%1").arg(i + 1);
    }
    st.sql = "select " + keys.join(", ") + " from (select " + SelectList(true) + ", " + raw.join(", ") + " from " +
             query_.from + WhereClause(c.text) + " offset 0) q order by " + order.join(", ") + " limit 1";
    return st;
}

PagedStatement PagedRows::Statement(const Plan& plan, qint64 rows, bool keysOnly) const {
    return StatementWith(nullptr, plan, rows, keysOnly);
}

// As Statement, with `cond` (when given) in place of the plan's key condition.
PagedStatement PagedRows::StatementWith(const Cond* cond, const Plan& plan, qint64 rows, bool keysOnly) const {
    PagedStatement st;
    st.params = query_.params;
    QString extra;
    if (cond) {
        extra = cond->text;
        st.params += cond->params;
    } else if (!plan.anchor.isEmpty()) {
        extra = KeyCondition(plan.anchor, plan.backwards, st.params);
    }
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

// The cheapest start for the rows from..to: the rows the server skips count. Read by
// ranges (Segmented), a held block is a start only for the rows just after or before it;
// a block farther away is reached by position, from the first or the last row.
PagedRows::Plan PagedRows::Choose(qint64 from, qint64 to) {
    Plan best;
    best.offset = from - 1;  // from the first row, by position
    if (!ByKeys()) return best;
    const int B = cache_.BlockRows();
    const bool segmented = Segmented();
    const auto consider = [&](bool backwards, const ValueRow& anchor, qint64 skip) {
        if (segmented && !anchor.isEmpty() && skip > B) return;
        if (skip < best.offset) best = {backwards, anchor, skip};
    };
    for (const auto& [row, key] : known_) {
        if (row < from) consider(false, key, from - row - 1);
        if (row > to) consider(true, key, row - to - 1);
    }
    for (const auto& [b, blk] : cache_.Held()) {
        if (blk.rows.isEmpty()) continue;
        const qint64 first = b * B + 1, last = b * B + blk.rows.size();
        if (last < from && (segmented || !HasNull(blk.lastKey))) consider(false, blk.lastKey, from - last - 1);
        if (first > to && (segmented || !HasNull(blk.firstKey))) consider(true, blk.firstKey, first - to - 1);
    }
    if (best.offset > 2 * B) {
        const qint64 n = Count();
        if (to <= n) consider(true, {}, n - to);
    }
    return best;
}

// A start far from every known row: the skipped rows are walked by their keys alone (the
// server reads the narrowest index that serves the order, and no skipped row is built
// whole), up to the last rows before the block; the nearest of them becomes the anchor
// (read by ranges, any; otherwise the nearest whose key holds no null), so the block
// itself is read by key with little or no offset. The plan stays as it was when those
// rows are not all there (the result shrank).
PagedRows::Plan PagedRows::Seek(const Plan& plan) {
    const qint64 near = std::min<qint64>(plan.offset, 16);
    const Plan walk{plan.backwards, plan.anchor, plan.offset - near};
    seek_ = Statement(walk, near, true);
    Recordset rs = cn_.Execute(seek_.sql, seek_.params, CursorKind::Static);
    const int m = static_cast<int>(keys_.size());
    QList<ValueRow> keys;
    for (; !rs.Eof(); rs.MoveNext()) keys.append(rs.Row().mid(0, m));
    if (keys.size() < near || keys.isEmpty()) return plan;
    for (qsizetype j = keys.size() - 1; j >= 0; --j)
        if (Segmented() || !HasNull(keys[j])) return {plan.backwards, keys[j], near - 1 - j};
    return plan;
}

// The rows the plan starts at (its skipped rows left out), `wanted` of them at most, and
// their keys, in the plan's direction.
void PagedRows::Fetch(const Plan& plan, qint64 wanted, QList<ValueRow>& rows, QList<ValueRow>& keys) {
    const int m = static_cast<int>(keys_.size());
    int columns = 0;
    // Read whole at once (a few blocks at most): no server cursor, one exchange, and the
    // server free to share the work among its processes.
    const auto take = [&](const PagedStatement& st, int extra, qint64 skip) {
        Recordset rs = cn_.Execute(st.sql, st.params, CursorKind::Static);
        columns = rs.FieldCount() - m - extra;
        names_ = rs.FieldNames().mid(0, columns);
        for (; !rs.Eof(); rs.MoveNext()) {
            if (skip > 0) {
                --skip;
                continue;
            }
            ValueRow row = rs.Row();
            keys.append(row.mid(columns, m));
            row.resize(columns);
            rows.append(std::move(row));
        }
        return skip;
    };
    if (Segmented() && !plan.anchor.isEmpty()) {
        // Range after range, each asked for the rows still missing, the skipped ones first.
        qint64 skip = plan.offset;
        for (const Cond& range : Segments(plan.anchor, plan.backwards)) {
            last_ = StatementWith(&range, Plan{plan.backwards, {}, 0}, skip + wanted - rows.size(), false);
            skip = take(last_, 0, skip);
            if (rows.size() >= wanted) break;
        }
    } else {
        last_ = Statement(plan, wanted);
        const int extra = (plan.offset > 0 && (dialect_ == Dialect::SqlServer || dialect_ == Dialect::Oracle)) ? 1 : 0;
        take(last_, extra, 0);
    }
}

CachedBlock PagedRows::RowsAfter(const ValueRow& key, int count) {
    CachedBlock out;
    if (count <= 0 || !ByKeys() || (!key.isEmpty() && !Segmented() && HasNull(key))) return out;
    Fetch(Plan{false, key, 0}, count, out.rows, out.rowKeys);
    if (!out.rowKeys.isEmpty()) {
        out.firstKey = out.rowKeys.first();
        out.lastKey = out.rowKeys.last();
    }
    return out;
}

void PagedRows::Read(qint64 from, qint64 to, std::map<qint64, CachedBlock>& got) {
    const int B = cache_.BlockRows();
    Plan plan = Choose(from, to);
    seek_ = {};
    if (ByKeys() && plan.offset > (Segmented() ? B : 2 * B)) plan = Seek(plan);
    const qint64 wanted = to - from + 1;
    QList<ValueRow> rows, keys;
    Fetch(plan, wanted, rows, keys);
    if (plan.backwards) {
        std::reverse(rows.begin(), rows.end());
        std::reverse(keys.begin(), keys.end());
    } else if (rows.size() < wanted && (!rows.isEmpty() || from == 1)) {
        count_ = from - 1 + rows.size();  // the end of the result is among these rows
    }
    for (qsizetype i = 0; i < rows.size();) {
        const qint64 b = (from + i - 1) / B;
        CachedBlock blk;
        const qsizetype start = i;
        for (; i < rows.size() && (from + i - 1) / B == b; ++i) blk.rows.append(std::move(rows[i]));
        blk.firstKey = keys[start];
        blk.lastKey = keys[i - 1];
        blk.rowKeys = keys.mid(start, i - start);
        got[b] = blk;
        cache_.Put(cache_.Generation(), b, std::move(blk));
    }
}

std::optional<CachedBlock> PagedRows::HeldBlock(qint64 block) const {
    const auto it = cache_.Held().find(block);
    if (it == cache_.Held().end()) return std::nullopt;
    return it->second;
}

void PagedRows::Seed(qint64 block, const CachedBlock& rows) { cache_.Put(cache_.Generation(), block, rows); }

bool PagedRows::Adopt(quint64 generation, qint64 block, const CachedBlock& rows) {
    if (generation != cache_.Generation() || rows.rows.isEmpty() || cache_.Held().count(block)) return false;
    return cache_.Put(generation, block, rows);
}

ValueRow PagedRows::KeyOf(qint64 row) {
    if (row < 1 || Block(row, 1).rows.isEmpty()) return {};
    const int B = cache_.BlockRows();
    const CachedBlock* held = cache_.Find((row - 1) / B);
    const qsizetype at = (row - 1) % B;
    return held && at < held->rowKeys.size() ? held->rowKeys[at] : ValueRow{};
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
