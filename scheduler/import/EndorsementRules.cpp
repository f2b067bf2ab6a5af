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

QString Replaced(QString text, const QString& set, QChar by) {
    for (QChar& c : text)
        if (set.contains(c)) c = by;
    return text;
}

QString TextOf(const avfile::Record& r, const char* field) {
    return r.Get(QString::fromLatin1(field)).ToString();
}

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

int DocumentColumn(const QString& name) {
    static const QHash<QString, int> at = [] {
        QHash<QString, int> h;
        for (int i = 0; i < DocumentColumns().size(); ++i) h.insert(DocumentColumns()[i], i);
        return h;
    }();
    return at.value(name, -1);
}

QString HeaderCompanyNumber(const avfile::Record& header) {
    const QString n = TextOf(header, "sg_cgc_averbacao").trimmed();
    return n.isEmpty() ? QString() : schema::PaddedCompanyNumber(n);
}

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
    for (const char* required : {"av_numero", "av_cgc", "av_data_emissao", "av_tipo_docto"})
        if (TextOf(document, required).trimmed().isEmpty())
            return refuse(QString::fromLatin1(required), QStringLiteral("campo obrigatório sem valor"));

    // Where each column comes from: its field in the header's or the document's layout,
    // found once.
    struct Source {
        bool header;
        int field;
    };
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
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const avfile::Record& from = sources[i].header ? header : document;
        const int f = sources[i].field;
        row->append(!from.fields.isEmpty() && f >= 0 && f < from.fields.size() ? from.fields[f]
                                                                             : from.Get(DocumentColumns()[i]));
    }
    const auto set = [&](const char* column, const Value& v) { (*row)[DocumentColumn(QString::fromLatin1(column))] = v; };

    const QString cgc = schema::PaddedCompanyNumber(TextOf(document, "av_cgc").trimmed());
    set("av_serie", Replaced(TextOf(document, "av_serie").trimmed(), QStringLiteral("'/*\\"), '0'));
    set("av_numero", TextOf(document, "av_numero").trimmed().rightJustified(12, '0'));
    set("av_cgc", cgc);
    const QString branch = Replaced(TextOf(document, "av_filial").trimmed(), QStringLiteral("'/\\*"), '1');
    set("av_filial", branch.isEmpty() ? QStringLiteral("N.Inf") : branch);
    for (const char* flag : {"av_ocd", "av_ic", "av_ri"}) {
        const Value v = document.Get(QString::fromLatin1(flag));
        set(flag, v.IsNull() ? v : Value(v.ToString().left(1)));
    }
    for (const char* state : {"av_origem", "av_destino"}) {
        const Value v = document.Get(QString::fromLatin1(state));
        set(state, v.IsNull() ? v : Value(v.ToString().toUpper()));
    }
    QString carrier = TextOf(document, "av_transportadora").trimmed();
    if (carrier.isEmpty()) carrier = TextOf(header, "sg_fantasia").trimmed();
    if (carrier.isEmpty()) carrier = QString::fromUtf8("não informado");
    set("av_transportadora", carrier.left(20));
    set("av_cxpostal", file.sender);
    set("av_cxpostalcgc", schema::PartyKey(file.sender, cgc));
    set("av_tipo", file.kind == QLatin1String("W") ? QStringLiteral("W") : QStringLiteral("N"));
    set("av_nomeout", file.fileName.left(20));
    set("av_data_envio", firstHeader.Get(QStringLiteral("av_data_envio")));
    const Value sent = firstHeader.Get(QStringLiteral("av_hora_envio"));
    set("av_hora_envio", sent.IsNull() ? sent : Value(sent.ToString().left(6) + QStringLiteral("00")));
    const Value version = firstHeader.Get(QStringLiteral("av_ver_averba"));
    set("av_ver_averba", version.IsNull() ? document.Get(QStringLiteral("av_ver_averba")) : version);
    return true;
}
