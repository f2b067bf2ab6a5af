/*
 * Packs files into new zip archives, and checks and unpacks received ones, through libzip. Packing
 * checks names and files first, then queues sources that zip_close reads. For a received package,
 * ReadEntries turns the directory into a list of checked entries; the unpacking reads these by
 * index and passes their bytes through a sink to the files, under one byte budget for the whole
 * package. A CRC error appears only while data is read, so files may already exist by then and are
 * removed again.
 */
#include "Zip.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "SafeFiles.h"

namespace platform {

namespace {

// For codes that come without an archive handle, as when zip_open fails; with a handle,
// FromArchive gives the text.
QString LibzipText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Code 0 means success in ZipStatus, so a failure that arrives with 0 is given ZIP_ER_INTERNAL and
// cannot pass as Ok().
ZipStatus Failure(int code, const QString& text) { return ZipStatus{code == 0 ? ZIP_ER_INTERNAL : code, text}; }

// The error belongs to the archive handle, so this has to run before zip_discard frees it.
ZipStatus FromArchive(zip_t* za, const QString& what) {
    zip_error_t* error = zip_get_error(za);
    return Failure(zip_error_code_zip(error), what + ": " + QString::fromLocal8Bit(zip_error_strerror(error)));
}


// One entry as the unpacking sees it.
struct Entry {
    // Position in the archive. Reading goes by this and not by name, so the entry that was checked
    // is the one unpacked.
    zip_uint64_t index = 0;
    QString name;   // as stored
    QString bare;   // what it is written as; empty for a folder entry
    // Uncompressed size as the archive records it, 0 when it records none; ReadEntry counts the
    // real bytes separately.
    qint64 size = 0;
};

// A received package opened for reading.
class Archive {
public:
    // Does not throw when the archive cannot be opened: get() is then null and reason() says why,
    // so callers test get() first.
    explicit Archive(const QString& path) {
        int error = 0;
        za_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!za_) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            reason_ = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
        }
    }
    ~Archive() {
        // The archive is open for reading, so there are no changes to write and zip_discard is
        // enough.
        if (za_) zip_discard(za_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    zip_t* get() const { return za_; }
    const QString& reason() const { return reason_; }

private:
    zip_t* za_ = nullptr;
    QString reason_;
};

ZipResult Damaged(const QString& reason) {
    ZipResult r;
    r.outcome = ZipOutcome::Damaged;
    r.reason = reason;
    return r;
}

// Covers the control characters below 0x20, DEL, and the second control range from 0x80 to 0x9f.
bool HasControl(const QString& name) {
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0)) return true;
    return false;
}

// The entries with their names checked; an empty optional-like result with a reason when
// the package is damaged.
ZipResult ReadEntries(zip_t* za, qint64 maxBytes, QList<Entry>& entries) {
    const zip_int64_t count = zip_get_num_entries(za, 0);
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return Damaged(QString::fromUtf8(zip_strerror(za)));
        const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        Entry e;
        e.index = static_cast<zip_uint64_t>(i);
        e.name = raw ? QString::fromUtf8(raw) : QString();
        e.size = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : 0;
        // Both stay 0 when no attributes are obtained, which leaves the mode at 0 and the entry
        // treated as a regular file. A Unix mode sits in the upper 16 bits: 0xA1FF0000 shifted and
        // masked with S_IFMT leaves 0xA000, a symbolic link, which is refused below.
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(za, e.index, 0, &opsys, &attributes);
        // Only the file-type bits count: an archiver that records permission bits and no
        // type (Python's zipfile.writestr) made a regular file.
        const mode_t mode = opsys == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) & S_IFMT : 0;
        const bool folderName = e.name.endsWith('/') || e.name.endsWith('\\');
        const bool special = mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode);
        // The size must be 0 for an entry to count as a folder. A name such as "a/" that carries
        // data goes on to the checks below and is refused there, by its directory mode or by its
        // empty bare name.
        if ((folderName || S_ISDIR(mode)) && e.size == 0 && !special) {
            // Its bare name stays empty, which is the mark Extract uses to skip it.
            entries << e;  // a folder entry: nothing to write
            continue;
        }
        if (mode != 0 && !S_ISREG(mode))
            return Damaged(QStringLiteral("entrada que não é arquivo comum: ") + e.name);
        e.bare = ZipBareName(e.name);
        // A control byte of the stored name counts even where the name's code page shows
        // it as a printable sign.
        const char* stored = zip_get_name(za, e.index, ZIP_FL_ENC_RAW);
        bool controlByte = false;
        for (const char* p = stored; p && *p; ++p)
            controlByte = controlByte || static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f;
        // Runs on the bare name, since that becomes the file's name: "a/.." gives ".." and is
        // refused, while "../x" gives "x" and passes.
        if (e.bare.isEmpty() || e.bare == QLatin1String(".") || e.bare == QLatin1String("..") || HasControl(e.bare) ||
            controlByte)
            return Damaged(QStringLiteral("nome inválido: ") + e.name);
        // Bare names are compared with case folded, because entries from different folders land in
        // one: "a/Nota.TXT" and "b/nota.txt" share the key "nota.txt", and the second is refused.
        const QString key = e.bare.toCaseFolded();
        if (seen.contains(key)) return Damaged(QStringLiteral("nome repetido: ") + e.name);
        seen.insert(key);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return Damaged(QStringLiteral("entrada cifrada: ") + e.name);
        // Sums the recorded sizes, so an oversized package is refused before a file is created.
        // With a cap of 100, entries of 60 and 50 bring the total to 110 and fail at the second.
        total += e.size;
        if (e.size < 0 || total > maxBytes) return Damaged(QStringLiteral("pacote maior que o limite"));
        entries << e;
    }
    ZipResult r;
    r.bytes = total;
    return r;
}

// Reads one entry to its end (libzip checks its CRC at the end), handing each piece to
// `sink`; counts the bytes against the cap. False with the reason when the entry is
// damaged or the sink refused (sinkFailed then set).
bool ReadEntry(zip_t* za, const Entry& e, qint64& budget, const std::function<bool(const char*, qint64)>& sink,
               QString& reason, bool& sinkFailed) {
    // Opening can fail for this one entry, for instance when its compression method is not
    // supported; the reason then comes from the archive, as there is no file handle to ask.
    zip_file_t* f = zip_fopen_index(za, e.index, 0);
    if (!f) {
        reason = e.name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za));
        return false;
    }
    char buffer[1 << 16];
    bool good = true;
    for (;;) {
        // The loop reads on until 0 comes back and does not stop at the recorded size, since a CRC
        // mismatch shows up as a negative result of the last read.
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            reason = e.name + QStringLiteral(": ") + QString::fromUtf8(zip_file_strerror(f));
            good = false;
            break;
        }
        if (n == 0) break;
        // The budget is the caller's variable and carries over from entry to entry. It is charged
        // before the sink runs, so a piece that exceeds the cap is not written.
        budget -= n;
        if (budget < 0) {
            reason = QStringLiteral("pacote maior que o limite");
            good = false;
            break;
        }
        if (!sink(buffer, n)) {
            // Lets the caller tell a failed write from a damaged entry, as both return false.
            sinkFailed = true;
            good = false;
            break;
        }
    }
    zip_fclose(f);
    return good;
}

// Flushes every named file of the folder (base ends in "/") from a few threads; the first
// failure as "<name>: <reason>", empty when all are on the disk.
QString SyncFiles(const QByteArray& base, const QStringList& names) {
    // The calling thread is one of these: three files mean two extra threads, and more than eight
    // files still mean seven. With no names no thread starts and work() returns at once.
    const qsizetype threads = std::min<qsizetype>(8, names.size());
    // Hands out the indexes: the atomic increment gives each file to exactly one thread, and a
    // thread that finishes early takes the next.
    std::atomic<qsizetype> next{0};
    std::mutex lock;
    QString failed;
    auto work = [&] {
        for (qsizetype i; (i = next++) < names.size();) {
            const int fd = ::open((base + QFile::encodeName(names[i])).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            const bool ok = fd >= 0 && SyncFile(fd);
            // Saved before close, which may overwrite errno.
            const int error = errno;
            if (fd >= 0) ::close(fd);
            if (!ok) {
                std::lock_guard<std::mutex> g(lock);
                // Keeps the failure that takes the lock first, which need not be the earliest in
                // the list; the remaining files are still flushed.
                if (failed.isEmpty()) failed = names[i] + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
            }
        }
    };
    std::vector<std::thread> pool;
    for (qsizetype t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The threads use this function's local variables by reference, so they must have ended before
    // it reads the result and returns.
    for (std::thread& t : pool) t.join();
    return failed;
}

// Checks the whole directory before it creates a file, then writes entry by entry and stops at the
// first failure. Contents are tested against their CRC while being written, so a damaged entry is
// noticed with its file already on disk; the removal near the end covers that.
ZipResult Extract(const QString& archive, const QString& folder, qint64 maxBytes) {
    Archive za(archive);
    if (!za.get()) return Damaged(za.reason());
    QList<Entry> entries;
    ZipResult r = ReadEntries(za.get(), maxBytes, entries);
    if (!r.ok()) return r;
    // A second count, of bytes really unpacked; the one in ReadEntries rests on the sizes the
    // archive states.
    qint64 budget = maxBytes;
    const QByteArray base = QFile::encodeName(folder) + '/';
    for (const Entry& e : entries) {
        if (e.bare.isEmpty()) continue;
        QString fail;
        const QByteArray path = base + QFile::encodeName(e.bare);
        // O_EXCL makes an existing name fail, a link included, so no file already in the folder is
        // overwritten and r.created lists nothing but files of this call.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            r.outcome = ZipOutcome::WriteFailed;
            r.reason = e.bare + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        // Recorded before the first write, so that a half-written file is removed too. A name
        // whose open failed is not listed, and the file already there is left alone.
        r.created << e.bare;
        bool sinkFailed = false;
        auto sink = [&](const char* data, qint64 n) {
            // write may take less than it is given: of 65536 bytes with 40000 taken, the next
            // round offers the other 25536. A signal's interruption is simply retried.
            while (n > 0) {
                const ssize_t w = ::write(fd, data, static_cast<size_t>(n));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    // A write of 0 bytes sets no errno, so EIO stands in for the reason.
                    fail = QString::fromLocal8Bit(std::strerror(w == 0 ? EIO : errno));
                    return false;
                }
                data += w;
                n -= w;
            }
            return true;
        };
        QString reason;
        bool good = ReadEntry(za.get(), e, budget, sink, reason, sinkFailed);
        // The bytes start for the disk now; the flush that waits for them comes once all
        // files are written, so the writes overlap.
        if (good) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        // The descriptor is closed in either case, but a close error counts only if the entry was
        // good so far, so that the first reason is kept. Some file systems report a failed write
        // only here.
        if (::close(fd) != 0 && good) {
            good = false;
            sinkFailed = true;
            fail = QString::fromLocal8Bit(std::strerror(errno));
        }
        if (!good) {
            r.outcome = sinkFailed ? ZipOutcome::WriteFailed : ZipOutcome::Damaged;
            r.reason = sinkFailed ? e.bare + QStringLiteral(": ") + fail : reason;
            break;
        }
    }
    // Each file flushed once, then its folder. The flushes run side by side, so that the
    // file system commits them together rather than one after the other.
    if (r.ok()) {
        const QString failed = SyncFiles(base, r.created);
        if (!failed.isEmpty()) {
            r.outcome = ZipOutcome::WriteFailed;
            r.reason = failed;
        }
    }
    if (!r.ok()) {
        // Every created file goes, the whole ones too, so a failed package leaves no part of
        // itself behind.
        for (const QString& name : r.created) ::unlink((base + QFile::encodeName(name)).constData());
        r.created.clear();
    }
    // Runs after success and after the removal alike, since both change the folder's entries.
    SyncFolder(folder);
    return r;
}

} // namespace

// Builds the archive in two stages: the loop below only registers sources and names, and zip_close
// then reads, deflates and writes them. Until that call a failure needs no more than zip_discard,
// as nothing has been written under archivePath.
ZipStatus ZipFiles(const QString& archivePath, const QList<ZipInput>& files, int level) {
    if (files.isEmpty()) return ZipStatus{kZipNothingToDo, QStringLiteral("Nenhum arquivo a compactar")};
    // A level out of range is replaced by the default and not reported.
    if (level < 1 || level > 9) level = kZipDefaultLevel;

    // Names first, so that a bad list leaves no archive behind.
    QStringList names;
    // Names are compared exactly here, letter case included, unlike the folded key in ReadEntries.
    QSet<QString> seen;
    for (const ZipInput& in : files) {
        const QString name = in.entryName.isEmpty() ? QFileInfo(in.path).fileName() : in.entryName;
        if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == "." || name == "..")
            return Failure(ZIP_ER_INVAL, QStringLiteral("Nome inválido no arquivo compactado: ") + name);
        if (seen.contains(name)) return Failure(ZIP_ER_EXISTS, QStringLiteral("Nome repetido no arquivo compactado: ") + name);
        seen.insert(name);
        names << name;
        // Tested now because libzip would report an unreadable file only in zip_close, after work
        // on the other files.
        const QFileInfo info(in.path);
        if (!info.isFile() || !info.isReadable())
            return Failure(ZIP_ER_OPEN, QStringLiteral("Arquivo não pode ser lido: ") + in.path);
    }

    int openError = 0;
    const QByteArray archive = QFile::encodeName(archivePath);
    // ZIP_EXCL refuses an existing archive, which would otherwise be opened and added to.
    zip_t* za = zip_open(archive.constData(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (!za) return Failure(openError, archivePath + ": " + LibzipText(openError));

    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray path = QFile::encodeName(files[i].path);
        // The file is read in pieces when the archive is written (zip_close), not now.
        zip_source_t* source = zip_source_file(za, path.constData(), 0, -1);
        if (!source) {
            ZipStatus s = FromArchive(za, files[i].path);
            zip_discard(za);
            return s;
        }
        const QByteArray name = names[i].toUtf8();
        const zip_int64_t index = zip_file_add(za, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it is
            // still ours to free. Once added, it is released with the archive.
            zip_source_free(source);
            ZipStatus s = FromArchive(za, names[i]);
            zip_discard(za);
            return s;
        }
        if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level)) < 0) {
            ZipStatus s = FromArchive(za, names[i]);
            zip_discard(za);
            return s;
        }
    }
    if (zip_close(za) < 0) {
        ZipStatus s = FromArchive(za, archivePath);
        // A failed zip_close leaves the handle open, so it still has to be discarded, after its
        // error text has been taken.
        zip_discard(za);
        QFile::remove(archivePath);
        return s;
    }
    return {};
}

ZipStatus ZipFiles(const QString& archivePath, const QStringList& files, int level) {
    QList<ZipInput> inputs;
    // The empty entry name makes the other overload store the file under its own name: "/a/x.txt"
    // becomes "x.txt".
    for (const QString& f : files) inputs.append(ZipInput{f, {}});
    return ZipFiles(archivePath, inputs, level);
}

ZipStatus TestZip(const QString& archivePath) {
    int openError = 0;
    const QByteArray archive = QFile::encodeName(archivePath);
    // ZIP_CHECKCONS adds libzip's consistency checks of the archive's structure, which the other
    // openings here do without.
    zip_t* za = zip_open(archive.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
    if (!za) return Failure(openError, archivePath + ": " + LibzipText(openError));
    const zip_int64_t count = zip_get_num_entries(za, 0);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        // Reading an entry to its end through libzip checks its CRC: a mismatch is an error
        // of the last read.
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!f) {
            ZipStatus s = FromArchive(za, name);
            zip_discard(za);
            return s;
        }
        zip_int64_t n = 0;
        // The data is thrown away; reading it to the end is what triggers the CRC check.
        while ((n = zip_fread(f, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
        }
        if (n < 0) {
            // Read errors belong to the entry's handle and not to the archive, so the text is
            // taken from f before it is closed.
            zip_error_t* error = zip_file_get_error(f);
            ZipStatus s = Failure(zip_error_code_zip(error), name + ": " + QString::fromLocal8Bit(zip_error_strerror(error)));
            zip_fclose(f);
            zip_discard(za);
            return s;
        }
        // The handle is gone after this call whatever it returns, so the text is made from the
        // returned code.
        const int closeError = zip_fclose(f);
        if (closeError != 0) {
            zip_discard(za);
            return Failure(closeError, name + ": " + LibzipText(closeError));
        }
    }
    zip_discard(za);
    return {};
}

// Lists names as stored, with folder parts and folder entries. An archive without entries gives
// the same empty list as one that cannot be opened.
QStringList ZipEntryNames(const QString& archivePath) {
    QStringList names;
    int openError = 0;
    const QByteArray archive = QFile::encodeName(archivePath);
    zip_t* za = zip_open(archive.constData(), ZIP_RDONLY, &openError);
    if (!za) return names;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) names << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    zip_discard(za);
    return names;
}


// lastIndexOf gives -1 when a separator is absent, so a name without either is returned whole from
// position 0. In "a\b/c.txt" the later separator is at 3 and "c.txt" remains; "docs/" gives an
// empty name.
QString ZipBareName(const QString& entryName) {
    const qsizetype at = std::max(entryName.lastIndexOf('/'), entryName.lastIndexOf('\\'));
    return entryName.mid(at + 1);
}

// Checks names and sizes first, which needs no entry data, and reads the contents only if those
// pass. The inner block closes the archive before TestZip opens it again by path.
ZipResult TestZipForExtraction(const QString& archive, qint64 maxBytes) {
    ZipResult r;
    {
        Archive za(archive);
        if (!za.get()) return Damaged(za.reason());
        QList<Entry> entries;
        r = ReadEntries(za.get(), maxBytes, entries);
        if (!r.ok()) return r;
    }
    // libzip reads no entry past its recorded size, so a whole CRC read bounds the bytes too.
    const ZipStatus crc = TestZip(archive);
    // An archive that opened above can still be damaged here without a CRC error, as TestZip also
    // asks for the consistency checks.
    if (!crc.Ok()) return Damaged(crc.text);
    return r;
}

ZipResult ExtractZipFlat(const QString& archive, const QString& folder, qint64 maxBytes) {
    return Extract(archive, folder, maxBytes);
}

} // namespace platform
