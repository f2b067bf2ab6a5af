/*
 * Writes the bridge's two logs under the program's folder and reads the date out of date-and-time
 * texts. A conversion log fixes its file in Start, and Write appends to that file; LogError needs
 * no object and picks its file by computer, day and tag on each call. Both turn a message into one
 * line first.
 */
#include "BridgeLog.h"

#include "Clock.h"
#include "LineLog.h"
#include "Paths.h"
#include "Regional.h"

#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>
#include <cstdio>

namespace bridge {

ConversionLog::ConversionLog(Clock clock) : clock_(std::move(clock)) {}

QDateTime ConversionLog::Now() const { return clock_ ? clock_() : platform::Now(); }

QString ConversionLog::PathFor(const QDate& day) {
    return platform::AppPath("LOG/LogConvMervanERP_" + day.toString(QStringLiteral("ddMMyyyy")) + ".log");
}

bool ConversionLog::Start(QString* error) {
    // The path is set once, so a run that passes midnight stays in the file of the day it began.
    // For 29/12/2026 that is LogConvMervanERP_29122026.log.
    path_ = PathFor(Now().date());
    const platform::LineWriteResult r = platform::AppendLines(
        path_, {QString(), QString(87, '='), platform::DatedLogStamp(QStringLiteral("INÍCIO DE EXPORTAÇÃO"), Now())});
    if (!r.ok && error) *error = r.error;
    return r.ok;
}

void ConversionLog::Write(const QString& text) {
    const QString line = platform::DatedLogStamp(platform::OneLine(text), Now());
    // Before Start, or when the file cannot be written, the line goes to stderr instead of being
    // lost.
    if (path_.isEmpty() || !platform::AppendLine(path_, line).ok)
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

void LogError(const QString& message, const QString& tag) {
    const QDateTime now = platform::Now();
    const QString folder = platform::AppPath("log");
    if (!platform::EnsureFolder(folder)) return;
    const QString name = ComputerName() + '-' + now.toString(QStringLiteral("yyyyMMdd")) + '_' + tag + ".log";
    platform::AppendLine(folder + '/' + name, now.toString(QStringLiteral("HH:mm:ss")) + ' ' + platform::OneLine(message));
}

QString ComputerNameOf(const QString& hostName) {
    // "srv01.empresa.local" becomes "SRV01": the part before the first dot, in capitals, cut to 15
    // characters.
    return hostName.section('.', 0, 0).trimmed().toUpper().left(15);
}

QString ComputerName() {
    const QString name = ComputerNameOf(QSysInfo::machineHostName());
    if (!name.isEmpty()) return name;
    // Not through LogError: its file name needs this very name.
    const QString folder = platform::AppPath("log");
    if (platform::EnsureFolder(folder)) {
        const QDateTime now = platform::Now();
        platform::AppendLine(folder + "/#Error#-" + now.toString(QStringLiteral("yyyyMMdd")) + "_ERRO.log",
                             now.toString(QStringLiteral("HH:mm:ss")) + " ComputerName: o sistema não informou o nome do computador");
    }
    return QStringLiteral("#Error#");
}

QDate DateOfDateTimeText(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\S+)(?: +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return {};
    if (m.hasCaptured(2)) {
        // The time is checked and then dropped: "29/12/2026 25:00" is refused for its hour, while
        // "29/12/2026 9:30" passes on to the date parser as "29/12/2026".
        const QTime t(m.captured(2).toInt(), m.captured(3).toInt(), m.hasCaptured(4) ? m.captured(4).toInt() : 0);
        if (!t.isValid()) return {};
    }
    return platform::ParseRegionalDate(m.captured(1));
}

bool IsDateTimeText(const QString& text) { return DateOfDateTimeText(text).isValid(); }

} // namespace bridge
