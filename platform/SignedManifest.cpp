#include "SignedManifest.h"

#include "Digest.h"
#include "Signature.h"

#include <QRegularExpression>
#include <QStringList>

namespace platform {

namespace {

const QByteArray kHeader = "MERVAN-MANIFEST 1";
const QByteArray kSignatureKey = "SIGNATURE=";

// A value fits on its line and says nothing else.
bool PlainValue(const QString& v) {
    for (QChar c : v)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

} // namespace

QByteArray ManifestBody(const Manifest& m) {
    QByteArray body = kHeader + '\n';
    body += "NAME=" + m.name.toUtf8() + '\n';
    body += "VERSION=" + m.version.toUtf8() + '\n';
    body += "SHA256=" + m.sha256.toLower().toLatin1() + '\n';
    if (!m.downgradeOf.isEmpty()) body += "DOWNGRADE=" + m.downgradeOf.toUtf8() + '\n';
    return body;
}

QByteArray SignManifest(const QByteArray& privateKeyPem, const Manifest& m, QString* why) {
    if (m.name.isEmpty() || !PlainValue(m.name) || m.name.contains('/')) {
        if (why) *why = QStringLiteral("the file name is empty or not a plain name");
        return {};
    }
    if (!IsVersionText(m.version) || (!m.downgradeOf.isEmpty() && !IsVersionText(m.downgradeOf))) {
        if (why) *why = QStringLiteral("a version is digits with single dots between them (13.00.0002, 20261229)");
        return {};
    }
    const QByteArray body = ManifestBody(m);
    const QByteArray signature = SignEd25519(privateKeyPem, body, why);
    if (signature.isEmpty()) return {};
    return body + kSignatureKey + signature.toBase64() + '\n';
}

bool IsVersionText(const QString& version) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,18}(\\.[0-9]{1,18})*$"));
    return form.match(version).hasMatch();
}

int CompareVersions(const QString& a, const QString& b) {
    const QStringList x = a.split('.');
    const QStringList y = b.split('.');
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const qulonglong p = i < x.size() ? x[i].toULongLong() : 0;
        const qulonglong q = i < y.size() ? y[i].toULongLong() : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

QString OldSignatureRefusal() {
    return QString::fromUtf8("assinatura no formato antigo, sem manifesto; assine de novo com "
                             "\"mervan-sign --version <versão> <chave> <arquivo>\"");
}

ManifestCheck ReadSignedManifest(const QByteArray& sigFile, const QList<QByteArray>& trustedKeys) {
    ManifestCheck r;
    if (!sigFile.startsWith(kHeader + '\n')) {
        r.refusal = sigFile.size() == 64 ? OldSignatureRefusal() : QString::fromUtf8("manifesto ilegível");
        return r;
    }
    const qsizetype at = sigFile.indexOf('\n' + kSignatureKey);
    if (at < 0) {
        r.refusal = QString::fromUtf8("manifesto sem assinatura");
        return r;
    }
    const QByteArray body = sigFile.left(at + 1);
    QByteArray sigText = sigFile.mid(at + 1 + kSignatureKey.size());
    if (sigText.endsWith('\n')) sigText.chop(1);
    const auto decoded = QByteArray::fromBase64Encoding(sigText, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 64 || sigText.contains('\n')) {
        r.refusal = QString::fromUtf8("assinatura do manifesto ilegível");
        return r;
    }
    if (trustedKeys.isEmpty()) {
        r.refusal = QString::fromUtf8("nenhuma chave confiável em TRUSTEDKEYS");
        return r;
    }
    bool verified = false;
    for (const QByteArray& key : trustedKeys) verified = verified || VerifyEd25519(body, decoded.decoded, key);
    if (!verified) {
        r.refusal = QString::fromUtf8("assinatura inválida ou de chave não confiável");
        return r;
    }
    // Signed by a trusted key: now its form.
    Manifest m;
    bool seenName = false, seenVersion = false, seenHash = false;
    const QList<QByteArray> lines = body.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (line.isEmpty()) continue;
        const qsizetype eq = line.indexOf('=');
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (eq < 0) {
            r.refusal = QString::fromUtf8("manifesto ilegível");
            return r;
        }
        if (key == QLatin1String("NAME")) m.name = value, seenName = true;
        else if (key == QLatin1String("VERSION")) m.version = value, seenVersion = true;
        else if (key == QLatin1String("SHA256")) m.sha256 = value.toLower(), seenHash = true;
        else if (key == QLatin1String("DOWNGRADE")) m.downgradeOf = value;
    }
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!seenName || !seenVersion || !seenHash || m.name.isEmpty() || !IsVersionText(m.version) ||
        !hex.match(m.sha256).hasMatch() || (!m.downgradeOf.isEmpty() && !IsVersionText(m.downgradeOf))) {
        r.refusal = QString::fromUtf8("manifesto incompleto");
        return r;
    }
    r.manifest = m;
    return r;
}

QString ManifestMismatch(const Manifest& m, const QString& name, const QByteArray& bytes) {
    if (m.name.compare(name, Qt::CaseInsensitive) != 0)
        return QString::fromUtf8("o manifesto assinado é do arquivo ") + m.name + QString::fromUtf8(", não de ") + name;
    if (Sha256Hex(bytes) != m.sha256) return QString::fromUtf8("o conteúdo não é o que o manifesto assinou");
    return {};
}

} // namespace platform
