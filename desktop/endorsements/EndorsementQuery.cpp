/*
 * Builds the endorsement query, opens it as a paged result and moves a current record through that
 * result. QueryEndorsements first turns an optional cell filter into a condition, then either
 * re-sorts the open result or replaces it with a new one. EndorsementResult leaves counting and
 * paging to db::PagedRows and adds a 1-based position and a flag for a changed count. The count
 * may be unknown, given as -1, so position checks must work without it and the end of the rows may
 * show only when a block comes back empty.
 */
#include "EndorsementQuery.h"

#include "CodeTables.h"
#include "Connection.h"
#include "Dates.h"
#include "Regional.h"
#include "SqlDialect.h"

#include <QRegularExpression>
#include <cmath>

namespace endorsements {

using platform::Value;

namespace {

// These texts serve only the statement kept for the window. The query that runs is assembled from
// the column and table lists in QueryEndorsements, so a change to either has to be made in both
// places.
const QString kNationalSelect = QStringLiteral("select segurados.sg_fantasia, averbacao.* from segurados, averbacao");
const QString kInternationalSelect = QStringLiteral(
    "select avi_averba_internacional.*,"
    "avi_despachante.des_terminal, avi_despachante.des_cnpj_cpf, avi_despachante.des_fantasia,"
    "avi_importador.imp_cnpj_cpf, avi_importador.imp_nome "
    "from avi_averba_internacional, avi_despachante, avi_importador ");

// The document key of averbacao, the national rows' tie-break.
QList<db::SortKey> NationalRowKey() {
    QList<db::SortKey> key;
    for (const char* c : {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_data_emissao", "av_filial",
                          "av_tipo_docto"})
        key.append({QStringLiteral("averbacao.") + c});
    return key;
}

// The stored codes behind the columns that show a conversion of them.
bool ShowsConvertedCode(const QString& field) {
    const QString f = field.toUpper();
    return f == "AV_TIPO_MOVTO" || f == "AV_TIPO" || f == "AV_TIPO_DOCTO" || f == "AV_TIPO_MERC";
}

// The digits after D give the number of places: D3 gives 3 and D10 gives 10. D0 is the exception
// and means 2.
int DecimalPlaces(const QString& type) {
    if (type == "D0") return 2;
    return type.mid(1).toInt();
}

// The anchored pattern keeps out D and DC, which are day columns and are compared as rendered
// text.
bool IsDecimalType(const QString& type) {
    return QRegularExpression("^D(0|2|3|4|6|10)$").match(type).hasMatch();
}

QString StoredText(const std::optional<Value>& stored, const QString& shown) {
    return stored ? stored->ToString() : shown;
}

// The international columns the filter compares, and how.
enum class AviCompare { Text, Date, DateTime };
// International filters go by field name, not by type code: avi_dt_inc has type TE in the column
// table, yet compares as a date and time. Names are lowered before the lookup, so list entries
// must be lower case. A field in none of the lists, such as avi_val_frete, gives no comparison,
// and filtering on it leaves the query as it was.
std::optional<AviCompare> InternationalCompare(const QString& field) {
    static const QStringList texts = {"imp_nome", "des_fantasia", "avi_conhec_com_vr_declarado", "avi_pais_orig_desc",
                                      "avi_local_orig_desc", "avi_pais_dest_desc", "avi_uf_provincia_dest",
                                      "avi_cidade_dest_desc", "avi_local_dest_desc", "avi_placa_veic",
                                      "avi_transportador", "avi_nome_veic", "avi_tp_docto", "avi_nome_consignatario",
                                      "avi_us_inc", "avi_us_atz"};
    static const QStringList dates = {"avi_dt_desembaraco", "avi_dt_chancela", "avi_dt_saida", "avi_dt_chegada"};
    static const QStringList stamps = {"avi_dt_inc", "avi_dt_atz"};
    const QString f = field.toLower();
    if (texts.contains(f)) return AviCompare::Text;
    if (dates.contains(f)) return AviCompare::Date;
    if (stamps.contains(f)) return AviCompare::DateTime;
    return std::nullopt;
}

// " order by <field>[ desc]" read back.
bool ReadOrderClause(const QString& clause, QString& field, bool& descending) {
    // Accepts a single field, optionally qualified by a table, and an optional desc: " order by
    // av_numero desc" gives av_numero and true. Several fields, or a trailing asc, do not match;
    // the result is then false and the output arguments keep their values.
    if (clause.isEmpty()) return false;
    // Built once: every query of the grid reads its order through it.
    static const QRegularExpression order("^\\s*order\\s+by\\s+([A-Za-z_][A-Za-z0-9_.]*)(\\s+desc)?\\s*$",
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = order.match(clause);
    if (!m.hasMatch()) return false;
    field = m.captured(1);
    descending = !m.captured(2).isEmpty();
    return true;
}

} // namespace

// ---- the result ---------------------------------------------------------------------

EndorsementResult::EndorsementResult(db::Connection& connection, db::RowQuery query, QString statement)
    : rows_(connection, std::move(query)), statement_(std::move(statement)) {}

qint64 EndorsementResult::RecordCount() { return rows_.Count(); }

qint64 EndorsementResult::KnownCount() const { return rows_.KnownCount(); }

db::RowBlock EndorsementResult::Block(qint64 first, int count) {
    // Checked against the count only when it is known: a block never waits for a count.
    const qint64 n = rows_.KnownCount();
    db::RowBlock block = rows_.Block(first, count);
    // The number of rows this block should hold. With 250 rows known, first 201 and count 100 it
    // is min(100, 50) = 50. A first below 1 counts as 1, and a start past the end gives 0. With no
    // count known it is 0 as well, so the recount below cannot be triggered.
    const qint64 expected = n < 0 ? 0 : std::max<qint64>(0, std::min<qint64>(count, n - std::max<qint64>(first, 1) + 1));
    if (block.rows.size() < expected) {
        // Rows went away since the count: count again and read the block anew.
        rows_.Refresh();
        // Stays set until TakeCountChanged reads it, so the grid learns of the recount even when
        // another caller asked for the block.
        countChanged_ = true;
        block = rows_.Block(first, count);
    }
    return block;
}

bool EndorsementResult::TakeCountChanged() {
    const bool changed = countChanged_;
    countChanged_ = false;
    return changed;
}

bool EndorsementResult::SetAbsolutePosition(qint64 n) {
    // Before the count is known, any record from the first: a block past the end is empty.
    const qint64 known = rows_.KnownCount();
    if (n < 1 || (known >= 0 && n > known)) return false;
    position_ = n;
    return true;
}

bool EndorsementResult::Eof() {
    const qint64 known = rows_.KnownCount();
    if (known < 0) return false;  // not counted yet: the block read tells where the rows end
    // The test for zero makes an empty result report EOF even at position 0, where the position
    // alone would not show it.
    return position_ > known || known == 0;
}

// Sets 1 without looking at the rows; on a result counted as empty, Eof() is then true at once.
void EndorsementResult::MoveFirst() { position_ = 1; }
// Forces the count if it is still unknown, which can cost a database query. On an empty result the
// position becomes 0, which is BOF.
void EndorsementResult::MoveLast() { position_ = RecordCount(); }

void EndorsementResult::MoveNext() {
    if (Eof()) throw db::Error(db::kErrEof, QString::fromUtf8("Não há registro atual."));
    // While the count is unknown Eof() is false, so this can step past the last record; CurrentRow
    // then raises the error when its block comes back empty.
    ++position_;
}

void EndorsementResult::MovePrevious() {
    if (Bof()) throw db::Error(db::kErrEof, QString::fromUtf8("Não há registro atual."));
    --position_;
}

db::ValueRow EndorsementResult::CurrentRow() {
    if (Bof() || Eof()) throw db::Error(db::kErrEof, QString::fromUtf8("Não há registro atual."));
    // Reads a block of one row. If that row has gone since the count, Block counts again and the
    // check below turns the empty answer into the usual error.
    db::RowBlock b = Block(position_, 1);
    if (b.rows.isEmpty()) throw db::Error(db::kErrEof, QString::fromUtf8("Não há registro atual."));
    return b.rows.first();
}

QStringList EndorsementResult::FieldNames() {
    // With no column names held yet, a one-row block is read to obtain them. The current position
    // is not touched.
    if (rows_.ColumnNames().isEmpty()) rows_.Block(1, 1);
    return rows_.ColumnNames();
}

Value EndorsementResult::Field(const QString& name) {
    // Read before the names are asked for, because reading a row is what makes the names
    // available. Where the joined tables give two columns the same name, the first one wins.
    const db::ValueRow row = CurrentRow();
    const QStringList names = rows_.ColumnNames();
    for (int i = 0; i < names.size() && i < row.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return row[i];
    throw db::Error(db::kErrNoField, QString::fromUtf8("Item não encontrado nesta coleção: ") + name);
}

void EndorsementResult::SetOrder(const QString& field, bool descending) {
    // The position is left alone, so the same number now points at a different record;
    // QueryEndorsements calls MoveFirst after it for that reason.
    rows_.SetOrder({{field, descending}});
}

void EndorsementResult::Refresh() {
    rows_.Refresh();
    countChanged_ = true;
}

// ---- the statement -------------------------------------------------------------------

QString QueryErrorMessage(long number, const QString& description) {
    return "Erro: " + QString::number(number) + ":" + description;
}

QString EndorsementStatement(bool national, const QString& condition, const QString& columnCondition,
                             const QString& orderClause) {
    // The column condition starts with its own "and", so the search condition before it must not
    // be empty.
    return (national ? kNationalSelect : kInternationalSelect) + " where " + condition + columnCondition + orderClause;
}

ColumnCondition EndorsementColumnCondition(DbKind kind, bool national, const EndorsementColumnSet& columns,
                                           const EndorsementFilter& filter) {
    // Returned unchanged, this means no narrowing: empty text and not refused. Callers must test
    // refused separately, since a refusal also leaves the text empty.
    ColumnCondition c;
    const QString F = columns.Field(filter.column);
    const QString type = columns.Type(filter.column);
    const QString& V = filter.value;
    if (F.isEmpty()) return c;
    if (!national) {
        if (V.isEmpty()) return c;
        const auto how = InternationalCompare(F);
        if (!how) return c;
        const QString f = F.toLower();
        switch (*how) {
        case AviCompare::Text: c.text = " and " + f + "=" + db::Connection::Quote(V); break;
        case AviCompare::Date: {
            // A bound date: the servers read a 'dd/mm/yyyy' literal by their own date order.
            const QDate d = platform::ReadDate(V.trimmed(), "dd/MM/yyyy");
            if (!d.isValid()) c.refused = true;
            else {
                c.text = " and " + f + "=?";
                c.params << Value(d);
            }
            break;
        }
        case AviCompare::DateTime: {
            const QString t = V.trimmed();
            QDateTime dt = platform::ReadDateTime(t, "dd/MM/yyyy hh:mm:ss");
            // A value holding only a day is taken as midnight of that day, so it matches only rows
            // stamped 00:00:00. Text that is not a day either stays invalid and is refused.
            if (!dt.isValid()) dt = QDateTime(platform::ReadDate(t, "dd/MM/yyyy"), QTime(0, 0));
            if (!dt.isValid()) c.refused = true;
            else {
                c.text = " and " + f + "=?";
                c.params << Value(dt);
            }
            break;
        }
        }
        return c;
    }
    const QString upper = F.toUpper();
    if (upper == "SG_FANTASIA") return c;  // the insured party's name never filters
    if (type == "TE" || type == "TC" || type == "TH") {
        QString value = V;
        if (upper == "AV_RAMO") {
            value = BranchCode(V);
            // A label that does not turn back into a code: the row's own code.
            if (value == V && filter.stored) value = filter.stored->ToString();
        } else if (upper == "AV_DATA_CHANCELA") {
            // Shortens a four-digit year to two digits, keeping day and month with their
            // separators: 31/12/2020 becomes 31/12/20. A value already in the short form comes out
            // unchanged.
            value = V.left(6) + V.right(2);
        } else if (ShowsConvertedCode(F)) {
            // The cell shows a converted label, so the comparison takes the stored code of the
            // row; the shown text is used only when no stored value was passed.
            value = StoredText(filter.stored, V);
            // In SQL an equality never matches null, so a missing code needs its own test. A
            // stored empty text is looked up as null too.
            if (filter.stored && (filter.stored->IsNull() || filter.stored->IsEmpty())) {
                c.text = " AND ( " + F + " is null )";
                return c;
            }
        }
        const QString name = (upper == "AV_RAMO" || upper == "AV_DATA_CHANCELA") ? upper : F;
        c.text = " AND ( " + name + " = " + db::Connection::Quote(value) + " )";
        return c;
    }
    if (IsDecimalType(type) || type == "I") {
        const std::optional<double> n = platform::ParseRegionalNumber(V);
        const int places = type == "I" ? 0 : DecimalPlaces(type);
        // Text that is not a number is refused, and so is a fraction in an integer column, rather
        // than rounding it and matching other rows.
        if (!n || (type == "I" && *n != std::floor(*n))) {
            c.refused = true;
            return c;
        }
        // Written with a point as decimal separator whatever the regional settings, as SQL
        // requires. A parsed 1234.5 in a D2 column becomes 1234.50.
        c.text = " AND ( " + F + " = " + QString::number(*n, 'f', places) + " )";
        return c;
    }
    if (type == "D" || type == "DC") {
        // The database renders the stored value as text and compares it with the cell text, so
        // DayRendering must give the same format as the grid shows. The time branch below depends
        // on TimeRendering in the same way.
        c.text = " AND ( " + DayRendering(kind, F) + "  = " + db::Connection::Quote(V) + ")";
        return c;
    }
    if (type == "H") {
        c.text = " AND ( " + TimeRendering(kind, F) + "  = " + db::Connection::Quote(V) + ")";
        return c;
    }
    return c;  // check box: no comparison
}

EndorsementQueryOutcome QueryEndorsements(db::Connection& connection, DbKind kind, const EndorsementQueryInput& input,
                                          std::unique_ptr<EndorsementResult>& result) {
    EndorsementQueryOutcome out;
    const EndorsementColumnSet columns = DefineEndorsementColumns(input.national, false);
    ColumnCondition filter;
    if (input.filter) {
        filter = EndorsementColumnCondition(kind, input.national, columns, *input.filter);
        // Decided before the open result is touched, so it stays usable after a refusal. ok then
        // reports whether a result is open, not whether the filter worked.
        if (filter.refused) {
            out.ok = result != nullptr;
            out.count = !result ? 0 : input.countApart ? result->KnownCount() : result->RecordCount();
            out.filterRefused = true;
            out.message = QueryErrorMessage(13, QString::fromUtf8("Tipos incompatíveis"));
            return out;
        }
    }
    const QString statement = EndorsementStatement(input.national, input.condition, filter.text, input.orderClause);
    try {
        QString field;
        bool descending = false;
        // Re-sorting needs an open result and a clause that can be read back. If either is
        // missing, control falls through and a new result is opened.
        if (!input.orderClause.isEmpty() && result && ReadOrderClause(input.orderClause, field, descending)) {
            // A sort: the open result, filtered as it is, in a new order; no new count.
            result->SetOrder(field, descending);
            result->SetStatement(statement);
            result->MoveFirst();
            out.ok = true;
            out.count = input.countApart ? result->KnownCount() : result->RecordCount();
            return out;
        }
        result.reset();
        db::RowQuery q;
        if (input.national) {
            q.columns = "segurados.sg_fantasia, averbacao.*";
            q.from = "segurados, averbacao";
            q.uniqueKey = NationalRowKey();
            q.identityOf = "averbacao";  // two documents may share the key with a null in it
        } else {
            q.columns = "avi_averba_internacional.*, avi_despachante.des_terminal, avi_despachante.des_cnpj_cpf, "
                        "avi_despachante.des_fantasia, avi_importador.imp_cnpj_cpf, avi_importador.imp_nome";
            q.from = "avi_averba_internacional, avi_despachante, avi_importador";
            q.uniqueKey = {{"avi_averba_internacional.avi_id", false, false}};
        }
        // Each "?" in the filter text takes its value from params in order. input.condition brings
        // no values of its own, so it must not contain such marks.
        q.where = input.condition + filter.text;
        q.params = filter.params;
        if (ReadOrderClause(input.orderClause, field, descending)) q.order = {{field, descending}};
        auto opened = std::make_unique<EndorsementResult>(connection, q, statement);
        // The first block, not the count: a result smaller than a block is counted by it,
        // a larger one is counted apart while its first rows show (count -1).
        if (input.countApart) {
            // Reads exactly one cache block, so these rows are at hand when the grid asks for its
            // first ones. If they are all the rows there are, KnownCount gives their number;
            // otherwise it gives -1.
            opened->Block(1, opened->Rows().Cache().BlockRows());
            out.count = opened->KnownCount();
        } else {
            out.count = opened->RecordCount();
        }
        // A new result starts at position 0, before the first record; this makes record 1 current
        // for the record views.
        opened->MoveFirst();
        // Handed over only after the first read has succeeded, so the caller never receives a
        // result whose query failed.
        result = std::move(opened);
        out.ok = true;
        // An unknown count of -1 does not come here: it means there are more rows than the first
        // block holds.
        if (out.count == 0) {
            out.message = QString::fromUtf8("Nenhum registro encontrado.");
            out.title = QStringLiteral("Aviso");
        }
    } catch (const platform::NumberedError& e) {
        result.reset();
        // Drops anything already filled in, so a failure reports ok false and count 0 along with
        // its message. Exceptions of other types pass on to the caller.
        out = {};
        out.message = QueryErrorMessage(e.Number(), e.Text());
    }
    return out;
}

} // namespace endorsements
