/*
 * Stores values as a one-byte tag plus payload and spools document keys in that form to a
 * temporary file. ExportedDocuments holds the first key in memory and appends later ones to the
 * spool, which ForEachFirstLast reads back. Once a spool has been read, Clear must come before the
 * next Add, since the writing stream is gone.
 */
#include "ValueStream.h"

#include "AppError.h"

#include <QDir>

namespace cnvdoc {

using platform::Value;

void WriteValue(QDataStream& out, const Value& v) {
    // Tag 0 has no payload, so an empty text reads back as null.
    if (v.IsNull() || v.IsEmpty()) out << qint8(0);
    else if (v.IsDate()) out << qint8(2) << v.ToDateTime();
    else out << qint8(1) << v.ToString();
}

Value ReadValue(QDataStream& in) {
    qint8 tag = 0;
    in >> tag;
    if (tag == 2) {
        QDateTime dt;
        in >> dt;
        return Value(dt);
    }
    if (tag == 1) {
        QString s;
        in >> s;
        return Value(s);
    }
    return Value::Null();
}

std::unique_ptr<QTemporaryFile> NewSpoolFile(const QString& what) {
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/cnvziba-" + what + "-XXXXXX");
    if (!file->open())
        throw AppError(75, QStringLiteral("Erro de acesso ao caminho/arquivo: ") + file->fileName() + " (" +
                               file->errorString() + ")");
    return file;
}

namespace {
void WriteKey(QDataStream& out, const DocumentKey& k) {
    for (const Value* v : {&k.cxpostal, &k.cgc, &k.serie, &k.numero, &k.filial, &k.dataEmissao, &k.tipoDocto})
        WriteValue(out, *v);
}
DocumentKey ReadKey(QDataStream& in) {
    DocumentKey k;
    // Same order as in WriteKey, because the stream holds no field names.
    for (Value* v : {&k.cxpostal, &k.cgc, &k.serie, &k.numero, &k.filial, &k.dataEmissao, &k.tipoDocto})
        *v = ReadValue(in);
    return k;
}
} // namespace

void ExportedDocuments::Add(const DocumentKey& document) {
    ++count_;
    if (!first_) {
        first_ = document;
        return;
    }
    if (!file_) {
        file_ = NewSpoolFile(QStringLiteral("written"));
        out_ = std::make_unique<QDataStream>(file_.get());
    }
    WriteKey(*out_, document);
}

void ExportedDocuments::ForEachFirstLast(const std::function<void(const DocumentKey&, bool)>& f) {
    if (file_) {
        out_.reset();
        file_->flush();
        file_->seek(0);
        QDataStream in(file_.get());
        // With documents A, B and C, count_ is 3: two reads give B and C, then A follows from
        // first_.
        for (qint64 n = 1; n < count_; ++n) f(ReadKey(in), false);
    }
    if (first_) f(*first_, true);
}

void ExportedDocuments::Clear() {
    // The stream points at the file, so it goes first.
    out_.reset();
    file_.reset();
    first_.reset();
    count_ = 0;
}

} // namespace cnvdoc
