// The bulk write of the backends without a copy protocol of their own: INSERTs of many
// rows with bound parameters (one row each on the SQLite file and on Oracle).

#include "Backend.h"

#include <vector>

namespace db::detail {

namespace {

// How a server names a savepoint: set, undone, let go (empty when it has no such step).
struct SavepointSql {
    QString set, undo, release;
};

// Goes by a part of the server's name, in any letter case; a name matching neither test gets the
// last form. An empty release tells WriteRowsInBatches to skip that step.
SavepointSql SavepointsOf(const Session& s) {
    const QString dbms = s.DbmsName();
    if (dbms.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive))
        return {"SAVE TRANSACTION mervan_bulk", "ROLLBACK TRANSACTION mervan_bulk", QString()};
    if (dbms.contains(QLatin1String("Oracle"), Qt::CaseInsensitive))
        return {"SAVEPOINT mervan_bulk", "ROLLBACK TO SAVEPOINT mervan_bulk", QString()};
    return {"SAVEPOINT mervan_bulk", "ROLLBACK TO SAVEPOINT mervan_bulk", "RELEASE SAVEPOINT mervan_bulk"};
}

} // namespace

// The division limits the values bound in one statement: 30 columns give 2000 / 30 = 66 rows on
// SQL Server, while 65535 / 30 = 2184 is cut to 1000. With more columns than the limit the
// quotient is 0 and is raised to 1.
int RowsPerStatement(const Session& s, qsizetype columns) {
    const qsizetype cols = qMax<qsizetype>(1, columns);
    if (s.Kind() == Backend::Sqlite) return 1;
    const QString dbms = s.DbmsName();
    if (dbms.contains(QLatin1String("Oracle"), Qt::CaseInsensitive)) return 1;
    if (dbms.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive))
        return static_cast<int>(qBound<qsizetype>(qsizetype(1), 2000 / cols, qsizetype(1000)));
    return static_cast<int>(qBound<qsizetype>(qsizetype(1), 65535 / cols, qsizetype(1000)));
}

// Only ASCII letters, digits and underscores, with no digit first, count as plain. A dot does not,
// so a.b becomes one quoted name, not a schema and a table.
QString BulkName(const QString& name) {
    bool plain = !name.isEmpty() && !name[0].isDigit();
    for (QChar c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) plain = false;
    if (plain) return name;
    QString n = name;
    n.replace('"', QStringLiteral("\"\""));
    return '"' + n + '"';
}

qint64 Session::WriteRows(const QString& table, const QStringList& columns, const RowFeed& next,
                          bool inTransaction, int commandTimeout) {
    return WriteRowsByInsert(*this, table, columns, next, inTransaction, commandTimeout,
                             RowsPerStatement(*this, columns.size()));
}

// The writer refers to the session, which must outlive it, and copies the rest. The text of a full
// statement is built once: 250 rows at 100 a statement run it twice, then a text built for the
// last 50.
BatchWriter InsertBatchWriter(Session& session, const QString& table, const QStringList& columns,
                              int commandTimeout, int rowsPerStatement) {
    QStringList names;
    for (const QString& c : columns) names << BulkName(c);
    const QString head = "INSERT INTO " + BulkName(table) + " (" + names.join(", ") + ") VALUES ";
    QString marks = QStringLiteral("(");
    for (qsizetype c = 0; c < columns.size(); ++c) marks += c ? QStringLiteral(", ?") : QStringLiteral("?");
    marks += ')';
    const auto insertOf = [head, marks](qsizetype rows) {
        QString sql = head;
        sql.reserve(head.size() + rows * (marks.size() + 2));
        for (qsizetype r = 0; r < rows; ++r) {
            if (r) sql += QStringLiteral(", ");
            sql += marks;
        }
        return sql;
    };
    // At least 1: the writer's loop advances by this and would never end at 0.
    const qsizetype per = qMax(1, rowsPerStatement);
    const qsizetype cols = columns.size();
    return [&session, insertOf, full = insertOf(per), per, cols, commandTimeout](
               const std::vector<QList<platform::Value>>& batch) {
        QList<platform::Value> params;
        for (size_t from = 0; from < batch.size(); from += size_t(per)) {
            const size_t to = qMin(batch.size(), from + size_t(per));
            params.clear();
            params.reserve(qsizetype(to - from) * cols);
            // Values follow the order of the marks, row by row. Short rows are filled with nulls
            // and values past the last column dropped, so values and marks stay equal in number.
            for (size_t r = from; r < to; ++r)
                for (qsizetype c = 0; c < cols; ++c)
                    params.append(c < batch[r].size() ? batch[r][c] : platform::Value::Null());
            session.ExecuteWhole(to - from == size_t(per) ? full : insertOf(qsizetype(to - from)), params,
                                 commandTimeout);
        }
    };
}

qint64 WriteRowsByInsert(Session& session, const QString& table, const QStringList& columns,
                         const RowFeed& next, bool inTransaction, int commandTimeout, int rowsPerStatement) {
    // Batch and statement get the same size, so each batch is one INSERT. Were it several, rows
    // already in before the refusal could clash with their own retry, and the wrong row would be
    // named.
    return WriteRowsInBatches(session, table, columns, next, inTransaction, commandTimeout, rowsPerStatement,
                              InsertBatchWriter(session, table, columns, commandTimeout, rowsPerStatement));
}

qint64 WriteRowsInBatches(Session& session, const QString& table, const QStringList& columns, const RowFeed& next,
                          bool inTransaction, int commandTimeout, int rowsPerBatch, const BatchWriter& write) {
    QStringList names;
    for (const QString& c : columns) names << BulkName(c);
    QString single = "INSERT INTO " + BulkName(table) + " (" + names.join(", ") + ") VALUES (";
    for (qsizetype c = 0; c < columns.size(); ++c) single += c ? QStringLiteral(", ?") : QStringLiteral("?");
    single += ')';
    const SavepointSql sp = SavepointsOf(session);

    // Stands before the try: if this step fails there is nothing to undo.
    if (inTransaction) session.ExecuteWhole(sp.set, {}, commandTimeout);
    else session.Begin();
    qint64 written = 0;
    std::vector<QList<platform::Value>> batch;
    batch.reserve(static_cast<size_t>(rowsPerBatch));
    const auto flush = [&] {
        try {
            write(batch);
        } catch (const Error& e) {
            // A lone row needs no search; written is the index, from 0, of the batch's first row.
            if (batch.size() == 1) throw RowError(e, written);
            // The server refused the statement: the row it refused is the first that
            // fails alone (all of it is undone with the rest below).
            QList<platform::Value> one;
            // The search relies on the transaction still taking statements after a refused one;
            // otherwise the first row would get the blame.
            for (size_t i = 0; i < batch.size(); ++i) {
                one.clear();
                for (qsizetype c = 0; c < columns.size(); ++c)
                    one.append(c < batch[i].size() ? batch[i][c] : platform::Value::Null());
                try {
                    session.ExecuteWhole(single, one, commandTimeout);
                } catch (const Error& rowError) {
                    // With 2000 rows written and the batch's row 37 refused, the index is 2037.
                    throw RowError(rowError, written + qint64(i));
                }
            }
            // Each row passed alone, so no single one is to blame: -1 stands for that, and the
            // call still fails.
            throw RowError(e, -1);
        }
        written += qint64(batch.size());
        batch.clear();
    };
    try {
        QList<platform::Value> row;
        while (next(row)) {
            // The feed gets the same list each time, still holding the previous row, so it must
            // replace the contents, not append.
            batch.push_back(row);
            if (batch.size() == size_t(rowsPerBatch)) flush();
        }
        if (!batch.empty()) flush();
    } catch (...) {
        // Also reached when the feed itself throws. An Error from the undoing is dropped so that
        // the caller sees the first one.
        try {
            if (inTransaction) {
                session.ExecuteWhole(sp.undo, {}, commandTimeout);
                // Undoing to a savepoint leaves it set, hence the release as well.
                if (!sp.release.isEmpty()) session.ExecuteWhole(sp.release, {}, commandTimeout);
            } else {
                session.Rollback();
            }
        } catch (const Error&) {}
        throw;
    }
    // Inside the caller's transaction this only lets the savepoint go; the rows last only if the
    // caller commits.
    if (!inTransaction) session.Commit();
    else if (!sp.release.isEmpty()) session.ExecuteWhole(sp.release, {}, commandTimeout);
    return written;
}

} // namespace db::detail
