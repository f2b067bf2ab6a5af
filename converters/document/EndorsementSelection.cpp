#include "EndorsementSelection.h"

#include "CnvConfig.h"
#include "CnvState.h"
#include "ExportLog.h"
#include "ValueStream.h"

#include <QDataStream>
#include <QDir>

namespace cnvdoc {

using platform::Value;

namespace {

const char* const kKeyColumns[] = {"av_serie", "av_numero", "av_cgc", "av_cxpostal",
                                   "av_data_emissao", "av_filial", "av_tipo_docto"};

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
    bool inQuote = false;
    for (QChar ch : sql) {
        if (ch == '\'') inQuote = !inQuote;
        if (ch == '?' && !inQuote && next < params.size()) out += ValueForLog(params[next++]);
        else out += ch;
    }
    return out;
}

EndorsementSelection::EndorsementSelection(db::Connection& connection, const DocumentLayout& layout)
    : cn_(connection), layout_(layout) {}
EndorsementSelection::~EndorsementSelection() = default;

QString EndorsementSelection::StatusColumn() const {
    return args_.automatic ? QStringLiteral("av_status_auto") : QStringLiteral("av_status");
}

SqlCondition EndorsementSelection::ClaimCondition() const {
    if (args_.kind == "2") return {};
    if (args_.kind == "1") {
        // Not yet exported: "N" or no value, in the run's own column. (A document without a
        // status is claimed too, so that it is marked when its file is complete.)
        const QString col = StatusColumn();
        return {"(" + col + " = 'N' OR " + col + " IS NULL)", {}};
    }
    return {QStringLiteral("(av_status IN ('N', 'T') OR av_status IS NULL)"), {}};
}

QString EndorsementSelection::SelectionStatusCondition() const {
    if (args_.kind == "2") return {};
    const QString col = args_.kind == "1" ? StatusColumn() : QStringLiteral("av_status");
    return "(" + col + " IN ('N', 'T') OR " + col + " IS NULL)";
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

void EndorsementSelection::MontaSelectDados(const SelectionArgs& args) {
    cnv::RoutineScope routine(QStringLiteral("MontaSelectDados"));
    args_ = args;
    LogDebug(QStringLiteral("Utilizando banco de dados:") + cnv::CnvDatabaseName());
    BuildFilter();

    // The claim.
    const SqlCondition claim = ClaimCondition();
    const QString claimWhere = filter_.sql + (claim.sql.isEmpty() ? QString() : " AND " + claim.sql);
    JournalClaims(claimWhere, filter_.params);
    const QString update = "UPDATE averbacao SET " + SetClause(QStringLiteral("T")) + " WHERE " + claimWhere;
    LogDebug(QStringLiteral("Alterando status para T"));
    LogDebug(StatementForLog(update, filter_.params));
    cn_.ExecuteNonQuery(update, filter_.params);
    LogDebug(QStringLiteral("ALTERADO"));

    // The selection, counted first: its count drives the progress before the first row.
    const QString statusCondition = SelectionStatusCondition();
    const QString where = filter_.sql + (statusCondition.isEmpty() ? QString() : " AND " + statusCondition);
    rowCount_ = cn_.Execute("SELECT COUNT(*) FROM averbacao WHERE " + where, filter_.params)[0].ToInt64();
    const QString select = "SELECT " + DocumentColumns(layout_).join(", ") + " FROM averbacao WHERE " + where + " ORDER BY av_cxpostalcgc, av_serie, av_numero";
    LogDebug(QStringLiteral("Executando select..."));
    LogDebug(StatementForLog(select, filter_.params));
    rows_ = cn_.Execute(select, filter_.params);
    LogDebug(QStringLiteral("Select EXECUTADO"));
}

void EndorsementSelection::JournalClaims(const QString& where, const QList<Value>& params) {
    journal_ = NewSpoolFile(QStringLiteral("claims"));
    journalCount_ = 0;
    QDataStream out(journal_.get());
    QString columns;
    for (const char* c : kKeyColumns) columns += QString::fromLatin1(c) + ", ";
    columns += args_.automatic ? QStringLiteral("av_status, av_status_auto") : QStringLiteral("av_status");
    for (db::Recordset rs = cn_.Execute("SELECT " + columns + " FROM averbacao WHERE " + where, params); !rs.Eof();
         rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i) WriteValue(out, rs[i]);
        ++journalCount_;
    }
    journal_->flush();
}

QString EndorsementSelection::RestoreClaims() {
    if (!journal_ || journalCount_ == 0) return {};
    const int statuses = args_.automatic ? 2 : 1;
    try {
        journal_->seek(0);
        QDataStream in(journal_.get());
        cn_.BeginTrans();
        for (qint64 n = 0; n < journalCount_; ++n) {
            QList<std::pair<QString, Value>> key;
            for (const char* c : kKeyColumns) key.append({QString::fromLatin1(c), ReadValue(in)});
            QList<Value> params;
            params << ReadValue(in);
            if (statuses == 2) params << ReadValue(in);
            const SqlCondition k = KeyCondition(key);
            params << k.params;
            const QString set = statuses == 2 ? QStringLiteral("av_status = ?, av_status_auto = ?")
                                              : QStringLiteral("av_status = ?");
            cn_.ExecuteNonQuery("UPDATE averbacao SET " + set + " WHERE " + k.sql + " AND " + StatusColumn() + " = 'T'",
                                params);
        }
        cn_.CommitTrans();
    } catch (const db::Error& e) {
        if (cn_.InTransaction()) {
            try { cn_.RollbackTrans(); } catch (const db::Error&) {}
        }
        return e.Detail();
    }
    ForgetClaims();
    return {};
}

void EndorsementSelection::ForgetClaims() {
    journal_.reset();
    journalCount_ = 0;
}

bool EndorsementSelection::PegaDadosSegurado() {
    cnv::RoutineScope routine(QStringLiteral("PegaDadosSegurado"));
    LogDebug(QStringLiteral("Pega dados do Segurado"));
    party_ = cn_.Execute(QStringLiteral("SELECT * FROM segurados WHERE sg_cxpostal = ? AND sg_cgc_averbacao = ?"),
                         {rows_["av_cxpostal"], rows_["av_cgc"]}, db::CursorKind::Static);
    return !party_.Eof();
}

void EndorsementSelection::AcertaStatusMovimento() {
    cnv::RoutineScope routine(QStringLiteral("AcertaStatusMovimento"));
    cn_.ExecuteNonQuery("UPDATE averbacao SET " + SetClause(QStringLiteral("S")) + " WHERE " + filter_.sql + " AND " +
                            StatusColumn() + " = 'T'",
                        filter_.params);
}

bool EndorsementSelection::MarkDocumentExported(const DocumentKey& d) {
    const QString dateColumn = args_.byEmission ? QStringLiteral("av_data_emissao") : QStringLiteral("av_dt_emb");
    const SqlCondition key = KeyCondition({{"av_cxpostal", d.cxpostal},
                                           {"av_cgc", d.cgc},
                                           {"av_serie", d.serie},
                                           {"av_numero", d.numero},
                                           {"av_filial", d.filial}});
    QList<Value> params{Value(args_.start), Value(args_.end)};
    params << key.params;
    try {
        const qint64 changed = cn_.ExecuteNonQuery(
            "UPDATE averbacao SET av_status_auto = 'S', av_status = 'S' WHERE " + dateColumn + " >= ? AND " +
                dateColumn + " <= ? AND " + key.sql,
            params);
        lastMarkOk_ = changed != 0;
    } catch (const db::Error&) {
        lastMarkOk_ = false;
    }
    return lastMarkOk_;
}

} // namespace cnvdoc
