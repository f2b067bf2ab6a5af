#pragma once
// Ed25519 signatures on OpenSSL: what received programs, update files and SQL files carry
// to show who published them, inside the signed manifest beside each (SignedManifest.h). A
// signature is 64 raw bytes; a public key is its 32 raw bytes (base64 in the settings).
// Signing is for the administrator's tool and the tests.

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// True when the signature is a valid Ed25519 signature of the message by the key.
bool VerifyEd25519(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

// The signature of the message by the PEM private key (PKCS#8, as `openssl genpkey
// -algorithm ed25519` writes it); empty, with *why, when the key cannot be used.
QByteArray SignEd25519(const QByteArray& privateKeyPem, const QByteArray& message, QString* why = nullptr);
// The raw public key of a PEM private key; empty when it is no Ed25519 key.
QByteArray Ed25519PublicKey(const QByteArray& privateKeyPem);

// Base64 texts separated by commas (blanks around them ignored) as raw keys; an entry
// that is not base64 of 32 bytes is left out.
QList<QByteArray> ReadPublicKeyList(const QString& text);

// True when the file starts as an ELF image, a "#!" script or an "MZ" image.
bool IsExecutableImage(const QString& path);

} // namespace platform
