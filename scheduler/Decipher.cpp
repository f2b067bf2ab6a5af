#include "Decipher.h"

#include "AppError.h"
#include "InstallSettings.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SafeFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

using DecriptBufferFn = int32_t (*)(const char*, const char*, int32_t, char*);

// The library, open while the object lives.
class DecipherLibrary {
public:
    DecipherLibrary() {
        const QString path = platform::AppFolder() + '/' + QString::fromLatin1(kDecipherLibrary);
        // A path with a "/" is never looked for on the search path.
        handle_ = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            problem_ = QStringLiteral("biblioteca %1 não encontrada").arg(QString::fromLatin1(kDecipherLibrary));
            return;
        }
        fn_ = reinterpret_cast<DecriptBufferFn>(::dlsym(handle_, "DecriptBuffer"));
        if (!fn_) problem_ = QStringLiteral("função DecriptBuffer ausente em %1").arg(QString::fromLatin1(kDecipherLibrary));
    }
    ~DecipherLibrary() {
        if (handle_) ::dlclose(handle_);
    }
    DecipherLibrary(const DecipherLibrary&) = delete;
    DecipherLibrary& operator=(const DecipherLibrary&) = delete;
    DecriptBufferFn fn() const { return fn_; }
    const QString& problem() const { return problem_; }

private:
    void* handle_ = nullptr;
    DecriptBufferFn fn_ = nullptr;
    QString problem_;
};

void Unavailable(const QString& fileName, const QString& why) {
    WriteProcessLog(QStringLiteral("Decriptografia indisponível (%1). Arquivo : %2").arg(why, fileName));
}

[[noreturn]] void Raise(const QFile& f) {
    throw AppError(75, f.fileName() + QStringLiteral(": ") + f.errorString());
}

} // namespace

bool DecipherReceivedFile(const QString& fileName) {
    const QString key = DecipherKey();
    const QString inboxFile = platform::AppPath(QStringLiteral("INBOX")) + '/' + fileName;
    QFile in(inboxFile);
    if (!in.open(QIODevice::ReadOnly)) Raise(in);
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) Raise(in);
    in.close();
    if (bytes.startsWith("PK")) return true;
    if (key.isEmpty()) {
        Unavailable(fileName, QStringLiteral("DECIPHERKEY não definida"));
        return false;
    }
    if (bytes.size() > INT32_MAX) throw AppError(6, QStringLiteral("Estouro de capacidade"));
    DecipherLibrary library;
    if (!library.fn()) {
        Unavailable(fileName, library.problem());
        return false;
    }
    // The key as the library takes it: an 8-bit text.
    QByteArray keyBytes = key.toLatin1();
    QByteArray out(bytes.size(), ' ');
    library.fn()(bytes.constData(), keyBytes.constData(), static_cast<int32_t>(bytes.size()), out.data());
    keyBytes.fill('\0');
    const QString tempFile = platform::AppPath(QStringLiteral("Temp")) + '/' + fileName;
    QString why;
    if (!platform::WriteFileDurably(tempFile, out, platform::DurableWrite::Replace, 0644, &why))
        throw AppError(75, tempFile + QStringLiteral(": ") + why);
    if (!QFileInfo::exists(tempFile)) return false;
    // One rename puts the copy in place of the received file: at every moment INBOX holds
    // either the enciphered file or the whole deciphered one.
    if (std::rename(QFile::encodeName(tempFile).constData(), QFile::encodeName(inboxFile).constData()) != 0)
        throw AppError(75, inboxFile + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    platform::SyncFolder(QFileInfo(inboxFile).absolutePath());
    return QFileInfo::exists(inboxFile);
}
