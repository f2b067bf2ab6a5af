/*
 * Writes the network log, the status file and the debug log of the program folder. NetLog::Write
 * cleans and dates a line, moves a full log into the inbox, appends, and then hands the same line
 * to the observer. NetLog and DebugPulse each guard their state with their own mutex, so several
 * threads may share one object.
 */
#include "JexLogs.h"

#include "Cp1252.h"
#include "JexFiles.h"
#include "LineLog.h"
#include "Paths.h"
#include "SafeFiles.h"

#include <QDir>
#include <QFileInfo>

namespace jex {

NetLog::NetLog(QString programFolder, QString inbox) : folder_(std::move(programFolder)), inbox_(std::move(inbox)) {}

QString NetLog::Path() const { return FileNoCase(folder_, QStringLiteral("jexnet.log")); }

void NetLog::SetObserver(std::function<void(const QString&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

// The caller must hold mutex_. The check runs before an append, so a log can pass the limit by its
// last line. A missing log has size 0 and returns at once; if the move fails, the log goes on
// growing and the next Write tries again.
void NetLog::RotateIfFull() {
    const QString path = Path();
    if (QFileInfo(path).size() < kNetLogLimit) return;
    platform::EnsureFolder(inbox_);
    const QStringList present = QDir(inbox_).entryList(QDir::Files | QDir::Hidden);
    auto taken = [&](const QString& name) {
        for (const QString& p : present)
            if (p.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    const QString name = platform::NextFreeName(
        {}, [](int n) { return QStringLiteral("JexNet_log.%1").arg(n); }, taken);
    if (!name.isEmpty()) platform::MoveNoReplace(path, inbox_ + '/' + name);
}

void NetLog::Write(const QString& text) {
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + ' ' + CleanText(text);
    std::function<void(const QString&)> observer;
    {
        std::lock_guard lock(mutex_);
        RotateIfFull();
        platform::AppendLine(Path(), line, 20, 50);
        // The observer is copied under the lock and called after it is released: the mutex is not
        // recursive, so an observer that itself calls Write would otherwise deadlock. A replaced
        // observer may therefore still get one late line.
        observer = observer_;
    }
    if (observer) observer(line);
}

QString ErrorLine(const QString& text) { return QStringLiteral("202        ") + text; }

QString StatusFilePath(const QString& programFolder) { return FileNoCase(programFolder, QStringLiteral("JexStatus.log")); }
QString DebugLogPath(const QString& programFolder) { return FileNoCase(programFolder, QStringLiteral("Jex3Conn-debug.log")); }

bool WriteStatusFile(const QString& programFolder, const SessionCounts& c) {
    const QString text = QStringLiteral("STATUS=%1\r\nPARA_RECEBER=%2\r\nPARA_ENVIAR=%3\r\nRECEBIDOS=%4\r\nENVIADOS=%5\r\n")
                             .arg(c.status)
                             .arg(c.toReceive)
                             .arg(c.toSend)
                             .arg(c.received)
                             .arg(c.sent);
    return platform::WriteFileDurably(StatusFilePath(programFolder), platform::ToCp1252(text),
                                      platform::DurableWrite::Replace, 0644);
}

DebugPulse::DebugPulse(QString programFolder) : path_(DebugLogPath(programFolder)) {}

void DebugPulse::Moved(qint64 totalBytes) {
    std::lock_guard lock(mutex_);
    // last_ starts at -1, so even a first total of 0 writes a line.
    if (totalBytes == last_) return;
    // A call within the second leaves last_ unchanged, so its bytes still count as new: after a
    // line at 0 ms, a total of 2000 is skipped at 400 ms and written if reported again at 1100 ms.
    if (since_.isValid() && since_.elapsed() < 1000) return;
    last_ = totalBytes;
    since_.start();
    platform::AppendLine(path_, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" bytes ") +
                                    QString::number(totalBytes));
}

} // namespace jex
