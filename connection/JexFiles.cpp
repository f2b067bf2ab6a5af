/*
 * Locates the exchange folders, parses outbox envelopes, lays out archive and report lines, and
 * picks names for stored and archived files. ReadEnvelope fills an Envelope, whose FILE text
 * EnvelopeDataFile resolves to a real path and whose destinations ArchiveLines marks. The report
 * lines run service text through CleanText before Column cuts or pads it, so fields keep fixed
 * positions. No file is written here: ArchiveName and StoredName only answer which name is free,
 * so a caller must create the file before it asks again.
 */
#include "JexFiles.h"

#include "Cp1252.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace jex {

Folders FindFolders(const QString& programFolder) {
    Folders f;
    f.program = programFolder;
    const QString inbox = platform::FindPathNoCase(programFolder, QStringLiteral("INBOX"));
    // The program folder is probed first; without an INBOX directory there, its parent becomes the
    // base. INBOX is then looked up again, since the base may have changed.
    f.base = QFileInfo(inbox).isDir() ? programFolder : QFileInfo(programFolder).absolutePath();
    f.inbox = platform::FindPathNoCase(f.base, QStringLiteral("INBOX"));
    f.outbox = platform::FindPathNoCase(f.base, QStringLiteral("OUTBOX"));
    f.outlog = platform::FindPathNoCase(f.base, QStringLiteral("OUTLOG"));
    return f;
}

QStringList Envelope::Destinations() const {
    QStringList out;
    // An empty first or rest leaves an empty piece after the join, which the trimmed check drops,
    // so an envelope without a TO line gives an empty list.
    for (const QString& d : (first + ',' + rest).split(QLatin1Char(',')))
        if (!d.trimmed().isEmpty()) out << d.trimmed();
    return out;
}

namespace {
QString After(const QString& line, int n) {
    QString v = line.mid(n).trimmed();
    // Only one colon is taken off, so "SUBJECT: : x" keeps ": x"; a line without a colon works the
    // same way.
    if (v.startsWith(QLatin1Char(':'))) v = v.mid(1).trimmed();
    return v;
}
} // namespace

std::optional<Envelope> ReadEnvelope(const QString& path) {
    QString text;
    if (!platform::ReadCp1252File(path, &text)) return std::nullopt;
    Envelope e;
    e.name = QFileInfo(path).fileName();
    // Other lines are ignored, a repeated keyword replaces the earlier value, and a missing one
    // leaves its field empty. Only an unreadable file gives nullopt, so callers must check the
    // fields themselves.
    for (const QString& raw : platform::SplitLines(text)) {
        const QString line = raw;
        if (line.left(7).compare(QLatin1String("SUBJECT"), Qt::CaseInsensitive) == 0) {
            e.subject = After(line, 7);
        } else if (line.left(4).compare(QLatin1String("FILE"), Qt::CaseInsensitive) == 0) {
            e.file = After(line, 4);
        } else if (line.left(2).compare(QLatin1String("TO"), Qt::CaseInsensitive) == 0) {
            const QString to = After(line, 2);
            const int comma = to.indexOf(QLatin1Char(','));
            e.first = (comma < 0 ? to : to.left(comma)).trimmed();
            // "TO: A, B,," gives first "A" and rest "B": the split is at the first comma, and the
            // commas at the end are chopped so that no empty destination follows.
            QString rest = comma < 0 ? QString() : to.mid(comma + 1).trimmed();
            while (rest.endsWith(QLatin1Char(','))) rest.chop(1);
            e.rest = rest.trimmed();
        }
    }
    return e;
}

QString EnvelopeDataFile(const QString& file, const QString& current, const QString& root) {
    QString path = platform::FromWindowsPath(file.trimmed());
    if (path.isEmpty()) return {};
    if (path.startsWith(QLatin1String("./"))) path = path.mid(2);
    // The leading slash is cut because the lookup starts from "/" and takes a path relative to it.
    const QString found = QDir::isAbsolutePath(path) ? platform::FindPathNoCase(QStringLiteral("/"), path.mid(1))
                                                     : platform::FindPathNoCase(current, path);
    const QFileInfo info(found);
    if (!info.isFile()) return {};
    // Canonical paths have symbolic links and ".." resolved, so the comparison with the root is
    // between real locations. An unresolvable root gives an empty text and refuses the file.
    const QString canonical = info.canonicalFilePath();
    const QString top = QFileInfo(root).canonicalFilePath();
    // The added slash makes the match end at a folder boundary: with root /data/out, a file under
    // /data/out2 is refused.
    if (top.isEmpty() || !canonical.startsWith(top + '/')) return {};
    return canonical;
}

QStringList ArchiveLines(const Envelope& envelope, const QStringList& unknown, const QDateTime& when) {
    auto mark = [&](const QString& list) {
        QStringList out;
        for (const QString& d : list.split(QLatin1Char(','))) {
            const QString t = d.trimmed();
            if (t.isEmpty()) continue;
            // The mark replaces a character instead of adding one, so the length stays: "LOJA3"
            // becomes "?OJA3". The comparison with the unknown list respects letter case.
            out << (unknown.contains(t) ? QLatin1Char('?') + t.mid(1) : t);
        }
        return out.join(QLatin1Char(','));
    };
    QString to = QStringLiteral("TO ") + mark(envelope.first);
    const QString rest = mark(envelope.rest);
    if (!rest.isEmpty()) to += ',' + rest;
    return {to, QStringLiteral("SUBJECT ") + envelope.subject, QString(80, QLatin1Char('-')),
            when.toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + QStringLiteral(" HOST RECEBEU ARQ.    ") + envelope.file};
}

QString ArchiveName(const QString& outlog, const QString& envelopeName) {
    const QFileInfo name(envelopeName);
    const QString stem = name.completeBaseName();
    const QString ext = name.suffix().isEmpty() ? QString() : '.' + name.suffix();
    // The folder is listed once and compared without letter case, so "msg.txt" blocks "MSG.TXT"
    // even where the file system would keep both.
    const QStringList present = QDir(outlog).entryList(QDir::Files | QDir::Hidden);
    auto taken = [&](const QString& n) {
        for (const QString& p : present)
            if (p.compare(n, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    if (!taken(envelopeName)) return envelopeName;
    for (int n = 1;; ++n) {
        // The counter goes before the last extension only: with "A.B.TXT" and "a.b_1.txt" present,
        // "A.B.TXT" becomes "A.B_2.TXT".
        const QString candidate = stem + '_' + QString::number(n) + ext;
        if (!taken(candidate)) return candidate;
    }
}

QString CleanText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Control characters vanish without a blank in their place, so "a", tab, "b" becomes "ab".
        // The range 0x80 to 0x9F is tested by Unicode value, which leaves the euro sign (U+20AC)
        // alone.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0)) continue;
        if (c.isSurrogate() || platform::Cp1252Byte(c) < 0) out += QLatin1Char('?');
        else out += c;
    }
    return out;
}

QString Column(const QString& text, int width) { return text.left(width).leftJustified(width, QLatin1Char(' ')); }

namespace {
// Gives exactly 14 characters, the width of the date columns in both reports.
const QString kStamp = QStringLiteral("dd/MM/yy HH:mm");
}

QString InboxReportHeader() {
    // Each width includes the gap that InboxReportLine writes separately (8 + 1, 14 + 1, 12 + 2),
    // so the description starts at column 68 in both. Change the two together.
    return Column(QStringLiteral("ORIGEM"), 9) + Column(QStringLiteral("ENVIO"), 15) + Column(QStringLiteral("RECEPCAO"), 15) +
           Column(QStringLiteral("ARQ. ENVIADO"), 14) + Column(QStringLiteral("ARQ. RECEBIDO"), 14) + QStringLiteral("DESCRICAO");
}

QString InboxReportLine(const QString& sender, const QDateTime& sent, const QDateTime& received,
                        const QString& sentName, const QString& storedName, const QString& description) {
    // The cut to 41 comes before the quotes are removed, so a longer quoted description loses its
    // closing quote to the cut and only the opening one is stripped. The second trim removes
    // blanks that the cut exposes.
    QString d = CleanText(description).trimmed().left(41).trimmed();
    if (d.startsWith(QLatin1Char('"'))) d = d.mid(1);
    if (d.endsWith(QLatin1Char('"'))) d.chop(1);
    // An invalid date formats as an empty text, which Column turns into 14 blanks, so the later
    // columns stay in place.
    return Column(CleanText(sender), 8) + ' ' + Column(sent.toString(kStamp), 14) + ' ' +
           Column(received.toString(kStamp), 14) + ' ' + Column(CleanText(sentName), 12) + QStringLiteral("  ") +
           Column(storedName, 12) + QStringLiteral("  ") + d;
}

QString PickUpReportHeader() {
    return Column(QStringLiteral("FROM"), 9) + Column(QStringLiteral("RETIRADA"), 15) + Column(QStringLiteral("AVISO"), 15) +
           Column(QStringLiteral("ARQUIVO"), 16) + QStringLiteral("REFERENCIA");
}

QString PickUpReportLine(const QString& partner, const QDateTime& pickedUp, const QDateTime& received,
                         const QString& sentName, const QString& reference) {
    return Column(CleanText(partner), 8) + ' ' + Column(pickedUp.toString(kStamp), 14) + ' ' +
           Column(received.toString(kStamp), 14) + ' ' + Column(CleanText(sentName), 12) + QStringLiteral("    ") +
           Column(CleanText(reference), 25);
}

QString PickUpReceiptName(const QString& reference) {
    // Columns 54-65 of the line: two blanks and the reference's first ten characters.
    const QString name = CleanText(reference).left(10).trimmed();
    if (!platform::IsPlainFileName(name) || IsControlName(name)) return {};
    return name;
}

bool IsControlName(const QString& name) {
    static const QRegularExpression control(
        QStringLiteral("^(rel_in\\.ok|rel_out\\.ok|rel.*\\.err|jexnet_log\\..*|debug-buffer_dat\\..*)$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at both ends: "relatorio.err" is a control name, "rel_in.ok.txt" is
    // not.
    return name.startsWith(QLatin1Char('.')) || control.match(name).hasMatch();
}

namespace {
bool HasCr(const QString& s) { return s.contains(QLatin1String("CR"), Qt::CaseInsensitive); }

// Upper-case letters and digits of a text, with every "CR" taken out (also one that the
// removal itself brings together).
QString Letters(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c.unicode() < 128 && c.isLetterOrNumber()) out += c.toUpper();
    while (out.contains(QLatin1String("CR"))) out.remove(QLatin1String("CR"));
    return out;
}
} // namespace

QString StoredName(const QString& sentName, const std::function<bool(const QString&)>& taken) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,11}$"));
    if (plain.match(sentName).hasMatch() && !sentName.contains(QLatin1String("..")) && !IsControlName(sentName) &&
        !taken(sentName))
        return sentName;
    // A dot in first place does not start an extension; Letters drops it and the rest becomes the
    // stem.
    const int dot = sentName.lastIndexOf(QLatin1Char('.'));
    QString stem = Letters(dot > 0 ? sentName.left(dot) : sentName);
    const QString ext = Letters(dot > 0 ? sentName.mid(dot + 1) : QString()).left(3);
    // Letters has removed each "CR" from stem and extension, so this prefix alone carries the
    // mark: a taken "micro.txt" becomes "CRMIO~1.TXT".
    if (HasCr(sentName)) stem = QStringLiteral("CR") + stem;
    if (stem.isEmpty()) stem = QStringLiteral("ARQ");
    const QString dotExt = ext.isEmpty() ? QString() : '.' + ext;
    // With stem "REL" and extension "ERR", each numbered name would be a control name and the loop
    // would find none; the prefix gives "FREL~1.ERR".
    if (IsControlName(stem + QStringLiteral("~1") + dotExt)) stem = QLatin1Char('F') + stem;  // REL*.ERR
    for (int n = 1; n < 1000000; ++n) {
        const QString counter = '~' + QString::number(n);
        // The stem shrinks as the counter grows: "RELATO~1", then "RELAT~10". At least two
        // characters stay, so a leading "CR" survives even long counters.
        const QString name = stem.left(std::max(2, 8 - static_cast<int>(counter.size()))) + counter + dotExt;
        if (!IsControlName(name) && !taken(name)) return name;
    }
    // An empty name means that all 999999 counters were refused; the caller must handle it.
    return {};
}

QString FileNoCase(const QString& folder, const QString& name) { return platform::FindPathNoCase(folder, name); }

} // namespace jex
