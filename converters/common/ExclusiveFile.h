#pragma once
// A file that one run writes and no other run can take: created exclusively (an existing
// file of the name is never opened or emptied), locked while it is open (so that a
// clean-up in another process knows a live run holds it), written through a buffer, made
// durable (flushed to the disk) before its run commits, and given its final name without
// ever replacing a file that exists. Failures raise AppError with the system's own cause
// ("No space left on device"), in the suite's "<number>-<text>" form.

#include <QByteArray>
#include <QString>
#include <functional>

namespace cnv {

class ExclusiveFile {
public:
    ExclusiveFile() = default;
    ~ExclusiveFile();  // closes (the file stays)
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Creates the file; raises AppError 58 when it exists already, 75 on another failure.
    void Create(const QString& path);
    bool IsOpen() const { return fd_ >= 0; }
    const QString& Path() const { return path_; }
    void Write(const QByteArray& bytes);
    // The buffer written and the file flushed to the disk (fsync).
    void Sync();
    // Closes the file (the lock goes with it). Written data that could not be flushed
    // raises AppError.
    void Close();
    // Closes without raising and deletes the file.
    void Discard();

private:
    void Flush();
    int fd_ = -1;
    QString path_;
    QByteArray buffer_;
};

// The system's text of an errno, the same in every locale ("No space left on device").
QString SystemErrorText(int error);
// The AppError of a failed write: 61 "Disco cheio" for a full disk or quota, else 57
// "Erro de E/S do dispositivo", each followed by the system's text and the file.
[[noreturn]] void RaiseWriteError(int error, const QString& path);

// Renames `from` to the first of candidate(0), candidate(1), ... that no file holds, never
// replacing one (two runs may finish at once), and flushes the folder; returns the name
// taken. Raises AppError 58 on failure.
QString RenameToFreeName(const QString& from, const std::function<QString(int)>& candidate);

// True when a live process holds the file open under its lock (see ExclusiveFile).
bool HeldByLiveRun(const QString& path);

// Flushes a folder's entries (a rename or a new file in it) to the disk; best effort.
void SyncFolder(const QString& folder);

} // namespace cnv
