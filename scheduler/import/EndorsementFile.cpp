/*
 * Reads and writes fixed-position endorsement files, both directions driven by one set of record
 * layouts derived from the schema's column lists. ReadFile cuts the text into lines, finds the
 * layout for a line's type, parses its fields, then checks record order and the trailer's count.
 * Problems are gathered as refusals while reading goes on, so one pass can report many of them.
 * WriteFile goes the other way through FormatField and raises on the first value that does not
 * fit. The layouts are built once and stay until the program ends, which lets a Record hold a
 * plain pointer to its own.
 */
#include "EndorsementFile.h"

#include "AppError.h"
#include "Cp1252.h"
#include "SchemaColumns.h"

#include <QRegularExpression>
#include <QSet>

namespace avfile {

namespace {

using schema::Column;
using schema::Columns;

// A column's field, from its SQL Server type (the one written the same way for every
// column: varchar(n), char(n), numeric(p[,s]), smalldatetime or datetime).
Field FieldOf(const Column& column) {
    // Anchored at the start only: "varchar(60)" gives 60, and what follows the closing parenthesis
    // is not examined.
    static const QRegularExpression text(QStringLiteral("^(?:var)?char\\((\\d+)\\)"));
    static const QRegularExpression number(QStringLiteral("^numeric\\((\\d+)(?:,(\\d+))?\\)"));
    const QString type = column.type.ss;
    Field f;
    f.name = column.name;
    if (const auto m = text.match(type); m.hasMatch()) {
        f.kind = FieldKind::Text;
        f.width = m.captured(1).toInt();
    } else if (const auto n = number.match(type); n.hasMatch()) {
        f.kind = FieldKind::Decimal;
        f.precision = n.captured(1).toInt();
        f.scale = n.captured(2).isEmpty() ? 0 : n.captured(2).toInt();
        // The two extra characters hold the sign and the point: numeric(15,2) takes 17 characters.
        // numeric(9) has scale 0 and still takes 11.
        f.width = f.precision + 2;
    } else {
        // Whatever matched neither pattern is taken as a date, so a schema column of any other
        // type would be read as ten characters "yyyy/MM/dd". For datetime and smalldatetime only
        // the day travels in the file, not the time of day.
        f.kind = FieldKind::Date;
        f.width = 10;
    }
    return f;
}

// For fields whose kind or width is not derived from a column type. Precision and scale stay 0, so
// a Decimal made here needs its precision set afterwards, as Count does.
Field Plain(const QString& name, FieldKind kind, int width) {
    Field f;
    f.name = name;
    f.kind = kind;
    f.width = width;
    return f;
}

// Nine digits in eleven characters, by the same precision + 2 rule as FieldOf. Being the trailer's
// first field, it stands in columns 3 to 13 for both kinds of file.
Field Count() {
    Field f = Plain(QStringLiteral("quantidade"), FieldKind::Decimal, 11);
    f.precision = 9;
    return f;
}

// Fields follow one another without gaps after the two characters of the type, so the first starts
// at column 3. For the trailer, with its one field of 11, "at" ends at 14 and the length is 13.
// The order of the list is the file format: inserting a field moves the ones after it. Names must
// be unique within a record, since a repeated name would replace the earlier index in positions.
RecordLayout Layout(const QString& type, QList<Field> fields) {
    RecordLayout r;
    r.type = type;
    int at = 3;
    for (Field& f : fields) {
        f.start = at;
        at += f.width;
    }
    r.fields = fields;
    r.length = at - 1;
    for (int i = 0; i < r.fields.size(); ++i) r.positions.insert(r.fields[i].name, i);
    return r;
}

// Keeps the schema's order. A column added to the schema enters the record unless its name is in
// "without", and it then shifts the fields behind it.
QList<Field> FieldsOf(const Columns& columns, const QSet<QString>& without) {
    QList<Field> fields;
    for (const Column& c : columns)
        if (!without.contains(c.name)) fields << FieldOf(c);
    return fields;
}

// The columns of averbacao that a document record does not carry: those the import sets
// itself (status, audit, channel, batch, mailbox and the mailbox-company join), those its
// insured-party header gives, and those the import never writes.
const QSet<QString>& NotInDocument() {
    static const QSet<QString> s = {
        "av_status", "av_nomeout", "av_cxpostal", "av_cxpostalcgc", "av_usu_ult_atz", "av_data_ult_atz",
        "av_usu_inc", "av_data_inc", "av_tipo",
        "av_cd_ident_cli", "av_rr", "av_rctrc", "av_rcfdc", "av_rctac", "av_rctrcvi", "av_rcac", "av_rctfc",
        "av_hora_envio", "av_data_envio",
        "av_local_orig", "av_tx_ocd", "av_tx_ic", "av_tx_ri", "av_ip_inc", "av_data_embarque",
        "av_status_tarvine", "av_status_valdrin", "av_status_auto", "av_status_can"};
    return s;
}

QList<RecordLayout> NationalLayouts() {
    const Columns all = schema::AverbacaoAllColumns();
    // A name the schema does not have gives a field of width 0 and no error, so it would take up
    // no characters in the header.
    const auto col = [&](const QString& name) {
        for (const Column& c : all)
            if (c.name == name) return FieldOf(c);
        return Field{};
    };
    // These two belong to the insured party and not to averbacao, so their widths are given by
    // hand: columns 3 to 17 and 18 to 32.
    QList<Field> header = {Plain("sg_cgc_averbacao", FieldKind::Text, 15), Plain("sg_fantasia", FieldKind::Text, 15)};
    for (const char* name : {"av_cd_ident_cli", "av_rr", "av_rctrc", "av_rcfdc", "av_rctac", "av_rctrcvi", "av_rcac", "av_rctfc"})
        header << col(QString::fromLatin1(name));
    header << Plain("av_data_envio", FieldKind::Date, 10) << Plain("av_hora_envio", FieldKind::Time, 8)
           << col("av_ver_averba");
    return {Layout("01", header), Layout("02", FieldsOf(all, NotInDocument())), Layout("99", {Count()})};
}

QList<RecordLayout> InternationalLayouts() {
    const QSet<QString> audit = [] {
        QSet<QString> s;
        // Five prefixes by four suffixes make twenty names, such as "des_us_inc" and "mer_dt_atz".
        for (const char* p : {"des_", "imp_", "avi_", "aim_", "mer_"})
            for (const char* c : {"us_inc", "dt_inc", "us_atz", "dt_atz"}) s << QString::fromLatin1(p) + QString::fromLatin1(c);
        return s;
    }();
    const QSet<QString> keys = {"des_id", "imp_id", "avi_id", "aim_id", "mer_id", "aim_cd_averba", "mer_cd_averba",
                                "avi_cd_importador", "avi_cd_despachante", "avi_versao_layout", "avi_status",
                                "avi_tot_pispasep", "avi_tot_inss", "avi_tot_cofins"};
    const QSet<QString> without = audit + keys;
    // The importer's two fields open the declaration, ahead of its own columns: the number in
    // columns 3 to 17, the name in 18 to 77.
    QList<Field> declaration = {Plain("imp_cnpj_cpf", FieldKind::Text, 15), Plain("imp_nome", FieldKind::Text, 60)};
    for (const Column& c : schema::AviAverbaInternacionalColumns()) {
        if (without.contains(c.name)) continue;
        // FieldOf knows no time kind, so this column must be caught before it reaches FieldOf;
        // otherwise it would be laid out by its SQL type instead of as "hh:mm:ss".
        if (c.name == QLatin1String("avi_hr_chancela")) {
            declaration << Plain(c.name, FieldKind::Time, 8);
            continue;
        }
        declaration << FieldOf(c);
        // The description takes its type from a separate schema function and has to stay directly
        // behind its code, because its place sets the start of the fields that follow.
        if (c.name == QLatin1String("avi_via_transporte"))
            declaration << FieldOf({QStringLiteral("avi_via_transporte_desc"), schema::AviViaTransporteDescType()});
    }
    // The layout version is among the excluded keys, so in these layouts it travels in the "00"
    // record alone, in columns 11 to 13.
    return {Layout("00", {Plain("des_terminal", FieldKind::Text, 8), Plain("avi_versao_layout", FieldKind::Text, 3)}),
            Layout("01", {Plain("des_cnpj_cpf", FieldKind::Text, 15), Plain("des_razao", FieldKind::Text, 100),
                          Plain("des_fantasia", FieldKind::Text, 50)}),
            Layout("10", declaration),
            Layout("11", FieldsOf(schema::AviImpostosColumns(), without)),
            Layout("20", FieldsOf(schema::AviMercadoriasColumns(), without)),
            Layout("99", {Count()})};
}

// Only the space character counts as blank: a tab is content and goes on to the field's own check.
// An empty view is blank.
bool IsBlank(QStringView s) {
    for (QChar c : s)
        if (c != u' ') return false;
    return true;
}

// ASCII digits only, because Number subtracts '0' and would turn other scripts' digits into
// nonsense. Empty text fails, which is what makes DecimalText reject "12." and ".5".
bool AllDigits(QStringView s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return !s.isEmpty();
}

// Checks nothing: the text must have passed AllDigits and fit an int. The callers pass two or four
// characters.
int Number(QStringView s) {
    int n = 0;
    for (QChar c : s) n = n * 10 + (c.unicode() - u'0');
    return n;
}

// The canonical text of a decimal field ("-12.5", "0"), or empty when it is not one.
QString DecimalText(QStringView t, int precision, int scale) {
    // For numeric(5,2), "-012.50" loses its sign, splits into "012" and "50", drops the leading
    // zero and comes back as "-12.50". An accepted number has at least one digit, so the empty
    // result can stand for a refusal.
    const bool negative = t.startsWith(u'-');
    if (negative) t = t.mid(1);
    const qsizetype dot = t.indexOf(u'.');
    QStringView whole = dot < 0 ? t : t.left(dot);
    const QStringView part = dot < 0 ? QStringView() : t.mid(dot + 1);
    // Decimals beyond the scale are refused, not rounded, and with scale 0 even "5.0" is refused.
    // A comma or a "+" fails the digit test.
    if (!AllDigits(whole) || (dot >= 0 && (scale == 0 || !AllDigits(part) || part.size() > scale))) return {};
    while (whole.size() > 1 && whole.front() == u'0') whole = whole.mid(1);
    // Leading zeros are already gone, so "000123" fits the three whole digits of numeric(5,2). A
    // lone 0 passes whatever the room, because numeric(2,2) leaves none for whole digits and
    // "0.25" must still be readable.
    if (whole.size() > precision - scale && !(whole.size() == 1 && whole.front() == u'0')) return {};
    QString canonical;
    canonical.reserve(t.size() + 1);
    if (negative) canonical += u'-';
    canonical += whole;
    if (!part.isEmpty()) canonical += u'.' + part.toString();
    return canonical;
}

// The value of a field's text; false (and *why) when it cannot be read.
bool ParseField(const Field& f, QStringView raw, platform::Value* out, QString* why) {
    // Tested before the kind, so a blank field is Null for all four kinds; a blank number does not
    // become 0.
    if (IsBlank(raw)) {
        *out = platform::Value::Null();
        return true;
    }
    switch (f.kind) {
    case FieldKind::Text: {
        while (raw.endsWith(u' ')) raw.chop(1);
        *out = platform::Value(raw.toString());
        return true;
    }
    case FieldKind::Decimal: {
        // Trimmed on both sides, so a number that is not right-aligned in its field is accepted
        // too.
        const QString canonical = DecimalText(raw.trimmed(), f.precision, f.scale);
        if (canonical.isEmpty()) {
            *why = QString::fromUtf8("número inválido");
            return false;
        }
        *out = platform::Value::Decimal(canonical);
        return true;
    }
    case FieldKind::Date: {
        if (raw == u"0000/00/00") {
            *out = platform::Value::Null();
            return true;
        }
        // The form is checked first because Number relies on it; then QDate decides whether the
        // day exists, so "2023/02/29" has the right form and is still refused.
        const QDate d = raw.size() == 10 && raw[4] == u'/' && raw[7] == u'/' && AllDigits(raw.left(4)) &&
                                AllDigits(raw.mid(5, 2)) && AllDigits(raw.mid(8, 2))
                            ? QDate(Number(raw.left(4)), Number(raw.mid(5, 2)), Number(raw.mid(8, 2)))
                            : QDate();
        if (!d.isValid()) {
            *why = QString::fromUtf8("data inválida");
            return false;
        }
        *out = platform::Value(d);
        return true;
    }
    case FieldKind::Time: {
        if (raw == u"00:00:00") {
            *out = platform::Value::Null();
            return true;
        }
        const bool form = raw.size() == 8 && raw[2] == u':' && raw[5] == u':' && AllDigits(raw.left(2)) &&
                          AllDigits(raw.mid(3, 2)) && AllDigits(raw.mid(6, 2));
        // The order of the two tests matters: Number runs only once the form is known to be
        // digits. "24:00:00" has the form but is no valid time. The accepted value stays text.
        if (!form || !QTime::isValid(Number(raw.left(2)), Number(raw.mid(3, 2)), Number(raw.mid(6, 2)))) {
            *why = QString::fromUtf8("hora inválida");
            return false;
        }
        *out = platform::Value(raw.toString());
        return true;
    }
    }
    return false;
}

} // namespace

// Only the first three characters are looked at. When the result is false *kind is left as it was,
// so the caller must test the result before using it.
bool KindOfFileName(const QString& name, FileKind* kind) {
    const QString l = name.left(3).toLower();
    if (l == QLatin1String("avc") || l == QLatin1String("avt")) {
        *kind = FileKind::National;
        return true;
    }
    if (l == QLatin1String("avi")) {
        *kind = FileKind::International;
        return true;
    }
    return false;
}

// Both lists are built on the first call, whichever kind is asked for, and are not changed
// afterwards. Pointers into them therefore stay valid.
const QList<RecordLayout>& Layouts(FileKind kind) {
    static const QList<RecordLayout> national = NationalLayouts();
    static const QList<RecordLayout> international = InternationalLayouts();
    return kind == FileKind::National ? national : international;
}

// Gives nullptr for an unknown type, which includes the empty type of an empty line.
const RecordLayout* FindLayout(FileKind kind, const QString& type) {
    for (const RecordLayout& r : Layouts(kind))
        if (r.type == type) return &r;
    return nullptr;
}

// A record that was read is looked up by its layout index, one made for writing by name. An
// unknown name gives Null, just like a blank field, so a misspelt name raises no error.
platform::Value Record::Get(const QString& name) const {
    if (layout && !fields.isEmpty()) {
        const int i = layout->IndexOf(name);
        return i >= 0 && i < fields.size() ? fields[i] : platform::Value::Null();
    }
    return values.value(name, platform::Value::Null());
}

QString Refusal::Text() const {
    QString t = QStringLiteral("Linha ") + QString::number(line);
    if (!type.isEmpty()) t += QStringLiteral(", registro ") + type;
    if (!field.isEmpty()) t += QStringLiteral(", campo ") + field;
    // A named field shows its value even when that is empty, so a line that ended before the field
    // reads valor "".
    if (!field.isEmpty() || !value.isEmpty()) t += QStringLiteral(", valor \"") + value + '"';
    return t + QStringLiteral(": ") + reason;
}

namespace {

// The most of a value that a refusal quotes: a longer one is cut there and marked, with
// its length, so that a huge line does not fill the logs.
constexpr qsizetype kQuoted = 80;

// Returns a copy: the views passed in point into a line or a padded buffer that does not outlive
// the reading, while the refusals do.
QString Quoted(QStringView value) {
    if (value.size() <= kQuoted) return value.toString();
    return value.left(kQuoted).toString() + QStringLiteral("...");
}

// The lines of a text (CR LF or LF) as views into it, the last one without an end kept.
QList<QStringView> LinesOf(const QString& text) {
    // The views need "text" to stay alive and unchanged while they are used. "a\r\n\r\nb" gives
    // "a", "" and "b"; a line end at the very end of the text adds no empty line.
    QList<QStringView> lines;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0) end = text.size();
        QStringView line = QStringView(text).mid(from, end - from);
        if (line.endsWith('\r')) line.chop(1);
        lines.append(line);
        from = next;
    }
    return lines;
}

} // namespace

ReadResult ReadFile(FileKind kind, const QString& text) {
    ReadResult result;
    const auto refuse = [&](int line, const QString& type, const QString& field, QStringView value, const QString& why) {
        result.refusals.append({line, type, field, Quoted(value),
                                value.size() > kQuoted ? why + QStringLiteral(" (valor de ") + QString::number(value.size()) +
                                                             QStringLiteral(" caracteres)")
                                                       : why});
    };
    // Empty lines are dropped only at the end of the file. One between records stays in the list
    // and is refused as an unknown record type.
    QList<QStringView> lines = LinesOf(text);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) {
        refuse(0, {}, {}, {}, QStringLiteral("arquivo vazio"));
        return result;
    }
    // Empty for international files, where the count takes in whatever is neither "00" nor "01";
    // the trailer itself leaves the loop body before the counting.
    const QString counted = kind == FileKind::National ? QStringLiteral("02") : QString();
    bool trailer = false;
    bool sawParent = false;    // "01" (national) / "01" broker (international)
    bool sawDeclaration = false;
    qint64 count = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        const QStringView line = lines[i];
        const QString type = line.left(2).toString();
        if (trailer) {
            refuse(number, type, {}, {}, QStringLiteral("registro após o trailer"));
            continue;
        }
        const RecordLayout* layout = FindLayout(kind, type);
        if (!layout) {
            refuse(number, type, {}, {}, QStringLiteral("tipo de registro desconhecido"));
            continue;
        }
        if (line.size() > layout->length) {
            refuse(number, type, {}, line.mid(layout->length), QStringLiteral("linha mais longa que o registro"));
            continue;
        }
        // A line may end before its last fields (the writer leaves out the blanks at the
        // end), but a date or a time is always written whole, "0000/00/00" and "00:00:00"
        // when it has no value, and so is a number that has one: a line that ends inside
        // one of those, or before its record's last date or time, was cut short.
        if (line.size() < layout->length) {
            const Field* cut = nullptr;
            for (const Field& f : layout->fields) {
                if (f.kind == FieldKind::Text) continue;
                // For a field that starts at column 3 with width 11, a line of 8 characters ends
                // inside it; one of 2 characters ends before it, which is allowed for a number and
                // refused for a date or a time.
                const bool inside = line.size() > f.start - 1 && line.size() < f.start - 1 + f.width;
                const bool missing = f.kind != FieldKind::Decimal && line.size() <= f.start - 1;
                if (inside || missing) {
                    cut = &f;
                    break;
                }
            }
            if (cut) {
                const bool before = line.size() <= cut->start - 1;
                refuse(number, type, cut->name, before ? QStringView() : line.mid(cut->start - 1),
                       before ? QStringLiteral("registro incompleto: a linha termina antes do campo")
                              : QStringLiteral("registro incompleto: a linha termina dentro do campo"));
                continue;
            }
        }
        // Padding to the full length gives the views below their whole width, and the fields left
        // out at the end read as blank, hence Null.
        const QString padded = line.toString().leftJustified(layout->length, ' ');
        Record record;
        record.layout = layout;
        record.fields.reserve(layout->fields.size());
        record.type = type;
        record.line = number;
        bool ok = true;
        // Goes through all fields even after a bad one, so that each bad field gets its own
        // refusal. The value is appended in either case, because Record::Get relies on values and
        // layout fields sharing the same index.
        for (const Field& f : layout->fields) {
            const QStringView raw = QStringView(padded).mid(f.start - 1, f.width);
            platform::Value v;
            QString why;
            if (!ParseField(f, raw, &v, &why)) {
                refuse(number, type, f.name, raw, why);
                ok = false;
            }
            record.fields.append(std::move(v));
        }
        // Order of the records.
        QString misplaced;
        if (kind == FileKind::National) {
            // A "01" with a bad field still counts as seen, so the documents below it are not
            // refused for their order as well.
            if (type == QLatin1String("01")) sawParent = true;
            else if (type == QLatin1String("02") && !sawParent) misplaced = QStringLiteral("documento antes do registro 01");
        } else {
            if (i == 0 && type != QLatin1String("00")) misplaced = QString::fromUtf8("primeiro registro não é 00");
            else if (i > 0 && type == QLatin1String("00")) misplaced = QStringLiteral("registro 00 repetido");
            if (type == QLatin1String("01")) {
                sawParent = true;
            } else if (type == QLatin1String("10")) {
                // Only the first misplacement of a line is kept. The declaration counts as seen
                // even when it is itself out of place, so its taxes and goods are not refused in
                // turn.
                if (!sawParent && misplaced.isEmpty()) misplaced = QString::fromUtf8("declaração antes do registro 01");
                sawDeclaration = true;
            } else if ((type == QLatin1String("11") || type == QLatin1String("20")) && !sawDeclaration && misplaced.isEmpty()) {
                misplaced = QString::fromUtf8("registro antes da declaração 10");
            }
        }
        if (!misplaced.isEmpty()) {
            refuse(number, type, {}, {}, misplaced);
            ok = false;
        }
        if (type == QLatin1String("99")) {
            trailer = true;
            const platform::Value n = record.Get(QStringLiteral("quantidade"));
            // Compared only when the trailer itself was readable, so one bad trailer does not give
            // two refusals. A blank quantity is refused like a wrong one.
            if (ok && (n.IsNull() || n.ToInt64() != count))
                refuse(number, type, QStringLiteral("quantidade"), QStringView(padded).mid(2, 11).trimmed(),
                       QStringLiteral("quantidade diferente dos registros lidos (") + QString::number(count) + ')');
            continue;
        }
        // Counted before "ok" is looked at: three "02" lines, one of them with a bad date, still
        // match a trailer of 3. Lines of unknown type or wrong length have already left the loop
        // body and are not counted.
        if (counted.isEmpty() ? (type != QLatin1String("00") && type != QLatin1String("01")) : type == counted) ++count;
        if (ok) result.records.append(record);
    }
    // A trailer that was too long or cut short has not set the flag, so it brings this refusal as
    // well as its own.
    if (!trailer) refuse(lines.size(), {}, {}, {}, QStringLiteral("trailer 99 ausente (arquivo truncado)"));
    return result;
}

// On failure *out is left as it was, and the reason is dropped when "why" is null.
bool FormatField(const Field& f, const platform::Value& value, QString* out, QString* why) {
    const auto fail = [&](const QString& w) {
        if (why) *why = w;
        return false;
    };
    // Empty text is written like Null and reads back as Null, so the file does not keep the two
    // apart.
    if (value.IsNull() || value.IsEmpty()) {
        // A date or a time without value is written whole, so that a line cut short before
        // it can be told from one whose last fields are blank.
        *out = f.kind == FieldKind::Date   ? QStringLiteral("0000/00/00")
               : f.kind == FieldKind::Time ? QStringLiteral("00:00:00")
                                           : QString(f.width, ' ');
        return true;
    }
    QString t;
    switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Time:
        t = value.ToString();
        // A CR or LF inside a text would split the record into two lines when it is read back.
        for (QChar c : t)
            if (c < QChar(' ')) return fail(QStringLiteral("caractere de controle"));
        if (t.size() > f.width) return fail(QStringLiteral("texto mais longo que o campo"));
        *out = t.leftJustified(f.width, ' ');
        return true;
    case FieldKind::Date: {
        const QDate d = value.ToDateTime().date();
        if (!d.isValid()) return fail(QString::fromUtf8("data inválida"));
        *out = d.toString(QStringLiteral("yyyy/MM/dd"));
        return true;
    }
    case FieldKind::Decimal: {
        // A Double is rounded to the scale. Other values are taken by their text and not rounded,
        // so "1.505" at two places is refused.
        QString n = value.kind() == platform::Value::Kind::Double ? QString::number(value.ToDouble(), 'f', f.scale)
                                                                   : value.ToString().trimmed();
        // Zeros beyond the scale carry nothing ("1.500" is "1.50" at two places).
        if (const qsizetype dot = n.indexOf('.'); dot >= 0) {
            while (n.size() - dot - 1 > f.scale && n.endsWith('0')) n.chop(1);
            // At scale 0, "3.0" has become "3." by now; without this DecimalText would refuse the
            // bare point.
            if (n.endsWith('.')) n.chop(1);
        }
        const QString canonical = DecimalText(n, f.precision, f.scale);
        if (canonical.isEmpty()) return fail(QString::fromUtf8("número que não cabe no campo"));
        // "-12.5" in numeric(5,2) becomes "-12.50" and then " -12.50", right-aligned in 7
        // characters.
        const qsizetype dot = canonical.indexOf('.');
        t = dot < 0 ? canonical : canonical.left(dot);
        if (f.scale) t += '.' + (dot < 0 ? QString() : canonical.mid(dot + 1)).leftJustified(f.scale, '0');
        *out = t.rightJustified(f.width, ' ');
        return true;
    }
    }
    return fail(QStringLiteral("campo desconhecido"));
}

QByteArray WriteFile(FileKind kind, const QList<Record>& records) {
    QString text;
    qint64 count = 0;
    for (const Record& r : records) {
        const RecordLayout* layout = FindLayout(kind, r.type);
        // A "99" in the list is refused too, because the trailer is made here from the count.
        if (!layout || r.type == QLatin1String("99"))
            throw AppError(5, QStringLiteral("Tipo de registro desconhecido: ") + r.type);
        QString line = r.type;
        for (const Field& f : layout->fields) {
            QString piece, why;
            if (!FormatField(f, r.Get(f.name), &piece, &why))
                throw AppError(5, QStringLiteral("Campo ") + f.name + ": " + why);
            line += piece;
        }
        while (line.endsWith(' ')) line.chop(1);
        // Only blanks at the end of the line have been cut. A date or time without value ends in
        // "0", so it stops the cut and the line still reaches past it, as ReadFile demands.
        text += line + QStringLiteral("\r\n");
        if (kind == FileKind::National ? r.type == QLatin1String("02")
                                       : (r.type != QLatin1String("00") && r.type != QLatin1String("01")))
            ++count;
    }
    // The count uses the same rule as ReadFile. Three counted records give "99", ten blanks and
    // "3".
    QString trailer;
    FormatField(FindLayout(kind, "99")->fields.first(), platform::Value(count), &trailer);
    text += QStringLiteral("99") + trailer + QStringLiteral("\r\n");
    return platform::ToCp1252(text);
}

} // namespace avfile
