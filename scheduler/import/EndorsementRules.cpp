/*
 * Turns one received national document into the list of values for its averbacao row. A static
 * column list, taken from the schema minus the columns in NotStaged, fixes the order, and
 * positions in the layouts and in the row are looked up once and reused for each document.
 * NormaliseDocument first checks the required values, then copies the raw fields in column order,
 * and last overwrites the columns that have a storing rule. The row therefore lines up with
 * DocumentColumns() by position alone, so both must change together.
 */
#include "EndorsementRules.h"

#include "Parties.h"
#include "SchemaColumns.h"

#include <QHash>
#include <QSet>

namespace {

using platform::Value;

// The columns the import never writes, and those its statements set themselves.
const QSet<QString>& NotStaged() {
    static const QSet<QString> s = {"av_local_orig", "av_tx_ocd", "av_tx_ic", "av_tx_ri", "av_ip_inc",
                                    "av_data_embarque", "av_status_tarvine", "av_status_valdrin", "av_status_auto",
                                    "av_status_can", "av_status", "av_usu_ult_atz", "av_data_ult_atz",
                                    "av_usu_inc", "av_data_inc"};
    return s;
}

// Swaps one character for one, so the length stays the same: "1/A*" with '0' gives "10A0".
QString Replaced(QString text, const QString& set, QChar by) {
    for (QChar& c : text)
        if (set.contains(c)) c = by;
    return text;
}

QString TextOf(const avfile::Record& r, const char* field) {
    return r.Get(QString::fromLatin1(field)).ToString();
}

// A field that NormaliseDocument reads or sets for every document, its places found once:
// in a staged row, and in the national header's and document's layouts.
struct Named {
    QString name;
    // Each is -1 where the name has no place. A name outside DocumentColumns(), such as a
    // header-only field, can be read through Of but must not be given to the row setter, which
    // indexes with column unchecked.
    int column, header, document;
    explicit Named(const char* n)
        : name(QString::fromLatin1(n)), column(DocumentColumn(name)),
          header(avfile::FindLayout(avfile::FileKind::National, QStringLiteral("01"))->IndexOf(name)),
          document(avfile::FindLayout(avfile::FileKind::National, QStringLiteral("02"))->IndexOf(name)) {}
    // Its value in a record: by its place when the record was read with a national layout,
    // else by its name.
    Value Of(const avfile::Record& r) const {
        static const avfile::RecordLayout* const h = avfile::FindLayout(avfile::FileKind::National, QStringLiteral("01"));
        static const avfile::RecordLayout* const d = avfile::FindLayout(avfile::FileKind::National, QStringLiteral("02"));
        // Layouts are compared by address, so the quick path needs FindLayout to return the same
        // object each time; a record with another layout or no fields is looked up by name
        // instead.
        if (!r.fields.isEmpty() && (r.layout == h || r.layout == d)) {
            const int at = r.layout == h ? header : document;
            // A record with fewer fields than its layout gives null for the ones it lacks.
            return at >= 0 && at < r.fields.size() ? r.fields[at] : Value::Null();
        }
        return r.Get(name);
    }
    QString Text(const avfile::Record& r) const { return Of(r).ToString(); }
};

} // namespace

const QStringList& DocumentColumns() {
    static const QStringList columns = [] {
        QStringList c;
        for (const schema::Column& col : schema::AverbacaoAllColumns())
            if (!NotStaged().contains(col.name)) c << col.name;
        return c;
    }();
    return columns;
}

// The index is built on the first call from DocumentColumns(); a name that is not staged gives -1.
int DocumentColumn(const QString& name) {
    static const QHash<QString, int> at = [] {
        QHash<QString, int> h;
        for (int i = 0; i < DocumentColumns().size(); ++i) h.insert(DocumentColumns()[i], i);
        return h;
    }();
    return at.value(name, -1);
}

QString HeaderCompanyNumber(const avfile::Record& header) {
    // Emptiness is tested before padding, so that a header without a number gives an empty text
    // and not a padded one.
    const QString n = TextOf(header, "sg_cgc_averbacao").trimmed();
    return n.isEmpty() ? QString() : schema::PaddedCompanyNumber(n);
}

// Stops at the first missing value, so a document yields at most one refusal. The row is cleared
// only after the checks: on false it still holds what the caller passed in, and on true the
// refusal is untouched.
bool NormaliseDocument(const avfile::Record& document, const avfile::Record& header, const avfile::Record& firstHeader,
                       const EndorsementFileContext& file, QList<Value>* row, avfile::Refusal* refusal) {
    const auto refuse = [&](const QString& field, const QString& why) {
        *refusal = {document.line, document.type, field, document.Get(field).ToString(), why};
        return false;
    };
    if (file.sender.isEmpty()) {
        *refusal = {0, {}, QStringLiteral("remetente"), file.fileName, QStringLiteral("arquivo sem remetente")};
        return false;
    }
    static const Named serie("av_serie"), number("av_numero"), company("av_cgc"), issued("av_data_emissao"),
        docType("av_tipo_docto"), branchField("av_filial"), ocd("av_ocd"), ic("av_ic"), ri("av_ri"), origin("av_origem"),
        destination("av_destino"), carrierField("av_transportadora"), tradeName("sg_fantasia"), box("av_cxpostal"),
        boxCompany("av_cxpostalcgc"), fileKind("av_tipo"), fileName("av_nomeout"), sentOn("av_data_envio"),
        sentAt("av_hora_envio"), layoutVersion("av_ver_averba");
    // The test is on the trimmed text, so a field holding only spaces counts as missing.
    for (const Named* required : {&number, &company, &issued, &docType})
        if (required->Text(document).trimmed().isEmpty())
            return refuse(required->name, QStringLiteral("campo obrigatório sem valor"));

    // Where each column comes from: its field in the header's or the document's layout,
    // found once.
    struct Source {
        bool header;
        int field;
    };
    // The header wins when both layouts have the column, which is how a document takes its
    // header's policy numbers. A column found in neither keeps -1 and is fetched by name in the
    // loop below.
    static const QList<Source> sources = [] {
        QList<Source> list;
        const avfile::RecordLayout* h = avfile::FindLayout(avfile::FileKind::National, QStringLiteral("01"));
        const avfile::RecordLayout* d = avfile::FindLayout(avfile::FileKind::National, QStringLiteral("02"));
        for (const QString& c : DocumentColumns())
            list << (h->IndexOf(c) >= 0 ? Source{true, h->IndexOf(c)} : Source{false, d->IndexOf(c)});
        return list;
    }();
    row->clear();
    row->reserve(DocumentColumns().size());
    // Appends exactly one value per column, which gives the row its full size; the setter below
    // replaces by index and would run past the end if used earlier.
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const avfile::Record& from = sources[i].header ? header : document;
        const int f = sources[i].field;
        row->append(!from.fields.isEmpty() && f >= 0 && f < from.fields.size() ? from.fields[f]
                                                                             : from.Get(DocumentColumns()[i]));
    }
    const auto set = [&](const Named& column, const Value& v) { (*row)[column.column] = v; };

    // Kept in a variable because av_cgc and the party key in av_cxpostalcgc must be built from the
    // same padded number. The document number below is padded too but not cut: "123" becomes
    // "000000000123", while one longer than 12 characters stays whole.
    const QString cgc = schema::PaddedCompanyNumber(company.Text(document).trimmed());
    set(serie, Replaced(serie.Text(document).trimmed(), QStringLiteral("'/*\\"), '0'));
    set(number, number.Text(document).trimmed().rightJustified(12, '0'));
    set(company, cgc);
    // "A/2" is stored as "A12"; a field of spaces trims to nothing and becomes "N.Inf".
    const QString branch = Replaced(branchField.Text(document).trimmed(), QStringLiteral("'/\\*"), '1');
    set(branchField, branch.isEmpty() ? QStringLiteral("N.Inf") : branch);
    // Null stays null here and for the two states below, so a value that was not given is not
    // turned into an empty text.
    for (const Named* flag : {&ocd, &ic, &ri}) {
        const Value v = flag->Of(document);
        set(*flag, v.IsNull() ? v : Value(v.ToString().left(1)));
    }
    for (const Named* state : {&origin, &destination}) {
        const Value v = state->Of(document);
        set(*state, v.IsNull() ? v : Value(v.ToString().toUpper()));
    }
    // Each fallback applies only when the one before is blank after trimming; the 20-character cut
    // comes last and so covers all three.
    QString carrier = carrierField.Text(document).trimmed();
    if (carrier.isEmpty()) carrier = tradeName.Text(header).trimmed();
    if (carrier.isEmpty()) carrier = QString::fromUtf8("não informado");
    set(carrierField, carrier.left(20));
    set(box, file.sender);
    set(boxCompany, schema::PartyKey(file.sender, cgc));
    set(fileKind, file.kind == QLatin1String("W") ? QStringLiteral("W") : QStringLiteral("N"));
    set(fileName, file.fileName.left(20));
    set(sentOn, sentOn.Of(firstHeader));
    // Keeps the first six characters and puts "00" for the seconds: "14:30:59" gives "14:30:" and
    // then "14:30:00".
    const Value sent = sentAt.Of(firstHeader);
    set(sentAt, sent.IsNull() ? sent : Value(sent.ToString().left(6) + QStringLiteral("00")));
    const Value version = layoutVersion.Of(firstHeader);
    set(layoutVersion, version.IsNull() ? layoutVersion.Of(document) : version);
    return true;
}
