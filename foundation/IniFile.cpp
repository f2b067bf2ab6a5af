#include "IniFile.h"

#include "AppError.h"
#include "Cp1252.h"
#include "MsgBox.h"
#include "Paths.h"
#include "SettingsFile.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

// File operations with the system's error number and text, which the messages show.
AppError SystemError() {
    const int number = errno;
    return AppError(number, QString::fromLocal8Bit(std::strerror(number)));
}

// The whole file, or nothing when it does not exist.
std::optional<QByteArray> ReadIfPresent(const QString& path) {
    platform::FileResult failure;
    std::optional<QByteArray> bytes = platform::ReadSettingsFile(path, &failure);
    if (!failure.ok) throw AppError(failure.number, failure.text);
    return bytes;
}

void RemoveIfPresent(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) throw SystemError();
}

QStringList LinesOf(const QByteArray& bytes) { return platform::SplitLines(platform::DecodeSettingsText(bytes)); }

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
    try {
        const platform::FileResult written = platform::UpdateSettingsFile(
            platform::AppPath("mervan.ini"), [&](const std::optional<QByteArray>& current) {
                // The temporary file of earlier writers, when one was left behind.
                RemoveIfPresent(platform::AppPath("mervan.tmp"));
                QStringList lines;
                if (current) {
                    for (const QString& raw : LinesOf(*current)) {
                        const IniLine line = ParseIniLine(raw);
                        if (line.kind == IniLine::NoSeparator) throw AppError::InvalidArgument();
                        if (line.kind == IniLine::Entry && line.key != key) lines << line.text;
                    }
                }
                lines << key + " = " + value;
                return platform::ToCp1252(lines.join("\r\n") + "\r\n");
            });
        if (!written.ok) throw AppError(written.number, written.text);
        return true;
    } catch (const AppError& error) {
        ShowError("Erro na gravação do mervan.ini. Erro: ", error);
        return false;
    }
}
