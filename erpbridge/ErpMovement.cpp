/*
 * Turns one row of the endorsement list into the parameters of the staging insert, and supplies
 * that insert's text. The table kTargets drives it all: column names and values are both produced
 * by walking it, so their order agrees by construction. A ListRow has its columns located once by
 * Map, is refilled by Take, and is read through Get or Text. ErpMovementValues checks the CPF, the
 * seal date and time and the number before it collects anything, so a refused row yields a message
 * and no partial list. SqlWithValues merges a statement and its parameters into one readable text.
 */
#include "ErpMovement.h"

#include "Regional.h"

#include <QRegularExpression>
#include <QTime>

namespace bridge {

using platform::Value;

namespace {

// Indexed by Col, so the order must be that of the enum. A Col added without a name here still
// compiles and leaves a null pointer in the last slot, with the names after the insertion point
// shifted by one.
const char* const kColNames[kColCount] = {
    "av_tipo_docto", "av_serie", "av_numero", "av_data_chancela", "av_hora_chancela", "av_data_emissao", "av_dt_emb",
    "av_ramo", "av_tipo_merc", "av_valor", "av_cod_libera", "av_tipo_transp", "av_origem", "av_destino",
    "av_trans_proprio", "av_urbano", "av_ocd", "av_ic", "av_ri", "av_origem_complem", "av_tipo_transp_compl",
    "av_destino_complem", "av_cpf", "av_rg", "av_placa_veiculo", "av_tipo_movto", "av_obs", "av_cxpostal",
    "av_txrcfdc", "av_filial", "av_rast", "av_scolt", "av_veic_mp", "av_container", "av_genset", "av_despesa",
    "av_frete", "av_imposto", "av_lucros_esp", "av_cgc_cli_ddr", "av_cgc", "av_status"};

// How a staged column is filled.
enum class Kind { Text, Upper, Number, Int32, DateText, TimeText, Date, NumberOrNull, Constant, PercCompl, Cpf,
                  Client, Division };

// The source is Col::Count for the kinds that read no list column (Client, Division, Constant).
// Those kinds must not pass it to Get, because it lies one past the end of the index table.
struct Target {
    const char* column;
    Kind kind;
    Col source;
};

// The order here is the order of the insert's columns and parameters. Two sources are used twice:
// CodLibera fills both release code columns, and OrigemComplem fills mvtmp_pc_origem as text and
// mvtmp_perc_compl as a flag. Cgc and Status have no target.
constexpr Target kTargets[] = {
    {"mvtmp_codcliente", Kind::Client, Col::Count},
    {"mvtmp_tipo_doc", Kind::Number, Col::TipoDocto},
    {"mvtmp_serie", Kind::Upper, Col::Serie},
    {"mvtmp_numero", Kind::Int32, Col::Numero},
    {"mvtmp_data_chancela", Kind::DateText, Col::DataChancela},
    {"mvtmp_hora_chancela", Kind::TimeText, Col::HoraChancela},
    {"mvtmp_data_emissao", Kind::Date, Col::DataEmissao},
    {"mvtmp_data_embarque", Kind::Date, Col::DtEmb},
    {"mvtmp_ramo", Kind::Number, Col::Ramo},
    {"mvtmp_tp_mercadoria", Kind::Number, Col::TipoMerc},
    {"mvtmp_valor_merc", Kind::NumberOrNull, Col::Valor},
    {"mvtmp_cod_lib_valor", Kind::Text, Col::CodLibera},
    {"mvtmp_tipo_transp", Kind::Number, Col::TipoTransp},
    {"mvtmp_origem", Kind::Text, Col::Origem},
    {"mvtmp_destino", Kind::Text, Col::Destino},
    {"mvtmp_proprio", Kind::Text, Col::TransProprio},
    {"mvtmp_urbano", Kind::Text, Col::Urbano},
    {"mvtmp_ocd", Kind::Text, Col::Ocd},
    {"mvtmp_ic", Kind::Text, Col::Ic},
    {"mvtmp_ri", Kind::Text, Col::Ri},
    {"mvtmp_perc_compl", Kind::PercCompl, Col::OrigemComplem},
    {"mvtmp_pc_tipo_transp", Kind::Text, Col::TipoTranspCompl},
    {"mvtmp_pc_origem", Kind::Text, Col::OrigemComplem},
    {"mvtmp_pc_destino", Kind::Text, Col::DestinoComplem},
    {"mvtmp_cpf_motorista", Kind::Cpf, Col::Cpf},
    {"mvtmp_rg_motorista", Kind::Text, Col::Rg},
    {"mvtmp_cod_liber_mot", Kind::Text, Col::CodLibera},
    {"mvtmp_placa", Kind::Text, Col::PlacaVeiculo},
    {"mvtmp_tipo_mov", Kind::Text, Col::TipoMovto},
    {"mvtmp_status", Kind::Constant, Col::Count},
    {"mvtmp_obser", Kind::Text, Col::Obs},
    {"mvtmp_cxpostal", Kind::Text, Col::CxPostal},
    {"mvtmp_taxarcfdc", Kind::Text, Col::TxRcfdc},
    {"mvtmp_filial", Kind::Upper, Col::Filial},
    {"mvtmp_rastreado", Kind::Text, Col::Rast},
    {"mvtmp_escolta", Kind::Text, Col::Scolt},
    {"mvtmp_veic_mp", Kind::Text, Col::VeicMp},
    {"mvtmp_vl_container", Kind::NumberOrNull, Col::Container},
    {"mvtmp_vl_acessorios", Kind::NumberOrNull, Col::Genset},
    {"mvtmp_divisao", Kind::Division, Col::Count},
    {"mvtmp_despesas", Kind::NumberOrNull, Col::Despesa},
    {"mvtmp_frete", Kind::NumberOrNull, Col::Frete},
    {"mvtmp_impostos", Kind::NumberOrNull, Col::Imposto},
    {"mvtmp_lucros", Kind::NumberOrNull, Col::LucrosEsp},
    {"mvtmp_cnpj_cli_ddr", Kind::Text, Col::CgcCliDdr},
};
// ErpInsertSql writes its "?" marks from the literal 45, so this stops the build when the table
// changes size and the mark count would no longer match.
static_assert(std::size(kTargets) == 45);

// A plain decimal number text ("12", "-3.5"), as a number value; else the text as it is,
// which the ERP refuses for its number column.
Value AsNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    const QString t = text.trimmed();
    // Only a point is taken as the decimal mark: " 12.50 " becomes the number 12.50, while "12,50"
    // and a blank text go on unchanged as text.
    if (number.match(t).hasMatch()) return Value::Decimal(t);
    return Value(text);
}

QString DateText(const Value& v) {
    // A missing date is staged as this fixed day, not as NULL.
    if (v.IsNull() || v.IsEmpty()) return QStringLiteral("1899-12-30");
    return v.ToDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QTime ParseTime(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // Both failures end in an invalid QTime, which the caller tests: a text of another form
    // returns the default one here, and "25:00" fits the pattern but is out of range for the
    // constructor. "9:05" gives 09:05:00.
    if (!m.hasMatch()) return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.hasCaptured(3) ? m.captured(3).toInt() : 0);
}

} // namespace

QString ColName(Col c) { return QString::fromLatin1(kColNames[static_cast<int>(c)]); }

bool ListRow::Map(const QStringList& fieldNames, QString* missing) {
    for (int i = 0; i < kColCount; ++i) {
        index_[i] = -1;
        // Names are compared without regard to case, and the first field wins when the list
        // repeats a name.
        for (int f = 0; f < fieldNames.size(); ++f)
            if (fieldNames[f].compare(QLatin1String(kColNames[i]), Qt::CaseInsensitive) == 0) {
                index_[i] = f;
                break;
            }
        if (index_[i] < 0) {
            if (missing) *missing = QString::fromLatin1(kColNames[i]);
            return false;
        }
    }
    mapped_ = true;
    return true;
}

void ListRow::Set(Col c, const Value& v) {
    // On an unmapped row the fields are laid out in Col order, all null, before the first write.
    // On a mapped row the write goes to the mapped position, so Take must already have filled
    // values_.
    if (!mapped_) {
        for (int i = 0; i < kColCount; ++i) index_[i] = i;
        values_ = QList<Value>(kColCount, Value::Null());
        mapped_ = true;
    }
    values_[index_[static_cast<int>(c)]] = v;
}

Value ListRow::Get(Col c) const {
    // Call Map or Set before reading: index_ starts as all zeros, so an unmapped row would answer
    // every column from its first field. The bounds check gives null when no row has been taken
    // yet.
    const int i = index_[static_cast<int>(c)];
    return i >= 0 && i < values_.size() ? values_[i] : Value::Null();
}

QStringList ErpColumns() {
    QStringList out;
    for (const Target& t : kTargets) out << QString::fromLatin1(t.column);
    return out;
}

const QString& ErpInsertSql() {
    static const QString sql = "INSERT INTO tr_movimentostmp (" + ErpColumns().join(", ") + ") VALUES (" +
                               QStringList(45, QStringLiteral("?")).join(", ") + ")";
    return sql;
}

// The checks run in a fixed order and the first failure returns, so a row with several bad fields
// reports only one: CPF first, then date, time and number. The message quotes the text as it was
// read, before trimming.
std::optional<QList<Value>> ErpMovementValues(const ListRow& row, const Division& division, QString* failure) {
    auto fail = [failure](const QString& text) {
        if (failure) *failure = text;
        return std::nullopt;
    };
    // The values that can fail to convert, in the order they are read.
    QString cpf = row.Text(Col::Cpf);
    // The conversion to a number is only a check; the text itself is staged, so leading zeros
    // survive. A blank or a zero such as "00000000000" becomes an empty text, and a punctuated
    // "123.456.789-09" is refused.
    if (!cpf.trimmed().isEmpty()) {
        bool ok = false;
        const double n = cpf.trimmed().toDouble(&ok);
        if (!ok) return fail("'" + cpf + "' não é um valor numérico válido");
        if (n == 0) cpf.clear();
    } else {
        cpf.clear();
    }
    const QString chancela = row.Text(Col::DataChancela);
    const QDate chancelaDate = platform::ParseRegionalDate(chancela);
    if (!chancelaDate.isValid()) return fail("'" + chancela + "' não é uma data válida");
    const QString hora = row.Text(Col::HoraChancela);
    const QTime horaTime = ParseTime(hora);
    if (!horaTime.isValid()) return fail("'" + hora + "' não é uma hora válida");
    const QString numeroText = row.Text(Col::Numero);
    bool numeroOk = false;
    // Leading zeros are dropped, so "000000000001" gives 1. A value above 2147483647 does not fit
    // and fails like a text that is no number.
    const int numero = numeroText.trimmed().toInt(&numeroOk, 10);
    if (!numeroOk) return fail("'" + numeroText + "' não é um valor inteiro válido");

    QList<Value> values;
    values.reserve(45);
    for (const Target& t : kTargets) {
        switch (t.kind) {
        case Kind::Text: values << Value(row.Text(t.source)); break;
        case Kind::Upper: values << Value(row.Text(t.source).toUpper()); break;
        case Kind::Number: values << AsNumber(row.Text(t.source)); break;
        case Kind::Int32: values << Value(numero); break;
        case Kind::DateText: values << Value(chancelaDate.toString(QStringLiteral("yyyy-MM-dd"))); break;
        // The column takes a full time stamp, so the time is put on a fixed day: "9:15" is staged
        // as "1900-01-01 09:15:00".
        case Kind::TimeText: values << Value("1900-01-01 " + horaTime.toString(QStringLiteral("HH:mm:ss"))); break;
        case Kind::Date: values << Value(DateText(row.Get(t.source))); break;
        case Kind::NumberOrNull: {
            const Value v = row.Get(t.source);
            // Unlike Kind::Number, a blank becomes NULL here. A value that is already a number
            // keeps its own form, and a text goes through AsNumber.
            if (v.IsNull() || v.IsEmpty() || v.ToString().trimmed().isEmpty()) values << Value::Null();
            else if (v.IsNumber()) values << v;
            else values << AsNumber(v.ToString());
            break;
        }
        case Kind::Constant: values << Value("A"); break;
        // A flag, not the text itself: "S" when the complementary origin is filled in, "N" when it
        // is blank.
        case Kind::PercCompl: values << Value(row.Text(t.source).trimmed().isEmpty() ? "N" : "S"); break;
        case Kind::Cpf: values << Value(cpf); break;
        case Kind::Client: values << Value(division.cliente); break;
        case Kind::Division: values << Value(division.divisao); break;
        }
    }
    return values;
}

QString SqlWithValues(const QString& sql, const QList<Value>& params) {
    QString out;
    out.reserve(sql.size() + params.size() * 8);
    int next = 0;
    bool quoted = false;
    for (const QChar ch : sql) {
        // A doubled quote inside a literal flips this twice and so leaves the state as it was.
        if (ch == '\'') quoted = !quoted;
        // A mark inside quotes stays as it is, and so does one left over when the values run out.
        // With the values 5 and null, "(?, '?', ?, ?)" becomes "(5, '?', NULL, ?)". Inserted
        // values go straight to the output, so a "?" within one is not replaced in turn.
        if (ch != '?' || quoted || next >= params.size()) {
            out += ch;
            continue;
        }
        const Value& v = params[next++];
        if (v.IsNull() || v.IsEmpty()) out += QStringLiteral("NULL");
        else if (v.IsNumber()) out += v.ToString();
        else out += db::Connection::Quote(v.ToString());
    }
    return out;
}

} // namespace bridge
