#pragma once
// Test seam for the programs' crash tests: a named moment of a run at which a test ends the
// process abruptly, to show what the next run makes of what a crashed one left (a process
// crash: the files written so far stay in the page cache and reach the disk).
//
// MERVAN_TEST_CRASH_AT=<point> in the environment: when the run reaches that point it
// writes the line "MERVAN_TEST_CRASH_AT <point>" to its error output and kills itself with
// SIGKILL, so a test can tell that it died there and not elsewhere. Unset, a point costs
// one comparison and does nothing.

namespace platform {

inline constexpr const char* kCrashAtVariable = "MERVAN_TEST_CRASH_AT";

void CrashPoint(const char* point);

} // namespace platform
