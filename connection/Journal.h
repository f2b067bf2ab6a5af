#pragma once
// The write-ahead journal of the files being received: for each waiting item taken up, its
// id at the service, the name it is stored under, its checksum and how far it went
// ("B" downloading, "S" stored in INBOX, "R" reported). A run that ends before an item
// was confirmed finds it here, so that the next run goes on from where it stopped: each
// file is stored once and reported once. Every change is written durably.

#include <QList>
#include <QString>

namespace jex {

struct JournalEntry {
    QString id, name, sha256;
    QChar state;
};

class Journal {
public:
    explicit Journal(QString path);
    static QString PathIn(const QString& programFolder);  // ".jex3-recebimento"

    const QList<JournalEntry>& Entries() const { return entries_; }
    const JournalEntry* Find(const QString& id) const;
    bool HoldsName(const QString& name) const;  // letter case ignored
    bool Put(const JournalEntry& entry);        // added or replaced by id
    bool Remove(const QString& id);

private:
    bool Save();
    QString path_;
    QList<JournalEntry> entries_;
};

} // namespace jex
