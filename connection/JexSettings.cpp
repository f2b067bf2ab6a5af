/*
 * Reads the connection settings and the dial-up terminal from text files beside the program.
 * ReadJexSettings checks existence, permissions, contents and addresses in that order, and the
 * first failed check returns a refusal text; settings is filled only when all of them pass, so
 * callers test it first.
 */
#include "JexSettings.h"

#include "Cp1252.h"
#include "Http.h"
#include "JexFiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace jex {

SettingsRead ReadJexSettings(const QString& programFolder) {
    SettingsRead r;
    const QString path = FileNoCase(programFolder, QStringLiteral("jex3.ini"));
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        r.refusal = QStringLiteral("Arquivo jex3.ini não encontrado.");
        return r;
    }
    // Any permission bit for group or others refuses the file before it is read: 0640 & 077 leaves
    // 040, while 0600 leaves 0.
    if (st.st_mode & 077) {
        r.refusal = QStringLiteral("Arquivo jex3.ini legível por outros usuários: use o modo 0600.");
        return r;
    }
    QString text;
    if (!platform::ReadCp1252File(path, &text)) {
        r.refusal = QStringLiteral("Arquivo jex3.ini ilegível.");
        return r;
    }
    JexSettings s;
    for (const QString& line : platform::SplitLines(text)) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        // URL lines add up in file order, while for the other keys the last line wins.
        if (key == QLatin1String("URL") && !value.isEmpty()) s.urls << value;
        else if (key == QLatin1String("CAFILE")) s.caFile = value;
        else if (key == QLatin1String("SENHA")) s.password = platform::UnscrambleLow8(line.mid(eq + 1));
        else if (key == QLatin1String("FECHAR")) s.closeDelayS = std::max(0, value.toInt());
        else if (key == QLatin1String("TEMPO_LIMITE")) s.stallTimeoutS = std::max(1, value.toInt());
        else if (key == QLatin1String("BLOCO")) s.chunkBytes = std::clamp<qint64>(value.toLongLong(), 1024, 64 << 20);
    }
    if (s.urls.isEmpty()) {
        r.refusal = QStringLiteral("Nenhum URL em jex3.ini.");
        return r;
    }
    // The password travels in the requests: an address that is not https would send it in
    // the clear, so the whole file is refused before anything is sent.
    for (const QString& url : s.urls) {
        if (url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) continue;
        r.refusal = QString::fromUtf8("Endereço da caixa postal recusado em jex3.ini: ") + UrlForLog(url) +
                    QString::fromUtf8(" não começa com https://; nada foi enviado.");
        return r;
    }
    r.settings = s;
    return r;
}

QString UrlForLog(const QString& url) {
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    const qsizetype at = scheme < 0 ? -1 : url.indexOf('@', scheme + 3);
    const qsizetype slash = scheme < 0 ? -1 : url.indexOf('/', scheme + 3);
    // An "@" counts only before the first slash after the scheme: user:pw@host/jex is shown as
    // host/jex, while host/a@b stays whole.
    if (at >= 0 && (slash < 0 || at < slash)) return url.left(scheme + 3) + url.mid(at + 1);
    return url;
}

std::optional<QString> ReadTerminal(const QString& programFolder) {
    QString text;
    if (!platform::ReadCp1252File(FileNoCase(programFolder, QStringLiteral("jexwcli.cnf")), &text)) return std::nullopt;
    for (const QString& line : platform::SplitLines(text)) {
        const int at = line.toUpper().indexOf(QLatin1String("TERMINAL"));
        if (at >= 0) return line.mid(at + 8).trimmed();
    }
    // A file without the word gives an empty text, not nullopt, so a caller can tell it from an
    // unreadable file.
    return QString();
}

} // namespace jex
