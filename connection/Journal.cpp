/*
 * Keeps the reception journal in memory and rewrites the whole file at each change. The
 * constructor loads one tab-separated line per entry, and Put and Remove change the list and then
 * call Save.
 */
#include "Journal.h"

#include "SafeFiles.h"

#include <QFile>

namespace jex {

Journal::Journal(QString path) : path_(std::move(path)) {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> p = line.split('\t');
        // Skips the empty piece after the last newline and any malformed line; the next Save drops
        // such lines from the file.
        if (p.size() != 4 || p[3].size() != 1) continue;
        entries_.append({QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromLatin1(p[2]), QChar(p[3][0])});
    }
}

QString Journal::PathIn(const QString& programFolder) { return programFolder + QStringLiteral("/.jex3-recebimento"); }

// The pointer leads into entries_, so it must not be used after a Put or Remove.
const JournalEntry* Journal::Find(const QString& id) const {
    for (const JournalEntry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

bool Journal::HoldsName(const QString& name) const {
    for (const JournalEntry& e : entries_)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// On false the list already holds the change but the file may not, so the caller must not count
// the step as recorded.
bool Journal::Put(const JournalEntry& entry) {
    for (JournalEntry& e : entries_)
        if (e.id == entry.id) {
            e = entry;
            return Save();
        }
    entries_.append(entry);
    return Save();
}

bool Journal::Remove(const QString& id) {
    entries_.removeIf([&](const JournalEntry& e) { return e.id == id; });
    return Save();
}

bool Journal::Save() {
    QByteArray bytes;
    // Fields are not escaped: a tab or newline in one would make the line unreadable for the
    // constructor.
    for (const JournalEntry& e : entries_)
        bytes += e.id.toUtf8() + '\t' + e.name.toUtf8() + '\t' + e.sha256.toLatin1() + '\t' + QString(e.state).toLatin1() + '\n';
    return platform::WriteFileDurably(path_, bytes, platform::DurableWrite::Replace, 0600);
}

} // namespace jex
