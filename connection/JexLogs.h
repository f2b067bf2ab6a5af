#pragma once
// The connection program's own logs in its program folder: the network log jexnet.log
// (dated lines with a three-digit code, moved into INBOX as JexNet_log.<n> at 102400
// bytes), the status file JexStatus.log and the debug log Jex3Conn-debug.log, whose age
// tells the scheduler whether bytes are still moving. No secret enters any of them.

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <mutex>

namespace jex {

inline constexpr qint64 kNetLogLimit = 102400;

class NetLog {
public:
    // `inbox` receives the full log files.
    NetLog(QString programFolder, QString inbox);
    QString Path() const;
    // Appends "dd/mm/yy hh:mm:ss <text>" (the text made fit for a line file).
    void Write(const QString& text);
    // Every line written is also handed to the observer (the window's list).
    void SetObserver(std::function<void(const QString&)> observer);

private:
    void RotateIfFull();
    QString folder_, inbox_;
    std::function<void(const QString&)> observer_;
    std::mutex mutex_;
};

// "202" and eight blanks: the form of the error lines that the scheduler reads.
QString ErrorLine(const QString& text);

struct SessionCounts {
    QString status = QStringLiteral("000");
    int toReceive = 0, toSend = 0, received = 0, sent = 0;
};
// Writes JexStatus.log durably (hidden temporary file, flush, rename).
bool WriteStatusFile(const QString& programFolder, const SessionCounts& counts);
QString StatusFilePath(const QString& programFolder);
QString DebugLogPath(const QString& programFolder);

// Touches the debug log while bytes move: a line at most once a second, and only when
// bytes moved since the last one.
class DebugPulse {
public:
    explicit DebugPulse(QString programFolder);
    void Moved(qint64 totalBytes);

private:
    QString path_;
    qint64 last_ = -1;
    QElapsedTimer since_;
    std::mutex mutex_;
};

} // namespace jex
