#include "FaultPoint.h"

#include "CrashPoint.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cstdlib>
#include <cstring>

namespace cnv {

namespace {
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}

void PauseAt(const char* point) {
    static const char* at = std::getenv("MERVAN_TEST_PAUSE_AT");
    static const char* file = std::getenv("MERVAN_TEST_PAUSE_FILE");
    if (!at || !file || std::strcmp(at, point) != 0) return;
    const QString release = QString::fromLocal8Bit(file);
    QFile reached(release + ".reached");
    if (reached.open(QIODevice::WriteOnly)) reached.close();
    const QDeadlineTimer limit(60000);
    while (!QFile::exists(release) && !limit.hasExpired()) QThread::msleep(5);
}
} // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

int FaultPoint(const char* point) {
    platform::CrashPoint(point);
    PauseAt(point);
    if (Hook()) return Hook()(QString::fromLatin1(point));
    return 0;
}

} // namespace cnv
