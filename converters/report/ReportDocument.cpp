#include "ReportDocument.h"

#include "CodeTables.h"
#include "DbError.h"
#include "Regional.h"
#include "StrUtils.h"

#include <QDate>
#include <QVarLengthArray>
#include <vector>

namespace cnvrpt {

using platform::Value;

namespace {

// The design's trim: blanks only.
QString TrimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}

// Reads the current row's columns by name, each name looked up once in the row set.
class Row {
public:
    // The current row's values are taken once (raising at once when there is none).
    // Each column's place is looked up once for the row set; the columns are read in the
    // same order for every row, so the next place kept is nearly always the one asked for.
    Row(const db::Recordset& rs, std::vector<std::pair<const char*, int>>& index)
        : rs_(rs), index_(index), values_(rs.Row()) {}
    const Value& operator()(const char* column) const {
        int at = -1;
        if (next_ < index_.size() && index_[next_].first == column) {
            at = index_[next_++].second;
        } else {
            size_t i = 0;
            while (i < index_.size() && index_[i].first != column) ++i;
            if (i == index_.size()) index_.emplace_back(column, rs_.FieldIndex(QString::fromLatin1(column)));
            at = index_[i].second;
            next_ = i + 1;
        }
        if (at < 0) throw db::Error(db::kErrNoField, QStringLiteral("Item não encontrado na coleção: %1").arg(column));
        static const Value null = Value::Null();
        return at < values_.size() ? values_[at] : null;
    }
    QString Trimmed(const char* column) const { return TrimBlanks((*this)(column).ToString()); }
    QString Flag(const char* column) const {
        const QString t = Trimmed(column);
        return t.isEmpty() ? QStringLiteral("N") : t.left(1);
    }
    QString Amount(const char* column) const { return AmountForm((*this)(column)); }
    QString Date(const char* column) const { return DateForm((*this)(column)); }
    QString NoColons(const char* column) const { return cnv::RemoveCharSet((*this)(column).ToString(), ":"); }

private:
    const db::Recordset& rs_;
    std::vector<std::pair<const char*, int>>& index_;
    const QList<Value> values_;
    mutable size_t next_ = 0;
};

QString DocumentNumber(const QString& trimmed, const QString& width) {
    qsizetype n = 0;
    while (n < trimmed.size() && trimmed[n].isDigit() && trimmed[n].unicode() < 128) ++n;
    QString digits = trimmed.left(n);
    while (digits.size() > 1 && digits.startsWith('0')) digits.remove(0, 1);
    if (digits.isEmpty()) digits = QStringLiteral("0");
    return width == "6" ? ("000000" + digits).right(6) : ("000000000" + digits).right(9);
}

QString Branch(const QString& stored) {
    if (stored == "44") return QStringLiteral("32");
    if (stored == "58") return QStringLiteral("52");
    if (stored == "IM") return QStringLiteral("58");
    return stored;
}

QString DateWhenPresent(const Row& row, const char* column) {
    return row.Trimmed(column).isEmpty() ? QString() : row.Date(column);
}

} // namespace

QString AmountForm(const Value& value) {
    if (value.IsNull() || value.IsEmpty()) return QString(15, '0');
    const QString text = value.kind() == Value::Kind::Double ? QString::number(value.ToDouble(), 'f', 2) : value.ToString();
    // Read in one pass over the trimmed text, without temporary strings: a sign, the
    // whole digits, a decimal mark ("." or ","), the fraction's digits.
    QStringView t = QStringView(text).trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t = t.sliced(1);
    }
    qsizetype mark = 0;
    while (mark < t.size() && t[mark] != '.' && t[mark] != ',') ++mark;
    const QStringView wholeText = t.first(mark);
    const QStringView fractionText = mark < t.size() ? t.sliced(mark + 1) : QStringView();
    const auto leadingDigits = [](QStringView v) {
        qsizetype n = 0;
        while (n < v.size() && v[n].isDigit()) ++n;
        return v.first(n);
    };
    const QStringView whole = leadingDigits(wholeText);
    const QStringView fraction = leadingDigits(fractionText);
    // Hundredths, rounded half away from zero on the third decimal, in exact digits.
    QVarLengthArray<char16_t, 40> cents;
    if (whole.isEmpty()) cents.append(u'0');
    for (QChar c : whole) cents.append(c.unicode());
    for (qsizetype i = 0; i < 2; ++i) cents.append(i < fraction.size() ? fraction[i].unicode() : u'0');
    if (fraction.size() > 2 && fraction[2] >= '5') {
        qsizetype i = cents.size() - 1;
        while (i >= 0 && cents[i] == u'9') cents[i--] = u'0';
        if (i < 0) cents.insert(cents.cbegin(), u'1');
        else cents[i] = char16_t(cents[i] + 1);
    }
    // Leading zeros dropped down to 15 digits, then padded to 15.
    qsizetype start = 0;
    while (cents.size() - start > 15 && cents[start] == u'0') ++start;
    const qsizetype digits = cents.size() - start;
    bool zero = true;
    for (qsizetype i = start; i < cents.size(); ++i)
        if (cents[i] != u'0') zero = false;
    const bool sign = negative && !zero;
    const qsizetype pad = digits < 15 ? 15 - digits : 0;
    QString out(qsizetype(sign) + pad + digits, Qt::Uninitialized);
    QChar* o = out.data();
    if (sign) *o++ = '-';
    for (qsizetype i = 0; i < pad; ++i) *o++ = '0';
    for (qsizetype i = start; i < cents.size(); ++i) *o++ = QChar(cents[i]);
    return out;
}

QString DateForm(const Value& value) {
    if (value.IsNull() || value.IsEmpty()) return {};
    if (value.IsDate()) {
        // DDMMYY of the date, written directly: this runs for several columns of every row.
        const QDate d = value.ToDateTime().date();
        if (!d.isValid() || d.year() < 0) return d.toString(QStringLiteral("ddMMyy"));
        const int parts[3] = {d.day(), d.month(), d.year() % 100};
        QString out(6, Qt::Uninitialized);
        QChar* o = out.data();
        for (int p : parts) {
            *o++ = QChar('0' + p / 10);
            *o++ = QChar('0' + p % 10);
        }
        return out;
    }
    const QString t = TrimBlanks(value.ToString());
    if (t.isEmpty()) return {};
    // The stamp's "dd/mm/yy" (and "dd/mm/yyyy"), read directly: every row has one.
    if ((t.size() == 8 || t.size() == 10) && t[2] == '/' && t[5] == '/') {
        bool okDay = false, okMonth = false, okYear = false;
        const int day = QStringView(t).mid(0, 2).toInt(&okDay);
        const int month = QStringView(t).mid(3, 2).toInt(&okMonth);
        const int year = QStringView(t).mid(6).toInt(&okYear);
        // A two-digit year only needs its century for 29 February: 2000 to 2099 here.
        if (okDay && okMonth && okYear && QDate(t.size() == 8 ? 2000 + year : year, month, day).isValid())
            return t.mid(0, 2) + t.mid(3, 2) + t.right(2);
    }
    QDate d = platform::ParseRegionalDate(t);
    if (!d.isValid() && t.size() >= 10) d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : t;
}

QString TipoTransporteDesc(const QString& code) {
    if (code.size() != 1) return code;
    switch (code[0].unicode()) {
    case '1': return QStringLiteral("ROD");
    case '2': return QStringLiteral("MAR");
    case '3': return QStringLiteral("FLU");
    case '4': return QStringLiteral("FER");
    case '5': return QStringLiteral("AÉR");
    default: return code;
    }
}

ReportDocument LoadDocument(const db::Recordset& rs, Build build, const QString& width) {
    return DocumentReader(rs).Load(build, width);
}

ReportDocument DocumentReader::Load(Build build, const QString& width) const {
    const Row row(rs_, index_);
    ReportDocument d;
    d.sTipoMerc = row.Trimmed("av_tipo_merc");
    d.sTipoDoc = cnv::DocumentTypeName(row.Trimmed("av_tipo_docto"));
    d.sTipoTransp = row.Trimmed("av_tipo_transp");
    d.sSerie = cnv::RemoveBackslashes(row.Trimmed("av_serie"));
    d.sNumero = DocumentNumber(row.Trimmed("av_numero"), width);
    d.sFilial = row.Trimmed("av_filial");
    d.storedRamo = row.Trimmed("av_ramo");
    d.sRamo = Branch(d.storedRamo);
    d.sDataChancela = row.Date("av_data_chancela");
    d.sHoraChancela = row.NoColons("av_hora_chancela");
    d.sDataEmbarque = row.Date("av_data_emissao");
    d.sDataEmb = row.Date("av_dt_emb");
    d.sUfOrigem = row.Trimmed("av_origem");
    d.sUfDestino = row.Trimmed("av_destino");
    d.sTxRCFDC = row.Trimmed("av_txrcfdc");
    if (d.sTxRCFDC.isEmpty()) d.sTxRCFDC = QStringLiteral("N");

    // The complementary leg: absent when its transport code is "0" or empty, or when it
    // repeats the document's own route and transport.
    d.sPc_TpTransp = row.Trimmed("av_tipo_transp_compl");
    bool leg = !(d.sPc_TpTransp == "0" || d.sPc_TpTransp.isEmpty());
    if (leg) {
        d.sPc_UfOrigem = row.Trimmed("av_origem_complem");
        d.sPc_UfDestino = row.Trimmed("av_destino_complem");
        d.sPerc = QStringLiteral("S");
        if (d.sPc_UfOrigem == d.sUfOrigem && d.sPc_UfDestino == d.sUfDestino && d.sPc_TpTransp == d.sTipoTransp)
            leg = false;
    }
    if (!leg) {
        d.sPc_TpTransp = QStringLiteral(" ");
        d.sPc_UfOrigem = d.sPc_UfDestino = QStringLiteral("  ");
        d.sPerc = QStringLiteral("N");
    }

    d.sUrbano = row.Flag("av_urbano");
    d.sPlaca = row.Trimmed("av_placa_veiculo");
    d.sValor = row.Amount("av_valor");
    d.sContainer = row.Amount("av_container");
    d.sAcessorios = row.Amount("av_genset");
    d.sImpostos = row.Amount("av_imposto");
    d.sCpf_Motorista = row.Trimmed("av_cpf");
    d.sRg_Motorista = row.Trimmed("av_rg");
    d.sLibera_Motorista = row.Trimmed("av_cod_libera");
    d.sTranspProprio = row.Flag("av_trans_proprio");
    d.sOCD = row.Flag("av_ocd");
    d.sIC = row.Flag("av_ic");
    d.sRI = row.Flag("av_ri");
    d.sApolice = row.Trimmed("av_apo_usada");
    const QString movement = row.Trimmed("av_tipo_movto");
    d.sCNPJDDR = row.Trimmed("av_cgc_cli_ddr");
    const QString coverage = row.Trimmed("av_tp_ddr");
    d.sTipoDDR = build == Build::Current ? cnv::CoverageNameRpt(coverage) : CoverageName(coverage);
    d.sObs = cnv::RemoveCharSet(row.Trimmed("av_obs"), "\"");
    d.sCNPJTomador = row.Trimmed("av_cgc_cte_tomador");
    d.sCNPJRemetente = row.Trimmed("av_cgc_cte_remetente");
    d.SCODDAN = row.Trimmed("av_cod_dan");
    const QString trip = row.Trimmed("av_tp_viagem");
    d.sTipoViagem = trip == "1" ? QStringLiteral("Imp") : trip == "2" ? QStringLiteral("Exp") : QStringLiteral(" ");
    d.sDataCanSefaz = DateWhenPresent(row, "av_data_can_sefaz");
    d.sHoraCanSefaz = row.NoColons("av_hora_can_sefaz");
    d.sDataCanKVL = DateWhenPresent(row, "av_data_can_kvl");
    d.sHoraCanKVL = row.NoColons("av_hora_can_kvl");
    d.sValorOriginal = movement == "1" ? QStringLiteral("0000000000000.00") : row.Amount("av_ddr_valor_alterado");
    d.sTipoMovimento = cnv::MovementTypeName(movement);
    if (build == Build::Excel) return d;

    d.sOperCargaDescarga = row.Flag("av_tx_ocd");
    d.sIcamento = row.Flag("av_tx_ic");
    d.sRemocaoInterna = row.Flag("av_tx_ri");
    d.sCxPostal = row.Trimmed("av_cxpostal");
    d.sTransportadora = row.Trimmed("av_transportadora");
    d.sRastreado = row.Flag("av_rast");
    d.sEscolta = row.Flag("av_scolt");
    d.sVeiculoMeiosProprios = row.Flag("av_veic_mp");
    d.sFrete = row.Amount("av_frete");
    d.sDespesa = row.Amount("av_despesa");
    d.sLucrosEsperados = row.Amount("av_lucros_esp");
    d.sCodMercadoria = row.Trimmed("av_cd_merc");
    d.sRCTFC = row.Trimmed("av_rctfc");
    d.sHoraAverbacao = row.Trimmed("av_hrs_averb");
    d.sMercNova = row.Flag("av_merc_nova");
    d.sCEPOrigem = row.Trimmed("av_cep_orig");
    d.sCEPDestino = row.Trimmed("av_cep_dest");
    d.sAvarias = row.Amount("av_avarias");
    d.sMunicipioOrigem = row.Trimmed("av_municipio_origem");
    d.sMunicipioDestino = row.Trimmed("av_municipio_destino");
    d.sCgcCTEExpedidor = row.Trimmed("av_cgc_cte_expedidor");
    d.sCgcCTERecebedor = row.Trimmed("av_cgc_cte_recebedor");
    d.sCgcCTEDestino = row.Trimmed("av_cgc_cte_destino");
    d.sCgcCTEEmissor = row.Trimmed("av_cgc_cte_emissor");
    d.sDataProtSefaz = DateWhenPresent(row, "av_data_prot_sefaz");
    d.sHoraProtSefaz = cnv::RemoveCharSet(row.Trimmed("av_hora_prot_sefaz"), ":");
    d.sStatusCan = row.Flag("av_status_can");
    d.sProtCancSefaz = row.Trimmed("av_prot_can_sefaz");
    return d;
}

QString DocumentReader::ClientKey() const {
    const Row row(rs_, index_);
    return row("av_cxpostal").ToString() + row("av_cgc").ToString();
}

ReportClient LoadClient(const db::Recordset& party, const db::Recordset& document) {
    const Value insurer = party["sg_cgc_seguradora"];
    const Value cgc = insurer.IsNull() || insurer.ToString().isEmpty() ? document["av_cgc"] : Value();
    return LoadClient(Party{insurer, party["sg_fantasia"]}, cgc);
}

ReportClient LoadClient(const Party& party, const Value& documentCgc) {
    ReportClient c;
    // Empty means no value at all: a blank-only number is kept (and pads to zeros).
    const QString number = party.insurer.IsNull() || party.insurer.ToString().isEmpty() ? documentCgc.ToString()
                                                                                        : party.insurer.ToString();
    c.sCGC_Cli = ("000000000000000" + TrimBlanks(number)).right(15);
    c.sNomeFantasia = TrimBlanks(party.tradeName.ToString());
    return c;
}

} // namespace cnvrpt
