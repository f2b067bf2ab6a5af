#include "ReportDocument.h"

#include "CodeTables.h"
#include "DbError.h"
#include "Regional.h"
#include "StrUtils.h"

#include <QDate>
#include <QHash>
#include <unordered_map>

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
    Row(const db::Recordset& rs, std::unordered_map<const char*, int>& index) : rs_(rs), index_(index) {}
    Value operator()(const char* column) const {
        auto [it, added] = index_.try_emplace(column, -1);
        if (added) it->second = rs_.FieldIndex(QString::fromLatin1(column));
        if (it->second < 0)
            throw db::Error(db::kErrNoField, QStringLiteral("Item não encontrado na coleção: %1").arg(column));
        return rs_[it->second];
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
    std::unordered_map<const char*, int>& index_;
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
    QString t = value.kind() == Value::Kind::Double ? QString::number(value.ToDouble(), 'f', 2)
                                                     : value.ToString().trimmed();
    t.replace(',', '.');
    bool negative = false;
    if (t.startsWith('-')) {
        negative = true;
        t.remove(0, 1);
    } else if (t.startsWith('+')) {
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf('.');
    QString whole = dot < 0 ? t : t.left(dot);
    QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    qsizetype digits = 0;
    while (digits < whole.size() && whole[digits].isDigit()) ++digits;
    whole.truncate(digits);
    digits = 0;
    while (digits < fraction.size() && fraction[digits].isDigit()) ++digits;
    fraction.truncate(digits);
    // Hundredths, rounded half away from zero on the third decimal, in exact digits.
    QString cents = (whole.isEmpty() ? QStringLiteral("0") : whole) + (fraction + "00").left(2);
    if (fraction.size() > 2 && fraction[2] >= '5') {
        int i = int(cents.size()) - 1;
        while (i >= 0 && cents[i] == '9') cents[i--] = '0';
        if (i < 0) cents.prepend('1');
        else cents[i] = QChar(cents[i].unicode() + 1);
    }
    while (cents.size() > 15 && cents.startsWith('0')) cents.remove(0, 1);
    cents = cents.rightJustified(15, '0');
    bool zero = true;
    for (QChar c : cents)
        if (c != '0') zero = false;
    return negative && !zero ? '-' + cents : cents;
}

QString DateForm(const Value& value) {
    if (value.IsNull() || value.IsEmpty()) return {};
    if (value.IsDate()) return value.ToDateTime().date().toString(QStringLiteral("ddMMyy"));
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
    static const QHash<QString, QString> names = {
        {"1", "ROD"}, {"2", "MAR"}, {"3", "FLU"}, {"4", "FER"}, {"5", QString::fromUtf8("AÉR")}};
    return names.value(code, code);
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
    ReportClient c;
    // Empty means no value at all: a blank-only number is kept (and pads to zeros).
    const Value insurer = party["sg_cgc_seguradora"];
    const QString number = insurer.IsNull() || insurer.ToString().isEmpty() ? document["av_cgc"].ToString()
                                                                            : insurer.ToString();
    c.sCGC_Cli = ("000000000000000" + TrimBlanks(number)).right(15);
    c.sNomeFantasia = TrimBlanks(party["sg_fantasia"].ToString());
    return c;
}

} // namespace cnvrpt
