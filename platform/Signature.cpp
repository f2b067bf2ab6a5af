#include "Signature.h"

#include <QFile>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace platform {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

Key ReadPrivateKey(const QByteArray& pem) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
    return key;
}

} // namespace

bool VerifyEd25519(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey) {
    if (signature.size() != 64 || publicKey.size() != 32) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        reinterpret_cast<const unsigned char*>(publicKey.constData()), 32));
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()), 64,
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            static_cast<size_t>(message.size())) == 1;
}

QByteArray SignEd25519(const QByteArray& privateKeyPem, const QByteArray& message, QString* why) {
    Key key = ReadPrivateKey(privateKeyPem);
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        if (why) *why = QStringLiteral("not an Ed25519 private key in PEM form");
        return {};
    }
    QByteArray signature(64, '\0');
    size_t size = 64;
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.constData()), static_cast<size_t>(message.size())) != 1 ||
        size != 64) {
        if (why) *why = QStringLiteral("signing failed");
        return {};
    }
    return signature;
}

QByteArray Ed25519PublicKey(const QByteArray& privateKeyPem) {
    Key key = ReadPrivateKey(privateKeyPem);
    QByteArray raw(32, '\0');
    size_t size = 32;
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &size) != 1 ||
        size != 32)
        return {};
    return raw;
}

QList<QByteArray> ReadPublicKeyList(const QString& text) {
    QList<QByteArray> keys;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        const auto decoded = QByteArray::fromBase64Encoding(part.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && decoded.decoded.size() == 32) keys << decoded.decoded;
    }
    return keys;
}

bool IsExecutableImage(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(4);
    return head.startsWith("\x7f" "ELF") || head.startsWith("#!") || head.startsWith("MZ");
}

} // namespace platform
