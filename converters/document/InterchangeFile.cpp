/*
 * Turns rows of the endorsement selection into the fixed-width records "000", "037" and "038" and
 * writes them to a temporary file that gets its .dat name at the end. DocumentReader resolves the
 * column positions once, Load turns a row into field texts, and Record038 joins those texts by the
 * width table, so the field numbers, the table and the layout must agree. A value that has no form
 * in the file raises AppError naming the document, instead of being written out of shape.
 * InterchangeFile is used in the order Open, WriteOutputLine, Complete, Finish; Discard and
 * Abandon are the two other ways out, the first deleting the temporary file and the second leaving
 * it on disk.
 */
#include "InterchangeFile.h"

#include "AppError.h"
#include "Cp1252.h"
#include "Dates.h"
#include "DbError.h"
#include "StrUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace cnvdoc {

using platform::Value;

namespace {

// The width of each "038" field (0: the document-number width) and whether the field is
// written as loaded (its loading gives it its width) rather than as a text of its width.
struct FieldRule {
    int width;
    bool asLoaded;
};
// Indexed by field number, the same number as in DocumentFields::field, so an entry put in or
// taken out shifts every later field of the record. Only field 7, the document number, has width
// 0.
constexpr FieldRule kFields038[44] = {
    {0, false},                                                             // (unused)
    {3, false},  {1, false},  {1, false},  {3, false},  {7, false},  {1, false},   // 1-6
    {0, false},  {2, false},  {6, false},  {6, false},  {6, false},  {2, false},   // 7-12
    {2, false},  {1, false},  {2, false},  {2, false},  {1, false},  {7, false},   // 13-18
    {15, true},  {1, false},  {11, false}, {11, false}, {15, false}, {1, false},   // 19-24
    {1, false},  {1, false},  {1, false},  {1, false},  {5, false},  {1, false},   // 25-30
    {1, false},  {80, false}, {15, true},  {15, true},  {1, false},  {15, true},   // 31-36
    {15, true},  {15, true},  {15, true},  {15, true},  {1, true},   {6, true},    // 37-42
    {1, true}};                                                             // 43

const QString kZeros15 = QStringLiteral("000000000000000");

// The columns read, in the order of kColumnNames.
enum Column {
    // The values index both kColumnNames and DocumentReader's index_, so a new column goes at the
    // same place in both lists, before kColumnCount.
    cxpostal, cgc, serie, numero, filial, tipo_docto, data_emissao, tipo_transp, txrcfdc, ramo,
    data_chancela, hora_chancela, dt_emb, origem, destino, tipo_transp_compl, origem_complem,
    destino_complem, urbano, placa_veiculo, tipo_movto, valor, tipo_merc, cpf, rg, cod_libera,
    trans_proprio, ocd, ic, ri, scolt, rast, obs, container, genset, veic_mp, frete, despesa,
    imposto, lucros_esp, avarias, rr, rctrcvi, rctrc, rcfdc, rctac, kColumnCount
};
// The array size is fixed by kColumnCount: a name too many does not compile, but a missing one
// leaves a null pointer at the end.
const char* const kColumnNames[kColumnCount] = {
    "av_cxpostal", "av_cgc", "av_serie", "av_numero", "av_filial", "av_tipo_docto", "av_data_emissao",
    "av_tipo_transp", "av_txrcfdc", "av_ramo", "av_data_chancela", "av_hora_chancela", "av_dt_emb",
    "av_origem", "av_destino", "av_tipo_transp_compl", "av_origem_complem", "av_destino_complem",
    "av_urbano", "av_placa_veiculo", "av_tipo_movto", "av_valor", "av_tipo_merc", "av_cpf", "av_rg",
    "av_cod_libera", "av_trans_proprio", "av_ocd", "av_ic", "av_ri", "av_scolt", "av_rast", "av_obs",
    "av_container", "av_genset", "av_veic_mp", "av_frete", "av_despesa", "av_imposto", "av_lucros_esp",
    "av_avarias", "av_rr", "av_rctrcvi", "av_rctrc", "av_rcfdc", "av_rctac"};

// av_avarias is the one optional column; DocumentColumns and DocumentReader both ask here, so the
// columns selected and the columns looked up stay the same.
bool Reads(const DocumentLayout& layout, int column) { return column != avarias || layout.readsDamages; }

// Everything but "6", an empty indicator included, means nine digits.
int NumberWidth(const QString& indicator) { return indicator == "6" ? 6 : 9; }

// The design's trim: blanks only.
QString TrimBlanks(const QString& s) {
    // Tabs and other white space stay, unlike with QString::trimmed.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}

QString Trimmed(const Value& v) { return TrimBlanks(v.ToString()); }
// A null, empty or blank flag counts as "N"; of a longer text only the first character is kept.
QString FlagOrN(const Value& v) {
    const QString t = Trimmed(v);
    return t.isEmpty() ? QStringLiteral("N") : t.left(1);
}
QString Trimmed(const db::Recordset& row, const char* column) { return Trimmed(row[QString::fromLatin1(column)]); }

[[noreturn]] void Unfit(const DocumentKey& id, int column, const Value& value) {
    throw AppError(6, QStringLiteral("Valor fora do formato do arquivo: %1 = \"%2\" no documento %3")
                          .arg(QString::fromLatin1(kColumnNames[column]), value.ToString(), id.Text()));
}

} // namespace

QString DocumentKey::Text() const {
    return serie.ToString() + '/' + numero.ToString() + ' ' + cxpostal.ToString() + cgc.ToString();
}

namespace {

// The 15 digits of an amount in hundredths (0 <= cents < 10^15).
QString FifteenDigits(qint64 cents) {
    // Digits are written from the right over a row of zeros: 123456 gives "000000000123456", and 0
    // leaves the zeros alone. The pointer has no bound of its own, so the callers' limit of 10^15
    // is what keeps it inside the text.
    QString out(15, QChar('0'));
    QChar* p = out.data() + 15;
    for (; cents > 0; cents /= 10) *--p = QChar(char16_t('0' + cents % 10));
    return out;
}

// FormatAmount's reading of a text amount in one scan, without intermediate strings, for a
// text of ASCII characters (the others take the general way). 0: no amount form, 1: read,
// -1: not ASCII.
int ReadAsciiAmount(QStringView t, qint64* cents) {
    // *cents is set only when the result is 1, so after -1 the caller still has its initial 0.
    for (const QChar c : t)
        if (c.unicode() >= 0x80) return -1;
    auto blank = [](QChar c) { return c == ' ' || (c.unicode() >= 9 && c.unicode() <= 13); };
    qsizetype b = 0, e = t.size();
    while (b < e && blank(t[b])) ++b;
    while (e > b && blank(t[e - 1])) --e;
    bool negative = false;
    if (b < e && t[b] == '-') { negative = true; ++b; }
    else if (b < e && t[b] == '+') ++b;
    // The first point or comma is the decimal mark, and a second one fails the digit check below:
    // "1234,56" is read, "1.234,56" is refused.
    qsizetype dot = b;
    while (dot < e && t[dot] != '.' && t[dot] != ',') ++dot;
    const qsizetype fracBegin = dot < e ? dot + 1 : e;
    // Neither a whole part nor a fraction: an empty text, a lone sign or a lone point is no
    // amount. ",5" and "5," are accepted.
    if (dot == b && fracBegin == e) return 0;
    for (qsizetype i = b; i < e; ++i)
        if (i != dot && (t[i] < '0' || t[i] > '9')) return 0;
    // Leading zeros do not count towards the 13 digits allowed; the last digit before the mark is
    // kept even when it is a zero.
    qsizetype w = b;
    while (dot - w > 1 && t[w] == '0') ++w;
    if (dot - w > 13) return 0;
    qint64 whole = 0;
    for (qsizetype i = w; i < dot; ++i) whole = whole * 10 + (t[i].unicode() - '0');
    // "0012,345" traced: whole is 12, so n is 1200, then 1230 and 1234 with the two decimals, and
    // the third decimal, 5, rounds it to 1235.
    qint64 n = whole * 100;
    if (fracBegin < e) n += 10 * (t[fracBegin].unicode() - '0');
    if (fracBegin + 1 < e) n += t[fracBegin + 1].unicode() - '0';
    if (fracBegin + 2 < e && t[fracBegin + 2] >= '5') ++n;  // half away from zero, as Format rounds
    // Tested after rounding, so "-0,004" passes as zero while "-0,01" is refused: the field has no
    // place for a sign.
    if (negative && n != 0) return 0;
    // Thirteen whole digits fit, but rounding can still carry into a sixteenth digit:
    // 9999999999999,995 becomes exactly 10^15.
    if (n >= 1000000000000000LL) return 0;
    *cents = n;
    return 1;
}

} // namespace

// Writes an amount as 15 digits of hundredths; false, with *out untouched, when the value is
// negative, too large or not a number. Numbers and texts try the one-scan reading first, and only
// a text with characters outside ASCII goes on to the switch, whose limits and rounding must stay
// equal to those of ReadAsciiAmount.
bool FormatAmount(const Value& value, QString* out) {
    qint64 cents = 0;
    if (value.kind() == Value::Kind::Double || value.kind() == Value::Kind::Decimal ||
        value.kind() == Value::Kind::Text) {
        // A double is rounded to two decimals here; an infinite or NaN one becomes letters, which
        // the scan refuses.
        const QString t = value.kind() == Value::Kind::Double ? QString::number(value.ToDouble(), 'f', 2)
                                                               : value.ToString();
        const int read = ReadAsciiAmount(t, &cents);
        if (read == 0) return false;
        if (read == 1) {
            *out = FifteenDigits(cents);
            return true;
        }
    }
    switch (value.kind()) {
    case Value::Kind::Empty:
    // A null amount is written as 15 zeros, whereas an empty or blank text is refused as no
    // amount.
    case Value::Kind::Null: break;
    case Value::Kind::Integer: {
        const qint64 n = value.ToInt64();
        // An integer counts whole units; below 10^13 its hundredths still fit the 15 digits.
        if (n < 0 || n >= 10000000000000LL) return false;
        cents = n * 100;
        break;
    }
    case Value::Kind::Double:
    case Value::Kind::Decimal:
    case Value::Kind::Text: {
        // trimmed() also takes off Unicode spaces, such as a no-break space around the number,
        // which the ASCII scan leaves to this branch.
        QString t = value.kind() == Value::Kind::Double ? QString::number(value.ToDouble(), 'f', 2)
                                                         : value.ToString().trimmed();
        t.replace(',', '.');
        bool negative = false;
        if (t.startsWith('-')) { negative = true; t.remove(0, 1); }
        else if (t.startsWith('+')) t.remove(0, 1);
        const qsizetype dot = t.indexOf('.');
        QString whole = dot < 0 ? t : t.left(dot);
        const QString frac = dot < 0 ? QString() : t.mid(dot + 1);
        if (whole.isEmpty() && frac.isEmpty()) return false;
        for (QChar c : whole + frac)
            if (!c.isDigit()) return false;
        while (whole.size() > 1 && whole.startsWith('0')) whole.remove(0, 1);
        if (whole.size() > 13) return false;
        // The added zeros complete a short fraction: "5" becomes "50", that is 50 hundredths, and
        // an empty one counts as 0.
        cents = whole.toLongLong() * 100 + (frac + "00").left(2).toLongLong();
        if (frac.size() > 2 && frac[2] >= '5') ++cents;  // half away from zero, as Format rounds
        if (negative && cents != 0) return false;
        if (cents >= 1000000000000000LL) return false;
        break;
    }
    default: return false;
    }
    *out = FifteenDigits(cents);
    return true;
}

namespace {
// DDMMYY written directly: a date format string is read again at every call, and this
// runs for three columns of every document.
QString DdMmYy(int year, int month, int day) {
    const QChar digits[6] = {QChar('0' + day / 10),   QChar('0' + day % 10),
                             QChar('0' + month / 10), QChar('0' + month % 10),
                             QChar('0' + (year % 100) / 10), QChar('0' + year % 10)};
    return QString(digits, 6);
}
int Digit(QChar c) { return c >= '0' && c <= '9' ? c.unicode() - '0' : -1; }
} // namespace

// True with an empty text means there is no date (null, empty or blank), which the caller must
// tell apart from false, a value that is no date. Record038 later fills an empty date with
// padding, except in field 42, which Load has to fill itself.
bool FormatDdMmYy(const Value& value, QString* out) {
    out->clear();
    if (value.IsNull() || value.IsEmpty()) return true;
    QDate d;
    if (value.IsDate()) {
        d = value.ToDateTime().date();
    } else {
        const QString t = value.ToString().trimmed();
        if (t.isEmpty()) return true;
        // The stamp's own form, "dd/mm/yy", read by hand.
        if (t.size() == 8 && t[2] == '/' && t[5] == '/') {
            const int n[6] = {Digit(t[0]), Digit(t[1]), Digit(t[3]), Digit(t[4]), Digit(t[6]), Digit(t[7])};
            // When one of the six places is not a digit, the text goes on to the other forms
            // below.
            if (std::all_of(std::begin(n), std::end(n), [](int x) { return x >= 0; })) {
                const int day = n[0] * 10 + n[1], month = n[2] * 10 + n[3];
                const int year = platform::FullYear(n[4] * 10 + n[5]);
                // The full year matters for the leap day: 29/02/00 exists in 2000 but not in 1900.
                // A text of this form with an impossible day, such as "31/02/24", is refused at
                // once, without trying the other forms.
                if (!QDate::isValid(year, month, day)) return false;
                *out = DdMmYy(year, month, day);
                return true;
            }
        }
        // The stamp's "dd/mm/yy" first, then the ISO form; the other forms of a date
        // text last.
        d = platform::ReadDate(t, QStringLiteral("d/M/yy"));
        // Only the first ten characters are read, so "2024-03-05 10:20:00" gives "050324"; the
        // eleventh must be a blank or a "T" so that a longer text of another form is not cut into
        // a date.
        if (!d.isValid() && t.size() >= 10 && (t.size() == 10 || t[10] == ' ' || t[10] == 'T'))
            d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid()) d = value.ToDateTime().date();
    }
    if (!d.isValid()) return false;
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    *out = DdMmYy(year, month, day);
    return true;
}

// Takes the leading ASCII digits and stops at the first other character: "0012A" gives "000000012"
// at width nine, and a text without leading digits gives all zeros. A number too long keeps its
// last digits, so "1234567" becomes "234567" at width six.
QString FormatDocumentNumber(const QString& trimmed, const QString& widthIndicator) {
    qsizetype n = 0;
    while (n < trimmed.size() && trimmed[n].isDigit() && trimmed[n].unicode() < 128) ++n;
    QString digits = trimmed.left(n);
    while (digits.size() > 1 && digits.startsWith('0')) digits.remove(0, 1);
    if (digits.isEmpty()) digits = QStringLiteral("0");
    const int width = NumberWidth(widthIndicator);
    return digits.right(width).rightJustified(width, '0');
}

QStringList DocumentColumns(const DocumentLayout& layout) {
    QStringList names;
    for (int c = 0; c < kColumnCount; ++c)
        if (Reads(layout, c)) names << QString::fromLatin1(kColumnNames[c]);
    return names;
}

// Looks up the columns by name once, so that loading each row needs no search. A column that the
// layout does not read keeps index -1 and must not be asked for; a required one that the rows lack
// raises db::Error here, before a row is loaded.
DocumentReader::DocumentReader(const db::Recordset& rows, const DocumentLayout& layout)
    : rows_(rows), layout_(layout), index_(kColumnCount, -1) {
    for (int c = 0; c < kColumnCount; ++c) {
        if (!Reads(layout, c)) continue;
        index_[c] = rows.FieldIndex(QString::fromLatin1(kColumnNames[c]));
        if (index_[c] < 0)
            throw db::Error(db::kErrNoField, QStringLiteral("Item não encontrado na coleção: %1").arg(kColumnNames[c]));
    }
}

DocumentFields LoadDocumentFields(const db::Recordset& row, const DocumentLayout& layout,
                                  const QString& widthIndicator) {
    // Resolves every column again at each call; for a run over many rows, one DocumentReader kept
    // for all of them avoids that.
    return DocumentReader(row, layout).Load(widthIndicator);
}

DocumentFields DocumentReader::Load(const QString& widthIndicator) const {
    const DocumentLayout& layout = layout_;
    DocumentFields d;
    auto& f = d.field;
    // The identity is kept as stored, untrimmed and with nulls, because the marking finds the
    // document by these values. It is also filled first, since Unfit names the document from it.
    d.id.cxpostal = At(cxpostal);
    d.id.cgc = At(cgc);
    d.id.serie = At(serie);
    d.id.numero = At(numero);
    d.id.filial = At(filial);
    d.id.tipoDocto = At(tipo_docto);
    d.id.dataEmissao = At(data_emissao);
    d.key = d.id.cxpostal.ToString() + d.id.cgc.ToString();

    auto trimmed = [this](int c) { return Trimmed(At(c)); };
    auto flag = [this](int c) { return FlagOrN(At(c)); };
    auto amount = [&](int c) {
        const Value v = At(c);
        QString out;
        if (!FormatAmount(v, &out)) Unfit(d.id, c, v);
        return out;
    };
    auto date = [&](int c) {
        const Value v = At(c);
        QString out;
        if (!FormatDdMmYy(v, &out)) Unfit(d.id, c, v);
        return out;
    };

    // The index is the field's number in the record. Field 5 gets no value here and goes out as an
    // empty text brought to its width of 7.
    f[1] = QStringLiteral("038");
    f[2] = Trimmed(d.id.tipoDocto);
    f[3] = trimmed(tipo_transp);
    f[4] = cnv::RemoveBackslashes(Trimmed(d.id.serie));
    f[6] = flag(txrcfdc);
    // Record038 must be given the same indicator, as it takes this field's width from it again.
    f[7] = FormatDocumentNumber(Trimmed(d.id.numero), widthIndicator);
    f[8] = trimmed(ramo);
    f[9] = date(data_chancela);
    // Without its colons, "14:05:09" is the six characters that the field holds.
    f[10] = cnv::RemoveCharSet(At(hora_chancela).ToString(), QStringLiteral(":"));
    f[11] = date(dt_emb);
    f[12] = trimmed(origem);
    f[13] = trimmed(destino);

    // Complementary route: blank when there is none, or when it repeats the main one.
    const QString compl_ = trimmed(tipo_transp_compl);
    f[14] = QStringLiteral(" ");
    f[15] = f[16] = QStringLiteral("  ");
    // A "0" means no complementary route, just as a blank does.
    if (!compl_.isEmpty() && compl_ != "0") {
        const QString origin = trimmed(origem_complem);
        const QString destination = trimmed(destino_complem);
        if (!(compl_ == f[3] && origin == f[12] && destination == f[13])) {
            f[14] = compl_;
            f[15] = origin;
            f[16] = destination;
        }
    }
    f[17] = flag(urbano);
    f[18] = trimmed(placa_veiculo);

    const bool cancelled = trimmed(tipo_movto) == "2";
    // A cancelled document under such a layout goes out as one hundredth, and its stored value is
    // not even read, so a malformed one raises no error.
    f[19] = cancelled && layout.cancelledValueIsOneHundredth ? QStringLiteral("000000000000001") : amount(valor);
    f[20] = trimmed(tipo_merc);
    f[21] = trimmed(cpf);
    f[22] = trimmed(rg);
    f[23] = trimmed(cod_libera);
    f[24] = flag(trans_proprio);
    f[25] = flag(ocd);
    f[26] = flag(ic);
    f[27] = flag(ri);
    f[28] = trimmed(tipo_movto);
    f[29] = Trimmed(d.id.filial);
    f[30] = trimmed(scolt);
    f[31] = trimmed(rast);
    f[32] = trimmed(obs);
    f[33] = amount(container);
    f[34] = amount(genset);
    f[35] = trimmed(veic_mp);
    f[36] = amount(frete);
    f[37] = amount(despesa);
    f[38] = amount(imposto);
    f[39] = amount(lucros_esp);
    // Without damages, fields 40 to 43 stay empty. They are as-loaded fields, so Record038 would
    // raise on them; such a layout must therefore end at field 39 or before.
    if (layout.readsDamages) {
        f[40] = amount(avarias);
        f[41] = At(avarias).ToDouble() > 0 ? QStringLiteral("S") : QStringLiteral("N");
        f[42] = date(data_emissao);
        // An as-loaded field is not padded later, so a missing date needs its six blanks here to
        // pass the width check.
        if (f[42].isEmpty()) f[42] = QStringLiteral("      ");
        f[43] = cancelled ? QStringLiteral("S") : QStringLiteral("N");
    }

    // The "037" values are brought to their width as stored, blanks included.
    d.rr = At(rr).ToString();
    d.rctrcvi = At(rctrcvi).ToString();
    d.rctrc = At(rctrc).ToString();
    d.rcfdc = At(rcfdc).ToString();
    d.rctac = At(rctac).ToString();
    d.cxpostal = d.id.cxpostal.ToString();
    return d;
}

PartyFields LoadPartyFields(const db::Recordset& party, const db::Recordset& document) {
    PartyFields p;
    p.insurerCnpj = Trimmed(party, "sg_cgc_seguradora");
    // A party without a number of its own takes av_cgc of the document.
    if (p.insurerCnpj.isEmpty()) p.insurerCnpj = Trimmed(document, "av_cgc");
    // Zeros fill the left and the last 15 characters are kept: 14 digits get one zero in front,
    // and an empty number becomes 15 zeros.
    p.insurerCnpj = (kZeros15 + p.insurerCnpj).right(15);
    p.fantasy = Trimmed(party, "sg_fantasia");
    p.code = Trimmed(party, "sg_codigo");
    return p;
}

// 83 characters: 3 + 35 + 35 + 6 for the date + 4 for the time.
QString Record000(const QDateTime& now) {
    return QStringLiteral("000") + cnv::PadRightToWidth(QStringLiteral("MERVAN CNV 4.0"), 35) +
           cnv::PadRightToWidth(QStringLiteral("ZIBA"), 35) + now.toString(QStringLiteral("ddMMyy")) +
           now.toString(QStringLiteral("HHmm"));
}

// The "037" values come from one document, the `first` passed in, and stand for the whole party.
// insurerCnpj is added without padding because LoadPartyFields has already made it 15 characters;
// the record is 122 characters plus the indicator.
QString Record037(const PartyFields& party, const DocumentFields& first, const QString& widthIndicator) {
    using cnv::PadRightToWidth;
    return QStringLiteral("037") + party.insurerCnpj + PadRightToWidth(party.fantasy, 15) +
           PadRightToWidth(party.code, 6) + PadRightToWidth(first.rr, 15) +
           PadRightToWidth(first.rctrcvi, 15) + PadRightToWidth(first.rctrc, 15) +
           PadRightToWidth(first.rcfdc, 15) + PadRightToWidth(first.rctac, 15) +
           PadRightToWidth(first.cxpostal, 8) + widthIndicator;
}

QString Record038(const DocumentFields& d, const DocumentLayout& layout, const QString& widthIndicator) {
    QString record;
    // All 43 fields take 312 characters plus the document number, so 318 or 321, and the text
    // never grows while it is built.
    record.reserve(330);
    for (int i = 1; i <= layout.lastField; ++i) {
        const FieldRule rule = kFields038[i];
        const int width = rule.width ? rule.width : NumberWidth(widthIndicator);
        // Padding a short amount would put blanks inside a number, so a wrong width stops the
        // export instead.
        if (rule.asLoaded && d.field[i].size() != width)
            throw AppError(6, QStringLiteral("Campo %1 do registro 038 fora da largura no documento %2")
                                  .arg(i).arg(d.id.Text()));
        record += cnv::PadRightToWidth(d.field[i], width);
    }
    return record;
}

// The folder is joined as it is and must end with a slash. Process 812 at 14:07:09 on 5 March 2024
// gives "20240305_140709_812.tmp"; StemOfTempName relies on this shape.
QString TempFileName(const QString& folder, const QDateTime& opened, qint64 pid) {
    return folder + opened.toString(QStringLiteral("yyyyMMdd_HHmmss")) + '_' + QString::number(pid) + ".tmp";
}

// 0 gives the plain "<stem>.dat", and the following candidates are "<stem>1.dat", "<stem>2.dat".
QString FinalCandidate(const QString& stem, int n) {
    return stem + (n == 0 ? QString() : QString::number(n)) + ".dat";
}

// "out/20240305_140709_812.tmp" gives "out/20240305_140709". A name without a slash works too, as
// slash is then -1 and the base starts at 0; a name of another shape loses only its ".tmp".
QString StemOfTempName(const QString& tempName) {
    const QString noExt = tempName.endsWith(QStringLiteral(".tmp")) ? tempName.chopped(4) : tempName;
    const qsizetype slash = noExt.lastIndexOf('/');
    const QString base = noExt.mid(slash + 1);
    // <yyyyMMdd>_<HHmmss> is 15 characters; what follows is the process.
    return base.size() > 15 && base[15] == '_' ? noExt.left(slash + 1 + 15) : noExt;
}

// The process number is dropped, so two runs started in the same second share a stem; the numbered
// candidates keep their files apart.
QString GiveFinalName(const QString& tempName) {
    const QString stem = StemOfTempName(tempName);
    return cnv::RenameToFreeName(tempName, [&](int n) { return FinalCandidate(stem, n); });
}

void InterchangeFile::Open(const QString& tempName) {
    tempName_ = tempName;
    // Only a dead run with this process number can have left this name.
    if (QFileInfo::exists(tempName_) && !cnv::HeldByLiveRun(tempName_)) QFile::remove(tempName_);
    file_.Create(tempName_);
}

void InterchangeFile::WriteOutputLine(const QString& line) {
    // A line end inside a field (a remark typed over two lines) would split the record and
    // shift every later field: it becomes a blank, and the record keeps its width.
    for (const QChar c : line) {
        // Each line-end character becomes one blank, so "\r\n" turns into two and the length stays
        // the same. The line is copied only when one is found.
        if (c == '\r' || c == '\n') {
            QString one = line;
            one.replace('\r', ' ').replace('\n', ' ');
            file_.Write(platform::ToCp1252(one + "\r\n"));
            return;
        }
    }
    file_.Write(platform::ToCp1252(line + "\r\n"));
}

// The content is synced to disk before the file is closed, so Finish, called after this, gives the
// final name to a whole file.
void InterchangeFile::Complete() {
    file_.Sync();
    file_.Close();
}

QString InterchangeFile::Finish() {
    // If the renaming raises, tempName_ is still set and Discard can remove the temporary file.
    const QString final = GiveFinalName(tempName_);
    tempName_.clear();
    return final;
}

// Once the name is cleared, a second call has no file left to remove.
void InterchangeFile::Discard() {
    file_.Discard();
    if (!tempName_.isEmpty()) QFile::remove(tempName_);
    tempName_.clear();
}

// Closes the file but leaves it on disk under its temporary name. An AppError from closing is
// swallowed, and clearing the name keeps a later Discard from deleting the file.
void InterchangeFile::Abandon() {
    try {
        file_.Close();
    } catch (const AppError&) {
    }
    tempName_.clear();
}

} // namespace cnvdoc
