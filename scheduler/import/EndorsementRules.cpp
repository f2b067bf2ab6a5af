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
    return r.values.value(QString::fromLatin1(field)).ToString();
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
        *refusal = {document.line, document.type, field, document.values.value(field).ToString(), why};
        return false;
    };
    if (file.sender.isEmpty()) {
        *refusal = {0, {}, QStringLiteral("remetente"), file.fileName, QStringLiteral("arquivo sem remetente")};
        return false;
    }
    for (const char* required : {"av_numero", "av_cgc", "av_data_emissao", "av_tipo_docto"})
        if (TextOf(document, required).trimmed().isEmpty())
            return refuse(QString::fromLatin1(required), QStringLiteral("campo obrigatório sem valor"));

    // Which columns the header gives, found once.
    static const QList<bool> fromHeader = [] {
        QList<bool> h;
        const avfile::RecordLayout* layout = avfile::FindLayout(avfile::FileKind::National, QStringLiteral("01"));
        for (const QString& c : DocumentColumns()) {
            bool found = false;
            for (const avfile::Field& f : layout->fields) found = found || f.name == c;
            h << found;
        }
        return h;
    }();
    row->clear();
    row->reserve(DocumentColumns().size());
    for (qsizetype i = 0; i < DocumentColumns().size(); ++i)
        row->append((fromHeader[i] ? header : document).values.value(DocumentColumns()[i], Value::Null()));
    const auto set = [&](const char* column, const Value& v) { (*row)[DocumentColumn(QString::fromLatin1(column))] = v; };

    const QString cgc = schema::PaddedCompanyNumber(TextOf(document, "av_cgc").trimmed());
    set("av_serie", Replaced(TextOf(document, "av_serie").trimmed(), QStringLiteral("'/*\\"), '0'));
    set("av_numero", TextOf(document, "av_numero").trimmed().rightJustified(12, '0'));
    set("av_cgc", cgc);
    const QString branch = Replaced(TextOf(document, "av_filial").trimmed(), QStringLiteral("'/\\*"), '1');
    set("av_filial", branch.isEmpty() ? QStringLiteral("N.Inf") : branch);
    for (const char* flag : {"av_ocd", "av_ic", "av_ri"}) {
        const Value v = document.values.value(QString::fromLatin1(flag), Value::Null());
        set(flag, v.IsNull() ? v : Value(v.ToString().left(1)));
    }
    for (const char* state : {"av_origem", "av_destino"}) {
        const Value v = document.values.value(QString::fromLatin1(state), Value::Null());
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
    set("av_data_envio", firstHeader.values.value(QStringLiteral("av_data_envio"), Value::Null()));
    const Value sent = firstHeader.values.value(QStringLiteral("av_hora_envio"), Value::Null());
    set("av_hora_envio", sent.IsNull() ? sent : Value(sent.ToString().left(6) + QStringLiteral("00")));
    const Value version = firstHeader.values.value(QStringLiteral("av_ver_averba"), Value::Null());
    set("av_ver_averba", version.IsNull() ? document.values.value(QStringLiteral("av_ver_averba"), Value::Null()) : version);
    return true;
}
