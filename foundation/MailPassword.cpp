#include "MailPassword.h"

#include "AppError.h"
#include "InstallSettings.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>
#include <memory>

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeyError = 75;

// The key file is opened without following a link and refused when others may read or
// write it: the key opens the stored password.
QByteArray ReadKey(QString* error) {
    const QString path = MailKeyFile();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (error)
            *error = why == ELOOP ? QString::fromUtf8("a chave da senha do e-mail %1 é um link: use o próprio arquivo, "
                                                     "com \"chmod 600\"")
                                        .arg(path)
                                  : QString::fromUtf8("chave da senha do e-mail não encontrada: ") +
                                        QString::fromLocal8Bit(std::strerror(why));
        return {};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IROTH | S_IWOTH)) != 0) {
        ::close(fd);
        if (error)
            *error = QString::fromUtf8("a chave da senha do e-mail %1 pode ser lida por outros usuários: corrija com "
                                       "\"chmod 600 %1\"")
                         .arg(path);
        return {};
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error) *error = QString::fromUtf8("chave da senha do e-mail não encontrada: ") + f.errorString();
        return {};
    }
    const QByteArray key = f.read(kKeySize + 1);
    if (key.size() != kKeySize) {
        if (error) *error = QString::fromUtf8("chave da senha do e-mail inválida");
        return {};
    }
    return key;
}

// The key, made (32 random bytes in a file only its owner may read) when there is none.
QByteArray KeyOrNew() {
    if (!QFileInfo::exists(MailKeyFile())) {
        unsigned char key[kKeySize];
        if (RAND_bytes(key, kKeySize) != 1) throw AppError(kKeyError, QString::fromUtf8("sem bytes aleatórios para a chave"));
        const QByteArray path = QFile::encodeName(MailKeyFile());
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            const bool ok = ::write(fd, key, kKeySize) == kKeySize;
            ::close(fd);
            if (!ok) {
                QFile::remove(MailKeyFile());
                throw AppError(kKeyError, QString::fromUtf8("a chave da senha do e-mail não pôde ser gravada"));
            }
        }
    }
    QString error;
    const QByteArray key = ReadKey(&error);
    if (key.isEmpty()) throw AppError(kKeyError, error);
    return key;
}

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

} // namespace

QString ProtectMailPassword(const QString& password) {
    if (password.isEmpty()) return {};
    const QByteArray key = KeyOrNew();
    const QByteArray plain = password.toUtf8();
    QByteArray nonce(kNonceSize, 0);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1)
        throw AppError(kKeyError, QString::fromUtf8("sem bytes aleatórios"));
    QByteArray cipher(plain.size(), 0);
    QByteArray tag(kTagSize, 0);
    Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &n,
                          reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + n, &n) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
        throw AppError(kKeyError, QString::fromUtf8("a senha do e-mail não pôde ser protegida"));
    return QString::fromLatin1(kMailPasswordMarker) + QString::fromLatin1((nonce + cipher + tag).toBase64());
}

std::optional<QString> RecoverMailPassword(const QString& stored, QString* error) {
    const QString marker = QString::fromLatin1(kMailPasswordMarker);
    if (!stored.startsWith(marker)) return stored;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(marker.size()).trimmed().toLatin1());
    if (sealed.size() < kNonceSize + kTagSize) {
        if (error) *error = QString::fromUtf8("senha do e-mail danificada");
        return std::nullopt;
    }
    const QByteArray key = ReadKey(error);
    if (key.isEmpty()) return std::nullopt;
    const QByteArray nonce = sealed.left(kNonceSize);
    const QByteArray tag = sealed.right(kTagSize);
    const QByteArray cipher = sealed.mid(kNonceSize, sealed.size() - kNonceSize - kTagSize);
    QByteArray plain(cipher.size(), 0);
    Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    QByteArray tagCopy = tag;
    const bool ok =
        ctx &&
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n,
                          reinterpret_cast<const unsigned char*>(cipher.constData()), int(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tagCopy.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + n, &n) == 1;
    if (!ok) {
        if (error) *error = QString::fromUtf8("senha do e-mail não confere com a chave");
        return std::nullopt;
    }
    return QString::fromUtf8(plain);
}
