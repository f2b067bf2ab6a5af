/*
 * Writes a journal as a header (kMagic and the automatic flag) followed by tagged records, and
 * reads it back to settle a pass. Claims gather in pending_ and go out in large pieces, while the
 * other records go straight to file_; their writers empty pending_ first, so the file keeps the
 * order of the calls. Sync puts a step on the disk before the caller goes on. Settlement reads the
 * same format: the records found decide whether the temporary file is completed, or removed and
 * the claims given back from the recorded statuses.
 */
#include "ClaimJournal.h"

#include "AppError.h"
#include "EndorsementSelection.h"
#include "ExclusiveFile.h"
#include "InterchangeFile.h"
#include "Paths.h"
#include "ValueStream.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace cnvdoc {

using platform::Value;

namespace {

const QByteArray kMagic = QByteArrayLiteral("CNVJ1");
// These bytes stand in files that a later run reads, so a tag's value must not change while
// journals may be left over.
enum Tag : qint8 { kClaim = 'C', kFile = 'F', kComplete = 'W', kCommitted = 'M' };

[[noreturn]] void JournalFailure(const QString& path, const QString& why) {
    throw AppError(75, QStringLiteral("Erro de acesso ao caminho/arquivo: ") + path + " (" + why + ")");
}

QString StatusColumn(bool automatic) {
    return automatic ? QStringLiteral("av_status_auto") : QStringLiteral("av_status");
}

// What a journal file says, read back; the claims are read on demand.
struct JournalContent {
    bool automatic = false;
    QString tempName;
    bool complete = false;
    bool committed = false;
};

// Reads the journal's records; `claim` is called for each claim. A record cut short by a
// crash ends the reading.
JournalContent ReadJournal(QFile& f, const std::function<void(const QList<Value>&)>& claim = {}) {
    JournalContent c;
    // SettleJournal reads the same open file up to three times, so each reading starts again at
    // the top.
    f.seek(0);
    QDataStream in(&f);
    QByteArray magic;
    in >> magic >> c.automatic;
    if (magic != kMagic) JournalFailure(f.fileName(), QStringLiteral("diário de exportação ilegível"));
    // Seven key columns and the earlier statuses: 9 values in an automatic pass, 8 otherwise.
    // Records carry no length, so the reader must count exactly as AddClaim's caller did.
    const int values = DocumentKeyColumns().size() + (c.automatic ? 2 : 1);
    while (!in.atEnd()) {
        qint8 tag = 0;
        in >> tag;
        if (in.status() != QDataStream::Ok) break;
        if (tag == kClaim) {
            QList<Value> v;
            for (int i = 0; i < values; ++i) v << ReadValue(in);
            // Checked before the callback, so a claim with only some of its values is never acted
            // on.
            if (in.status() != QDataStream::Ok) break;
            if (claim) claim(v);
        } else if (tag == kFile) {
            QString name;
            in >> name;
            if (in.status() != QDataStream::Ok) break;
            c.tempName = name;
        } else if (tag == kComplete) {
            c.complete = true;
        } else if (tag == kCommitted) {
            c.committed = true;
        } else {
            // Without a length the end of an unknown record cannot be found, so the reading stops
            // with what it has.
            break;
        }
    }
    return c;
}

SqlCondition KeyOf(const QList<Value>& v) {
    QList<std::pair<QString, Value>> key;
    for (int i = 0; i < DocumentKeyColumns().size(); ++i) key.append({DocumentKeyColumns()[i], v[i]});
    return KeyCondition(key);
}

// True when one of the claimed documents carries the mark "S" in the run's column: the
// marks of the pass are one transaction, so one is enough.
bool MarksCommitted(QFile& f, bool automatic, db::Connection& cn) {
    bool found = false;
    ReadJournal(f, [&](const QList<Value>& v) {
        if (found) return;
        const SqlCondition k = KeyOf(v);
        db::Recordset rs = cn.Execute("SELECT " + StatusColumn(automatic) + " FROM averbacao WHERE " + k.sql, k.params);
        found = !rs.Eof() && rs[0].ToString() == "S";
    });
    return found;
}

// The claimed documents still "T" get their earlier statuses back, in one transaction.
void GiveClaimsBack(QFile& f, bool automatic, db::Connection& cn) {
    const QString set = automatic ? QStringLiteral("av_status = ?, av_status_auto = ?") : QStringLiteral("av_status = ?");
    const int keys = DocumentKeyColumns().size();
    cn.BeginTrans();
    try {
        ReadJournal(f, [&](const QList<Value>& v) {
            const SqlCondition k = KeyOf(v);
            // The statuses follow the key, in the order of the placeholders in set; the key's
            // values come after them for the WHERE part.
            QList<Value> params = v.mid(keys);
            params << k.params;
            // The test for "T" leaves a document alone whose status has moved on, and makes a
            // second settlement of the same journal change nothing more.
            cn.ExecuteNonQuery("UPDATE averbacao SET " + set + " WHERE " + k.sql + " AND " + StatusColumn(automatic) +
                                   " = 'T'",
                               params);
        });
        cn.CommitTrans();
    } catch (...) {
        if (cn.InTransaction()) {
            try { cn.RollbackTrans(); } catch (const db::Error&) {}
        }
        throw;
    }
}

} // namespace

const QStringList& DocumentKeyColumns() {
    static const QStringList columns{"av_serie", "av_numero", "av_cgc", "av_cxpostal",
                                     "av_data_emissao", "av_filial", "av_tipo_docto"};
    return columns;
}

QString ClaimJournal::Folder() { return platform::AppPath(QStringLiteral("CNVJOURNAL")); }

// Closing the file writes what was gathered (as the file's own buffer is written); an
// error there is the next reading's to find, as a record cut short.
void ClaimJournal::CloseFile() {
    if (!file_.isOpen()) return;
    if (!pending_.isEmpty()) file_.write(std::exchange(pending_, QByteArray()));
    file_.close();
}

ClaimJournal::~ClaimJournal() { CloseFile(); }

void ClaimJournal::Begin(bool automatic) {
    CloseFile();
    pending_.clear();
    const QString folder = Folder();
    if (!QDir().mkpath(folder)) JournalFailure(folder, QStringLiteral("a pasta não pôde ser criada"));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // Numbers are tried from 1 until a new file can be made: a left 4711_1.jnl leads to
    // 4711_2.jnl. A failure where no such file exists is a real error and ends the loop.
    for (int n = 1;; ++n) {
        path_ = folder + '/' + pid + '_' + QString::number(n) + ".jnl";
        file_.setFileName(path_);
        if (file_.open(QIODevice::ReadWrite | QIODevice::NewOnly)) break;
        if (!QFileInfo::exists(path_)) JournalFailure(path_, file_.errorString());
    }
    // Held while this run lives; the lock goes with the process.
    ::flock(file_.handle(), LOCK_EX | LOCK_NB);
    QDataStream out(&file_);
    out << kMagic << automatic;
    Sync();
}

void ClaimJournal::Record(char tag, const QList<Value>& values) {
    WritePending();
    QDataStream out(&file_);
    out << qint8(tag);
    for (const Value& v : values) WriteValue(out, v);
    if (out.status() != QDataStream::Ok) JournalFailure(path_, file_.errorString());
}

void ClaimJournal::WritePending() {
    if (pending_.isEmpty()) return;
    // pending_ is emptied before the write, so after a failure CloseFile does not write the same
    // bytes a second time.
    const QByteArray bytes = std::exchange(pending_, QByteArray());
    if (file_.write(bytes) != bytes.size()) JournalFailure(path_, file_.errorString());
}

void ClaimJournal::Sync() {
    WritePending();
    if (!file_.flush()) JournalFailure(path_, file_.errorString());
    // flush hands Qt's buffer to the system and fsync hands the system's to the disk; without the
    // first, the second would miss the bytes still in file_.
    if (::fsync(file_.handle()) != 0) cnv::RaiseWriteError(errno, path_);
}

void ClaimJournal::AddClaim(const QList<Value>& keyThenStatuses) {
    // The same bytes as Record(kClaim, ...), gathered in memory: one write to the file for
    // many claims instead of several small ones per value.
    QDataStream out(&pending_, QIODevice::WriteOnly | QIODevice::Append);
    out << qint8(kClaim);
    for (const Value& v : keyThenStatuses) WriteValue(out, v);
    if (out.status() != QDataStream::Ok) JournalFailure(path_, QStringLiteral("registro não gravado"));
    // From 1048576 bytes on the gathered claims are written out, which bounds the memory a large
    // pass needs; the check follows a whole record, so none is split here.
    if (pending_.size() >= (1 << 20)) WritePending();
}

void ClaimJournal::SealClaims() { Sync(); }

void ClaimJournal::NoteFile(const QString& tempName) {
    WritePending();
    QDataStream out(&file_);
    out << qint8(kFile) << tempName;
    Sync();
}

void ClaimJournal::NoteComplete() {
    Record(kComplete, {});
    Sync();
}

void ClaimJournal::NoteCommitted() {
    Record(kCommitted, {});
    Sync();
}

void ClaimJournal::Drop() {
    if (!file_.isOpen()) return;
    pending_.clear();
    file_.close();
    QFile::remove(path_);
    path_.clear();
    cnv::SyncFolder(Folder());
}

QString ClaimJournal::Release() {
    // Closing also gives up the lock, which lets the journal be settled; the file itself stays.
    CloseFile();
    QString path = path_;
    path_.clear();
    return path;
}

void ForEachClaim(const QString& journalPath, const std::function<void(const QList<Value>&)>& claim) {
    QFile f(journalPath);
    if (!f.open(QIODevice::ReadOnly)) JournalFailure(journalPath, f.errorString());
    ReadJournal(f, claim);
}

Settlement SettleJournal(const QString& journalPath, db::Connection& cn) {
    QFile f(journalPath);
    if (!f.open(QIODevice::ReadWrite)) JournalFailure(journalPath, f.errorString());
    const JournalContent c = ReadJournal(f);
    Settlement s;
    // Before the file was complete the marks never began.
    s.committed = c.committed || (c.complete && MarksCommitted(f, c.automatic, cn));
    if (s.committed) {
        // The test for existence lets a repeated settlement pass when the temporary file was
        // already dealt with before the earlier one stopped.
        if (!c.tempName.isEmpty() && QFileInfo::exists(c.tempName)) s.finalName = GiveFinalName(c.tempName);
    } else {
        if (!c.tempName.isEmpty() && QFileInfo::exists(c.tempName)) {
            if (!QFile::remove(c.tempName)) JournalFailure(c.tempName, QStringLiteral("não pôde ser removido"));
            s.removedTemp = c.tempName;
        }
        GiveClaimsBack(f, c.automatic, cn);
    }
    f.close();
    // The journal goes last: an exception from any step above leaves it in place, and the whole
    // settlement can be tried again.
    QFile::remove(journalPath);
    cnv::SyncFolder(QFileInfo(journalPath).absolutePath());
    return s;
}

QStringList SettleAbandonedJournals(db::Connection& cn, QList<Settlement>* done) {
    QStringList problems;
    const QDir dir(ClaimJournal::Folder());
    if (!dir.exists()) return problems;
    for (const QString& name : dir.entryList({"*.jnl"}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (cnv::HeldByLiveRun(path)) continue;
        try {
            const Settlement s = SettleJournal(path, cn);
            if (done) done->append(s);
        } catch (const platform::NumberedError& e) {
            // One journal's failure is noted and the next is tried; done receives only the settled
            // ones.
            problems << path + ": " + e.Detail();
        }
    }
    return problems;
}

} // namespace cnvdoc
