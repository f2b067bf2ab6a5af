#include "LineLog.h"

#include "Cp1252.h"
#include "Paths.h"
#include "SafeFiles.h"

#include <QFile>
#include <QThread>

namespace platform {

namespace {
bool WriteOnce(const QString& path, const QByteArray& bytes, bool durable, QString* error) {
    QFile f(ResolveAppPath(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *error = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        *error = f.errorString();
        return false;
    }
    if (durable && !SyncFile(f.handle())) {
        *error = QStringLiteral("fsync failed");
        return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        *error = f.errorString();
        return false;
    }
    return true;
}
} // namespace

LineWriteResult AppendLines(const QString& path, const QStringList& lines, int attempts, int pauseMs,
                            const PauseFn& pause, bool durable) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += ToCp1252(line);
        bytes += "\r\n";
    }
    LineWriteResult r;
    for (int i = 0; i < std::max(1, attempts); ++i) {
        if (i > 0 && pauseMs > 0) {
            if (pause) pause(pauseMs);
            else QThread::msleep(pauseMs);
        }
        if (WriteOnce(path, bytes, durable, &r.error)) return {};
    }
    r.ok = false;
    return r;
}

LineWriteResult AppendLine(const QString& path, const QString& text, int attempts, int pauseMs,
                           const PauseFn& pause, bool durable) {
    return AppendLines(path, QStringList{text}, attempts, pauseMs, pause, durable);
}

QString LogStamp(const QString& body, const QTime& time) {
    return '[' + time.toString(QStringLiteral("HH:mm:ss")) + "] - " + body;
}

QString DatedLogStamp(const QString& body, const QDateTime& when) {
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + " - " + body;
}

QString OneLine(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    return out;
}

} // namespace platform
