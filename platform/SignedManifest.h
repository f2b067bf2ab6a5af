#pragma once
// The signed manifest that travels beside every received program, update file and SQL
// file as "<file>.sig" (docs/signed-manifest.md). It names the file the bytes are meant
// to be, their version (dotted numbers or a sequence number), the SHA-256 of the bytes
// and, for an explicit downgrade, the version it may replace; the last line is the
// Ed25519 signature over every byte before it:
//
//   MERVAN-MANIFEST 1
//   NAME=Jex3_50
//   VERSION=13.00.0002
//   SHA256=<64 hexadecimal digits>
//   DOWNGRADE=13.00.0003          (only in a signed downgrade)
//   SIGNATURE=<base64 of the 64-byte signature>
//
// The signature binds the bytes to the name and the version: the same bytes under another
// name, or an older version replayed, are told apart by the receiver. A bare 64-byte
// signature (the form used before the manifest) is refused with a text that says how to
// sign again.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

struct Manifest {
    QString name;         // the file's name, as it installs or runs
    QString version;      // digits, with dots between groups
    QString sha256;       // lower-case hexadecimal of the file's bytes
    QString downgradeOf;  // the installed version a downgrade may replace; empty otherwise
};

// The manifest's text without its signature line (what the signature covers).
QByteArray ManifestBody(const Manifest& manifest);

// The whole "<file>.sig" content: the body and its signature by the PEM private key;
// empty, with *why, when the key cannot be used.
QByteArray SignManifest(const QByteArray& privateKeyPem, const Manifest& manifest, QString* why = nullptr);

// True when the text is a version: groups of digits with single dots between them.
bool IsVersionText(const QString& version);
// Compares two versions group by group as numbers ("13.00.0010" after "13.00.0002"; a
// missing group counts as 0): negative, 0 or positive.
int CompareVersions(const QString& a, const QString& b);

struct ManifestCheck {
    std::optional<Manifest> manifest;  // set when the signature of a trusted key holds
    QString refusal;                   // why not, in words for the logs
};

// Reads a "<file>.sig" content and checks its signature against the keys. Only the
// manifest's own form and signature are checked here: the caller compares the name, the
// hash and the version with the file and what is installed.
ManifestCheck ReadSignedManifest(const QByteArray& sigFile, const QList<QByteArray>& trustedKeys);

// The refusal for a file whose manifest is valid but does not fit: empty when the
// manifest names `name` (letter case aside) and holds the hash of `bytes`.
QString ManifestMismatch(const Manifest& manifest, const QString& name, const QByteArray& bytes);

// How an old-style signature is refused.
QString OldSignatureRefusal();

} // namespace platform
