#pragma once
// One clock and one wait routine for the unattended programs (the scheduler above all):
// every time a log line, a file name or a "now" needs comes from Now(), and every pause
// (the 100 ms, 1 s and 30 s waits) goes through Wait(), which keeps the program's events
// running while it waits. Tests fix the clock and shorten the waits.

#include <QDateTime>
#include <functional>

namespace platform {

// The local date and time: the system's, or what the clock set below gives.
QDateTime Now();
// Waits ms milliseconds while pending events are processed (a single-threaded program's
// windows and timers stay responsive), or hands the wait to the handler set below.
void Wait(int ms);

// Replaces the clock (empty: the system's again); returns the one it replaced.
std::function<QDateTime()> SetClock(std::function<QDateTime()> clock);
// Replaces the wait (empty: the real one again); returns the one it replaced.
std::function<void(int ms)> SetWaitHandler(std::function<void(int ms)> wait);

// The test seam of a whole program: MERVAN_TEST_CLOCK=<yyyy-MM-ddTHH:mm:ss> in the
// environment starts the clock at that moment when this is called, and it runs on at the
// system's pace from there. Unset (or unreadable), nothing changes.
inline constexpr const char* kTestClockVariable = "MERVAN_TEST_CLOCK";
void UseTestClockFromEnvironment();

} // namespace platform
