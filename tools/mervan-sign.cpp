// Signs a file for the installations that trust the key: writes "<file>.sig", the signed
// manifest that names the file, its version and the SHA-256 of its bytes
// (docs/signed-manifest.md), and prints the base64 public key that goes into their
// TRUSTEDKEYS setting.
//
//   mervan-sign [--version V] [--name N] [--downgrade-from V] <private key PEM> <file>
//
// --version: the file's version, digits with dots between groups (default: the moment of
// signing in UTC as one sequence number, yyyyMMddHHmmss, so each new signature is newer);
// --name: the name the file installs or runs as (default: its own name);
// --downgrade-from: signs an explicit downgrade, accepted only over that installed version.
#include "Digest.h"
#include "SafeFiles.h"
#include "Signature.h"
#include "SignedManifest.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: mervan-sign [--version V] [--name N] [--downgrade-from V] <private key PEM> <file>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    platform::Manifest manifest;
    QStringList positional;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool valued = a == QLatin1String("--version") || a == QLatin1String("--name") ||
                            a == QLatin1String("--downgrade-from");
        if (valued) {
            if (i + 1 >= args.size()) return Usage();
            const QString v = args[++i];
            if (a == QLatin1String("--version")) manifest.version = v;
            else if (a == QLatin1String("--name")) manifest.name = v;
            else manifest.downgradeOf = v;
        } else if (a.startsWith(QLatin1String("--"))) {
            return Usage();
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2) return Usage();
    QFile keyFile(positional[0]);
    QFile file(positional[1]);
    if (!keyFile.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mervan-sign: cannot read %s\n",
                     qPrintable(keyFile.isOpen() ? positional[1] : positional[0]));
        return 1;
    }
    const QByteArray pem = keyFile.readAll();
    if (manifest.name.isEmpty()) manifest.name = QFileInfo(positional[1]).fileName();
    if (manifest.version.isEmpty())
        manifest.version = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    manifest.sha256 = platform::Sha256Hex(file.readAll());
    QString why;
    const QByteArray sig = platform::SignManifest(pem, manifest, &why);
    if (sig.isEmpty()) {
        std::fprintf(stderr, "mervan-sign: %s\n", qPrintable(why));
        return 1;
    }
    if (!platform::WriteFileDurably(positional[1] + QStringLiteral(".sig"), sig, platform::DurableWrite::Replace)) {
        std::fprintf(stderr, "mervan-sign: cannot write %s.sig\n", qPrintable(positional[1]));
        return 1;
    }
    std::printf("%s\n", platform::Ed25519PublicKey(pem).toBase64().constData());
    std::fprintf(stderr, "mervan-sign: %s signed as %s, version %s%s\n", qPrintable(positional[1]),
                 qPrintable(manifest.name), qPrintable(manifest.version),
                 manifest.downgradeOf.isEmpty() ? "" : qPrintable(" (downgrade from " + manifest.downgradeOf + ")"));
    return 0;
}
