#include "NationalImport.h"

#include "Database.h"
#include "DbError.h"
#include "Globals.h"
#include "SchedulerState.h"
#include "SchemaColumns.h"
#include "Statements.h"

#include <QHash>
#include <QSet>

namespace {

using platform::Value;

const QStringList& KeyColumns() {
    static const QStringList k = {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_data_emissao", "av_filial",
                                  "av_tipo_docto"};
    return k;
}

// The columns a cancellation rewrites from the received row.
const QStringList& CancellationColumns() {
    static const QStringList c = {"av_data_can_sefaz", "av_hora_can_sefaz", "av_data_can_kvl", "av_hora_can_kvl",
                                  "av_prot_can_sefaz", "av_tipo_movto", "av_valor", "av_ddr_valor_alterado"};
    return c;
}

bool IsSqlServer(DbKind kind) {
    return kind == DbKind::SqlServer || kind == DbKind::SqlServer2005 || kind == DbKind::SqlServer2008;
}

// The document key of rows a and b. On Oracle an empty series is null, so it is matched
// null-safe there.
QString KeyMatch(DbKind kind, const QString& a, const QString& b) {
    QStringList parts;
    for (const QString& c : KeyColumns()) {
        if (c == QLatin1String("av_serie") && kind == DbKind::Oracle)
            parts << QStringLiteral("(%1.%3 = %2.%3 or (%1.%3 is null and %2.%3 is null))").arg(a, b, c);
        else
            parts << QStringLiteral("%1.%3 = %2.%3").arg(a, b, c);
    }
    return parts.join(QStringLiteral(" and "));
}

QString Same(const QString& a, const QString& b, const QString& c) {
    return QStringLiteral("(%1.%3 = %2.%3 or (%1.%3 is null and %2.%3 is null))").arg(a, b, c);
}
QString Differs(const QString& a, const QString& b, const QString& c) {
    return QStringLiteral("(%1.%3 <> %2.%3 or (%1.%3 is null and %2.%3 is not null) or (%1.%3 is not null and %2.%3 is null))")
        .arg(a, b, c);
}

QString Prefixed(const QString& prefix, const QStringList& columns) {
    QStringList p;
    for (const QString& c : columns) p << prefix + c;
    return p.join(QStringLiteral(", "));
}

QString TypeOf(DbKind kind, const QString& column) {
    for (const schema::Column& c : schema::AverbacaoAllColumns())
        if (c.name == column) return c.type.For(kind);
    return {};
}

// One value as a piece of a key: dates by their day number (formatting them costs).
QString KeyPiece(const Value& v) {
    if (v.IsNull()) return QStringLiteral("\x1e");
    if (v.IsDate()) return QString::number(v.ToDateTime().date().toJulianDay());
    return v.ToString();
}

QString KeyText(const QList<Value>& row) {
    static const QList<int> at = [] {
        QList<int> a;
        for (const QString& c : KeyColumns()) a << DocumentColumn(c);
        return a;
    }();
    QString t;
    for (int i : at) t += KeyPiece(row[i]) + QChar(0x1f);
    return t;
}

QString VersionText(const QList<Value>& row, const QString& key) {
    static const QList<int> at = {DocumentColumn(QStringLiteral("av_valor")), DocumentColumn(QStringLiteral("av_origem")),
                                  DocumentColumn(QStringLiteral("av_destino"))};
    QString t = key;
    for (int i : at) t += KeyPiece(row[i]) + QChar(0x1f);
    return t;
}

bool Cancels(const QList<Value>& row) { return !row[DocumentColumn(QStringLiteral("av_data_can_kvl"))].IsNull(); }

// The planner's figures for the document key of averbacao, taken again when the table grew
// much since they were last taken (a party's first files, a fresh installation). With the
// figures of a much smaller table both the document key and the party's index look like
// one row a probe, and a staged row's lookup may go through the party's index, reading
// every stored document of the party for each row of the file: a file sent again then
// costs many times its first import. The growth is the live rows against those the last
// ANALYZE (or VACUUM) counted (reltuples): the table's count of changes is no measure, as
// an ANALYZE of chosen columns, this one, leaves it as it was, and it would then call for
// the figures again at every later file. Only the key's columns are sampled; a role that
// does not own the table is only warned, and changes nothing.
void RefreshStoredKeyFigures() {
    db::Recordset rs = QueryMain(QStringLiteral("select s.n_live_tup, cast(greatest(c.reltuples, 0) as bigint) from pg_class c "
                                                "join pg_stat_user_tables s on s.relid = c.oid where c.oid = 'averbacao'::regclass"));
    if (rs.Eof()) return;
    const qint64 live = rs[0].ToInt64(), counted = rs[1].ToInt64();
    rs.Close();
    const qint64 grown = live - counted;
    if (grown < 1000 || grown * 5 < live) return;
    RunMain(QStringLiteral("analyze averbacao (") + KeyColumns().join(", ") + ')');
}

} // namespace

QString StagingTable(DbKind kind) {
    return IsSqlServer(kind) ? QStringLiteral("#averba_importacao") : QStringLiteral("averba_importacao");
}

QStringList StagingTableStatements(DbKind kind) {
    QStringList columns;
    for (const QString& c : DocumentColumns()) columns << c + ' ' + TypeOf(kind, c);
    columns << QStringLiteral("imp_seq ") + (kind == DbKind::PostgreSql ? QStringLiteral("integer") : QStringLiteral("int"))
            << QStringLiteral("imp_papel varchar(1)") << QStringLiteral("imp_canc varchar(1)");
    const QString body = '(' + columns.join(QStringLiteral(", ")) + ')';
    const QString name = StagingTable(kind);
    switch (kind) {
    case DbKind::PostgreSql:
        return {QStringLiteral("create temporary table if not exists ") + name + ' ' + body + QStringLiteral(" on commit delete rows")};
    case DbKind::Access: return {QStringLiteral("create temp table if not exists ") + name + ' ' + body};
    case DbKind::Oracle:
        return {QStringLiteral("select count(*) from user_tables where table_name = 'AVERBA_IMPORTACAO'"),
                QStringLiteral("create global temporary table ") + name + ' ' + body + QStringLiteral(" on commit delete rows")};
    default:
        return {QStringLiteral("if object_id('tempdb..") + name + QStringLiteral("') is null create table ") + name + ' ' + body};
    }
}

QStringList NationalSetStatements(DbKind kind) {
    const QString stg = StagingTable(kind);
    const QString now = SqlNowFunction();
    const QString audit = QStringLiteral("av_status, av_usu_inc, av_data_inc, av_usu_ult_atz, av_data_ult_atz");
    const QString auditValues = QStringLiteral("'N', 'SCHEDULER', ") + now + QStringLiteral(", 'SCHEDULER', ") + now;
    const QString columns = DocumentColumns().join(QStringLiteral(", "));
    QStringList s;
    // The keys not stored yet: their first occurrence is new. The stored row is looked up
    // by a counted subquery per staged row, which the document key serves; as a join the
    // planner may scan the whole table once per file instead.
    s << QStringLiteral("update ") + stg + QStringLiteral(" set imp_papel = 'N' where imp_papel = 'F' and "
                                                         "(select count(*) from averbacao a where ") +
             KeyMatch(kind, "a", stg) + QStringLiteral(") = 0");
    s << QStringLiteral("insert into averbacao (") + columns + ", " + audit + QStringLiteral(") select ") + columns + ", " +
             auditValues + QStringLiteral(" from ") + stg + QStringLiteral(" where imp_papel = 'N'");
    // Repeats with another value, origin or destination, once per version.
    s << QStringLiteral("insert into averbacao2 (") + columns + ", " + audit + QStringLiteral(") select ") +
             Prefixed("s.", DocumentColumns()) + ", " + auditValues + QStringLiteral(" from ") + stg +
             QStringLiteral(" s where s.imp_papel in ('F', 'R') and s.av_data_can_kvl is null and "
                            "(select count(*) from averbacao a where ") +
             KeyMatch(kind, "a", "s") + " and (" + Differs("a", "s", "av_valor") + " or " + Differs("a", "s", "av_origem") +
             " or " + Differs("a", "s", "av_destino") +
             QStringLiteral(")) > 0 and not exists (select 1 from averbacao2 b where b.av_serie = s.av_serie and b.av_filial = s.av_filial "
                            "and b.av_cxpostal = s.av_cxpostal and b.av_cgc = s.av_cgc and b.av_numero = s.av_numero and ") +
             Same("b", "s", "av_valor") + QStringLiteral(" and b.av_data_emissao = s.av_data_emissao and ") +
             Same("b", "s", "av_origem") + " and " + Same("b", "s", "av_destino") + ')';
    // Cancellations over the stored rows.
    const QString pick = QStringLiteral(" from ") + stg + QStringLiteral(" s where s.imp_canc = 'S' and s.imp_papel <> 'N' and ") +
                         KeyMatch(kind, "averbacao", "s");
    QStringList sets;
    for (const QString& c : CancellationColumns()) sets << c + QStringLiteral(" = (select s.") + c + pick + ')';
    sets << QStringLiteral("av_status_can = 'N'") << QStringLiteral("av_usu_ult_atz = 'SCHEDULER'")
         << QStringLiteral("av_data_ult_atz = ") + now;
    s << QStringLiteral("update averbacao set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where exists (select 1") +
             pick + ')';
    s << QStringLiteral("delete from ") + stg;
    return s;
}

bool PrepareNationalFile(const QList<avfile::Record>& records, const EndorsementFileContext& file,
                         QList<StagedDocument>* rows, QList<QPair<QString, QString>>* parties,
                         QList<avfile::Refusal>* refusals) {
    rows->clear();
    parties->clear();
    const avfile::Record* header = nullptr;
    const avfile::Record* first = nullptr;
    for (const avfile::Record& r : records) {
        if (r.type == QLatin1String("01")) {
            header = &r;
            if (!first) first = &r;
            const QString cgc = HeaderCompanyNumber(r);
            if (cgc.isEmpty()) {
                refusals->append({r.line, r.type, QStringLiteral("sg_cgc_averbacao"), {}, QStringLiteral("campo obrigatório sem valor")});
                continue;
            }
            const QPair<QString, QString> party{cgc, r.Get(QStringLiteral("sg_fantasia")).ToString().trimmed()};
            if (!parties->contains(party)) parties->append(party);
            continue;
        }
        if (r.type != QLatin1String("02") || !header) continue;
        StagedDocument d;
        d.line = r.line;
        avfile::Refusal why;
        if (!NormaliseDocument(r, *header, *first, file, &d.values, &why)) {
            refusals->append(why);
            if (why.line == 0) return false;  // the file itself (no sender)
            continue;
        }
        rows->append(std::move(d));
    }
    return refusals->isEmpty();
}

NationalCounts StoreNationalRows(const QList<StagedDocument>& rows) {
    const DbKind kind = CurrentDbKind();
    NationalCounts counts;
    counts.documents = rows.size();
    // Classify in the file's order: first occurrences, later versions, the last
    // cancellation of each key; plain repeats of the file are not staged.
    QHash<QString, qsizetype> firstOf;
    QHash<QString, qsizetype> lastCancellation;
    QSet<QString> versions;
    QList<qsizetype> staged;
    QList<char> role;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QList<Value>& v = rows[i].values;
        const QString key = KeyText(v);
        if (Cancels(v)) lastCancellation.insert(key, i);
        if (!firstOf.contains(key)) {
            firstOf.insert(key, i);
            versions.insert(VersionText(v, key));
            staged << i;
            role << 'F';
            continue;
        }
        if (Cancels(v)) continue;  // staged below when it is the key's last
        const QString version = VersionText(v, key);
        if (versions.contains(version)) continue;
        versions.insert(version);
        staged << i;
        role << 'R';
    }
    QSet<qsizetype> cancelling;
    for (auto it = lastCancellation.cbegin(); it != lastCancellation.cend(); ++it) {
        cancelling.insert(it.value());
        if (firstOf.value(it.key()) != it.value()) {
            staged << it.value();
            role << 'R';
        }
    }
    QStringList columns = DocumentColumns();
    columns << QStringLiteral("imp_seq") << QStringLiteral("imp_papel") << QStringLiteral("imp_canc");
    qsizetype next = 0;
    LastSqlText = QStringLiteral("copy ") + StagingTable(kind);
    try {
        MainConnection.WriteRows(StagingTable(kind), columns, [&](QList<Value>& row) {
            if (next >= staged.size()) return false;
            const qsizetype i = staged[next];
            row = rows[i].values;
            row << Value(static_cast<qint64>(next)) << Value(QString(QChar(role[next])))
                << Value(cancelling.contains(i) ? QStringLiteral("S") : QStringLiteral("N"));
            ++next;
            return true;
        });
    } catch (const db::RowError& e) {
        const qint64 at = e.Row() >= 0 && e.Row() < staged.size() ? staged[e.Row()] : -1;
        throw db::RowError(e, at);
    }
    // The planner's figures for the staged rows, on the columns the statements join on,
    // so that a file's keys are probed through the document key rather than by a scan.
    if (kind == DbKind::PostgreSql) {
        RunMain(QStringLiteral("analyze ") + StagingTable(kind) + " (" + KeyColumns().join(", ") +
                QStringLiteral(", imp_papel, imp_canc, av_data_can_kvl)"));
        RefreshStoredKeyFigures();
    }
    const QStringList statements = NationalSetStatements(kind);
    counts.inserted = RunMain(statements[0]);
    RunMain(statements[1]);
    // When every staged row was a new first occurrence, nothing is left to compare.
    const qsizetype firsts = role.count('F');
    const bool repeats = counts.inserted != firsts || role.size() > firsts;
    if (repeats) counts.versions = RunMain(statements[2]);
    if (repeats && !cancelling.isEmpty()) counts.cancellations = RunMain(statements[3]);
    RunMain(statements[4]);
    counts.repeats = counts.documents - counts.inserted - counts.versions - counts.cancellations;
    if (counts.repeats < 0) counts.repeats = 0;
    return counts;
}
