/*
 * Claims the documents of a pass, opens the selection of their rows and marks them exported.
 * MontaSelectDados comes first: it builds filter_, claims by setting status "T" after journalling
 * each document, and opens rows_. On PostgreSQL the claim runs on a side connection while the rows
 * are already read, and FinishClaim has to join it before own_ can be used; otherwise it is
 * committed before the selection opens. The marking methods come last and rely on args_, filter_,
 * ownCount_ and the journal's path left by the claim.
 */
#include "EndorsementSelection.h"

#include "AppError.h"
#include "CnvConfig.h"
#include "CnvState.h"
#include "ExportLog.h"
#include "SideConnection.h"
#include "ValueStream.h"

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace cnvdoc {

using platform::Value;

namespace {

// A document's key columns hashed (FNV-1a over each value's kind and content): a selected
// row is the pass's own when its hash is one of the claimed ones.
quint64 KeyHash(const Value* const* values, int n) {
    // The start value and the multiplier below are those of 64-bit FNV-1a. Claim and selection
    // must hash the same seven columns in the same order, or a row is not recognised as the pass's
    // own.
    quint64 h = 14695981039346656037ULL;
    auto mix = [&](const void* data, qsizetype size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (qsizetype i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
    };
    for (int i = 0; i < n; ++i) {
        const Value& v = *values[i];
        const auto kind = static_cast<unsigned char>(v.IsEmpty() ? Value::Kind::Null : v.kind());
        mix(&kind, 1);
        if (v.IsNull() || v.IsEmpty()) continue;
        if (v.IsDate()) {
            const qint64 ms = v.ToDateTime().toMSecsSinceEpoch();
            mix(&ms, sizeof ms);
        } else {
            const QString t = v.ToString();
            mix(t.constData(), t.size() * qsizetype(sizeof(QChar)));
        }
        mix("\x1f", 1);
    }
    return h;
}

// The separator keeps neighbours apart: "12" and "3" differ from "1" and "23", which would both
// read "123" without it. The text serves to match rows the database returns with the DocumentKeys
// at hand.
QString KeyText(const Value& cxpostal, const Value& cgc, const Value& serie, const Value& numero, const Value& filial) {
    return QStringList{cxpostal.ToString(), cgc.ToString(), serie.ToString(), numero.ToString(), filial.ToString()}
        .join(QChar(0x1f));
}

QString ValueForLog(const Value& v) {
    if (v.IsNull() || v.IsEmpty()) return QStringLiteral("NULL");
    if (v.IsNumber()) return v.ToString();
    if (v.IsDate()) return db::Connection::Quote(v.ToString());
    return db::Connection::Quote(v.ToString());
}

} // namespace

SqlCondition KeyCondition(const QList<std::pair<QString, Value>>& columns) {
    SqlCondition c;
    for (const auto& [column, value] : columns) {
        if (!c.sql.isEmpty()) c.sql += " AND ";
        // In SQL "= NULL" is never true, so a null is asked for with IS NULL and takes no
        // parameter. For a null av_serie and av_numero 5 the result is "av_serie IS NULL AND
        // av_numero = ?" with one parameter.
        if (value.IsNull() || value.IsEmpty()) {
            c.sql += column + " IS NULL";
        } else {
            c.sql += column + " = ?";
            c.params << value;
        }
    }
    return c;
}

QString StatementForLog(const QString& sql, const QList<Value>& params) {
    QString out;
    int next = 0;
    // A doubled quote inside a text flips this twice and so changes nothing. A question mark
    // within quotes is copied as it stands, and so is one for which no parameter is left.
    bool inQuote = false;
    for (QChar ch : sql) {
        if (ch == '\'') inQuote = !inQuote;
        if (ch == '?' && !inQuote && next < params.size()) out += ValueForLog(params[next++]);
        else out += ch;
    }
    return out;
}

// What the run's thread and the claim's own connection tell each other.
struct EndorsementSelection::ClaimInFlight {
    std::mutex mutex;
    std::condition_variable changed;
    bool locked = false;     // the claim holds the table's lock
    bool opened = false;     // the selection is open (or will not be)
    bool done = false;       // the claim is committed or failed
    bool noConnection = false;
    std::exception_ptr error;
    // own and count are filled by the claim without the mutex, so they may be read only after a
    // wait for done, which is set last.
    QSet<quint64> own;  // what the journal names, for the selection once the claim is done
    qint64 count = 0;

    void Set(bool ClaimInFlight::*flag) {
        {
            std::lock_guard lock(mutex);
            this->*flag = true;
        }
        changed.notify_all();
    }
    // Also returns when the claim ended without setting the flag, so a claim that fails early
    // leaves nobody waiting; the caller has to look which of the two happened.
    void WaitFor(bool ClaimInFlight::*flag) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return this->*flag || done; });
    }
};

EndorsementSelection::EndorsementSelection(db::Connection& connection, const DocumentLayout& layout)
    : cn_(connection), layout_(layout) {}
EndorsementSelection::~EndorsementSelection() { AbandonClaim(); }

QString EndorsementSelection::StatusColumn() const {
    return args_.automatic ? QStringLiteral("av_status_auto") : QStringLiteral("av_status");
}

SqlCondition EndorsementSelection::ClaimCondition() const {
    // A document "T" belongs to the run that claimed it (every claim sets av_status): no
    // other run claims it, whatever its kind.
    const QString unclaimed = QStringLiteral("(av_status <> 'T' OR av_status IS NULL)");
    if (args_.kind == "2") return {unclaimed, {}};
    if (args_.kind == "1") {
        // Not yet exported: "N" or no value, in the run's own column. (A document without a
        // status is claimed too, so that it is marked when its file is complete.)
        const QString col = StatusColumn();
        QString sql = "(" + col + " = 'N' OR " + col + " IS NULL)";
        // Here the tested column is av_status_auto, which says nothing of a claim by a run that
        // sets av_status alone. Without automatic the first condition already rules "T" out, as it
        // tests av_status itself.
        if (args_.automatic) sql += " AND " + unclaimed;
        return {sql, {}};
    }
    return {QStringLiteral("(av_status = 'N' OR av_status IS NULL)"), {}};
}

QString EndorsementSelection::SelectionStatusCondition() const {
    // The pass's own claims, and among them only its own (OwnsCurrentRow).
    return StatusColumn() + " = 'T'";
}

QString EndorsementSelection::SetClause(const QString& value) const {
    return args_.automatic ? "av_status_auto = '" + value + "', av_status = '" + value + "'"
                           : "av_status = '" + value + "'";
}

void EndorsementSelection::BuildFilter() {
    const QString dateColumn = args_.byEmission ? QStringLiteral("av_data_emissao") : QStringLiteral("av_dt_emb");
    filter_ = {dateColumn + " >= ? AND " + dateColumn + " <= ? AND av_tipo_docto <> '6'",
               {Value(args_.start), Value(args_.end)}};
    if (args_.selection.isEmpty()) return;
    if (args_.selection.startsWith(QStringLiteral("GRUPO"))) {
        // The five letters GRUPO are cut off: "GRUPO 12" gives group "12".
        const QString group = args_.selection.mid(5).trimmed();
        LogDebug(QStringLiteral("select grupo_item"));
        QStringList marks;
        for (db::Recordset rs = cn_.Execute(
                 QStringLiteral("SELECT gi_cxpostal, gi_cgc_averba FROM grupo_item WHERE gi_cd_grupo = ?"), {group});
             !rs.Eof(); rs.MoveNext()) {
            marks << QStringLiteral("?");
            filter_.params << Value(rs["gi_cxpostal"].ToString() + rs["gi_cgc_averba"].ToString());
        }
        LogDebug(QStringLiteral("Busca grupo executado"));
        // A group without members selects nothing.
        filter_.sql += marks.isEmpty() ? QStringLiteral(" AND 1 = 0")
                                       : " AND av_cxpostalcgc IN (" + marks.join(", ") + ")";
        return;
    }
    filter_.sql += QStringLiteral(" AND av_cxpostalcgc = ?");
    filter_.params << Value(args_.mailboxId + args_.companyNumber);
}

void EndorsementSelection::MontaSelectDados(const SelectionArgs& args, ClaimJournal& journal) {
    cnv::RoutineScope routine(QStringLiteral("MontaSelectDados"));
    args_ = args;
    LogDebug(QStringLiteral("Utilizando banco de dados:") + cnv::CnvDatabaseName());
    BuildFilter();

    // The claim.
    const SqlCondition claim = ClaimCondition();
    const QString claimWhere = filter_.sql + (claim.sql.isEmpty() ? QString() : " AND " + claim.sql);
    // False means that the side connection could not be had and nothing was claimed; the claim
    // then runs on cn_. A claim that failed for another reason before holding its lock throws
    // here.
    const bool beside = cnv::CnvDbKind() == DbKind::PostgreSql && ClaimBeside(claimWhere, journal);
    if (!beside) Claim(claimWhere, journal);

    // The selection: the pass's claims in file order (their count is the claim's). Beside
    // a claim still running, the documents it is claiming: no other run writes to the
    // table while the claim holds its lock, so they are the ones its journal names (written
    // meanwhile on the claim's connection), and their count is known before the first row.
    {
        std::shared_ptr<ClaimInFlight> inFlight = inFlight_;
        // Runs when the block is left, by an exception as well. Without it the claim would wait in
        // beforeCommit for a selection that never opens, holding its table lock.
        const auto opened = qScopeGuard([&] {
            if (inFlight) inFlight->Set(&ClaimInFlight::opened);
        });
        if (beside)
            ownCount_ =
                cn_.Execute("SELECT COUNT(*) FROM averbacao WHERE " + claimWhere, filter_.params)[0].ToInt64();
        // PostgreSQL lets readers past this lock and shows them the last committed rows, so a
        // document the claim has just set to "T" still reads as "N" here: the claim's own
        // condition finds it, and "= 'T'" would not.
        const QString where = beside ? claimWhere : filter_.sql + " AND " + SelectionStatusCondition();
        const QString select = "SELECT " + DocumentColumns(layout_).join(", ") + " FROM averbacao WHERE " + where +
                               " ORDER BY av_cxpostalcgc, av_serie, av_numero";
        LogDebug(QStringLiteral("Executando select..."));
        LogDebug(StatementForLog(select, filter_.params));
        rows_ = cn_.Execute(select, filter_.params);
    }
    // Without the side claim the condition "= 'T'" also finds other runs' claims within the
    // filter, and OwnsCurrentRow has to tell them apart by hash.
    ownsAll_ = beside;
    keyIndex_.clear();
    for (const QString& column : DocumentKeyColumns()) keyIndex_.push_back(rows_.FieldIndex(column));
    LogDebug(QStringLiteral("Select EXECUTADO"));
    // Nothing claimed: nothing to write beside the claim.
    if (ownCount_ == 0) FinishClaim();
}

QString EndorsementSelection::ClaimStatement(const QString& where) const {
    return "UPDATE averbacao SET " + SetClause(QStringLiteral("T")) + " WHERE " + where;
}

// Returns true as soon as the claim holds the table lock, not when it is committed. Until
// FinishClaim or AbandonClaim has waited for it, the claim may be writing to the journal, which
// has no lock of its own between threads.
bool EndorsementSelection::ClaimBeside(const QString& where, ClaimJournal& journal) {
    own_.clear();
    ownCount_ = 0;
    ownsAll_ = false;
    journalPath_ = journal.Path();
    LogDebug(QStringLiteral("Alterando status para T"));
    LogDebug(StatementForLog(ClaimStatement(where), filter_.params));
    auto inFlight = std::make_shared<ClaimInFlight>();
    side_ = std::make_unique<db::SideConnection>(cn_.ConnectionString(), cn_.CommandTimeout());
    // The lambdas share inFlight by value, since either side may let go of it first, but hold this
    // and journal by address. Both must outlive the claim, which is why FinishClaim and
    // AbandonClaim wait for done.
    side_->Post(
        [this, inFlight, where, &journal](db::Connection& cn) {
            try {
                ClaimOn(
                    cn, where, journal, inFlight->own, inFlight->count, {},
                    // Not before the selection has its view of the documents being claimed.
                    [&] { inFlight->WaitFor(&ClaimInFlight::opened); },
                    [&] { inFlight->Set(&ClaimInFlight::locked); });
            } catch (...) {
                // The exception is kept here and thrown again on the run's side, by ClaimBeside
                // when the lock was never held or by FinishClaim after it.
                std::lock_guard lock(inFlight->mutex);
                inFlight->error = std::current_exception();
            }
            inFlight->Set(&ClaimInFlight::done);
        },
        [inFlight](const std::exception&) {
            {
                std::lock_guard lock(inFlight->mutex);
                inFlight->noConnection = true;
            }
            inFlight->Set(&ClaimInFlight::done);
        });
    inFlight->WaitFor(&ClaimInFlight::locked);
    std::unique_lock lock(inFlight->mutex);
    // A claim that took the lock and has failed since still counts as running; FinishClaim then
    // raises its error.
    if (inFlight->locked) {
        lock.unlock();
        inFlight_ = std::move(inFlight);
        return true;
    }
    // Ended before it held the lock: nothing was claimed.
    const std::exception_ptr error = inFlight->error;
    const bool noConnection = inFlight->noConnection;
    lock.unlock();
    side_.reset();
    if (noConnection) return false;
    std::rethrow_exception(error);
}

void EndorsementSelection::FinishClaim() {
    if (!inFlight_) return;
    cnv::RoutineScope routine(QStringLiteral("MontaSelectDados"));
    // inFlight_ is emptied first, so that after a throw below the destructor does not wait again
    // and a second call does nothing.
    const std::shared_ptr<ClaimInFlight> inFlight = std::exchange(inFlight_, {});
    inFlight->WaitFor(&ClaimInFlight::done);
    side_.reset();
    if (inFlight->error) std::rethrow_exception(inFlight->error);
    // The journal and the selection looked at the table under one lock.
    if (inFlight->count != ownCount_)
        throw AppError(5, QStringLiteral("Os documentos reservados (%1) não conferem com a seleção (%2).")
                              .arg(inFlight->count)
                              .arg(ownCount_));
    own_ = std::move(inFlight->own);
    LogDebug(QStringLiteral("ALTERADO"));
}

// Lets the claim run to its end instead of breaking it off: opened frees it from its wait before
// the commit. Its error is dropped and own_ stays empty; what it claimed is named in the journal,
// from which the claims can be given back.
void EndorsementSelection::AbandonClaim() noexcept {
    if (!inFlight_) return;
    const std::shared_ptr<ClaimInFlight> inFlight = std::exchange(inFlight_, {});
    inFlight->Set(&ClaimInFlight::opened);
    inFlight->WaitFor(&ClaimInFlight::done);
    side_.reset();
}

// The claim on cn_ itself, committed on return. The log lines go through the sealed hook, so they
// appear only once the journal is on the disk.
void EndorsementSelection::Claim(const QString& where, ClaimJournal& journal) {
    own_.clear();
    ownCount_ = 0;
    ownsAll_ = false;
    journalPath_ = journal.Path();
    try {
        ClaimOn(cn_, where, journal, own_, ownCount_, [&] {
            LogDebug(QStringLiteral("Alterando status para T"));
            LogDebug(StatementForLog(ClaimStatement(where), filter_.params));
        });
        LogDebug(QStringLiteral("ALTERADO"));
    } catch (...) {
        own_.clear();
        ownCount_ = 0;
        throw;
    }
}

void EndorsementSelection::ClaimOn(db::Connection& cn, const QString& where, ClaimJournal& journal,
                                   QSet<quint64>& own, qint64& count,
                                   const std::function<void()>& sealed, const std::function<void()>& beforeCommit,
                                   const std::function<void()>& locked) {
    const DbKind kind = cnv::CnvDbKind();
    // The order is fixed: lock, journal, UPDATE, commit. The journal is synced before the first
    // status changes, so a run that dies after the commit has every claimed document on record
    // with its earlier status.
    cn.BeginWriteTrans();
    try {
        // No other claim, and no write to the table, comes between the look at the
        // claimable documents and their claim.
        if (kind == DbKind::PostgreSql || kind == DbKind::Oracle)
            cn.ExecuteNonQuery(QStringLiteral("LOCK TABLE averbacao IN SHARE ROW EXCLUSIVE MODE"));
        if (locked) locked();
        JournalClaims(cn, where, filter_.params, journal, own, count);
        if (sealed) sealed();
        cn.ExecuteNonQuery(ClaimStatement(where), filter_.params);
        if (beforeCommit) beforeCommit();
        cn.CommitTrans();
    } catch (...) {
        if (cn.IsOpen() && cn.InTransaction()) {
            // A failing rollback must not hide the error that led here.
            try { cn.RollbackTrans(); } catch (const db::Error&) {}
        }
        throw;
    }
}

bool EndorsementSelection::OwnsCurrentRow() const {
    if (ownsAll_) return true;
    // The key columns by their places in the selection, found once per selection.
    const int n = int(std::min<size_t>(keyIndex_.size(), 7));
    Value values[7];
    const Value* key[7];
    for (int i = 0; i < n; ++i) {
        values[i] = keyIndex_[i] >= 0 ? rows_[keyIndex_[i]] : rows_[DocumentKeyColumns()[i]];
        key[i] = &values[i];
    }
    return own_.contains(KeyHash(key, n));
}

void EndorsementSelection::JournalClaims(db::Connection& cn, const QString& where, const QList<Value>& params,
                                         ClaimJournal& journal, QSet<quint64>& own, qint64& count) {
    const QString columns = DocumentKeyColumns().join(", ") +
                            (args_.automatic ? QStringLiteral(", av_status, av_status_auto") : QStringLiteral(", av_status"));
    // On SQL Server the table lock of the claim, held to the transaction's end.
    const QString table = cnv::CnvDbKind() == DbKind::SqlServer || cnv::CnvDbKind() == DbKind::SqlServer2005 ||
                                  cnv::CnvDbKind() == DbKind::SqlServer2008
                              ? QStringLiteral("averbacao WITH (TABLOCKX, HOLDLOCK)")
                              : QStringLiteral("averbacao");
    const int keys = DocumentKeyColumns().size();
    // This reads the documents that ClaimStatement updates next with the same condition and
    // parameters; the columns stand in the journal's order, key first and then the status or
    // statuses.
    for (db::Recordset rs = cn.Execute("SELECT " + columns + " FROM " + table + " WHERE " + where, params); !rs.Eof();
         rs.MoveNext()) {
        QList<Value> v;
        v.reserve(rs.FieldCount());
        for (int i = 0; i < rs.FieldCount(); ++i) v << rs[i];
        journal.AddClaim(v);
        const Value* key[7];
        for (int k = 0; k < keys && k < 7; ++k) key[k] = &v[k];
        own.insert(KeyHash(key, keys));
        // Counts rows, not hashes: two rows with one key make count 2 but a single entry in own.
        // FinishClaim compares it with a COUNT(*), so rows are what it needs.
        ++count;
    }
    journal.SealClaims();
}

// Looks up the row of segurados for the current row of rows_, so it must be called while that row
// stands; it returns false and leaves party_ at its end when none matches.
bool EndorsementSelection::PegaDadosSegurado() {
    cnv::RoutineScope routine(QStringLiteral("PegaDadosSegurado"));
    LogDebug(QStringLiteral("Pega dados do Segurado"));
    party_ = cn_.Execute(QStringLiteral("SELECT * FROM segurados WHERE sg_cxpostal = ? AND sg_cgc_averbacao = ?"),
                         {rows_["av_cxpostal"], rows_["av_cgc"]}, db::CursorKind::Static);
    return !party_.Eof();
}

// Sets "S" on the pass's claims, in one statement when it can. With 3 own documents and 3 found as
// "T" the filter alone is enough; with 5 found, 2 belong to another run and the journal's keys
// pick out the own ones.
void EndorsementSelection::AcertaStatusMovimento() {
    cnv::RoutineScope routine(QStringLiteral("AcertaStatusMovimento"));
    const QString set = "UPDATE averbacao SET " + SetClause(QStringLiteral("S"));
    const QString own = StatusColumn() + " = 'T'";
    // No claim comes between the count and the marks (the caller's transaction holds the
    // write lock of the file database; here the table's on the servers).
    const DbKind kind = cnv::CnvDbKind();
    if (kind == DbKind::PostgreSql || kind == DbKind::Oracle)
        cn_.ExecuteNonQuery(QStringLiteral("LOCK TABLE averbacao IN SHARE ROW EXCLUSIVE MODE"));
    const qint64 claimed =
        cn_.Execute("SELECT COUNT(*) FROM averbacao WHERE " + filter_.sql + " AND " + own, filter_.params)[0].ToInt64();
    if (claimed == ownCount_) {
        // Every document of the selection's conditions that is "T" is the pass's own.
        cn_.ExecuteNonQuery(set + " WHERE " + filter_.sql + " AND " + own, filter_.params);
        return;
    }
    // Another run holds claims among them: the pass's own documents, by their keys.
    const QStringList& columns = DocumentKeyColumns();
    const int keys = int(columns.size());
    auto one = [&](const QList<Value>& key) {
        QList<std::pair<QString, Value>> named;
        for (int i = 0; i < keys; ++i) named.append({columns[i], key[i]});
        const SqlCondition k = KeyCondition(named);
        cn_.ExecuteNonQuery(set + " WHERE " + k.sql + " AND " + own, k.params);
    };
    const bool batches = MarksInBatches();
    const bool pg = kind == DbKind::PostgreSql;
    QStringList match, marks;
    for (int i = 0; i < keys; ++i) {
        match << "averbacao." + columns[i] + " = v.column" + QString::number(i + 1);
        // PostgreSQL would take an untyped parameter in VALUES as text, which does not compare
        // with a date column.
        marks << (pg && columns[i] == QLatin1String("av_data_emissao") ? QStringLiteral("CAST(? AS date)")
                                                                          : QStringLiteral("?"));
    }
    const QString row = "(" + marks.join(", ") + ")";
    QStringList rows;
    QList<Value> params;
    auto flush = [&] {
        if (rows.isEmpty()) return;
        cn_.ExecuteNonQuery(set + " FROM (VALUES " + rows.join(", ") + ") AS v WHERE " + match.join(" AND ") + " AND " +
                                own,
                            params);
        rows.clear();
        params.clear();
    };
    ForEachClaim(journalPath_, [&](const QList<Value>& claim) {
        const QList<Value> key = claim.mid(0, keys);
        bool hasNull = false;
        // An equality join never matches a null, so such a key goes through one, where
        // KeyCondition writes IS NULL.
        for (const Value& v : key) hasNull = hasNull || v.IsNull() || v.IsEmpty();
        if (!batches || hasNull) {
            one(key);
            return;
        }
        rows << row;
        params << key;
        // Each row binds seven values, so a full batch has 7000 parameters. 2500 claims go out as
        // 1000, 1000 and, by the last flush, 500.
        if (rows.size() >= 1000) flush();
    });
    flush();
}

QString EndorsementSelection::DateColumn() const {
    return args_.byEmission ? QStringLiteral("av_data_emissao") : QStringLiteral("av_dt_emb");
}

bool EndorsementSelection::HasNullKeyColumn(const DocumentKey& d) {
    for (const Value* v : {&d.cxpostal, &d.cgc, &d.serie, &d.numero, &d.filial})
        if (v->IsNull() || v->IsEmpty()) return true;
    return false;
}

// Marks a whole automatic pass with one UPDATE on PostgreSQL. False means that nothing was marked
// here and the documents still have to be marked another way; true leaves the first document's
// key, the keys with a null, counted in nullKeyed, and those listed in unmarked. It needs the
// caller's transaction for the table lock.
bool EndorsementSelection::MarkClaimsExported(qint64 written, const DocumentKey& first, QList<DocumentKey>* unmarked,
                                              qint64* nullKeyed) {
    if (cnv::CnvDbKind() != DbKind::PostgreSql || !args_.automatic || written != ownCount_) return false;
    const QStringList keys{"av_cxpostal", "av_cgc", "av_serie", "av_numero", "av_filial"};
    QStringList notNull, anyNull, join;
    for (const QString& k : keys) {
        notNull << k + " IS NOT NULL";
        anyNull << k + " IS NULL";
        join << "averbacao." + k + " = k." + k;
    }
    const QString own = filter_.sql + " AND av_status_auto = 'T'";
    // No claim comes between the count and the marks.
    cn_.ExecuteNonQuery(QStringLiteral("LOCK TABLE averbacao IN SHARE ROW EXCLUSIVE MODE"));
    const db::Recordset count = cn_.Execute(
        "SELECT COUNT(*), COUNT(CASE WHEN " + anyNull.join(" OR ") + " THEN 1 END) FROM averbacao WHERE " + own,
        filter_.params);
    if (count[0].ToInt64() != ownCount_) return false;
    *nullKeyed = count[1].ToInt64();
    // The first written document's key is marked alone, last.
    QString exceptFirst;
    QList<Value> params = filter_.params;
    // With no null among its columns KeyCondition writes five placeholders, matching the five
    // values added. A key with a null is already kept out by the IS NOT NULL conditions.
    if (!HasNullKeyColumn(first)) {
        exceptFirst = " AND NOT (" + KeyCondition({{"av_cxpostal", first.cxpostal},
                                                   {"av_cgc", first.cgc},
                                                   {"av_serie", first.serie},
                                                   {"av_numero", first.numero},
                                                   {"av_filial", first.filial}})
                                         .sql +
                      ")";
        params << first.cxpostal << first.cgc << first.serie << first.numero << first.filial;
    }
    // Parameters follow the placeholders through the text: the filter's, the first key's, then the
    // dates of the outer WHERE.
    params << Value(args_.start) << Value(args_.end);
    const QString dateColumn = "averbacao." + DateColumn();
    try {
        // The join is on five columns only, so two documents in the date range that differ just in
        // av_tipo_docto are both marked, as MarkDocumentExported does for a single key. DISTINCT
        // makes each key appear once in k.
        cn_.ExecuteNonQuery("UPDATE averbacao SET av_status_auto = 'S', av_status = 'S' FROM (SELECT DISTINCT " +
                                keys.join(", ") + " FROM averbacao WHERE " + own + " AND " + notNull.join(" AND ") +
                                exceptFirst + ") AS k WHERE " + dateColumn + " >= ? AND " + dateColumn + " <= ? AND " +
                                join.join(" AND "),
                            params);
    } catch (const db::Error&) {
        // The update changed nothing (the statement's savepoint): document by document,
        // where the one that fails fails the run.
        if (!cn_.IsOpen()) throw;
        return false;
    }
    // The pass's claims still "T" are those whose update changed no row.
    const QString firstKey = KeyText(first.cxpostal, first.cgc, first.serie, first.numero, first.filial);
    for (db::Recordset rs = cn_.Execute("SELECT av_cxpostal, av_cgc, av_serie, av_numero, av_filial, av_data_emissao, "
                                        "av_tipo_docto FROM averbacao WHERE " +
                                            own + " AND " + notNull.join(" AND "),
                                        filter_.params);
         !rs.Eof(); rs.MoveNext()) {
        const DocumentKey k{rs[0], rs[1], rs[2], rs[3], rs[4], rs[5], rs[6]};
        // The first key is still "T" because it was left out above, not because its update changed
        // nothing, so it is not reported.
        if (KeyText(k.cxpostal, k.cgc, k.serie, k.numero, k.filial) != firstKey) unmarked->append(k);
    }
    return true;
}

bool EndorsementSelection::MarksInBatches() const {
    const DbKind kind = cnv::CnvDbKind();
    return kind == DbKind::PostgreSql || kind == DbKind::Access;
}

// Reports whether any row was changed. There is no test for "T": all documents with these five
// columns in the date range are set, and a null column is matched by IS NULL.
bool EndorsementSelection::MarkDocumentExported(const DocumentKey& d) {
    const QString dateColumn = DateColumn();
    const SqlCondition key = KeyCondition({{"av_cxpostal", d.cxpostal},
                                           {"av_cgc", d.cgc},
                                           {"av_serie", d.serie},
                                           {"av_numero", d.numero},
                                           {"av_filial", d.filial}});
    QList<Value> params{Value(args_.start), Value(args_.end)};
    params << key.params;
    const qint64 changed = cn_.ExecuteNonQuery("UPDATE averbacao SET av_status_auto = 'S', av_status = 'S' WHERE " +
                                                   dateColumn + " >= ? AND " + dateColumn + " <= ? AND " + key.sql,
                                               params);
    return changed != 0;
}

// The batch form of MarkDocumentExported, answering in the order of documents. The list must not
// be empty, since VALUES needs a row, and a key with a null never matches here and gives false.
// RETURNING names the rows changed: for A, B, C with only A and C returned the result is true,
// false, true.
QList<bool> EndorsementSelection::MarkDocumentsExported(const QList<DocumentKey>& documents) {
    const QString dateColumn = "averbacao." + DateColumn();
    QStringList rows;
    QList<Value> params;
    params.reserve(documents.size() * 5 + 2);
    for (const DocumentKey& d : documents) {
        rows << QStringLiteral("(?, ?, ?, ?, ?)");
        params << d.cxpostal << d.cgc << d.serie << d.numero << d.filial;
    }
    params << Value(args_.start) << Value(args_.end);
    QSet<QString> changed;
    for (db::Recordset rs = cn_.Execute(
             "UPDATE averbacao SET av_status_auto = 'S', av_status = 'S' FROM (VALUES " + rows.join(", ") +
                 ") AS v WHERE " + dateColumn + " >= ? AND " + dateColumn +
                 " <= ? AND averbacao.av_cxpostal = v.column1 AND averbacao.av_cgc = v.column2 AND "
                 "averbacao.av_serie = v.column3 AND averbacao.av_numero = v.column4 AND averbacao.av_filial = "
                 "v.column5 RETURNING av_cxpostal, av_cgc, av_serie, av_numero, av_filial",
             params);
         !rs.Eof(); rs.MoveNext())
        changed.insert(KeyText(rs[0], rs[1], rs[2], rs[3], rs[4]));
    QList<bool> result;
    result.reserve(documents.size());
    for (const DocumentKey& d : documents) result << changed.contains(KeyText(d.cxpostal, d.cgc, d.serie, d.numero, d.filial));
    return result;
}

} // namespace cnvdoc
