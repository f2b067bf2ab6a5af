/*
 * Builds and reads the per-computer work table that lists each insured party with its last
 * sending. RebuildSegCnx has to run first, since the list and period queries read only what it
 * wrote; ReadSegCnxRows then turns either query into grid rows, and a row's key leads back to its
 * party through SegCnxPartyOf and SegCnxPartyQuery. The mailbox id joined to the company number is
 * the key that ties all these steps together. For a limited user the ususegurado join is applied
 * both when the table is built and when it is read.
 */
#include "SegCnxLogic.h"

#include "Connection.h"
#include "NumberedError.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "WorkTables.h"

#include <QRegularExpression>

namespace endorsements {

using platform::Value;

namespace {

QString ErrorText(const platform::NumberedError& e) { return "Erro: " + QString::number(e.Number()) + ":" + e.Text(); }

// The limited user's parties: his ususegurado rows whose mailbox and company number make
// the row's key.
QString OwnPartiesJoin(DbKind kind, const QString& table) {
    // Begins with " and ", so it must follow a condition already in the WHERE. It compares the
    // joined text because the work table keeps the key only in that form.
    return " and " + ConcatText(kind, {"ug_segurado_cxpostal", "ug_segurado_cgc"}) + " = " + table + ".AV_CXPOSTALCGC";
}

} // namespace

SegCnxUser SegCnxUserOf(const QString& currentUser, const QString& restriction) {
    return {currentUser, restriction == "S" && currentUser != "BASE"};
}

// The quotes are part of the returned text, so it can be pasted into any statement. RebuildSegCnx
// relies on the closing quote being the last character.
QString SegCnxTable(const QString& computer) {
    return '"' + schema::PerComputerTableName(computer) + '"';
}

// Only composes the statements; RebuildSegCnx runs them.
SegCnxStatements SegCnxRebuildStatements(DbKind kind, const QString& table, const SegCnxUser& user) {
    SegCnxStatements s;
    s.drop = "DROP TABLE " + table;
    // Together with the GROUP BY this gives one row per key with its latest sending, even when the
    // ususegurado join repeats an endorsement.
    const QString select = "SELECT AVERBACAO.AV_CXPOSTALCGC , MAX(AVERBACAO.AV_DATA_ENVIO) AS DATA_ENVIO";
    QString from = " FROM AVERBACAO";
    if (user.limited) {
        from += ", ususegurado WHERE ug_usuario = ? AND ug_segurado_cxpostal = AVERBACAO.AV_CXPOSTAL AND "
                "ug_segurado_cgc = AVERBACAO.AV_CGC";
        // Added only with the join, so the parameters match the statement's placeholders: one for
        // a limited user, none otherwise.
        s.createParams << Value(user.name);
    }
    const QString group = " GROUP BY AVERBACAO.AV_CXPOSTALCGC";
    // Oracle and the file database know no SELECT ... INTO a new table.
    if (kind == DbKind::Oracle || kind == DbKind::Access) s.create = "CREATE TABLE " + table + " AS " + select + from + group;
    else s.create = select + " INTO " + table + from + group;
    const QString add = kind == DbKind::PostgreSql ? " ADD COLUMN " : " ADD ";
    for (const char* column : {"Fantasia", "CGC", "USUARIO"})
        s.addColumns << "ALTER TABLE " + table + add + column + " varchar(15)";
    return s;
}

// The order matters: the table must exist before its columns, the columns before the index and the
// rows, and the closing DELETE must come after the names are written.
QList<SegCnxMessage> RebuildSegCnx(db::Connection& cn, DbKind kind, const QString& table, const SegCnxUser& user) {
    QList<SegCnxMessage> messages;
    // Runs one step and turns its numbered error into a message, so later steps still run; any
    // other exception leaves the function.
    const auto step = [&](const std::function<void()>& run) {
        try {
            run();
        } catch (const platform::NumberedError& e) {
            messages.append({ErrorText(e), {}});
        }
    };
    const SegCnxStatements s = SegCnxRebuildStatements(kind, table, user);
    try {
        cn.ExecuteNonQuery(s.drop);
    } catch (const platform::NumberedError&) {
        // the table was not there
    }
    step([&] { cn.ExecuteNonQuery(s.create, s.createParams); });
    for (const QString& add : s.addColumns) step([&] { cn.ExecuteNonQuery(add); });
    // The key's rows are found by an index: two statements per party stay cheap.
    step([&] {
        // The suffix goes in before the closing quote: "TABSEGCNX_PC1" gives the index
        // "TABSEGCNX_PC1_K", with both names still quoted.
        cn.ExecuteNonQuery("CREATE INDEX " + QString(table).insert(table.size() - 1, "_K") + " ON " + table +
                           " (AV_CXPOSTALCGC)");
    });
    QList<QList<Value>> parties;
    step([&] {
        QString sql = "select sg_cxpostal, sg_cgc_averbacao, sg_fantasia, sg_cgc_seguradora from segurados";
        QList<Value> params;
        if (user.limited) {
            sql += ", ususegurado where ug_usuario = ? and ug_segurado_cxpostal = sg_cxpostal and "
                   "ug_segurado_cgc = sg_cgc_averbacao order by sg_fantasia";
            params << Value(user.name);
        }
        // The parties are gathered in memory first, so the recordset is closed before the same
        // connection starts writing.
        for (db::Recordset rs = cn.Execute(sql, params); !rs.Eof(); rs.MoveNext())
            parties.append({rs[0], rs[1], rs[2], rs[3]});
    });
    // Also shown when the read itself failed, then after that step's error message.
    if (parties.isEmpty()) messages.append({QString::fromUtf8("Nenhum registro encontrado."), {}});
    // One transaction for the rows: the same contents as a statement each, written at once.
    const bool inTransaction = [&] {
        try {
            cn.BeginTrans();
            return true;
        } catch (const platform::NumberedError&) {
            // Without a transaction the rows are still written, one statement at a time, and the
            // commit below is skipped.
            return false;
        }
    }();
    bool failed = false;
    for (const QList<Value>& p : parties) {
        const QString key = p[0].ToString() + p[1].ToString();
        // A null name is written as empty text, because a null Fantasia marks a row for the
        // closing DELETE.
        const Value fantasia(p[2].IsNull() ? QString() : p[2].ToString());
        const Value cgc(p[3].IsNull() ? QString() : p[3].ToString());
        try {
            const qint64 n = cn.ExecuteNonQuery("UPDATE " + table + " SET Fantasia = ?, CGC = ?, USUARIO = ? "
                                                "WHERE AV_CXPOSTALCGC = ?",
                                                {fantasia, cgc, Value(user.name), Value(key)});
            // No row updated means the party has no endorsements in the table. The row added has
            // no Data_Envio, which the period query accepts through its IS NULL test.
            if (n == 0)
                cn.ExecuteNonQuery("INSERT INTO " + table + " (AV_CXPOSTALCGC, Fantasia, CGC) VALUES (?, ?, ?)",
                                   {Value(key), fantasia, cgc});
        } catch (const platform::NumberedError& e) {
            messages.append({ErrorText(e), {}});
            failed = true;
            break;  // the table is missing or refuses: every further row would fail alike
        }
    }
    if (inTransaction) {
        try {
            // After a failure none of the rows written in the transaction stay.
            if (failed) cn.RollbackTrans();
            else cn.CommitTrans();
        } catch (const platform::NumberedError& e) {
            messages.append({ErrorText(e), {}});
        }
    }
    // Rows created from endorsements whose key matched no party still have a null name; this
    // removes them.
    step([&] { cn.ExecuteNonQuery("DELETE FROM " + table + " WHERE FANTASIA IS NULL"); });
    return messages;
}

SegCnxQuery SegCnxListQuery(DbKind kind, const QString& table, const SegCnxUser& user) {
    SegCnxQuery q;
    if (user.limited) {
        // Selecting only the work table's columns keeps those of ususegurado out of the result.
        q.sql = "SELECT " + table + ".* FROM " + table + ", ususegurado WHERE ug_usuario = ?" + OwnPartiesJoin(kind, table) +
                " ORDER BY Fantasia";
        q.params << Value(user.name);
    } else {
        q.sql = "SELECT * FROM " + table + " ORDER BY Fantasia";
    }
    return q;
}

SegCnxQuery SegCnxPeriodQuery(DbKind kind, const QString& table, const SegCnxUser& user, const QDate& from,
                              const QDate& to) {
    SegCnxQuery q;
    // The brackets keep the ORs together when the party condition is joined with AND. The null
    // test is needed because a comparison with null is never true. For 01/03 to 31/03, parties
    // last sent on 15/02, on 10/04 or never are listed; one last sent on 15/03 is not.
    const QString period = "(Data_Envio < ? OR Data_Envio > ? OR Data_Envio IS NULL)";
    if (user.limited) {
        q.sql = "SELECT " + table + ".* FROM " + table + ", ususegurado WHERE ug_usuario = ?" + OwnPartiesJoin(kind, table) +
                " AND " + period + " ORDER BY Fantasia";
        q.params << Value(user.name);
    } else {
        q.sql = "SELECT * FROM " + table + " WHERE " + period + " ORDER BY Fantasia";
    }
    // Parameters go by position, so the dates come after the user name that a limited query binds
    // first.
    q.params << Value(from) << Value(to);
    return q;
}

QList<SegCnxRow> ReadSegCnxRows(db::Connection& cn, const SegCnxQuery& query) {
    QList<SegCnxRow> rows;
    db::Recordset rs = cn.Execute(query.sql, query.params);
    // Holds the recordset by reference, so each call reads the row the loop stands on.
    const auto text = [&rs](const char* name) {
        try {
            const Value v = rs.Field(name);
            return v.IsNull() ? QString() : v.ToString();
        } catch (const platform::NumberedError&) {
            return QString();  // a cell that cannot be read stays empty
        }
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        SegCnxRow r;
        r.fantasia = text("Fantasia");
        r.cgc = text("CGC");
        try {
            const Value d = rs.Field("Data_Envio");
            // Qt's pattern needs "MM" for the month; "mm" would mean minutes.
            if (!d.IsNull() && !d.IsEmpty()) r.dataEnvio = d.ToDateTime().date().toString("dd/MM/yyyy");
        } catch (const platform::NumberedError&) {
        }
        r.key = text("AV_CXPOSTALCGC");
        rows << r;
    }
    return rows;
}

QString SegCnxFillQuestion(qint64 rows) {
    return "Esta consulta gerou " + QString::number(rows) + " documentos. A consulta pode demorar, continua?";
}

QString SegCnxSortQuestion(qint64 rows) {
    return QString::fromUtf8("Esta operação pode demorar pois a consulta gerou ") + QString::number(rows) +
           " documentos. Continua?";
}

bool ValidPeriodDate(const QString& text) {
    const QString t = text.trimmed();
    // Two-digit day and month are required, so "1/2/2024" is refused while surrounding spaces are
    // accepted.
    if (!QRegularExpression("^\\d{2}/\\d{2}/\\d{4}$").match(t).hasMatch()) return false;
    const int month = t.mid(3, 2).toInt();
    // The calendar check refuses what the pattern lets through, such as 30/02/2024.
    return month >= 1 && month <= 12 && QDate::fromString(t, "dd/MM/yyyy").isValid();
}

// Splits the key that RebuildSegCnx joins, which works only while mailbox ids have exactly 8
// characters: "ABCD123412345" gives "ABCD1234" and "12345". A shorter key becomes the mailbox
// alone, with an empty company number.
SegCnxParty SegCnxPartyOf(const QString& key) { return {key.left(8), key.mid(8).trimmed()}; }

SegCnxQuery SegCnxPartyQuery(const SegCnxParty& party) {
    return {"select * from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?",
            {Value(party.mailbox), Value(party.cgc)}};
}

} // namespace endorsements
