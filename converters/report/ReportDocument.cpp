#include "ReportDocument.h"

#include "CodeTables.h"
#include "DbError.h"
#include "Regional.h"
#include "StrUtils.h"

#include <QDate>
#include <QVarLengthArray>
#include <algorithm>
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

// The number's leading digits without their leading zeros, padded with zeros to 6 digits
// (width "6") or 9, their last 6 or 9 when longer; zeros when there is no digit.
QString DocumentNumber(const QString& trimmed, const QString& width) {
    qsizetype n = 0;
    while (n < trimmed.size() && trimmed[n].isDigit() && trimmed[n].unicode() < 128) ++n;
    qsizetype first = 0;
    while (n - first > 1 && trimmed[first] == '0') ++first;
    const qsizetype size = width == QLatin1String("6") ? 6 : 9;
    const qsizetype count = std::min(n - first, size);
    QString out(size, QChar('0'));
    QChar* o = out.data() + (size - count);
    for (qsizetype i = n - count; i < n; ++i) *o++ = trimmed[i];
    return out;
}

QString Branch(const QString& stored) {
    if (stored == "44") return QStringLiteral("32");
    if (stored == "58") return QStringLiteral("52");
    if (stored == "IM") return QStringLiteral("58");
    return stored;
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

// The forms of the current row's columns, each looked up once for the row set and formed
// again only when its value is not the one it was last formed from.
class RowForms {
public:
    // The current row's values are taken once (raising at once when there is none) and
    // let go at the end, so that the row set reads the next row in place.
    explicit RowForms(DocumentReader& reader) : r_(reader), values_(reader.rs_.Row()) { r_.next_ = 0; }

    enum Form { kTrimmed, kFlag, kAmount, kDate, kDateWhenPresent, kNoColons, kOwn };

    // The text `make` forms from the column's value; `form` tells apart the forms of one
    // column (kOwn and up for those of the caller's own).
    template <class Make>
    const QString& Formed(const char* column, int form, Make make) {
        DocumentReader::Slot& s = SlotOf(column, form);
        if (s.at < 0) throw db::Error(db::kErrNoField, QStringLiteral("Item não encontrado na coleção: %1").arg(column));
        static const Value null = Value::Null();
        const Value& v = s.at < values_.size() ? values_[s.at] : null;
        if (!s.formed || !v.Identical(s.value)) {
            s.text = make(v);
            s.value = v;
            s.formed = true;
        }
        return s.text;
    }
    const QString& Trimmed(const char* column) {
        return Formed(column, kTrimmed, [](const Value& v) { return TrimBlanks(v.ToString()); });
    }
    const QString& Flag(const char* column) {
        return Formed(column, kFlag, [](const Value& v) {
            const QString t = TrimBlanks(v.ToString());
            return t.isEmpty() ? QStringLiteral("N") : t.left(1);
        });
    }
    const QString& Amount(const char* column) { return Formed(column, kAmount, AmountForm); }
    const QString& Date(const char* column) { return Formed(column, kDate, DateForm); }
    const QString& DateWhenPresent(const char* column) {
        return Formed(column, kDateWhenPresent,
                      [](const Value& v) { return TrimBlanks(v.ToString()).isEmpty() ? QString() : DateForm(v); });
    }
    const QString& NoColons(const char* column) {
        return Formed(column, kNoColons, [](const Value& v) { return cnv::RemoveCharSet(v.ToString(), ":"); });
    }

private:
    // The columns are read in the same order for every row, so the slot after the last
    // one read is nearly always the one asked for.
    DocumentReader::Slot& SlotOf(const char* column, int form) {
        std::vector<std::unique_ptr<DocumentReader::Slot>>& all = r_.slots_;
        const auto is = [&](size_t i) { return all[i]->column == column && all[i]->form == form; };
        size_t i = r_.next_;
        // A column read only under a condition is skipped over: look on from there first.
        while (i < all.size() && !is(i)) ++i;
        if (i == all.size()) {
            i = 0;
            while (i < r_.next_ && i < all.size() && !is(i)) ++i;
            if (i == r_.next_ || i == all.size()) {
                i = all.size();
                all.push_back(std::make_unique<DocumentReader::Slot>(DocumentReader::Slot{
                    column, form, r_.rs_.FieldIndex(QString::fromLatin1(column)), Value(), QString()}));
            }
        }
        r_.next_ = i + 1;
        return *all[i];
    }

    DocumentReader& r_;
    const QList<Value> values_;
};

namespace {

// The field keeps its text when it already holds that one (no count to change).
void Set(QString& field, const QString& text) {
    if (!field.isSharedWith(text)) field = text;
}

} // namespace

const ReportDocument& DocumentReader::Load(Build build, const QString& width) {
    if (build != build_ || width != width_) {
        // The forms depend on the build and the width as well.
        slots_.clear();
        next_ = 0;
        build_ = build;
        width_ = width;
    }
    RowForms row(*this);
    ReportDocument& d = document_;
    enum { kDocType = RowForms::kOwn, kSerie, kNumber, kBranch, kTxRcfdc, kCoverage, kObs, kTrip, kMovement, kProtTime };
    const auto trimmed = [](const Value& v) { return TrimBlanks(v.ToString()); };
    Set(d.sTipoMerc, row.Trimmed("av_tipo_merc"));
    Set(d.sTipoDoc, row.Formed("av_tipo_docto", kDocType,
                               [&](const Value& v) { return cnv::DocumentTypeName(trimmed(v)); }));
    Set(d.sTipoTransp, row.Trimmed("av_tipo_transp"));
    Set(d.sSerie, row.Formed("av_serie", kSerie, [&](const Value& v) { return cnv::RemoveBackslashes(trimmed(v)); }));
    Set(d.sNumero, row.Formed("av_numero", kNumber, [&](const Value& v) { return DocumentNumber(trimmed(v), width); }));
    Set(d.sFilial, row.Trimmed("av_filial"));
    Set(d.storedRamo, row.Trimmed("av_ramo"));
    Set(d.sRamo, row.Formed("av_ramo", kBranch, [&](const Value& v) { return Branch(trimmed(v)); }));
    Set(d.sDataChancela, row.Date("av_data_chancela"));
    Set(d.sHoraChancela, row.NoColons("av_hora_chancela"));
    Set(d.sDataEmbarque, row.Date("av_data_emissao"));
    Set(d.sDataEmb, row.Date("av_dt_emb"));
    Set(d.sUfOrigem, row.Trimmed("av_origem"));
    Set(d.sUfDestino, row.Trimmed("av_destino"));
    Set(d.sTxRCFDC, row.Formed("av_txrcfdc", kTxRcfdc, [&](const Value& v) {
        const QString t = trimmed(v);
        return t.isEmpty() ? QStringLiteral("N") : t;
    }));

    // The complementary leg: absent when its transport code is "0" or empty, or when it
    // repeats the document's own route and transport.
    static const QString kNoTransport = QStringLiteral(" "), kNoState = QStringLiteral("  ");
    static const QString kYes = QStringLiteral("S"), kNo = QStringLiteral("N");
    const QString& legTransport = row.Trimmed("av_tipo_transp_compl");
    bool leg = !(legTransport == QLatin1String("0") || legTransport.isEmpty());
    if (leg) {
        const QString& legOrigin = row.Trimmed("av_origem_complem");
        const QString& legDestination = row.Trimmed("av_destino_complem");
        if (legOrigin == d.sUfOrigem && legDestination == d.sUfDestino && legTransport == d.sTipoTransp) {
            leg = false;
        } else {
            Set(d.sPc_TpTransp, legTransport);
            Set(d.sPc_UfOrigem, legOrigin);
            Set(d.sPc_UfDestino, legDestination);
            Set(d.sPerc, kYes);
        }
    }
    if (!leg) {
        Set(d.sPc_TpTransp, kNoTransport);
        Set(d.sPc_UfOrigem, kNoState);
        Set(d.sPc_UfDestino, kNoState);
        Set(d.sPerc, kNo);
    }

    Set(d.sUrbano, row.Flag("av_urbano"));
    Set(d.sPlaca, row.Trimmed("av_placa_veiculo"));
    Set(d.sValor, row.Amount("av_valor"));
    Set(d.sContainer, row.Amount("av_container"));
    Set(d.sAcessorios, row.Amount("av_genset"));
    Set(d.sImpostos, row.Amount("av_imposto"));
    Set(d.sCpf_Motorista, row.Trimmed("av_cpf"));
    Set(d.sRg_Motorista, row.Trimmed("av_rg"));
    Set(d.sLibera_Motorista, row.Trimmed("av_cod_libera"));
    Set(d.sTranspProprio, row.Flag("av_trans_proprio"));
    Set(d.sOCD, row.Flag("av_ocd"));
    Set(d.sIC, row.Flag("av_ic"));
    Set(d.sRI, row.Flag("av_ri"));
    Set(d.sApolice, row.Trimmed("av_apo_usada"));
    const QString& movement = row.Trimmed("av_tipo_movto");
    Set(d.sCNPJDDR, row.Trimmed("av_cgc_cli_ddr"));
    Set(d.sTipoDDR, row.Formed("av_tp_ddr", kCoverage, [&](const Value& v) {
        const QString coverage = trimmed(v);
        return build == Build::Current ? cnv::CoverageNameRpt(coverage) : CoverageName(coverage);
    }));
    Set(d.sObs, row.Formed("av_obs", kObs, [&](const Value& v) {
        const QString obs = trimmed(v);
        return obs.contains(u'"') ? cnv::RemoveCharSet(obs, "\"") : obs;
    }));
    Set(d.sCNPJTomador, row.Trimmed("av_cgc_cte_tomador"));
    Set(d.sCNPJRemetente, row.Trimmed("av_cgc_cte_remetente"));
    Set(d.SCODDAN, row.Trimmed("av_cod_dan"));
    Set(d.sTipoViagem, row.Formed("av_tp_viagem", kTrip, [&](const Value& v) {
        const QString trip = trimmed(v);
        return trip == "1" ? QStringLiteral("Imp") : trip == "2" ? QStringLiteral("Exp") : QStringLiteral(" ");
    }));
    Set(d.sDataCanSefaz, row.DateWhenPresent("av_data_can_sefaz"));
    Set(d.sHoraCanSefaz, row.NoColons("av_hora_can_sefaz"));
    Set(d.sDataCanKVL, row.DateWhenPresent("av_data_can_kvl"));
    Set(d.sHoraCanKVL, row.NoColons("av_hora_can_kvl"));
    static const QString kNoOriginalValue = QStringLiteral("0000000000000.00");
    Set(d.sValorOriginal, movement == QLatin1String("1") ? kNoOriginalValue : row.Amount("av_ddr_valor_alterado"));
    Set(d.sTipoMovimento,
        row.Formed("av_tipo_movto", kMovement, [&](const Value& v) { return cnv::MovementTypeName(trimmed(v)); }));
    if (build == Build::Excel) return d;

    Set(d.sOperCargaDescarga, row.Flag("av_tx_ocd"));
    Set(d.sIcamento, row.Flag("av_tx_ic"));
    Set(d.sRemocaoInterna, row.Flag("av_tx_ri"));
    Set(d.sCxPostal, row.Trimmed("av_cxpostal"));
    Set(d.sTransportadora, row.Trimmed("av_transportadora"));
    Set(d.sRastreado, row.Flag("av_rast"));
    Set(d.sEscolta, row.Flag("av_scolt"));
    Set(d.sVeiculoMeiosProprios, row.Flag("av_veic_mp"));
    Set(d.sFrete, row.Amount("av_frete"));
    Set(d.sDespesa, row.Amount("av_despesa"));
    Set(d.sLucrosEsperados, row.Amount("av_lucros_esp"));
    Set(d.sCodMercadoria, row.Trimmed("av_cd_merc"));
    Set(d.sRCTFC, row.Trimmed("av_rctfc"));
    Set(d.sHoraAverbacao, row.Trimmed("av_hrs_averb"));
    Set(d.sMercNova, row.Flag("av_merc_nova"));
    Set(d.sCEPOrigem, row.Trimmed("av_cep_orig"));
    Set(d.sCEPDestino, row.Trimmed("av_cep_dest"));
    Set(d.sAvarias, row.Amount("av_avarias"));
    Set(d.sMunicipioOrigem, row.Trimmed("av_municipio_origem"));
    Set(d.sMunicipioDestino, row.Trimmed("av_municipio_destino"));
    Set(d.sCgcCTEExpedidor, row.Trimmed("av_cgc_cte_expedidor"));
    Set(d.sCgcCTERecebedor, row.Trimmed("av_cgc_cte_recebedor"));
    Set(d.sCgcCTEDestino, row.Trimmed("av_cgc_cte_destino"));
    Set(d.sCgcCTEEmissor, row.Trimmed("av_cgc_cte_emissor"));
    Set(d.sDataProtSefaz, row.DateWhenPresent("av_data_prot_sefaz"));
    Set(d.sHoraProtSefaz,
        row.Formed("av_hora_prot_sefaz", kProtTime, [&](const Value& v) { return cnv::RemoveCharSet(trimmed(v), ":"); }));
    Set(d.sStatusCan, row.Flag("av_status_can"));
    Set(d.sProtCancSefaz, row.Trimmed("av_prot_can_sefaz"));
    return d;
}

const QString& DocumentReader::ClientKey() {
    const QList<Value> values = rs_.Row();
    const auto column = [&](const char* name, int& at) -> const Value& {
        if (at == -2) at = rs_.FieldIndex(QString::fromLatin1(name));
        if (at < 0) throw db::Error(db::kErrNoField, QStringLiteral("Item não encontrado na coleção: %1").arg(name));
        static const Value null = Value::Null();
        return at < values.size() ? values[at] : null;
    };
    const Value& mailbox = column("av_cxpostal", mailboxAt_);
    const Value& company = column("av_cgc", companyAt_);
    if (!keyFormed_ || !mailbox.Identical(keyMailbox_) || !company.Identical(keyCompany_)) {
        key_ = mailbox.ToString() + company.ToString();
        keyMailbox_ = mailbox;
        keyCompany_ = company;
        keyFormed_ = true;
    }
    return key_;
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
