#include "OutboxEnvelope.h"

#include "Cp1252.h"
#include "Paths.h"
#include "SafeFiles.h"

#include <QFileInfo>

namespace {

// An existing entry of the folder with this name, whatever its letter case.
bool TakenNoCase(const QString& folder, const QString& name) {
    return QFileInfo::exists(platform::FindPathNoCase(folder, name));
}

} // namespace

QByteArray EnvelopeBytes(const OutboxEnvelope& envelope) {
    const QString text = QStringLiteral("TO      ") + envelope.to + "\r\n" + QStringLiteral("FILE    ") + envelope.file +
                         "\r\n" + QStringLiteral("SUBJECT ") + envelope.subject + "\r\n";
    return platform::ToCp1252(text);
}

bool WriteEnvelopeFile(const QString& path, const OutboxEnvelope& envelope, bool replace, QString* error) {
    const QFileInfo info(path);
    if (!replace && TakenNoCase(info.absolutePath(), info.fileName())) {
        if (error) *error = QStringLiteral("Arquivo já existe: ") + path;
        return false;
    }
    return platform::WriteFileDurably(path, EnvelopeBytes(envelope),
                                      replace ? platform::DurableWrite::Replace : platform::DurableWrite::NoReplace,
                                      0644, error);
}

QString WriteNumberedEnvelope(const QString& folder, const QString& stem, const OutboxEnvelope& envelope, QString* error) {
    auto candidate = [&stem](int n) { return n == 0 ? stem + ".OUT" : stem + QString::number(n - 1) + ".OUT"; };
    QString lastError;
    // A name taken between the look and the rename (another writer) makes the write fail
    // without replacing; the next name is tried then.
    for (int n = 0; n < 100000; ++n) {
        const QString name = candidate(n);
        if (TakenNoCase(folder, name)) continue;
        if (WriteEnvelopeFile(folder + '/' + name, envelope, false, &lastError)) return name;
        if (!QFileInfo::exists(folder + '/' + name)) break;  // failed for another reason
    }
    if (error) *error = lastError.isEmpty() ? QStringLiteral("Nenhum nome livre para o envelope ") + stem : lastError;
    return {};
}

bool ReadEnvelopeFile(const QString& path, OutboxEnvelope* envelope, QString* error) {
    QString text;
    if (!platform::ReadCp1252File(path, &text, error)) return false;
    OutboxEnvelope e;
    for (const QString& line : platform::SplitLines(text)) {
        if (line.startsWith(QLatin1String("TO")))
            e.to = line.mid(2).trimmed();
        else if (line.startsWith(QLatin1String("FILE")))
            e.file = line.mid(4).trimmed();
        else if (line.startsWith(QLatin1String("SUBJECT")))
            e.subject = line.mid(7).trimmed();
    }
    *envelope = e;
    return true;
}
