/*
 * Supplies the current time and pauses through two replaceable functions kept in function-local
 * statics, which Now() and Wait() check on each call, so a replacement counts from the next call
 * and an empty one means the system's behaviour.
 */
#include "Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

namespace platform {

namespace {
std::function<QDateTime()>& ClockFn() {
    static std::function<QDateTime()> f;
    return f;
}
std::function<void(int)>& WaitFn() {
    static std::function<void(int)> f;
    return f;
}
} // namespace

QDateTime Now() { return ClockFn() ? ClockFn()() : QDateTime::currentDateTime(); }

void Wait(int ms) {
    if (WaitFn()) {
        WaitFn()(ms);
        return;
    }
    // A negative wait becomes 0, because a QDeadlineTimer given -1 never expires.
    QDeadlineTimer deadline(std::max(0, ms));
    // The body runs before the test, so even Wait(0) processes pending events once when there is
    // an application object.
    do {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 left = deadline.remainingTime();
        if (left > 0) QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
    } while (!deadline.hasExpired());
}

std::function<QDateTime()> SetClock(std::function<QDateTime()> clock) {
    auto previous = std::move(ClockFn());
    ClockFn() = std::move(clock);
    return previous;
}

std::function<void(int)> SetWaitHandler(std::function<void(int)> wait) {
    auto previous = std::move(WaitFn());
    WaitFn() = std::move(wait);
    return previous;
}

void UseTestClockFromEnvironment() {
    const QDateTime start = QDateTime::fromString(qEnvironmentVariable(kTestClockVariable), Qt::ISODate);
    if (!start.isValid()) return;
    QElapsedTimer since;
    since.start();
    // The closure holds its own copy of the started timer, so it keeps counting after this
    // function returns.
    SetClock([start, since] { return start.addMSecs(since.elapsed()); });
}

} // namespace platform
