/*
 * Turns one row of the national query into the texts, ticks, visibility and captions of the record
 * view, and moves the shared result from one record to another. EndorsementRecordView reads the
 * fields by name through Record, fills the plain labels and amounts first, then applies the rules
 * that depend on the document type, the branch, the route mode and the cancellation date. Its
 * answer is keyed by control name and touches no window. MoveAndShowRecord works on
 * BrowseRecordset: it moves, calls the caller's show, and goes back to the earlier position when
 * either step fails.
 */
#include "EndorsementRecordView.h"

#include "EndorsementBrowser.h"
#include "MsgBox.h"

#include "Regional.h"

namespace endorsements {

using platform::Value;

namespace {

// Holds references only, so the row and the name list must outlive it; it is made on the stack for
// a single call.
struct Record {
    const db::ValueRow& row;
    const QStringList& names;
    Value Field(const QString& name) const {
        // Bounded by both lists: a name with no value in a shorter row reads as no value. With a
        // repeated name the first one counts.
        for (int i = 0; i < names.size() && i < row.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) return row[i];
        return Value();
    }
    // The value as text: dates dd/mm/yyyy (and the time when not midnight), numbers in
    // the regional decimal form, no value empty.
    QString Text(const QString& name) const {
        const Value v = Field(name);
        if (v.IsNull() || v.IsEmpty()) return {};
        if (v.IsDate()) {
            const QDateTime dt = v.ToDateTime();
            QString s = dt.date().toString("dd/MM/yyyy");
            // Midnight counts as "no time": 05/03/2024 00:00:00 gives "05/03/2024", while 14:30
            // gives "05/03/2024 14:30:00".
            if (dt.time() != QTime(0, 0)) s += " " + dt.time().toString("hh:mm:ss");
            return s;
        }
        QString s = v.ToString();
        // Restricted to number values, so a point inside a text such as "A.1" is kept.
        if (v.IsNumber()) s.replace('.', platform::Regional().decimalSeparator);
        return s;
    }
    // Grouped, with two decimals; a value that does not convert to a number is shown as its own
    // text instead of being lost.
    QString Money(const QString& name) const {
        const Value v = Field(name);
        if (v.IsNull() || v.IsEmpty()) return {};
        bool ok = false;
        const double d = v.ToDouble(&ok);
        return ok ? platform::FormatGroupedNumber(d, 2) : v.ToString();
    }
};

// "0", "0,00" and " 0.0 " all count as zero, since a comma is read as the decimal point; a text
// that is not a number, such as "X", does not.
bool IsZeroOrEmpty(const QString& text) {
    if (text.isEmpty()) return true;
    bool ok = false;
    const double d = QString(text).replace(',', '.').trimmed().toDouble(&ok);
    return ok && d == 0;
}

} // namespace

QString PegaDescTpMerc(const QString& code) {
    const QString t = code.trimmed();
    if (t == "1") return "Geral";
    if (t == "2") return QString::fromUtf8("Específica");
    return code;
}

EndorsementRecordState EndorsementRecordView(const db::ValueRow& row, const QStringList& fieldNames,
                                             const CodeTableTexts& codes) {
    const Record r{row, fieldNames};
    EndorsementRecordState s;
    auto& L = s.labels;
    auto& C = s.checks;
    auto& V = s.visible;
    // A field shown just as Text gives it needs only one more pair here.
    const struct { const char* control; const char* field; } plain[] = {
        {"lblSegurado", "sg_fantasia"},    {"lblCGC", "av_cgc"},          {"lblFilial", "av_filial"},
        {"lblSerie", "av_serie"},          {"lblNumero", "av_numero"},    {"lblHorasAverba", "av_hrs_averb"},
        {"lblDtEmissao", "av_data_emissao"}, {"lblDtEmbarque", "av_dt_emb"}, {"lblHoraEmb", "av_hora_emb"},
        {"lblCliDDR", "av_cgc_cli_ddr"},   {"lblDataChancela", "av_data_chancela"},
        {"lblHoraChancela", "av_hora_chancela"}, {"lblPlaca", "av_placa_veiculo"}, {"lblCdMerc", "av_cd_merc"},
        {"lblRG", "av_rg"},                {"lblcpf", "av_cpf"},          {"lblCodigo", "av_cod_libera"},
    };
    for (const auto& p : plain) L[p.control] = r.Text(p.field);
    for (const auto& m : {std::pair{"lblValor", "av_valor"}, std::pair{"lblContainer", "av_container"},
                          std::pair{"lblGenset", "av_genset"}, std::pair{"lblFrete", "av_frete"},
                          std::pair{"lblDespesas", "av_despesa"}, std::pair{"lblImpostos", "av_imposto"},
                          std::pair{"lblLucros", "av_lucros_esp"}})
        L[m.first] = r.Money(m.second);
    const QString docType = r.Text("av_tipo_docto");
    const QString branch = r.Text("av_ramo");
    L["lblDocumento"] = codes.DocTypeDesc(docType);
    L["lblTransporte"] = TransportModeName(r.Text("av_tipo_transp"));
    L["lblRamo"] = BranchLabel(branch);
    L["lblTpDDR"] = CoverageName(r.Text("av_tp_ddr").trimmed());
    L["lblOrigem"] = StateName(r.Text("av_origem"));
    L["lblDestino"] = StateName(r.Text("av_destino"));
    // The two flags default in opposite ways: with both fields empty, lblUrbano reads "N" and
    // lblProprio reads "S".
    L["lblUrbano"] = r.Text("av_urbano") == "S" ? "S" : "N";
    L["lblProprio"] = r.Text("av_trans_proprio") == "N" ? "N" : "S";
    L["lblTpMov"] = codes.MoveTypeDesc(r.Text("av_tipo_movto"));
    L["lblTpMerc"] = PegaDescTpMerc(r.Text("av_tipo_merc"));
    s.observation = r.Text("av_obs");
    const struct { const char* control; const char* field; const char* letter; } ticks[] = {
        {"Option1", "av_status", "S"}, {"Check1", "av_tipo", "W"},    {"chkVerbaAntes", "av_antes_emb", "S"},
        {"chkRI", "av_ri", "S"},       {"chkOCD", "av_ocd", "S"},      {"ChkIc", "av_ic", "S"},
        {"ChkVeicMp", "av_veic_mp", "S"}, {"ChkRast", "av_rast", "S"}, {"ChkEsc", "av_scolt", "S"},
    };
    // Exact comparison with one capital letter, so a missing or empty field leaves the control
    // unticked.
    for (const auto& t : ticks) C[t.control] = r.Text(t.field) == t.letter;

    // Document key.
    V["lblNomeDan"] = V["lblDAN"] = false;
    // The hidden state is written first and only changed below, so the maps hold these entries for
    // a record without a key too.
    L["lblDAN"] = QString();
    s.captions["lblNomeDan"] = "DAN:";
    const QString dan = r.Text("av_cod_dan").trimmed();
    // A key on any other document type stays hidden, even when the field is filled.
    if (!dan.isEmpty() && (docType == "2" || docType == "3")) {
        s.captions["lblNomeDan"] = docType == "2" ? "DANCTE:" : "DANFE:";
        L["lblDAN"] = dan;
        V["lblNomeDan"] = V["lblDAN"] = true;
    }
    // New goods.
    const bool goods = branch == "21";
    V["lblMercNova"] = V["chkMercNova"] = goods;
    // Within branch 21 only an explicit "N" unticks it; an empty field leaves it ticked.
    C["chkMercNova"] = goods && r.Text("av_merc_nova") != "N";
    // Complementary route.
    const QString routeMode = r.Text("av_tipo_transp_compl");
    const bool route = !IsZeroOrEmpty(routeMode);
    // Route mode "1" in branch "44" is international: the origin frame is hidden and the trade
    // direction appears. The same mode in another branch shows both origin and destination as
    // states.
    const bool international = route && branch == "44";
    C["sscPercComp"] = route;
    s.captions["sscPercComp"] = international ? "Viagem Internacional" : "Percurso Complementar";
    V["FraTransporte"] = route;
    L["lblTpTranspCompl"] = route ? TransportModeName(routeMode) : QString();
    V["FraOrigComp"] = route && !international;
    L["lblOrigemPC"] = V["FraOrigComp"] ? StateName(r.Text("av_origem_complem")) : QString();
    V["FraDestComp"] = route;
    s.captions["FraDestComp"] = international ? "Pais :" : "Destino:";
    // One field holds either a country or a state code, and only the kind of route tells which
    // lookup applies.
    L["lblDestinoPC"] = !route ? QString()
                        : international ? CountryName(r.Text("av_destino_complem"))
                                        : StateName(r.Text("av_destino_complem"));
    V["fraTpViagem"] = international;
    L["lblTPviagem"] = international ? TradeDirectionName(r.Text("av_tp_viagem").trimmed()) : QString();
    V["optTxRCFDC"] = international;
    C["optTxRCFDC"] = international && r.Text("av_txrcfdc") == "S";
    // Cancellation.
    const QString cancelled = r.Text("av_data_can_kvl");
    // The av_data_can_kvl date alone decides; without it the Sefaz date and time are not shown,
    // even if the record has them.
    C["chkCancelado"] = !cancelled.isEmpty();
    if (!cancelled.isEmpty()) {
        L["lblDtCanKvl"] = cancelled + " " + r.Text("av_hora_can_kvl");
        L["lblDtCanSefaz"] = r.Text("av_data_can_sefaz") + " " + r.Text("av_hora_can_sefaz");
    } else {
        L["lblDtCanKvl"] = L["lblDtCanSefaz"] = QString();
    }
    return s;
}

void MoveAndShowRecord(RecordMove move, const std::function<bool()>& show) {
    if (!BrowseRecordset) return;
    EndorsementResult& result = *BrowseRecordset;
    // Taken before any move, because both ways back below need it. Positions count from 1.
    const qint64 shown = result.AbsolutePosition();
    try {
        switch (move) {
        case RecordMove::First: result.MoveFirst(); break;
        case RecordMove::Last: result.MoveLast(); break;
        case RecordMove::Previous:
            if (shown <= 1) {
                platform::MsgBox(QString::fromUtf8("Não tem mais registros."), platform::MsgButtons::OK,
                                 platform::MsgIcon::None, "Aviso");
                return;
            }
            result.MovePrevious();
            break;
        case RecordMove::Next:
            // Checked before moving, so a refused step never leaves the result past its last
            // record.
            if (shown >= result.RecordCount()) {
                platform::MsgBox("Ultimo registro.", platform::MsgButtons::OK, platform::MsgIcon::None, "Aviso");
                return;
            }
            result.MoveNext();
            break;
        }
    } catch (const platform::NumberedError& e) {
        platform::MsgBox(QueryErrorMessage(e.Number(), e.Text()));
        result.SetAbsolutePosition(shown);
        return;
    }
    // Only a false answer puts the position back. The call stands outside the try block, so
    // whatever show throws goes on to the caller.
    if (!show()) result.SetAbsolutePosition(shown);
}

} // namespace endorsements
