/*
 * Turns result rows into the cell texts of the endorsement grid and builds the SQL that searches
 * and sorts by its columns. Two tables, national and international, pair each grid column with a
 * field and a Form; EndorsementFields finds the fields' places once, CellOf makes the texts and
 * FillEndorsementRow writes them. EndorsementQueryData serves the grid's requests for rows in
 * virtual mode by walking the shared result. EndorsementFindCondition has the server build the
 * same text through CellSql, so a change to a form in CellOf must be matched there, or a search
 * finds other cells than the grid shows.
 */
#include "EndorsementRows.h"

#include "Dates.h"
#include "FuncUtils.h"
#include "Grid.h"
#include "GridTools.h"
#include "Regional.h"

#include <QHash>

namespace endorsements {

using platform::Value;

namespace {

// The rule that turns a value into cell text. A new form needs a case in CellOf; in CellSql it
// falls to the default, which makes its columns unsearchable by SQL until a case is added.
enum class Form {
    Text, Trimmed, Date, Time, DateTime, Number, NumberText, Branch, MoveType, DocType, WebFlag, CargoKind,
    Party, ShortTime
};

// The place in the table is the grid column less one, so inserting or moving an entry shifts the
// columns after it. The letter case of the field does not matter.
struct Position {
    Form form;
    const char* field;
};

// The national set, grid columns 1 to 42.
const Position kNational[] = {
    {Form::Text, "sg_fantasia"},        {Form::Text, "av_cgc"},            {Form::Text, "av_filial"},
    {Form::Text, "av_serie"},           {Form::Text, "av_numero"},         {Form::Branch, "av_Ramo"},
    {Form::Date, "AV_Data_Emissao"},    {Form::Date, "av_dt_emb"},         {Form::Text, "av_hora_emb"},
    {Form::Date, "av_data_chancela"},   {Form::Text, "av_hora_chancela"},  {Form::Date, "av_data_envio"},
    {Form::Text, "av_hora_envio"},      {Form::Text, "av_origem"},         {Form::Text, "av_destino"},
    {Form::Text, "av_urbano"},          {Form::Number, "av_valor"},        {Form::Number, "av_container"},
    {Form::Number, "av_genset"},        {Form::Number, "av_imposto"},      {Form::Number, "av_lucros_esp"},
    {Form::Number, "av_frete"},         {Form::Number, "av_despesa"},      {Form::MoveType, "av_Tipo_Movto"},
    {Form::WebFlag, "av_tipo"},         {Form::DocType, "av_Tipo_Docto"},  {Form::Text, "av_cd_ident_cli"},
    {Form::Text, "av_Transportadora"},  {Form::CargoKind, "av_tipo_merc"}, {Form::Date, "av_data_inc"},
    {Form::Time, "av_data_inc"},        {Form::Text, "av_usu_inc"},        {Form::Text, "av_cod_dan"},
    {Form::Text, "av_nomeout"},         {Form::Text, "av_status"},         {Form::Text, "av_status_can"},
    {Form::Date, "av_data_can_kvl"},    {Form::Text, "av_hora_can_kvl"},   {Form::Date, "av_data_can_sefaz"},
    {Form::Text, "av_hora_can_sefaz"},  {Form::Text, "av_prot_can_sefaz"}, {Form::Number, "av_ddr_valor_alterado"},
};

// The international set, grid columns 1 to 61 (2 and 3 are the two parties).
const Position kInternational[] = {
    {Form::NumberText, "avi_id"},
    {Form::Party, ""},
    {Form::Party, ""},
    {Form::Trimmed, "avi_num_di"},
    {Form::Date, "avi_dt_desembaraco"},
    {Form::Date, "avi_dt_chancela"},
    {Form::ShortTime, "avi_hr_chancela"},
    {Form::Trimmed, "avi_via_transporte"},
    {Form::Trimmed, "avi_conhec_com_vr_declarado"},
    {Form::Trimmed, "avi_pais_orig_cd"},
    {Form::Trimmed, "avi_pais_orig_desc"},
    {Form::Trimmed, "avi_local_orig_cd"},
    {Form::Trimmed, "avi_local_orig_desc"},
    {Form::Date, "avi_dt_saida"},
    {Form::Trimmed, "avi_pais_dest_cd"},
    {Form::Trimmed, "avi_pais_dest_desc"},
    {Form::Trimmed, "avi_uf_provincia_dest"},
    {Form::Trimmed, "avi_cidade_dest_cd"},
    {Form::Trimmed, "avi_cidade_dest_desc"},
    {Form::Trimmed, "avi_local_dest_cd"},
    {Form::Trimmed, "avi_local_dest_desc"},
    {Form::Date, "avi_dt_chegada"},
    {Form::NumberText, "avi_val_merc_moeda_neg"},
    {Form::Trimmed, "avi_moeda_frete_cd"},
    {Form::Trimmed, "avi_moeda_frete_desc"},
    {Form::NumberText, "avi_val_frete"},
    {Form::Trimmed, "avi_moeda_luc_esp_cd"},
    {Form::Trimmed, "avi_moeda_luc_esp_desc"},
    {Form::NumberText, "avi_val_luc_esp"},
    {Form::Trimmed, "avi_moeda_desp_cd"},
    {Form::Trimmed, "avi_moeda_desp_desc"},
    {Form::NumberText, "avi_val_desp"},
    {Form::NumberText, "avi_val_impostos"},
    {Form::NumberText, "avi_val_benef_fisc"},
    {Form::Trimmed, "avi_nome_veic"},
    {Form::Trimmed, "avi_veic_cd"},
    {Form::Trimmed, "avi_veic_prop"},
    {Form::Trimmed, "avi_transportador"},
    {Form::Trimmed, "avi_placa_veic"},
    {Form::Trimmed, "avi_bandeira_cd"},
    {Form::Trimmed, "avi_bandeira_desc"},
    {Form::NumberText, "avi_tot_trib_susp_reais"},
    {Form::NumberText, "avi_tot_ii_recolher_reais"},
    {Form::NumberText, "avi_tot_ii_susp_reais"},
    {Form::NumberText, "avi_tot_ipi_recolher_reais"},
    {Form::NumberText, "avi_tot_ipi_susp_reais"},
    {Form::NumberText, "avi_tot_icms_reais"},
    {Form::Trimmed, "avi_tp_docto"},
    {Form::Trimmed, "avi_desc_docto"},
    {Form::Trimmed, "avi_num_docto"},
    {Form::Trimmed, "avi_num_docto_master"},
    {Form::Trimmed, "avi_tp_manifesto"},
    {Form::Trimmed, "avi_num_manifesto"},
    {Form::Trimmed, "avi_campo_op_fundap"},
    {Form::Trimmed, "avi_cd_tipo_consigntario"},
    {Form::Trimmed, "avi_num_docto_consignatario"},
    {Form::Trimmed, "avi_nome_consignatario"},
    {Form::Trimmed, "avi_us_inc"},
    {Form::DateTime, "avi_dt_inc"},
    {Form::Trimmed, "avi_us_atz"},
    {Form::DateTime, "avi_dt_atz"},
};

bool NoValue(const Value& v) { return v.IsNull() || v.IsEmpty(); }

// The date-time of a value: a date value, or a text read day first (a two-digit year is
// the one nearest to today); invalid for anything else.
QDateTime DateOf(const Value& v) {
    if (v.IsDate()) return v.ToDateTime();
    if (v.IsText()) {
        const QString t = v.ToString().trimmed();
        const QDate d = platform::ParseRegionalDate(t);
        // A text with only a date becomes midnight of that day, so a time column made from it
        // shows 00:00:00.
        if (d.isValid()) return d.startOfDay();
        // Tried in this order after the regional reading has failed; the first layout that fits
        // wins.
        for (const char* f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = platform::ReadDateTime(t, f);
            if (dt.isValid()) return dt;
        }
    }
    return {};
}

// No value and a failed conversion give the same answer, which CellOf passes on as a cell not
// written.
std::optional<double> NumberOf(const Value& v) {
    if (NoValue(v)) return std::nullopt;
    bool ok = false;
    const double d = v.ToDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

// As many decimals as the value has, no grouping; "." or the regional separator.
QString PlainNumber(double d, QChar separator) {
    // Ten fixed decimals, then the zeros are cut: 1234.5 becomes "1234.5000000000" and then
    // "1234.5"; 100 becomes "100.", and losing the point gives "100". Cutting only while a point
    // is present protects the zeros of whole numbers.
    QString s = QString::number(d, 'f', 10);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    // A tiny negative such as -0.00000000001 rounds to zero and would otherwise keep its sign.
    if (s == "-0") s = "0";
    return separator == '.' ? s : s.replace('.', separator);
}

// Two digits of n (0..99) into out.
void PutTwo(QChar* out, int n) {
    out[0] = QChar(u'0' + n / 10);
    out[1] = QChar(u'0' + n % 10);
}

// "dd/MM/yyyy", written by hand: a grid block writes hundreds of them.
QString DayText(const QDate& d) {
    const int y = d.year();
    // The layout below has room for exactly four year digits, so other years go through Qt, as
    // does an invalid date, whose year is 0.
    if (y < 1000 || y > 9999) return d.toString("dd/MM/yyyy");
    QString s(10, Qt::Uninitialized);
    QChar* out = s.data();
    PutTwo(out, d.day());
    out[2] = u'/';
    PutTwo(out + 3, d.month());
    out[5] = u'/';
    // The year goes in as two pairs: 2024 gives 20 and then 24.
    PutTwo(out + 6, y / 100);
    PutTwo(out + 8, y % 100);
    return s;
}

// "HH:mm:ss".
QString ClockText(const QTime& t) {
    // The buffer starts uninitialised, so the six digits and two colons must fill all eight
    // places. Milliseconds are dropped.
    QString s(8, Qt::Uninitialized);
    QChar* out = s.data();
    PutTwo(out, t.hour());
    out[2] = u':';
    PutTwo(out + 3, t.minute());
    out[5] = u':';
    PutTwo(out + 6, t.second());
    return s;
}

// An absent result means "do not write this cell", while an empty string is a real, empty text.
// Dates that cannot be read fall back to the value's own text, but numbers that cannot be read
// give no text.
std::optional<QString> CellOf(Form form, const Value& v, const EndorsementRowContext& c) {
    switch (form) {
    case Form::Text: return NoValue(v) ? QString() : v.ToString();
    case Form::Trimmed: return NullTrim(v);
    case Form::Date: {
        if (NoValue(v)) return QString();
        const QDateTime dt = DateOf(v);
        return dt.isValid() ? DayText(dt.date()) : v.ToString();
    }
    // av_data_inc feeds two national columns, 30 as a date and 31 as a time, from the same value.
    case Form::Time: {
        if (NoValue(v)) return QString();
        const QDateTime dt = DateOf(v);
        return dt.isValid() ? ClockText(dt.time()) : v.ToString();
    }
    case Form::ShortTime: {
        if (NoValue(v)) return QString();
        QString t;
        if (v.IsDate()) t = ClockText(v.ToDateTime().time());
        else {
            const QString s = v.ToString().trimmed();
            // Hours may have one digit: "9:05:07" gives "09:05:07", and the second layout turns
            // "9:05" into "09:05:00".
            QTime time = QTime::fromString(s, "H:mm:ss");
            if (!time.isValid()) time = QTime::fromString(s, "H:mm");
            t = time.isValid() ? ClockText(time) : s;
        }
        // Matters for a text neither layout could read: "1899-12-30 14:05:00" keeps its last eight
        // characters, "14:05:00".
        return t.right(8);
    }
    case Form::DateTime: {
        if (NoValue(v)) return QString();
        const QDateTime dt = DateOf(v);
        return dt.isValid() ? DayText(dt.date()) + u' ' + ClockText(dt.time()) : v.ToString();
    }
    case Form::Number: {
        const auto n = NumberOf(v);
        if (!n) return std::nullopt;
        // Always with a point, whatever the regional setting; NumberText below writes the same
        // 1234.5 as "1234,5" where the separator is a comma.
        return PlainNumber(*n, '.');
    }
    case Form::NumberText: {
        const auto n = NumberOf(v);
        if (!n) return std::nullopt;
        return PlainNumber(*n, platform::Regional().decimalSeparator);
    }
    case Form::Branch: return BranchName(NoValue(v) ? QString() : v.ToString());
    case Form::MoveType: return c.codes.MoveTypeDesc(NoValue(v) ? QString() : v.ToString());
    case Form::DocType: return c.codes.DocTypeDesc(NoValue(v) ? QString() : v.ToString());
    case Form::WebFlag: return QString(!NoValue(v) && v.ToString() == "W" ? "S" : "N");
    // Everything but "1" reads "Esp.", no value included.
    case Form::CargoKind: return QString(!NoValue(v) && v.ToString() == "1" ? "Ger." : "Esp.");
    case Form::Party:
        if (NoValue(v)) return std::nullopt;
        return v.ToString();
    }
    return std::nullopt;
}

// -1 marks a field the result does not have; EndorsementRowCells then leaves that cell unwritten
// and goes on with the rest.
int FieldIndex(const QStringList& names, const QString& field) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

// Gives one place per column, in table order. Use the answer with the same context it was made
// with: EndorsementRowCells picks its table again from context.national, and a mixture would pair
// forms with the wrong fields.
EndorsementFieldPositions EndorsementFields(const QStringList& fieldNames, const EndorsementRowContext& context) {
    const Position* first = context.national ? kNational : kInternational;
    const int count = context.national ? int(std::size(kNational)) : int(std::size(kInternational));
    EndorsementFieldPositions at;
    at.reserve(count);
    for (int k = 0; k < count; ++k) {
        QString field = QString::fromLatin1(first[k].field);
        if (first[k].form == Form::Party) {
            const bool importerFirst = context.importer;
            // k 1 and 2 are grid columns 2 and 3. With importer set, column 2 takes imp_nome and
            // column 3 des_fantasia; otherwise they change places. EndorsementFindCondition
            // repeats this choice and must agree with it.
            field = (k == 1) == importerFirst ? "imp_nome" : "des_fantasia";
        }
        at.append(FieldIndex(fieldNames, field));
    }
    return at;
}

EndorsementCells EndorsementRowCells(const db::ValueRow& row, const EndorsementFieldPositions& fields,
                                     const EndorsementRowContext& context) {
    const Position* first = context.national ? kNational : kInternational;
    const int count = std::min<int>(fields.size(), context.national ? int(std::size(kNational))
                                                                    : int(std::size(kInternational)));
    EndorsementCells cells;
    cells.reserve(count);
    for (int k = 0; k < count; ++k) {
        const int i = fields[k];
        if (i < 0 || i >= row.size()) {
            cells.append(std::nullopt);  // a missing field: the cell stays as it is
            continue;
        }
        // A value that cannot be converted costs only its own cell. The empty entry added in the
        // handler keeps the later cells in their columns.
        try {
            cells.append(CellOf(first[k].form, row[i], context));
        } catch (const std::exception&) {
            cells.append(std::nullopt);
        }
    }
    return cells;
}

// Looks the fields up again at each call; for many rows, call EndorsementFields once and use the
// overload above.
EndorsementCells EndorsementRowCells(const db::ValueRow& row, const QStringList& fieldNames,
                                     const EndorsementRowContext& context) {
    return EndorsementRowCells(row, EndorsementFields(fieldNames, context), context);
}

// A null row blanks the whole grid row, and columns beyond the table are blanked as well, so no
// text from an earlier record stays behind.
void FillEndorsementRow(platform::Grid& grid, int gridRow, const db::ValueRow* row,
                        const EndorsementFieldPositions& fields, const EndorsementRowContext& context) {
    const int columns = grid.MaxCols();
    const EndorsementCells cells = row ? EndorsementRowCells(*row, fields, context) : EndorsementCells();
    // Each cell written once: its text, or empty where it is not written.
    for (int c = 1; c <= columns; ++c)
        grid.SetCellText(c, gridRow, c <= cells.size() && cells[c - 1] ? *cells[c - 1] : QString());
}

void FillEndorsementRow(platform::Grid& grid, int gridRow, const db::ValueRow* row, const QStringList& fieldNames,
                        const EndorsementRowContext& context) {
    FillEndorsementRow(grid, gridRow, row, EndorsementFields(fieldNames, context), context);
}

// Leaves the virtual row limit at 0 and does not turn virtual mode on; SetVirtualRowCount does
// both once the count is known.
void PrepareVirtualGrid(platform::Grid& grid) {
    grid.SetVirtualMaxRows(0);
    grid.SetVirtualRows(100);
    grid.SetVirtualOverlap(5);
    grid.SetVisibleCols(grid.MaxCols());
    grid.SetVisibleRows(20);
}

void SetVirtualRowCount(platform::Grid& grid, qint64 count) {
    // The grid counts rows in int, so a count of 3,000,000,000 is held at 2,147,483,647 instead of
    // wrapping round.
    const int rows = int(std::min<qint64>(count, std::numeric_limits<int>::max()));
    grid.SetMaxRows(rows);
    grid.SetVirtualMaxRows(rows);
    grid.SetVirtualMode(true);
}

// RowsLoaded is added to, not reset, so the caller sets its starting value. If the result cannot
// be placed on Row, the answer carries no message and no row is touched.
QueryDataOutcome EndorsementQueryData(platform::Grid& grid, EndorsementResult& result,
                                      const EndorsementRowContext& context, int Row, int RowsNeeded, int& RowsLoaded) {
    QueryDataOutcome out;
    try {
        if (!result.SetAbsolutePosition(Row)) return out;
    } catch (const std::exception&) {
        return out;
    }
    // Row 101 with 50 rows needed ends at 150. With none needed, last falls below Row and the loop
    // does not run.
    const int last = Row + RowsNeeded - 1;
    try {
        // One block for the whole request; the current record walks over it.
        const db::RowBlock block = result.Block(Row, std::max(0, RowsNeeded));
        // Where each cell's field stands, found once for the block.
        const EndorsementFieldPositions fields = EndorsementFields(result.Rows().ColumnNames(), context);
        for (int r = Row; r <= last; ++r) {
            // Counted from the result's own position, not from r: at position 103 in a request
            // starting at 101, the record is block.rows[2].
            const qint64 i = result.AbsolutePosition() - Row;
            // Past the last record rec is null, so the grid row is blanked, yet still locked and
            // counted as loaded. The pointer is into block, which lives until the loop ends.
            const db::ValueRow* rec = !result.Eof() && i >= 0 && i < block.rows.size() ? &block.rows[int(i)] : nullptr;
            FillEndorsementRow(grid, r, rec, fields, context);
            platform::LockRow(grid, r);
            result.MoveNext();
            // Raised only after the row is complete, so when an error stops the loop it tells how
            // many rows were filled.
            ++RowsLoaded;
        }
    } catch (const platform::NumberedError& e) {
        out.message = "Erro: " + QString::number(e.Number()) + "- " + e.Text();
    } catch (const std::exception& e) {
        // A failure that carries no number is reported as number 0, in the same layout as the
        // numbered one.
        out.message = "Erro: 0- " + QString::fromUtf8(e.what());
    }
    return out;
}

namespace {

// Date and time-stamp columns (the server's own types): their day and time written by it.
bool IsDateColumn(const QString& field) {
    static const QStringList dates = {"av_data_emissao", "av_dt_emb", "av_data_envio", "av_data_inc",
                                      "av_data_can_kvl", "av_data_can_sefaz"};
    // Lower-cased first because the table spells some names in mixed case, such as
    // "AV_Data_Emissao". A Date column missing from this list, such as av_data_chancela, gets no
    // SQL text and so no search condition.
    return dates.contains(field.toLower());
}

// The text of an amount as the grid writes it (PlainNumber: as many decimals as it has,
// no grouping, "." as the separator), a cell left empty for no value.
QString NumberSql(const QString& f, db::Dialect d) {
    if (d == db::Dialect::PostgreSql) return "coalesce(trim_scale(cast(" + f + " as numeric))::text, '')";
    // The file keeps amounts as binary numbers: ten decimals, the zeros after the last one cut.
    return "case when typeof(" + f + ") not in ('integer', 'real') then '' when " + f + " = 0 then '0' else "
           "rtrim(rtrim(printf('%.10f', " + f + "), '0'), '.') end";
}

// The text of a code as the grid writes it through a table of codes: the code's text where
// the table has the code (spaces round it aside), else the code as stored.
QString CodeSql(const QString& f, const QHash<QString, QString>& table, QList<Value>& params) {
    if (table.isEmpty()) return "coalesce(" + f + ", '')";
    QStringList codes = table.keys();
    codes.sort();  // one statement text for one table
    // Trimmed only for the comparison; the else branch returns the code with its spaces. Two codes
    // give "when ? then ? when ? then ?", with the values in the order code, text, code, text.
    QString sql = "case coalesce(trim(" + f + "), '')";
    for (const QString& code : codes) {
        sql += " when ? then ?";
        params << Value(code) << Value(table.value(code));
    }
    return sql + " else coalesce(" + f + ", '') end";
}

// The cell text of a column as the server writes it (with its values), or empty where it
// cannot exactly.
QString CellSql(Form form, const QString& f, db::Dialect d, const EndorsementRowContext& c, QList<Value>& params) {
    // An empty answer makes EndorsementFindCondition give up the condition. Each "?" in the text
    // must have its value added to params in the same order.
    const bool pg = d == db::Dialect::PostgreSql;
    if (!pg && d != db::Dialect::Sqlite) return {};
    switch (form) {
    case Form::Text:
    case Form::Party: return "coalesce(" + f + ", '')";
    case Form::Trimmed: return "coalesce(trim(" + f + "), '')";
    case Form::Date:
        if (!IsDateColumn(f)) return {};
        return pg ? "coalesce(to_char(" + f + ", 'DD/MM/YYYY'), '')" : "coalesce(strftime('%d/%m/%Y', " + f + "), '')";
    case Form::Time:
        if (!IsDateColumn(f)) return {};
        return pg ? "coalesce(to_char(" + f + ", 'HH24:MI:SS'), '')" : "coalesce(strftime('%H:%M:%S', " + f + "), '')";
    // For a null field the comparison is not true, so the else branch answers 'N', as CellOf does.
    case Form::WebFlag: return "case when " + f + " = 'W' then 'S' else 'N' end";
    case Form::CargoKind: return "case when " + f + " = '1' then 'Ger.' else 'Esp.' end";
    case Form::Number: return NumberSql(f, d);
    case Form::NumberText: {
        const QChar separator = platform::Regional().decimalSeparator;
        if (separator == '.') return NumberSql(f, d);
        // NumberSql adds no values of its own, so the separator is the only one and matches the
        // "?" at the end.
        params << Value(QString(separator));
        return "replace(" + NumberSql(f, d) + ", '.', ?)";
    }
    case Form::Branch: return CodeSql(f, BranchNames(), params);
    case Form::MoveType: return CodeSql(f, c.codes.MoveTypes(), params);
    case Form::DocType: return CodeSql(f, c.codes.DocTypes(), params);
    // DateTime and ShortTime end here: their columns have no SQL text.
    default: return {};
    }
}

// Upper case as the program's own text routines make it: on PostgreSQL the accented
// letters are turned explicitly (upper() leaves them to the database's locale); the
// SQLite file's ucase() is the program's own.
QString UpperSql(const QString& e, db::Dialect d) {
    if (d == db::Dialect::Sqlite) return "ucase(" + e + ")";
    // translate() pairs the two lists letter by letter, so they must keep the same length and
    // order. "ção" becomes "ÇÃo" there, and upper() finishes it as "ÇÃO".
    return "upper(translate(" + e + ", " +
           db::Connection::Quote(QString::fromUtf8("áàâãäåæçéèêëíìîïðñóòôõöøúùûüý")) + ", " +
           db::Connection::Quote(QString::fromUtf8("ÁÀÂÃÄÅÆÇÉÈÊËÍÌÎÏÐÑÓÒÔÕÖØÚÙÛÜÝ")) + "))";
}

} // namespace

std::optional<FindCondition> EndorsementFindCondition(const EndorsementRowContext& context, int column,
                                                      const QString& text, bool ignoreCase, bool wholeCells,
                                                      db::Dialect dialect) {
    const Position* first = context.national ? kNational : kInternational;
    const int count = context.national ? int(std::size(kNational)) : int(std::size(kInternational));
    // Columns count from 1; a number outside the table gives no condition.
    if (column < 1 || column > count) return std::nullopt;
    const Position& p = first[column - 1];
    QString field = QString::fromLatin1(p.field);
    if (p.form == Form::Party) field = (column == 2) == context.importer ? "imp_nome" : "des_fantasia";
    FindCondition c;
    QString cell = CellSql(p.form, field, dialect, context, c.params);
    if (cell.isEmpty()) return std::nullopt;
    QString sought = text;
    if (ignoreCase) {
        // Both sides are raised, or a sought text in small letters would never match. The cell is
        // wrapped once, so its "?" marks are not repeated.
        cell = UpperSql(cell, dialect);
        sought = sought.toUpper();
    }
    // Added last because its "?" follows the whole cell expression: a branch column with two codes
    // has four values before it.
    c.params << Value(sought);
    if (wholeCells) c.text = cell + " = ?";
    else c.text = (dialect == db::Dialect::Sqlite ? "instr(" : "strpos(") + cell + ", ?) > 0";
    return c;
}

// The order is ascending for 1 and descending for any other number. A column without a field gives
// an empty clause; otherwise the text opens with a space, ready to be appended to a statement.
QString SortOrderClause(const EndorsementColumnSet& columns, int nCol, int nOrdem) {
    const QString field = columns.Field(nCol);
    if (field.isEmpty()) return {};
    return " order by " + field + (nOrdem == 1 ? QString() : QStringLiteral(" desc"));
}

} // namespace endorsements
