/*
 * Computes SHA-256 over bytes fed in pieces, keeping the OpenSSL context in a private struct so
 * that the header needs no OpenSSL include. The constructor starts a digest, the Add calls extend
 * it, and Hex() closes it and starts the next. The two free functions do this in one step on a
 * fresh object.
 */
#include "Digest.h"

#include <QFile>
#include <openssl/evp.h>

namespace platform {

struct Sha256::State {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) { EVP_DigestInit_ex(state_->ctx, EVP_sha256(), nullptr); }
Sha256::~Sha256() = default;

void Sha256::Add(const char* data, qint64 size) {
    if (size > 0) EVP_DigestUpdate(state_->ctx, data, static_cast<size_t>(size));
}

bool Sha256::AddFile(const QString& path, qint64 offset) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset)) return false;
    // Reading in pieces of 1 MiB keeps memory use the same for a file of any size.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(buffer.data(), buffer.size());
        if (n < 0) return false;
        if (n == 0) return true;
        Add(buffer.constData(), n);
    }
}

QString Sha256::Hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(state_->ctx, digest, &size);
    // A finished context takes no more data until it is initialised again, so this lets the same
    // object be used for the next digest.
    EVP_DigestInit_ex(state_->ctx, EVP_sha256(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(size)).toHex());
}

QString Sha256Hex(const QByteArray& bytes) {
    Sha256 h;
    h.Add(bytes);
    return h.Hex();
}

QString FileSha256Hex(const QString& path) {
    Sha256 h;
    // A read error can come after some pieces were added; the partial digest is dropped with h.
    return h.AddFile(path) ? h.Hex() : QString();
}

} // namespace platform
