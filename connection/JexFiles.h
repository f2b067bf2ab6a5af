#pragma once
// The files the connection program reads and leaves for the scheduler: its folders, the
// outbox envelopes, the sent archive, the inbox report and the pick-up report, and the
// names under which received files are stored. Plain routines on texts and paths; the
// session (Session.h) puts them together.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace jex {

struct Folders {
    QString program;  // the program folder: jexnet.log, JexStatus.log, the debug log
    QString base;     // where INBOX, OUTBOX and OUTLOG are: the program folder, or its
                      // parent when it holds no inbox folder
    QString inbox, outbox, outlog;
};
Folders FindFolders(const QString& programFolder);

// One outbox envelope as the connection program reads it.
struct Envelope {
    QString name;     // the file's name in OUTBOX, extension included
    QString first;    // the first mailbox of the TO line
    QString rest;     // the following mailbox or mailboxes, without the trailing comma
    QString file;     // the FILE text as written
    QString subject;
    QStringList Destinations() const;  // first and rest, each trimmed, none empty
};
std::optional<Envelope> ReadEnvelope(const QString& path);

// The envelope's FILE as a path: relative ones against `current` (the current folder),
// "\" taken as "/", letter case looked up; empty when it leads outside `root` or names
// no regular file.
QString EnvelopeDataFile(const QString& file, const QString& current, const QString& root);

// The four lines of the sent archive (TO with "?" for the first character of every
// destination the service did not know, SUBJECT, 80 dashes, the date line).
QStringList ArchiveLines(const Envelope& envelope, const QStringList& unknownDestinations, const QDateTime& when);

// The archive's name in OUTLOG: the envelope's own, or with "_<n>" before its extension
// when that one is taken (an archive the scheduler has not read yet is never replaced).
QString ArchiveName(const QString& outlog, const QString& envelopeName);

// Service text made fit for a line file: CR, LF and every other control character
// dropped, characters outside Windows-1252 as "?".
QString CleanText(const QString& text);

// Texts padded with blanks or cut to exactly `width` characters.
QString Column(const QString& text, int width);

// The inbox report: header, and one line per stored file.
QString InboxReportHeader();
QString InboxReportLine(const QString& sender, const QDateTime& sent, const QDateTime& received,
                        const QString& sentName, const QString& storedName, const QString& description);

// The pick-up report REL_OUT.OK: header ("FROM" in columns 1-8) and one line per notice
// (partner 1-8, pick-up time 10-23, reception 25-38, sent name 40-51, 54-55 blank,
// reference 56-80); the receipt the scheduler looks for is named by columns 54-65.
QString PickUpReportHeader();
QString PickUpReportLine(const QString& partner, const QDateTime& pickedUp, const QDateTime& received,
                         const QString& sentName, const QString& reference);
QString PickUpReceiptName(const QString& reference);  // empty when it cannot be a file name

// True for the inbox's own files, which a received file never takes the name of:
// rel_in.ok, REL_OUT.OK, REL*.ERR, JexNet_log.*, debug-buffer_dat.*, and hidden names.
bool IsControlName(const QString& name);

// The name under which a received file is stored in INBOX: the sent name when it is plain
// (letters, digits, "_", "-", "." and at most 12 characters), free and no control name;
// else an 8.3 name made from it with a counter ("RELATO~1.ZIP"), holding "CR" exactly when
// the sent name does. `taken` says whether a name is in use (letter case ignored).
QString StoredName(const QString& sentName, const std::function<bool(const QString&)>& taken);

// The file of `folder` named `name` in any letter case, else `folder/name`.
QString FileNoCase(const QString& folder, const QString& name);

} // namespace jex
