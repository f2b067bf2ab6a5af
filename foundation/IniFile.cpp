#include "IniFile.h"

#include "AppError.h"
#include "Cp1252.h"
#include "MsgBox.h"
#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// File operations with the system's error number and text, which the messages show.
AppError SystemError() {
    const int number = errno;
    return AppError(number, QString::fromLocal8Bit(std::strerror(number)));
}

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

// The whole file, or nothing when it does not exist.
std::optional<QByteArray> ReadIfPresent(const QString& path) {
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw SystemError();
    }
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const AppError error = SystemError();
            ::close(fd);
            throw error;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

void RemoveIfPresent(const QString& path) {
    if (::unlink(NativePath(path).constData()) != 0 && errno != ENOENT) throw SystemError();
}

// Creates the file (it must not exist yet), readable and writable by its owner only, and
// writes the bytes through to the disk.
void WriteNewFile(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(NativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw SystemError();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const AppError error = SystemError();
            ::close(fd);
            throw error;
        }
        done += n;
    }
    if (::fsync(fd) != 0) {
        const AppError error = SystemError();
        ::close(fd);
        throw error;
    }
    if (::close(fd) != 0) throw SystemError();
}

// Replaces to by from in one step.
void RenameOver(const QString& from, const QString& to) {
    if (std::rename(NativePath(from).constData(), NativePath(to).constData()) != 0) throw SystemError();
}

// Makes a rename in the folder durable; a folder that cannot be synced changes nothing.
void SyncFolder(const QString& folder) {
    const int fd = ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QStringList LinesOf(const QByteArray& bytes) { return platform::SplitLines(platform::FromCp1252(bytes)); }

void ShowError(const char* phrase, const AppError& error) {
    platform::MsgBox(QString::fromUtf8(phrase) + error.Detail(),
                     platform::MsgButtons::OK);
}

} // namespace

IniLine ParseIniLine(const QString& line) {
    IniLine l;
    l.text = line.trimmed();
    if (l.text.isEmpty()) return l;
    const qsizetype eq = l.text.indexOf('=');
    if (eq < 0) {
        l.kind = IniLine::NoSeparator;
        return l;
    }
    l.kind = IniLine::Entry;
    l.key = l.text.left(eq).trimmed().toUpper();
    l.value = l.text.mid(eq + 1).trimmed();
    return l;
}

QString ReadIniValue(const QString& key) {
    try {
        const std::optional<QByteArray> bytes = ReadIfPresent(platform::AppPath("mervan.ini"));
        if (!bytes) return {};
        for (const QString& raw : LinesOf(*bytes)) {
            const IniLine line = ParseIniLine(raw);
            if (line.kind == IniLine::NoSeparator) throw AppError::InvalidArgument();
            if (line.kind == IniLine::Entry && line.key == key) return line.value;
        }
    } catch (const AppError& error) {
        ShowError("Erro na leitura do mervan.ini. Erro: ", error);
    }
    return {};
}

bool WriteIniValue(const QString& key, const QString& value) {
    const QString iniPath = platform::AppPath("mervan.ini");
    const QString tmpPath = platform::AppPath("mervan.tmp");
    bool tmpCreated = false;
    try {
        RemoveIfPresent(tmpPath);
        QStringList lines;
        if (const std::optional<QByteArray> bytes = ReadIfPresent(iniPath)) {
            for (const QString& raw : LinesOf(*bytes)) {
                const IniLine line = ParseIniLine(raw);
                if (line.kind == IniLine::NoSeparator) throw AppError::InvalidArgument();
                if (line.kind == IniLine::Entry && line.key != key) lines << line.text;
            }
        }
        lines << key + " = " + value;
        tmpCreated = true;
        WriteNewFile(tmpPath, platform::ToCp1252(lines.join("\r\n") + "\r\n"));
        RenameOver(tmpPath, iniPath);
        SyncFolder(QFileInfo(iniPath).absolutePath());
        return true;
    } catch (const AppError& error) {
        if (tmpCreated) ::unlink(NativePath(tmpPath).constData());
        ShowError("Erro na gravação do mervan.ini. Erro: ", error);
        return false;
    }
}
