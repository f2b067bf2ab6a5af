// Signs a file for the installations that trust the key: writes "<file>.sig", the 64-byte
// Ed25519 signature over the file's bytes, and prints the base64 public key that goes into
// their TRUSTEDKEYS setting.
#include "SafeFiles.h"
#include "Signature.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mervan-sign <private key PEM> <file>\n");
        return 2;
    }
    QFile keyFile(args[1]);
    QFile file(args[2]);
    if (!keyFile.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mervan-sign: cannot read %s\n",
                     qPrintable(keyFile.isOpen() ? args[2] : args[1]));
        return 1;
    }
    const QByteArray pem = keyFile.readAll();
    QString why;
    const QByteArray signature = platform::SignEd25519(pem, file.readAll(), &why);
    if (signature.isEmpty()) {
        std::fprintf(stderr, "mervan-sign: %s\n", qPrintable(why));
        return 1;
    }
    if (!platform::WriteFileDurably(args[2] + QStringLiteral(".sig"), signature, platform::DurableWrite::Replace)) {
        std::fprintf(stderr, "mervan-sign: cannot write %s.sig\n", qPrintable(args[2]));
        return 1;
    }
    std::printf("%s\n", platform::Ed25519PublicKey(pem).toBase64().constData());
    return 0;
}
