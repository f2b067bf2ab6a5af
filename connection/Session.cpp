/*
 * Runs one mailbox session: it opens a connection, sends the outbox's envelopes, stores waiting
 * items in the inbox, records pick-up notices and returns the counts for the status file. One
 * Exchange object carries the session, and its steps share the client, the journal and the failure
 * flag. A lost connection skips the steps that remain, while a failure of one item lets the others
 * go on. Each step writes its result to disk before it deletes its source or confirms to the
 * service, so a run that was cut short can be taken up by the next.
 */
#include "Session.h"

#include "Journal.h"
#include "LineLog.h"
#include "MailboxClient.h"
#include "Cp1252.h"
#include "CrashPoint.h"
#include "Digest.h"
#include "Paths.h"
#include "SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cstdlib>
#include <future>
#include <unistd.h>

namespace jex {

namespace {

using platform::CrashPoint;  // the crash tests' named moments of a session

QString FileSha256(const QString& path) { return platform::FileSha256Hex(path); }
QString Sha256(const QByteArray& bytes) { return platform::Sha256Hex(bytes); }

// The bytes of one request of a transfer: the configured size, or an eighth of the file
// when that is larger (a large file in a few requests), at most 64 MiB. A transfer still
// resumes from the byte the service holds.
qint64 FittedChunk(qint64 total, qint64 configured) {
    // Rounds the eighth up to a whole 64 KiB step. For 1,000,000 bytes: 125,000 becomes 131,072,
    // which is used if the configured size is smaller. For 1 GiB the eighth is 128 MiB and is cut
    // to 64 MiB. The cap bounds the eighth alone; a larger configured size is kept.
    constexpr qint64 kStep = 64 << 10, kMost = 64 << 20;
    const qint64 eighth = (total / 8 + kStep - 1) / kStep * kStep;
    return std::max<qint64>(configured, std::min(eighth, kMost));
}

// The digest of each chunk of the file from its start (empty when it cannot be read).
QStringList ChunkSha256s(const QString& path, qint64 chunk) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList digests;
    platform::Sha256 digest;
    // The buffer holds at most 1 MiB however large the chunk is, so a 64 MiB chunk is digested in
    // pieces.
    QByteArray buffer(static_cast<qsizetype>(std::min<qint64>(chunk, 1 << 20)), Qt::Uninitialized);
    for (qint64 inChunk = 0;;) {
        // Never reads past the end of the current chunk, so a digest covers exactly one chunk and
        // `inChunk` meets `chunk` exactly.
        const qint64 n = file.read(buffer.data(), std::min<qint64>(buffer.size(), chunk - inChunk));
        if (n < 0) return {};
        if (n == 0) break;
        digest.Add(buffer.constData(), n);
        inChunk += n;
        if (inChunk == chunk) {
            // One digest object serves all chunks, so this relies on Hex() leaving it ready for a
            // new start.
            digests << digest.Hex();
            inChunk = 0;
        }
    }
    // A last, shorter chunk has not met the limit above and is closed here. A file of 2.5 chunks
    // gives three digests, one of exactly 2 chunks gives two, and an empty file gives none.
    if (file.size() % chunk != 0) digests << digest.Hex();
    return digests;
}

// The digest of `size` bytes of the file from `offset`.
QString RegionSha256(QFile& file, qint64 offset, qint64 size) {
    platform::Sha256 digest;
    // At least one byte, so that a size of 0 still gives a usable buffer; the loop is then skipped
    // and the digest of no bytes is returned.
    QByteArray buffer(static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(size, 1), 1 << 20)), Qt::Uninitialized);
    if (!file.seek(offset)) return {};
    for (qint64 left = size; left > 0;) {
        const qint64 n = file.read(buffer.data(), std::min<qint64>(buffer.size(), left));
        // The end of the file before `size` bytes counts as a failure too: an empty string is
        // returned rather than the digest of a shorter region.
        if (n <= 0) return {};
        digest.Add(buffer.constData(), n);
        left -= n;
    }
    return digest.Hex();
}

// Compares the found name again, ignoring case, so that only a file that exists under this very
// name counts as taken. `ABC.TXT` in the folder therefore blocks `abc.txt`.
bool NameTaken(const QString& folder, const QString& name) {
    const QFileInfo found(FileNoCase(folder, name));
    return found.exists() && found.fileName().compare(name, Qt::CaseInsensitive) == 0;
}

// The delivery record of an answer: "000 <total> ENTREGUE" and a line per destination.
struct UploadState {
    // The bytes the service already has, and so the offset at which the next chunk starts.
    qint64 held = 0;
    bool delivered = false;
    // Destinations the service did not know; they are passed on to the archive lines of the
    // envelope.
    QStringList unknown;
};
// A text of "1048576 ENTREGUE" gives held = 1048576 and delivered = true; "1048576" alone means
// that more is expected. A first field that is no number gives 0, which starts the transfer from
// the beginning. Lines of the rest that are not exactly two words ending in DESCONHECIDO are
// ignored.
UploadState ParseUpload(const Answer& a) {
    UploadState s;
    s.held = a.text.section(QLatin1Char(' '), 0, 0).toLongLong();
    s.delivered = a.text.section(QLatin1Char(' '), 1, 1) == QLatin1String("ENTREGUE");
    for (const QByteArray& line : a.rest.split('\n')) {
        const QList<QByteArray> p = line.trimmed().split(' ');
        if (p.size() == 2 && p[1] == "DESCONHECIDO") s.unknown << QString::fromUtf8(p[0]);
    }
    return s;
}

// The state of one session. It keeps references to the input, log and progress, which must outlive
// it, and the client's callback points back to this object. `client_` is set only after a
// successful Open(), so the other steps may run only then.
class Exchange {
public:
    Exchange(const SessionInput& in, NetLog& log, platform::Progress& progress)
        : in_(in), f_(in.folders), log_(log), progress_(progress), pulse_(in.folders.program),
          journal_(Journal::PathIn(in.folders.program)) {}

    SessionCounts Run();

private:
    // Lost means that the connection is gone and the caller must stop the session. Failed concerns
    // one item or step, and the session goes on with the next.
    enum class Outcome { Done, Failed, Lost };

    bool Open();
    Outcome Send(const QString& envelopePath);
    bool ArchiveExists(const QStringList& lines, const QString& envelopeName) const;
    bool WriteArchive(const QStringList& lines, const QString& envelopeName);
    Outcome Receive();
    Outcome ReceiveItem(const WaitingItem& item);
    Outcome FinishStored(JournalEntry e, const WaitingItem* item);
    bool Reported(const QString& storedName) const;
    Outcome PickUps();
    void Lost(const QString& what, const Answer& a);
    void Refused(const QString& envelope, const QString& file, const Answer& a);

    const SessionInput& in_;
    const Folders& f_;
    NetLog& log_;
    platform::Progress& progress_;
    DebugPulse pulse_;
    Journal journal_;
    std::unique_ptr<MailboxClient> client_;
    // Set only by a refusal at HTTP level while opening; `reached` stays false otherwise, which
    // Run() uses to tell whether there is a refusal to report.
    Answer lastRefusal_;
    SessionCounts counts_;
    // Once set it is never cleared, and it turns the final status into 202 even if everything
    // after it succeeds.
    bool failed_ = false;
};

// Logs the service's code and text if an answer came, otherwise the transport failure. It also
// serves for refused requests, so it does not itself end the session: the Outcome returned by the
// caller does.
void Exchange::Lost(const QString& what, const Answer& a) {
    failed_ = true;
    log_.Write(QStringLiteral("202 ERROR: ") + what + QStringLiteral(": ") +
               (a.reached ? QStringLiteral("(%1) %2").arg(QString::fromLatin1(a.code), a.text) : a.failure));
}

// Writes two lines that belong together: the first names the envelope and its file, the second
// gives the reason. Run() uses it for envelopes that were never tried, too.
void Exchange::Refused(const QString& envelope, const QString& file, const Answer& a) {
    failed_ = true;
    log_.Write(ErrorLine(QStringLiteral("Erro:15 Lote:") + envelope + QStringLiteral(" Enviando: ") + file));
    log_.Write(ErrorLine(QStringLiteral("Mensagem: (") + QString::fromLatin1(a.code) + QStringLiteral(") ") + a.text));
}

// Tries the configured addresses in their order and stops at the first that accepts the login.
// Each try gets a new client, so nothing of a failed session carries over. After a failure of all
// of them `client_` is null.
bool Exchange::Open() {
    const platform::ProxySettings proxy = platform::ReadProxySettings(FileNoCase(f_.program, QStringLiteral("proxy.ini")));
    for (const QString& url : in_.settings.urls) {
        log_.Write(QStringLiteral("200 Conectando: ") + UrlForLog(url));
        client_ = std::make_unique<MailboxClient>(
            MailboxClient::Options{url, in_.settings.caFile, proxy, in_.settings.stallTimeoutS},
            [this](qint64 total) { pulse_.Moved(total); });
        const Answer a = client_->Open(in_.mailbox, in_.clientId, in_.settings.password);
        if (a.Ok()) {
            log_.Write(QStringLiteral("000 Conectado: ") + UrlForLog(url));
            return true;
        }
        if (a.refusedByHttp) lastRefusal_ = a;
        Lost(QStringLiteral("Falha ao abrir a sessão em ") + UrlForLog(url), a);
    }
    client_.reset();
    return false;
}

// Sends first, then receives, then reads the pick-up notices; a lost connection skips whatever is
// left, including the closing list. The outbox is listed once at the start, so an envelope that
// arrives during the run is counted in `toSend` but waits for the next one.
SessionCounts Exchange::Run() {
    log_.Write(QStringLiteral("200 SYSINFO Jex3_50 %1 %2 Qt %3 caixa %4")
                   .arg(QCoreApplication::applicationVersion(), QSysInfo::prettyProductName(), QString::fromLatin1(qVersion()),
                        in_.mailbox));
    const QStringList envelopes = OutboxEnvelopes(f_.outbox);
    if (!Open()) {
        // No session: every envelope is reported as the refusal stood, so that the
        // scheduler sets aside what a proxy refuses.
        for (const QString& path : envelopes) {
            const auto e = ReadEnvelope(path);
            if (!e) continue;
            if (EnvelopeDataFile(e->file, in_.currentFolder, f_.base).isEmpty())
                log_.Write(ErrorLine(QStringLiteral("Erro:18 Lote:") + e->name + QStringLiteral(" Enviando: ") + e->file +
                                     QStringLiteral(", arquivo não existe.")));
            else if (lastRefusal_.reached)
                Refused(e->name, e->file, lastRefusal_);
        }
        counts_.status = QStringLiteral("202");
        // Counted again from the folder rather than taken from the list above, so the figure is
        // that of the moment of return.
        counts_.toSend = OutboxEnvelopes(f_.outbox).size();
        return counts_;
    }
    bool lost = false;
    for (const QString& path : envelopes) {
        if (Send(path) == Outcome::Lost) {
            lost = true;
            break;
        }
    }
    if (!lost) lost = Receive() == Outcome::Lost;
    if (!lost) lost = PickUps() == Outcome::Lost;
    if (!lost) {
        // Asks for the list again, since items received above should be gone and new ones may have
        // come. If this is refused, `toReceive` keeps its former value and the status is not
        // affected.
        const Answer a = client_->Call("listar", {});
        if (a.Ok()) counts_.toReceive = MailboxClient::ParseItems(a.rest).size();
        client_->Close();
    }
    counts_.toSend = OutboxEnvelopes(f_.outbox).size();
    counts_.status = failed_ || lost ? QStringLiteral("202") : QStringLiteral("000");
    log_.Write(QStringLiteral("%1 Fim da conexão. Enviados: %2 Recebidos: %3")
                   .arg(counts_.status)
                   .arg(counts_.sent)
                   .arg(counts_.received));
    return counts_;
}

// Sends one envelope's data file in chunks, starting where the service stands, then archives the
// envelope and deletes it. An unreadable envelope is skipped without a log line, and a missing or
// unreadable data file leaves the envelope in the outbox.
Exchange::Outcome Exchange::Send(const QString& envelopePath) {
    const auto envelope = ReadEnvelope(envelopePath);
    if (!envelope) return Outcome::Failed;
    const Envelope& e = *envelope;
    progress_.Status(QStringLiteral("Enviando ") + e.name);
    log_.Write(QStringLiteral("200 Enviando Lote:") + e.name);
    const QString data = EnvelopeDataFile(e.file, in_.currentFolder, f_.base);
    if (data.isEmpty()) {
        failed_ = true;
        log_.Write(ErrorLine(QStringLiteral("Erro:18 Lote:") + e.name + QStringLiteral(" Enviando: ") + e.file +
                             QStringLiteral(", arquivo não existe.")));
        return Outcome::Failed;
    }
    const QStringList destinations = e.Destinations();
    // The chunks' digests are worked out beside the file's own, each read of the file on a
    // thread of its own; each chunk is then read again as it is sent, never held whole.
    const qint64 chunkBytes = FittedChunk(QFileInfo(data).size(), in_.settings.chunkBytes);
    std::future<QStringList> chunkDigests = std::async(std::launch::async, ChunkSha256s, data, chunkBytes);
    const QString sha = FileSha256(data);
    // Waits for the thread before the file is used further. The list may be empty or too short if
    // the file could not be read; the loop below then works out the missing digests itself.
    const QStringList digests = chunkDigests.get();
    QFile file(data);
    if (sha.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        failed_ = true;
        log_.Write(ErrorLine(QStringLiteral("Erro:18 Lote:") + e.name + QStringLiteral(" Enviando: ") + e.file +
                             QStringLiteral(", arquivo ilegível.")));
        return Outcome::Failed;
    }
    const qint64 total = file.size();
    // The transfer's id is derived from its content, so the same envelope gives the same id in a
    // later run and "estado" can find what was already sent. A change to the mailbox, envelope
    // name, destinations, subject or data gives a new id and so a new transfer.
    const QString id = Sha256((in_.mailbox + '\n' + e.name + '\n' + destinations.join(',') + '\n' + e.subject + '\n' + sha).toUtf8());

    Answer a = client_->Call("estado", {{QStringLiteral("id"), id}});
    if (!a.reached) {
        Lost(QStringLiteral("Conexão perdida enviando Lote:") + e.name, a);
        return Outcome::Lost;
    }
    if (!a.Ok()) {
        Refused(e.name, e.file, a);
        return Outcome::Failed;
    }
    UploadState state = ParseUpload(a);
    if (state.held > 0 && !state.delivered) log_.Write(QStringLiteral("200 Retomando Lote:%1 a partir do byte %2").arg(e.name).arg(state.held));
    // Skipped altogether if the service already reports the delivery, as after a run that ended
    // before the envelope was deleted; only the archive and the deletion are then left to do.
    while (!state.delivered) {
        // Clamped because the number comes from the service: a count outside the file must not
        // give a negative size or a seek past its end.
        const qint64 offset = std::clamp<qint64>(state.held, 0, total);
        const qint64 size = std::min(chunkBytes, total - offset);
        // Worked out ahead for a chunk of the file's own division, here for one that
        // starts where a resumed transfer left off.
        QString blockSha = offset % chunkBytes == 0 && total == QFileInfo(data).size()
                               ? digests.value(static_cast<qsizetype>(offset / chunkBytes))
                               : QString();
        if (blockSha.isEmpty()) blockSha = RegionSha256(file, offset, size);
        // Needed each time round, since RegionSha256() and the chunk before have moved the file's
        // position.
        file.seek(offset);
        qint64 sent = 0;
        a = client_->Upload("enviar",
                            {{QStringLiteral("id"), id},
                             {QStringLiteral("inicio"), QString::number(offset)},
                             {QStringLiteral("tamanho"), QString::number(size)},
                             {QStringLiteral("total"), QString::number(total)},
                             {QStringLiteral("sha256"), sha},
                             {QStringLiteral("bloco_sha256"), blockSha},
                             {QStringLiteral("nome"), QFileInfo(data).fileName()},
                             {QStringLiteral("para"), destinations.join(',')},
                             {QStringLiteral("assunto"), e.subject}},
                            size, [&](char* buffer, qint64 max) -> qint64 {
                                // Stops at the chunk's end even though the file goes on: `sent`
                                // counts within the chunk, and at `size` the read asks for 0
                                // bytes.
                                const qint64 n = file.read(buffer, std::min(max, size - sent));
                                if (n < 0) return -1;
                                sent += n;
                                return n;
                            },
                            [&](qint64 from) {
                                // The client's position counts from the start of the chunk, not of
                                // the file. `sent` must move with it, or the chunk would end too
                                // early when its bytes are read a second time.
                                sent = from;
                                return file.seek(offset + from);
                            });
        if (!a.reached) {
            Lost(QStringLiteral("Conexão perdida enviando Lote:") + e.name, a);
            return Outcome::Lost;
        }
        if (a.code == "106") {  // the service holds another count of bytes: go on from there
            state.held = a.text.section(QLatin1Char(' '), 0, 0).toLongLong();
            continue;
        }
        if (!a.Ok()) {
            Refused(e.name, e.file, a);
            return Outcome::Failed;
        }
        state = ParseUpload(a);
        progress_.Step(state.held, total);
        // Every accepted chunk must move the count forward, or the same bytes would be sent for
        // ever. An empty file has one try: its only request must bring the delivery.
        if (!state.delivered && state.held <= offset) {  // no progress: a service out of step
            Lost(QStringLiteral("Envio sem progresso Lote:") + e.name, a);
            return Outcome::Failed;
        }
    }
    CrashPoint("entregue");
    const QStringList lines = ArchiveLines(e, state.unknown, QDateTime::currentDateTime());
    // The archive must be on disk before the envelope is deleted, because the envelope is what
    // makes the next run try again. Looking for an existing archive first keeps such a repeat from
    // writing a second one.
    if (!ArchiveExists(lines, e.name) && !WriteArchive(lines, e.name)) {
        failed_ = true;
        log_.Write(QStringLiteral("202 ERROR: Não foi possível gravar o arquivo de envio de ") + e.name);
        return Outcome::Failed;
    }
    CrashPoint("arquivado");
    file.close();
    QFile::remove(envelopePath);
    // Makes the deletion itself last; otherwise the envelope could be back after a power failure.
    platform::SyncFolder(f_.outbox);
    ++counts_.sent;
    log_.Write(QStringLiteral("000 Enviado Lote:") + e.name + ' ' + lines.first());
    return Outcome::Done;
}

// An archive of this very delivery already in OUTLOG (a run that ended between writing it
// and deleting the envelope): the same TO, SUBJECT and FILE.
bool Exchange::ArchiveExists(const QStringList& lines, const QString& envelopeName) const {
    const QFileInfo n(envelopeName);
    const QStringList present = QDir(f_.outlog).entryList(QDir::Files);
    for (const QString& name : present) {
        if (!name.startsWith(n.completeBaseName(), Qt::CaseInsensitive)) continue;
        QString text;
        if (!platform::ReadCp1252File(f_.outlog + '/' + name, &text)) continue;
        const QStringList have = platform::SplitLines(text);
        if (have.size() >= 4 && have[0] == lines[0] && have[1] == lines[1] && have[3].mid(39) == lines[3].mid(39)) return true;
    }
    return false;
}

// Picks a free name and writes without replacing. If the write fails and the name is now taken,
// another program was quicker and a new name is tried; if the name is still free, the fault lies
// elsewhere and trying again would not help. A hundred tries bound the loop.
bool Exchange::WriteArchive(const QStringList& lines, const QString& envelopeName) {
    platform::EnsureFolder(f_.outlog);
    const QByteArray bytes = platform::ToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    for (int tries = 0; tries < 100; ++tries) {
        const QString name = ArchiveName(f_.outlog, envelopeName);
        if (platform::WriteFileDurably(f_.outlog + '/' + name, bytes, platform::DurableWrite::NoReplace)) return true;
        if (!NameTaken(f_.outlog, name)) return false;
    }
    return false;
}

// Settles the journal's entries that the service no longer lists, then receives the listed items
// one by one. A refused list ends only this step, so Run() still goes on to the pick-up notices.
Exchange::Outcome Exchange::Receive() {
    const Answer a = client_->Call("listar", {});
    if (!a.reached) {
        Lost(QStringLiteral("Conexão perdida listando a caixa postal"), a);
        return Outcome::Lost;
    }
    if (!a.Ok()) {
        Lost(QStringLiteral("Lista da caixa postal recusada"), a);
        return Outcome::Failed;
    }
    const QList<WaitingItem> items = MailboxClient::ParseItems(a.rest);
    log_.Write(QStringLiteral("200 Arquivos a receber: %1").arg(items.size()));
    // Items of an earlier run that the service no longer lists: finish what the journal holds.
    const QList<JournalEntry> before = journal_.Entries();
    for (const JournalEntry& e : before) {
        bool listed = false;
        for (const WaitingItem& i : items) listed = listed || i.id == e.id;
        if (listed) continue;
        // State B means that the download had not finished. With the item no longer listed the
        // rest cannot be fetched, so the part and its entry go. In the later states the file was
        // already stored, and only the report and the confirmation can be missing.
        if (e.state == QLatin1Char('B')) {
            QFile::remove(f_.inbox + "/." + e.name + ".part");
            journal_.Remove(e.id);
        } else if (FinishStored(e, nullptr) == Outcome::Lost) {
            return Outcome::Lost;
        }
    }
    for (const WaitingItem& item : items) {
        if (item.id.contains(QLatin1Char('\t')) || item.id.isEmpty()) continue;
        const Outcome o = ReceiveItem(item);
        if (o == Outcome::Lost) return o;
    }
    return Outcome::Done;
}

// Takes an item through the journal's states: B while bytes arrive, S once the file has its final
// name, R once it is reported. An entry from an earlier run resumes at its state, so an item in S
// or R is not downloaded again.
Exchange::Outcome Exchange::ReceiveItem(const WaitingItem& item) {
    platform::EnsureFolder(f_.inbox);
    JournalEntry e;
    if (const JournalEntry* held = journal_.Find(item.id)) {
        e = *held;
    } else {
        e.id = item.id;
        e.sha256 = item.sha256;
        e.state = QLatin1Char('B');
        // Both places are asked, since a name held by an unfinished download exists in the inbox
        // only as a hidden `.part` file. The entry is written before the first byte, so that a
        // later run finds the part under the same name.
        e.name = StoredName(item.name, [&](const QString& n) { return NameTaken(f_.inbox, n) || journal_.HoldsName(n); });
        if (e.name.isEmpty() || !journal_.Put(e)) {
            failed_ = true;
            log_.Write(QStringLiteral("202 ERROR: Sem nome livre na INBOX para ") + CleanText(item.name));
            return Outcome::Failed;
        }
    }
    progress_.Status(QStringLiteral("Recebendo ") + e.name);
    if (e.state == QLatin1Char('B')) {
        const QString part = f_.inbox + "/." + e.name + ".part";
        const QString final = f_.inbox + '/' + e.name;
        // Covers a run that ended between the rename and the journal's update: no part is left,
        // and the final file has the right digest. Without this the item would be downloaded a
        // second time.
        if (!QFile::exists(part) && QFileInfo(final).isFile() && FileSha256(final) == e.sha256) {
            e.state = QLatin1Char('S');  // renamed just before the last run ended
        } else {
            QFile out(part);
            if (!out.open(QIODevice::ReadWrite)) {
                failed_ = true;
                log_.Write(QStringLiteral("202 ERROR: Não foi possível gravar ") + part);
                return Outcome::Failed;
            }
            // A part longer than the item cannot be its beginning, so it is emptied and the
            // download starts at 0.
            if (out.size() > item.size) out.resize(0);
            qint64 have = out.size();
            platform::Sha256 digest;
            if (have > 0) {
                log_.Write(QStringLiteral("200 Retomando %1 a partir do byte %2").arg(e.name).arg(have));
                // The digest must cover the whole file, so the bytes kept from the earlier run are
                // added before any new ones.
                digest.AddFile(part);
            }
            // Opening for reading and writing leaves the position at 0; without this the new bytes
            // would overwrite the kept ones.
            out.seek(have);
            const qint64 chunkBytes = FittedChunk(item.size, in_.settings.chunkBytes);
            // Each chunk's bytes are added to the digest from the file on a thread of their
            // own while the next chunk arrives (in order: one at a time).
            const auto hashRange = [&digest, part](qint64 from, qint64 to) {
                QFile in(part);
                if (!in.open(QIODevice::ReadOnly) || !in.seek(from)) return false;
                QByteArray buffer(1 << 20, Qt::Uninitialized);
                for (qint64 at = from; at < to;) {
                    const qint64 n = in.read(buffer.data(), std::min<qint64>(buffer.size(), to - at));
                    if (n <= 0) return false;
                    digest.Add(buffer.constData(), n);
                    at += n;
                }
                return true;
            };
            std::future<bool> hashing;  // waited for before the digest goes (declared after it)
            bool hashed = true;
            while (have < item.size) {
                const qint64 want = std::min(chunkBytes, item.size - have);
                qint64 got = 0;
                bool writeFailed = false;
                auto sink = [&](const char* data, qint64 size) {
                    // More bytes than were asked for stop the transfer before any of the excess is
                    // written.
                    if (got + size > want) return false;
                    if (out.write(data, size) != size) {
                        writeFailed = true;
                        return false;
                    }
                    got += size;
                    return true;
                };
                const Answer a = client_->Call("baixar",
                                               {{QStringLiteral("id"), item.id},
                                                {QStringLiteral("inicio"), QString::number(have)},
                                                {QStringLiteral("tamanho"), QString::number(want)}},
                                               {}, sink);
                // Looked at before the answer, because the sink's refusal also breaks off the
                // transfer and would otherwise be taken for a lost connection.
                if (writeFailed) {
                    failed_ = true;
                    log_.Write(QStringLiteral("202 ERROR: Falha de gravação em ") + part);
                    return Outcome::Failed;
                }
                if (!a.reached) {
                    // Keeps what arrived of the broken chunk too: the next run takes the part's
                    // size as its starting point.
                    out.flush();
                    platform::SyncFile(out.handle());
                    Lost(QStringLiteral("Conexão perdida recebendo ") + e.name, a);
                    return Outcome::Lost;
                }
                // A success without bytes is treated as a refusal, since `have` would not move and
                // the loop would never end. A shorter chunk than asked for is fine: the next
                // request starts after what came.
                if (!a.Ok() || got == 0) {
                    Lost(QStringLiteral("Recepção recusada de ") + e.name, a);
                    return Outcome::Failed;
                }
                // The bytes must leave this object's buffer before the hashing thread reads them
                // through its own handle.
                if (!out.flush()) {
                    writeFailed = true;
                    failed_ = true;
                    log_.Write(QStringLiteral("202 ERROR: Falha de gravação em ") + part);
                    return Outcome::Failed;
                }
                // The chunk goes to the disk while the next one arrives: the closing flush
                // then waits for the last chunk only.
                platform::StartSyncRange(out.handle(), have, got);
                // Waits for the chunk before, so that two threads never add to the digest at once
                // and the order of bytes is kept. get() stands first so that it is called even
                // after an earlier failure.
                if (hashing.valid()) hashed = hashing.get() && hashed;
                hashing = std::async(std::launch::async, hashRange, have, have + got);
                have += got;
                progress_.Step(have, item.size);
                CrashPoint("baixando");
            }
            out.flush();
            platform::SyncFile(out.handle());
            out.close();
            // The last chunk's thread is still open after the loop, and Hex() may be called only
            // when it has ended.
            if (hashing.valid()) hashed = hashing.get() && hashed;
            if (out.size() != item.size || !hashed || digest.Hex() != item.sha256) {
                failed_ = true;
                // Bytes that fail the check are no use for resuming, so both the part and its
                // entry go, and a later run starts the item from 0.
                QFile::remove(part);
                journal_.Remove(e.id);
                log_.Write(QStringLiteral("202 ERROR: Soma de verificação não confere em ") + e.name);
                return Outcome::Failed;
            }
            if (!platform::RenameNoReplace(part, final)) {
                // The name was taken meanwhile: another free one, never an overwrite.
                e.name = StoredName(item.name, [&](const QString& n) { return NameTaken(f_.inbox, n) || journal_.HoldsName(n); });
                if (e.name.isEmpty() || !platform::RenameNoReplace(part, f_.inbox + '/' + e.name)) {
                    failed_ = true;
                    log_.Write(QStringLiteral("202 ERROR: Não foi possível guardar ") + CleanText(item.name));
                    return Outcome::Failed;
                }
            }
            // The rename is made to last before the journal says S; the other way round, the
            // journal could claim a stored file that is still a part.
            platform::SyncFolder(f_.inbox);
            CrashPoint("guardado");
            e.state = QLatin1Char('S');
        }
        journal_.Put(e);
    }
    return FinishStored(e, &item);
}

// Columns 54-65 of a report line name the stored file: is it in the inbox report or in a
// retry file of the scheduler already?
bool Exchange::Reported(const QString& storedName) const {
    // Looks in the retry files as well, so that a line waiting there is not written a second time.
    // Lines of 65 characters or fewer are passed over.
    QStringList files{FileNoCase(f_.inbox, QStringLiteral("rel_in.ok"))};
    for (const QString& n : QDir(f_.inbox).entryList({QStringLiteral("REL*.ERR")}, QDir::Files))
        files << f_.inbox + '/' + n;
    for (const QString& path : files) {
        QString text;
        if (!platform::ReadCp1252File(path, &text)) continue;
        for (const QString& line : platform::SplitLines(text))
            if (line.size() > 65 && line.mid(53, 12).trimmed().compare(storedName, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Brings a stored file to its end: a report line, state R, the confirmation, and removal from the
// journal. `item` may be null for an entry that is no longer listed. A file that has left the
// inbox gets no report line.
Exchange::Outcome Exchange::FinishStored(JournalEntry e, const WaitingItem* item) {
    if (e.state == QLatin1Char('S')) {
        const bool inInbox = QFileInfo(f_.inbox + '/' + e.name).isFile();
        if (inInbox && !Reported(e.name)) {
            if (!item) {
                // Stored by an earlier run but no longer listed: report it with what is known.
                WaitingItem known;
                known.name = e.name;
                known.sent = QDateTime::currentDateTime();
                return FinishStored(e, &known);
            }
            const QString report = FileNoCase(f_.inbox, QStringLiteral("rel_in.ok"));
            QStringList lines;
            // The size is also 0 for a file that does not exist, so the header is written exactly
            // when the report begins.
            if (QFileInfo(report).size() == 0) lines << InboxReportHeader();
            lines << InboxReportLine(item->from, item->sent, QDateTime::currentDateTime(), item->name, e.name, item->description);
            if (!platform::AppendLines(report, lines, 20, 50, {}, true).ok) {
                failed_ = true;
                log_.Write(QStringLiteral("202 ERROR: Não foi possível escrever no relatório ") + report);
                // The entry stays at S, so the next run tries the report again, and the service is
                // not told of an item that was never reported.
                return Outcome::Failed;
            }
            ++counts_.received;
            log_.Write(QStringLiteral("000 Recebido: ") + CleanText(item->name) + QStringLiteral(" como ") + e.name);
        }
        CrashPoint("relatado");
        // Recorded before the confirmation is sent: if that fails, the next run only has to
        // confirm and writes no second line.
        e.state = QLatin1Char('R');
        journal_.Put(e);
    }
    const Answer a = client_->Call("confirmar", {{QStringLiteral("id"), e.id}});
    if (!a.reached) {
        Lost(QStringLiteral("Conexão perdida confirmando ") + e.name, a);
        return Outcome::Lost;
    }
    CrashPoint("confirmado");
    journal_.Remove(e.id);
    return Outcome::Done;
}

// For each notice it writes a receipt file and a report line, then confirms it to the service. A
// refused list returns without a log line and leaves the final status as it was.
Exchange::Outcome Exchange::PickUps() {
    const Answer a = client_->Call("retiradas", {});
    if (!a.reached) {
        Lost(QStringLiteral("Conexão perdida lendo as retiradas"), a);
        return Outcome::Lost;
    }
    if (!a.Ok()) return Outcome::Failed;
    for (const PickUpNotice& n : MailboxClient::ParseNotices(a.rest)) {
        platform::EnsureFolder(f_.inbox);
        const QString report = FileNoCase(f_.inbox, QStringLiteral("REL_OUT.OK"));
        const QString line = PickUpReportLine(n.partner, n.when, QDateTime::currentDateTime(), n.name, n.reference);
        bool present = false;
        QString text;
        if (platform::ReadCp1252File(report, &text))
            for (const QString& l : platform::SplitLines(text))
                present = present || (l.left(23) == line.left(23) && l.mid(55) == line.mid(55));
        if (!present) {
            const QString receipt = PickUpReceiptName(n.reference);
            // Written before the report line, which is what marks the notice as done. If the run
            // ends between the two, the next finds the receipt's name taken and adds only the
            // line.
            if (!receipt.isEmpty() && !NameTaken(f_.inbox, receipt))
                platform::WriteFileDurably(f_.inbox + '/' + receipt,
                                           platform::ToCp1252(line + QStringLiteral("\r\n")),
                                           platform::DurableWrite::NoReplace);
            QStringList lines;
            if (QFileInfo(report).size() == 0) lines << PickUpReportHeader();
            lines << line;
            if (!platform::AppendLines(report, lines, 20, 50, {}, true).ok) {
                failed_ = true;
                return Outcome::Failed;
            }
            log_.Write(QStringLiteral("000 Retirado por ") + CleanText(n.partner) + ": " + CleanText(n.reference));
        }
        const Answer c = client_->Call("confirmar_retirada", {{QStringLiteral("id"), n.id}});
        if (!c.reached) {
            Lost(QStringLiteral("Conexão perdida confirmando a retirada"), c);
            return Outcome::Lost;
        }
    }
    return Outcome::Done;
}

} // namespace

QStringList OutboxEnvelopes(const QString& outbox) {
    QStringList out;
    // Sorted by name, which is also the order in which the envelopes are sent. A folder that does
    // not exist gives an empty list.
    QStringList names = QDir(outbox).entryList(QDir::Files, QDir::Name);
    for (const QString& n : names)
        if (n.endsWith(QLatin1String(".OUT"), Qt::CaseInsensitive)) out << outbox + '/' + n;
    return out;
}

// The Exchange lives only for this call, so the references it keeps need to last no longer than
// that.
SessionCounts RunSession(const SessionInput& input, NetLog& log, platform::Progress& progress) {
    return Exchange(input, log, progress).Run();
}

} // namespace jex
