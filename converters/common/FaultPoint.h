#pragma once
// Named points of a converter run at which the tests stop the process or act on it (a
// kill -9 at a chosen moment, a session terminated from outside, a write that finds the
// disk full), so that what a crash or a lost connection leaves behind can be reproduced.
// In a normal run nothing is installed and a point costs one check.

#include <QString>
#include <functional>

namespace cnv {

// Called at every point with its name; a non-zero result is an errno that the operation
// of that point then fails with (only the points that do an operation of their own use
// it: "write").
using FaultHook = std::function<int(const QString& point)>;
void SetFaultHook(FaultHook hook);

// The point is a crash point (platform/CrashPoint.h: the process dies there when
// MERVAN_TEST_CRASH_AT names it, for runs started as child processes). At the point that
// MERVAN_TEST_PAUSE_AT names the process creates the file MERVAN_TEST_PAUSE_FILE +
// ".reached" and waits until the file MERVAN_TEST_PAUSE_FILE exists (a minute at most), so
// that a test can run another program in between. Otherwise the hook, when one is
// installed, is called. Returns the hook's errno, else 0.
int FaultPoint(const char* point);

} // namespace cnv
