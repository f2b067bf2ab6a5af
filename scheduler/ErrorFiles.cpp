#include "ErrorFiles.h"

#include "AppError.h"
#include "Clock.h"
#include "Globals.h"
#include "LineLog.h"
#include "Paths.h"
#include "SchedulerState.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kFileAccessError = 75;

void AppendOrRaise(const QString& relative, const QStringList& lines) {
    const auto r = platform::AppendLines(platform::AppPath(relative), lines);
    if (!r.ok) throw AppError(kFileAccessError, r.error);
}
} // namespace

void AppendErrorFiles(const QString& fileName, const QString& newName) {
    AppendOrRaise(QStringLiteral("erro.txt"),
                  {"0" + PadWith(fileName, 30, " ") + PadWith(newName, 30, " "), QStringLiteral("   ")});
    AppendOrRaise(QStringLiteral("DADOS/rel_in.err"), {CurrentReportLine});
}

QString PadWith(const QString& value, int width, const QString& fill) {
    QString out = value;
    for (qsizetype i = value.size(); i < width; ++i) out += fill;
    return out;
}

void ResetNextRunState() { LastPublishedNextRun.clear(); }

void ClearSchedulerComputer() {
    LastSqlText = QStringLiteral("update parametros set pa_ex_sched=''");
    try {
        MainConnection.ExecuteNonQuery(LastSqlText);
    } catch (...) {
    }
    LastSqlText.clear();
}

void RemoveControlFiles() {
    for (const char* name : {"REFRESHR.DO", "PHORARIO.CFG", "SCSTATUS.CFG", "ANTTRAVA.CFG"}) {
        const QString path = platform::AppPath(QString::fromLatin1(name));
        for (int tries = 0; tries < 50 && QFileInfo::exists(path); ++tries) {
            QFile::remove(path);
            platform::Wait(100);
        }
    }
}

QString ZeroFill(const QString& value, int n) {
    if (n <= 0) return {};
    const QString filled = QString(n > 30 ? 30 + n : 30, QLatin1Char('0')) + value.trimmed();
    return filled.right(n);
}
