#include "ReportLines.h"

#include "Regional.h"
#include "StrUtils.h"

#include <functional>

namespace cnvrpt {

namespace {

using Field = std::function<QString(ReportDocument&)>;

struct Column {
    const char* title;  // UTF-8
    bool amount;
    Field value;
};

Column Text(const char* title, Field value) { return {title, false, std::move(value)}; }
Column Amount(const char* title, QString ReportDocument::*field) {
    return {title, true, [field](ReportDocument& d) { return d.*field; }};
}
Column Plain(const char* title, QString ReportDocument::*field) {
    return {title, false, [field](ReportDocument& d) { return d.*field; }};
}

QString Cnpj(QString& number) { return cnv::FormatCnpj(number); }
QString CnpjWhenPresent(QString& number) { return number.isEmpty() ? QString() : cnv::FormatCnpj(number); }
QString DateTime(const QString& date, const QString& time) {
    return cnv::FormatShortDate(date) + '-' + cnv::FormatShortTime(time);
}
QString Cancellation(const QString& date, const QString& time) { return date.isEmpty() ? QString() : DateTime(date, time); }

// The columns of every build up to "Perc" that the current and Novo builds share.
QList<Column> LeadingColumns() {
    return {
        Plain("CX POSTAL", &ReportDocument::sCxPostal),
        Plain("SÉR", &ReportDocument::sSerie),
        Plain("NÚMERO", &ReportDocument::sNumero),
        Plain("FILIAL", &ReportDocument::sFilial),
        Plain("TIPO DOCTO", &ReportDocument::sTipoDoc),
        Text("TRA", [](ReportDocument& d) { return TipoTransporteDesc(d.sTipoTransp); }),
        Plain("RAMO", &ReportDocument::sRamo),
        Plain("ORI", &ReportDocument::sUfOrigem),
        Plain("DES", &ReportDocument::sUfDestino),
        Text("PAIS", [](ReportDocument& d) { return d.sRamo == "32" ? d.sPc_UfDestino : QString(); }),
        Text("TP MERC", [](ReportDocument& d) { return d.sTipoMerc == "1" ? QStringLiteral("Geral") : QString::fromUtf8("Específica"); }),
        Amount("AVARIAS", &ReportDocument::sAvarias),
        Amount("CONTAINER", &ReportDocument::sContainer),
        Amount("ACESSORIOS", &ReportDocument::sAcessorios),
        Amount("IMPOSTOS", &ReportDocument::sImpostos),
        Amount("LUCROS ESPERADOS", &ReportDocument::sLucrosEsperados),
        Amount("FRETE", &ReportDocument::sFrete),
        Amount("DESPESA", &ReportDocument::sDespesa),
        Amount("VALOR", &ReportDocument::sValor),
        Amount("VR Original", &ReportDocument::sValorOriginal),
        Plain("PLACA", &ReportDocument::sPlaca),
        Text("EMISSAO", [](ReportDocument& d) { return cnv::FormatShortDate(d.sDataEmbarque); }),
        Text("CHANCELA", [](ReportDocument& d) { return DateTime(d.sDataChancela, d.sHoraChancela); }),
        Text("EMBARQUE", [](ReportDocument& d) { return cnv::FormatShortDate(d.sDataEmb); }),
        Plain("URBANO", &ReportDocument::sUrbano),
        Plain("PRÓPRIO", &ReportDocument::sTranspProprio),
        Plain("RG.MOTORISTA", &ReportDocument::sRg_Motorista),
        Plain("CPF.MOTORISTA", &ReportDocument::sCpf_Motorista),
        Text("CNPJ CLIENTE", [](ReportDocument& d) { return Cnpj(d.sCNPJDDR); }),
        Plain("TIPO DDR", &ReportDocument::sTipoDDR),
        Text("CNPJ TOMADOR", [](ReportDocument& d) { return Cnpj(d.sCNPJTomador); }),
        Text("CNPJ REMETENTE", [](ReportDocument& d) { return Cnpj(d.sCNPJRemetente); }),
        Text("DACTE/DANFE", [](ReportDocument& d) { return '\'' + d.SCODDAN; }),
        Plain("IMP/EXP", &ReportDocument::sTipoViagem),
        Text("Canc.KVL", [](ReportDocument& d) { return Cancellation(d.sDataCanKVL, d.sHoraCanKVL); }),
        Text("Can.SEFAZ", [](ReportDocument& d) { return Cancellation(d.sDataCanSefaz, d.sHoraCanSefaz); }),
        Plain("TP.MOV.", &ReportDocument::sTipoMovimento),
        Plain("OBS", &ReportDocument::sObs),
        Plain("IC", &ReportDocument::sIC),
        Plain("RI", &ReportDocument::sRI),
        Plain("OCD", &ReportDocument::sOCD),
        Plain("Perc", &ReportDocument::sPerc),
    };
}

// The columns after "Apo" in the current and Novo builds.
QList<Column> TrailingColumns() {
    return {
        Plain("COD LIBERAÇÃO", &ReportDocument::sLibera_Motorista),
        Plain("TX CARGA DESCARGA", &ReportDocument::sOperCargaDescarga),
        Plain("TX IÇAMENTO", &ReportDocument::sIcamento),
        Plain("TX REMOÇÃO INT", &ReportDocument::sRemocaoInterna),
        Plain("TRANSP", &ReportDocument::sTransportadora),
        Plain("TX RCFDC", &ReportDocument::sTxRCFDC),
        Plain("RASTREADO", &ReportDocument::sRastreado),
        Plain("ESCOLTA", &ReportDocument::sEscolta),
        Plain("VEÍCULO MP", &ReportDocument::sVeiculoMeiosProprios),
        Plain("COD MERCADORIA", &ReportDocument::sCodMercadoria),
        Plain("RCTFC", &ReportDocument::sRCTFC),
        Plain("HR AVERBA", &ReportDocument::sHoraAverbacao),
        Plain("MERC NOVA", &ReportDocument::sMercNova),
        Plain("CEP ORIGEM", &ReportDocument::sCEPOrigem),
        Plain("CEP DESTINO", &ReportDocument::sCEPDestino),
        Plain("MUN ORIGEM", &ReportDocument::sMunicipioOrigem),
        Plain("MUN DESTINO", &ReportDocument::sMunicipioDestino),
        Text("CNPJ CTE EXPEDIDOR", [](ReportDocument& d) { return CnpjWhenPresent(d.sCgcCTEExpedidor); }),
        Text("CNPJ CTE RECEBEDOR", [](ReportDocument& d) { return CnpjWhenPresent(d.sCgcCTERecebedor); }),
        Text("CNPJ CTE DESTINO", [](ReportDocument& d) { return CnpjWhenPresent(d.sCgcCTEDestino); }),
        Text("CNPJ CTE EMISSOR", [](ReportDocument& d) { return CnpjWhenPresent(d.sCgcCTEEmissor); }),
        Text("DT PROT SEFAZ", [](ReportDocument& d) { return d.sDataProtSefaz.isEmpty() ? QString() : cnv::FormatShortDate(d.sDataProtSefaz); }),
        Text("HR PROT SEFAZ", [](ReportDocument& d) { return d.sHoraProtSefaz.isEmpty() ? QString() : cnv::FormatShortTime(d.sHoraProtSefaz); }),
        Plain("STATUS CAN", &ReportDocument::sStatusCan),
        Plain("", &ReportDocument::sProtCancSefaz),
    };
}

const Column& Find(const QList<Column>& columns, const char* title) {
    for (const Column& c : columns)
        if (qstrcmp(c.title, title) == 0) return c;
    Q_UNREACHABLE();
}

QList<Column> BuildColumns(Build build) {
    const QList<Column> lead = LeadingColumns();
    QList<Column> columns;
    switch (build) {
    case Build::Current:
        columns = lead;
        columns << Text("TIPO TRANSP COMPL", [](ReportDocument& d) { return TipoTransporteDesc(d.sPc_TpTransp); })
                << Plain("UF ORIG COMPL", &ReportDocument::sPc_UfOrigem)
                << Plain("UF DEST COMPL", &ReportDocument::sPc_UfDestino) << Plain("Apo", &ReportDocument::sApolice)
                << TrailingColumns();
        break;
    case Build::Novo:
        columns = lead;
        columns << Plain("Apo", &ReportDocument::sApolice)
                << Plain("TIPO TRANSP COMPL", &ReportDocument::sPc_TpTransp) << TrailingColumns();
        break;
    case Build::Excel:
        for (const char* t : {"SÉR", "NÚMERO", "FILIAL", "TIPO DOCTO", "TRA", "RAMO", "ORI", "DES", "PAIS", "TP MERC",
                              "VALOR", "CONTAINER", "ACESSORIOS", "PLACA", "EMISSAO", "CHANCELA", "EMBARQUE", "URBANO",
                              "PRÓPRIO", "RG.MOTORISTA", "CPF.MOTORISTA", "CNPJ CLIENTE", "TIPO DDR", "IMPOSTOS",
                              "CNPJ TOMADOR", "CNPJ REMETENTE", "DACTE/DANFE", "IMP/EXP", "Canc.KVL", "Can.SEFAZ",
                              "TP.MOV.", "VR Original", "OBS", "IC", "RI", "OCD", "Perc"})
            columns << Find(lead, t);
        columns << Plain("Apo", &ReportDocument::sApolice);
        break;
    }
    return columns;
}

const QList<Column>& ColumnsOf(Build build) {
    static const QList<Column> current = BuildColumns(Build::Current);
    static const QList<Column> novo = BuildColumns(Build::Novo);
    static const QList<Column> excel = BuildColumns(Build::Excel);
    return build == Build::Current ? current : build == Build::Novo ? novo : excel;
}

QString Quoted(const QString& text) { return '"' + text + '"'; }

} // namespace

QStringList ColumnTitles(Build build) {
    QStringList titles;
    for (const Column& c : ColumnsOf(build)) titles << QString::fromUtf8(c.title);
    return titles;
}

QString ReportHeader(Build build, const QString& dataInicial, const QString& dataFinal, const ReportClient& client,
                     const QDateTime& now) {
    QString cnpj = client.sCGC_Cli;
    QStringList titles;
    for (const QString& t : ColumnTitles(build)) titles << Quoted(t);
    QStringList lines{
        Quoted(QString::fromUtf8("KV&L - Relatório Analitico - Geral")),
        Quoted("Emitido em:") + " ;" + Quoted(now.toString(QStringLiteral("dd/MM/yyyy-HH:mm"))) + ';',
        Quoted(QString::fromUtf8("Período:")) + " ;" + Quoted(dataInicial) + ';' + Quoted(QString::fromUtf8(" à ")) +
            ';' + Quoted(dataFinal) + ';',
        Quoted("Cliente:") + " ;" + Quoted(client.sNomeFantasia),
        Quoted("CNPJ:") + " ;" + cnv::FormatCnpj(cnpj) + "; ",
    };
    // The current and Novo builds leave an empty line before and after the titles; the
    // Excel build puts the titles right after "CNPJ:". The writer's own line end makes the
    // empty line after the titles.
    if (build != Build::Excel) lines << QString();
    lines << titles.join(';');
    return lines.join("\r\n") + "\r\n";
}

QString DetailLine(Build build, const ReportDocument& document) {
    ReportDocument d = document;  // the company-number columns pad their fields in place
    QString line;
    line.reserve(1024);
    for (const Column& c : ColumnsOf(build)) {
        const QString v = c.value(d);
        if (c.amount) {
            line += platform::FormatGroupedNumber(AmountValue(v) / 100.0);
            line += ';';
        } else {
            line += '"';
            line += v;
            line += QLatin1String("\";");
        }
    }
    return line;
}

double AmountValue(const QString& field) {
    // The leading numeric part, read digit by digit: this runs for nine fields of every line.
    qsizetype n = 0, size = field.size();
    while (n < size && field[n] == ' ') ++n;
    bool negative = false;
    if (n < size && (field[n] == '-' || field[n] == '+')) negative = field[n++] == '-';
    double whole = 0;
    bool any = false;
    for (; n < size && field[n].isDigit() && field[n].unicode() < 128; ++n, any = true)
        whole = whole * 10 + (field[n].unicode() - '0');
    if (n < size && field[n] == '.') {
        double scale = 0.1;
        for (++n; n < size && field[n].isDigit() && field[n].unicode() < 128; ++n, scale /= 10, any = true)
            whole += (field[n].unicode() - '0') * scale;
    }
    if (!any) return 0;
    return negative ? -whole : whole;
}

void ReportTotals::InicializaTotais() {
    for (auto& g : sums_) g.fill(0);
}

void ReportTotals::AtualizaTotais(const ReportDocument& d) {
    // The order of the totals line: damages, container, accessories, taxes, expected
    // profits, freight, expenses, value, original value; the Excel build keeps value,
    // container, accessories.
    std::array<double, 9> a{};
    if (build_ == Build::Excel) {
        a = {AmountValue(d.sValor) / 100, AmountValue(d.sContainer) / 100, AmountValue(d.sAcessorios) / 100};
    } else {
        const QString* fields[] = {&d.sAvarias, &d.sContainer, &d.sAcessorios, &d.sImpostos, &d.sLucrosEsperados,
                                   &d.sFrete,   &d.sDespesa,   &d.sValor,      &d.sValorOriginal};
        for (int i = 0; i < 9; ++i) a[i] = AmountValue(*fields[i]) / 100;
    }
    auto add = [&](Group g) {
        for (int i = 0; i < 9; ++i) sums_[g][i] += a[i];
    };
    add(Client);
    if (d.sTipoMerc == "1") add(General);
    else if (d.sTipoMerc == "2") add(Specific);
    // By the stored branch code: the rewritten one would never fill branch 44 and would
    // put the "IM" documents under 58.
    static const std::pair<const char*, Group> branches[] = {
        {"21", Branch21}, {"44", Branch44}, {"54", Branch54}, {"55", Branch55}, {"58", Branch58}};
    for (const auto& [code, group] : branches)
        if (d.storedRamo == QLatin1String(code)) add(group);
}

QString ReportTotals::WriteReportTotals() const {
    const bool excel = build_ == Build::Excel;
    const int count = excel ? 3 : 9;
    const int valueIndex = excel ? 0 : 7;
    struct LineForm {
        Group group;
        const char* label;
        int spacedFirst;  // how many of the first sums are followed by "; "
    };
    const LineForm forms[] = {
        {Client, "Total do Cliente:", 0},
        {Branch21, "Total do Ramo 21:", 0},
        {Branch44, "Total do Ramo 44:", 0},
        {Branch54, "Total do Ramo 54:", 3},
        {Branch55, "Total do Ramo 55:", 0},
        {Branch58, "Total do Ramo 58:", 3},
        {General, "Total de Merc. Geral:", count},
        {Specific, "Total de Merc. Específica:", count},
    };
    QString text = QStringLiteral("\r\n");
    for (const LineForm& f : forms) {
        if (f.group != Client && sums_[f.group][valueIndex] == 0) continue;
        text += Quoted(QString::fromUtf8(f.label)) + QString(excel ? 10 : 11, ';');
        for (int i = 0; i < count; ++i)
            text += platform::FormatGroupedNumber(sums_[f.group][i]) + (i < f.spacedFirst ? "; " : ";");
        text += "\r\n";
    }
    return text;
}

} // namespace cnvrpt
