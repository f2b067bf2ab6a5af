#include "ReportLines.h"

#include "Cp1252.h"
#include "Regional.h"
#include "StrUtils.h"

#include <algorithm>
#include <cmath>

namespace cnvrpt {

namespace {

// A column's text (what goes inside its quotes, or the amount field it formats) is written
// by appending to the line: no temporary strings for the fields of every document.
using Writer = void (*)(const ReportDocument&, QString&);

enum class Kind { Plain, Amount, Custom };

struct Column {
    const char* title;  // UTF-8
    Kind kind;
    QString ReportDocument::*field;  // Plain and Amount
    Writer write;                    // Custom
};

Column Text(const char* title, Writer write) { return {title, Kind::Custom, nullptr, write}; }
Column Amount(const char* title, QString ReportDocument::*field) { return {title, Kind::Amount, field, nullptr}; }
Column Plain(const char* title, QString ReportDocument::*field) { return {title, Kind::Plain, field, nullptr}; }

// view.mid(pos, n), empty past the end.
QStringView Mid(QStringView v, qsizetype pos, qsizetype n) {
    if (pos >= v.size()) return {};
    return v.sliced(pos, std::min(n, v.size() - pos));
}

// The company number padded to 15 digits on the left (its last 15 when longer), as
// 000.000.000/0000-00.
void AppendCnpj(QString& out, QStringView number) {
    QChar digits[15];
    const qsizetype n = number.size();
    for (qsizetype i = 0; i < 15; ++i) {
        const qsizetype from = n - 15 + i;
        digits[i] = from >= 0 ? number[from] : QChar('0');
    }
    const QStringView d(digits, 15);
    out += d.first(3);
    out += '.';
    out += d.sliced(3, 3);
    out += '.';
    out += d.sliced(6, 3);
    out += '/';
    out += d.sliced(9, 4);
    out += '-';
    out += d.sliced(13, 2);
}
void AppendCnpjWhenPresent(QString& out, QStringView number) {
    if (!number.isEmpty()) AppendCnpj(out, number);
}
// DDMMYY as DD/MM/YY.
void AppendShortDate(QString& out, QStringView ddmmyy) {
    out += Mid(ddmmyy, 0, 2);
    out += '/';
    out += Mid(ddmmyy, 2, 2);
    out += '/';
    out += Mid(ddmmyy, 4, 2);
}
// HHMMSS as HH:MM:SS, one trailing ":" dropped.
void AppendShortTime(QString& out, QStringView hhmmss) {
    out += Mid(hhmmss, 0, 2);
    out += ':';
    out += Mid(hhmmss, 2, 2);
    out += ':';
    out += Mid(hhmmss, 4, 2);
    if (out.endsWith(':')) out.chop(1);
}
void AppendDateTime(QString& out, QStringView date, QStringView time) {
    AppendShortDate(out, date);
    out += '-';
    AppendShortTime(out, time);
}
void AppendCancellation(QString& out, QStringView date, QStringView time) {
    if (!date.isEmpty()) AppendDateTime(out, date, time);
}

// The columns of every build up to "Perc" that the current and Novo builds share.
QList<Column> LeadingColumns() {
    return {
        Plain("CX POSTAL", &ReportDocument::sCxPostal),
        Plain("SÉR", &ReportDocument::sSerie),
        Plain("NÚMERO", &ReportDocument::sNumero),
        Plain("FILIAL", &ReportDocument::sFilial),
        Plain("TIPO DOCTO", &ReportDocument::sTipoDoc),
        Text("TRA", [](const ReportDocument& d, QString& o) { o += TipoTransporteDesc(d.sTipoTransp); }),
        Plain("RAMO", &ReportDocument::sRamo),
        Plain("ORI", &ReportDocument::sUfOrigem),
        Plain("DES", &ReportDocument::sUfDestino),
        Text("PAIS", [](const ReportDocument& d, QString& o) { if (d.sRamo == QLatin1String("32")) o += d.sPc_UfDestino; }),
        Text("TP MERC", [](const ReportDocument& d, QString& o) { o += d.sTipoMerc == QLatin1String("1") ? QStringView(u"Geral") : QStringView(u"Específica"); }),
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
        Text("EMISSAO", [](const ReportDocument& d, QString& o) { AppendShortDate(o, d.sDataEmbarque); }),
        Text("CHANCELA", [](const ReportDocument& d, QString& o) { AppendDateTime(o, d.sDataChancela, d.sHoraChancela); }),
        Text("EMBARQUE", [](const ReportDocument& d, QString& o) { AppendShortDate(o, d.sDataEmb); }),
        Plain("URBANO", &ReportDocument::sUrbano),
        Plain("PRÓPRIO", &ReportDocument::sTranspProprio),
        Plain("RG.MOTORISTA", &ReportDocument::sRg_Motorista),
        Plain("CPF.MOTORISTA", &ReportDocument::sCpf_Motorista),
        Text("CNPJ CLIENTE", [](const ReportDocument& d, QString& o) { AppendCnpj(o, d.sCNPJDDR); }),
        Plain("TIPO DDR", &ReportDocument::sTipoDDR),
        Text("CNPJ TOMADOR", [](const ReportDocument& d, QString& o) { AppendCnpj(o, d.sCNPJTomador); }),
        Text("CNPJ REMETENTE", [](const ReportDocument& d, QString& o) { AppendCnpj(o, d.sCNPJRemetente); }),
        Text("DACTE/DANFE", [](const ReportDocument& d, QString& o) { o += '\''; o += d.SCODDAN; }),
        Plain("IMP/EXP", &ReportDocument::sTipoViagem),
        Text("Canc.KVL", [](const ReportDocument& d, QString& o) { AppendCancellation(o, d.sDataCanKVL, d.sHoraCanKVL); }),
        Text("Can.SEFAZ", [](const ReportDocument& d, QString& o) { AppendCancellation(o, d.sDataCanSefaz, d.sHoraCanSefaz); }),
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
        Text("CNPJ CTE EXPEDIDOR", [](const ReportDocument& d, QString& o) { AppendCnpjWhenPresent(o, d.sCgcCTEExpedidor); }),
        Text("CNPJ CTE RECEBEDOR", [](const ReportDocument& d, QString& o) { AppendCnpjWhenPresent(o, d.sCgcCTERecebedor); }),
        Text("CNPJ CTE DESTINO", [](const ReportDocument& d, QString& o) { AppendCnpjWhenPresent(o, d.sCgcCTEDestino); }),
        Text("CNPJ CTE EMISSOR", [](const ReportDocument& d, QString& o) { AppendCnpjWhenPresent(o, d.sCgcCTEEmissor); }),
        Text("DT PROT SEFAZ", [](const ReportDocument& d, QString& o) { if (!d.sDataProtSefaz.isEmpty()) AppendShortDate(o, d.sDataProtSefaz); }),
        Text("HR PROT SEFAZ", [](const ReportDocument& d, QString& o) { if (!d.sHoraProtSefaz.isEmpty()) AppendShortTime(o, d.sHoraProtSefaz); }),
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
        columns << Text("TIPO TRANSP COMPL", [](const ReportDocument& d, QString& o) { o += TipoTransporteDesc(d.sPc_TpTransp); })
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

// A text field as written: a CR or LF inside it becomes a blank, so that a record stays
// one line of the report.
QString& Blanked(QString& text, qsizetype from = 0) {
    const QStringView part = QStringView(text).sliced(from);
    if (!part.contains(u'\r') && !part.contains(u'\n')) return text;  // nearly always
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') text[i] = ' ';
    return text;
}

QString Quoted(const QString& text) {
    QString q = '"' + text + '"';
    return Blanked(q);
}

// Where a detail line is written: a text (DetailLine), or the report file's buffer in
// Windows-1252 ("?" for a character it has no code for), each character encoded as it is
// appended. Field() is a text field's content, in which a CR or LF becomes a blank.
class TextOut {
public:
    explicit TextOut(QString& text) : text_(text) {}
    void Add(QChar c) { text_ += c; }
    void Add(QStringView v) { text_ += v; }
    void Field(QStringView v) {
        const qsizetype from = text_.size();
        text_ += v;
        Blanked(text_, from);
    }

private:
    QString& text_;
};

class Cp1252Out {
public:
    // Writes at the end of `bytes`, which has its final size when the writer goes.
    explicit Cp1252Out(QByteArray& bytes) : bytes_(bytes), size_(bytes.size()) { Room(1024); }
    ~Cp1252Out() { bytes_.resize(size_); }
    Cp1252Out(const Cp1252Out&) = delete;
    Cp1252Out& operator=(const Cp1252Out&) = delete;

    void Add(QChar c) {
        if (size_ == bytes_.size()) Room(64);
        const char16_t u = c.unicode();
        bytes_.data()[size_++] = u < 0x80 ? static_cast<char>(u) : Encoded(c);
    }
    void Add(QStringView v) { Append(v, false); }
    void Field(QStringView v) { Append(v, true); }

private:
    static char Encoded(QChar c) {
        const int b = platform::Cp1252Byte(c);
        return b < 0 ? '?' : static_cast<char>(b);
    }
    // At least n bytes free after the written ones (the array grows by doubling).
    void Room(qsizetype n) {
        if (bytes_.size() - size_ < n) bytes_.resize(std::max(size_ + n, bytes_.size() * 2));
    }
    void Append(QStringView v, bool blankLineEnds) {
        Room(v.size());
        char* out = bytes_.data() + size_;
        for (const QChar c : v) {
            const char16_t u = c.unicode();
            if (u >= 0x80) *out++ = Encoded(c);
            else if (blankLineEnds && (u == '\r' || u == '\n')) *out++ = ' ';
            else *out++ = static_cast<char>(u);
        }
        size_ += v.size();
    }
    QByteArray& bytes_;
    qsizetype size_;  // the bytes written; those after it are room
};

// platform::FormatGroupedNumber(value) with two decimals and the given separators,
// appended without temporary strings (the same rounding, the same digits).
template <class Out>
void AppendGrouped(Out& out, double value, QChar thousands, QChar decimal) {
    const double scaled = std::round(std::abs(value) * 100);
    if (!(scaled < 9e15)) {
        out.Add(platform::FormatGroupedNumber(value));
        return;
    }
    char digits[24];
    qint64 n = static_cast<qint64>(scaled);
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count < 3) digits[count++] = '0';  // at least one whole digit and two decimals
    if (value < 0 && scaled != 0) out.Add(QChar('-'));
    const int whole = count - 2;
    for (int i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0) out.Add(thousands);
        out.Add(QChar(digits[count - 1 - i]));
    }
    out.Add(decimal);
    out.Add(QChar(digits[1]));
    out.Add(QChar(digits[0]));
}

// The amount columns' texts of the line written last, each with the field it was formed
// from: a document that keeps a field's text (the reader keeps what repeats) keeps its form.
struct AmountTexts {
    struct Formed {
        QString field, text;
        bool valid = false;
    };
    Build build = Build::Current;
    platform::RegionalSettings regional;
    std::vector<Formed> columns;
};

// The detail line: each column in turn, text fields in quotes, each followed by ";". The
// custom columns are formed in `scratch`, which keeps its capacity from line to line;
// `amounts`, when given, keeps the amount columns' texts from one line to the next.
template <class Out>
void WriteDetail(Out& out, QString& scratch, AmountTexts* amounts, Build build, const ReportDocument& d) {
    const platform::RegionalSettings regional = platform::Regional();
    const QList<Column>& columns = ColumnsOf(build);
    if (amounts && (amounts->build != build || amounts->regional.thousandsSeparator != regional.thousandsSeparator ||
                    amounts->regional.decimalSeparator != regional.decimalSeparator ||
                    amounts->columns.size() != static_cast<size_t>(columns.size()))) {
        amounts->build = build;
        amounts->regional = regional;
        amounts->columns.assign(static_cast<size_t>(columns.size()), {});
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        if (c.kind == Kind::Amount) {
            const QString& field = d.*c.field;
            const auto write = [&](auto& to) {
                AppendGrouped(to, AmountValue(field) / 100.0, regional.thousandsSeparator, regional.decimalSeparator);
            };
            if (amounts) {
                AmountTexts::Formed& f = amounts->columns[static_cast<size_t>(i)];
                if (!f.valid || !f.field.isSharedWith(field)) {
                    f.text.resize(0);
                    TextOut text(f.text);
                    write(text);
                    f.field = field;
                    f.valid = true;
                }
                out.Add(f.text);
            } else {
                write(out);
            }
            out.Add(QChar(';'));
            continue;
        }
        out.Add(QChar('"'));
        if (c.kind == Kind::Plain) {
            out.Field(d.*c.field);
        } else {
            scratch.resize(0);
            c.write(d, scratch);
            out.Field(scratch);
        }
        out.Add(QChar('"'));
        out.Add(QChar(';'));
    }
}

// The column titles of a build as the header writes them, made once.
const QString& TitleLine(Build build) {
    static const auto make = [](Build b) {
        QStringList titles;
        for (const Column& c : ColumnsOf(b)) titles << Quoted(QString::fromUtf8(c.title));
        return titles.join(';');
    };
    static const QString current = make(Build::Current), novo = make(Build::Novo), excel = make(Build::Excel);
    return build == Build::Current ? current : build == Build::Novo ? novo : excel;
}

} // namespace

QStringList ColumnTitles(Build build) {
    QStringList titles;
    for (const Column& c : ColumnsOf(build)) titles << QString::fromUtf8(c.title);
    return titles;
}

QString ReportHeader(Build build, const QString& dataInicial, const QString& dataFinal, const ReportClient& client,
                     const QDateTime& now) {
    QStringList lines{
        Quoted(QString::fromUtf8("KV&L - Relatório Analitico - Geral")),
        Quoted("Emitido em:") + " ;" + Quoted(now.toString(QStringLiteral("dd/MM/yyyy-HH:mm"))) + ';',
        Quoted(QString::fromUtf8("Período:")) + " ;" + Quoted(dataInicial) + ';' + Quoted(QString::fromUtf8(" à ")) +
            ';' + Quoted(dataFinal) + ';',
        Quoted("Cliente:") + " ;" + Quoted(client.sNomeFantasia),
    };
    QString cnpj = Quoted("CNPJ:") + " ;";
    AppendCnpj(cnpj, client.sCGC_Cli);
    lines << cnpj + "; ";
    // The current and Novo builds leave an empty line before and after the titles; the
    // Excel build puts the titles right after "CNPJ:". The writer's own line end makes the
    // empty line after the titles.
    if (build != Build::Excel) lines << QString();
    lines << TitleLine(build);
    return lines.join("\r\n") + "\r\n";
}

void AppendDetailLine(QByteArray& cp1252, Build build, const ReportDocument& d) {
    static thread_local QString scratch;
    static thread_local AmountTexts amounts;
    Cp1252Out out(cp1252);
    WriteDetail(out, scratch, &amounts, build, d);
}

QString DetailLine(Build build, const ReportDocument& document) {
    QString line, scratch;
    TextOut out(line);
    WriteDetail(out, scratch, nullptr, build, document);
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

double ReportTotals::Amount(int at, const QString& field) {
    Parsed& p = parsed_[static_cast<size_t>(at)];
    if (!p.valid || !p.field.isSharedWith(field)) p = {field, AmountValue(field), true};
    return p.value;
}

void ReportTotals::AtualizaTotais(const ReportDocument& d) {
    // The order of the totals line: damages, container, accessories, taxes, expected
    // profits, freight, expenses, value, original value; the Excel build keeps value,
    // container, accessories.
    std::array<double, 9> a{};
    if (build_ == Build::Excel) {
        a = {Amount(0, d.sValor) / 100, Amount(1, d.sContainer) / 100, Amount(2, d.sAcessorios) / 100};
    } else {
        const QString* fields[] = {&d.sAvarias, &d.sContainer, &d.sAcessorios, &d.sImpostos, &d.sLucrosEsperados,
                                   &d.sFrete,   &d.sDespesa,   &d.sValor,      &d.sValorOriginal};
        for (int i = 0; i < 9; ++i) a[i] = Amount(i, *fields[i]) / 100;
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
    const platform::RegionalSettings regional = platform::Regional();
    QString text = QStringLiteral("\r\n");
    TextOut out(text);
    for (const LineForm& f : forms) {
        if (f.group != Client && sums_[f.group][valueIndex] == 0) continue;
        text += Quoted(QString::fromUtf8(f.label)) + QString(excel ? 10 : 11, ';');
        for (int i = 0; i < count; ++i) {
            AppendGrouped(out, sums_[f.group][i], regional.thousandsSeparator, regional.decimalSeparator);
            text += i < f.spacedFirst ? QLatin1String("; ") : QLatin1String(";");
        }
        text += "\r\n";
    }
    return text;
}

} // namespace cnvrpt
