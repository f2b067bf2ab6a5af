#include "SignedFiles.h"

#include "InstallSettings.h"
#include "Paths.h"
#include "Signature.h"

#include <QFile>
#include <QFileInfo>

QString SignatureFileOf(const QString& path) {
    const QFileInfo info(path);
    const QString found = platform::FindPathNoCase(info.absolutePath(), info.fileName() + QStringLiteral(".sig"));
    return found.isEmpty() ? path + QStringLiteral(".sig") : found;
}

SignedFileCheck CheckSignedFile(const QString& path, const QString& name) {
    SignedFileCheck r;
    QFile sig(SignatureFileOf(path));
    if (!sig.exists()) {
        r.refusal = QString::fromUtf8("sem assinatura");
        return r;
    }
    if (!sig.open(QIODevice::ReadOnly)) {
        r.refusal = QString::fromUtf8("assinatura ilegível");
        return r;
    }
    // A manifest is a few lines; anything far larger is no manifest.
    const QByteArray sigBytes = sig.read(64 * 1024);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.refusal = QString::fromUtf8("arquivo ilegível");
        return r;
    }
    r.bytes = file.readAll();
    const QByteArray& bytes = r.bytes;
    const platform::ManifestCheck check = platform::ReadSignedManifest(sigBytes, platform::ReadPublicKeyList(TrustedKeys()));
    if (!check.manifest) {
        r.refusal = check.refusal;
        return r;
    }
    r.refusal = platform::ManifestMismatch(*check.manifest, name.isEmpty() ? QFileInfo(path).fileName() : name, bytes);
    if (r.refusal.isEmpty()) r.manifest = check.manifest;
    return r;
}
