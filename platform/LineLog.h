#pragma once
// The one routine that appends a line to a text log: it opens the file, appends the line
// in Windows-1252 with CR LF, flushes and closes, so that a line is on disk as soon as the
// call returns and a second program can append to the same file between two lines. Each
// log of the suite only names its file and the form of its lines (see LogStamp).

#include <QDateTime>
#include <QString>
#include <functional>

namespace platform {

struct LineWriteResult {
    bool ok = true;
    QString error; // the system's text when the line could not be written
};

// Appends text + CR LF to the file (created when missing; its folder is not created); a
// relative path is under the program folder (ResolveAppPath).
// A failing open or write is tried again up to `attempts` times in all, `pauseMs` apart;
// the writer never waits longer than attempts * pauseMs. A text holding CR or LF is written
// as it is: callers that take outside text into a line clean it with OneLine first.
// pause, when given, does the waiting between attempts (a program that keeps its events
// running while it waits passes its wait routine); otherwise the thread sleeps. With
// `durable` the lines are also flushed to the disk before the call returns (a report whose
// line must survive a crash of the machine).
using PauseFn = std::function<void(int ms)>;
LineWriteResult AppendLine(const QString& path, const QString& text, int attempts = 1, int pauseMs = 0,
                           const PauseFn& pause = {}, bool durable = false);

// Several lines in one open, each ended by CR LF.
LineWriteResult AppendLines(const QString& path, const QStringList& lines, int attempts = 1, int pauseMs = 0,
                            const PauseFn& pause = {}, bool durable = false);

// "[hh:mm:ss] - " + body: the line form of the converters' daily logs.
QString LogStamp(const QString& body, const QTime& time = QTime::currentTime());
// "dd/MM/yyyy hh:mm:ss - " + body: the line form of the ERP bridge's daily log.
QString DatedLogStamp(const QString& body, const QDateTime& when = QDateTime::currentDateTime());

// The text with every CR, LF and TAB (and any other control character) turned into a
// space, so that outside text never forges a line or a field of a log.
QString OneLine(const QString& text);

} // namespace platform
