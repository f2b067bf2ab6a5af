#include "CrashPoint.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {

void CrashPoint(const char* point) {
    static const char* at = std::getenv(kCrashAtVariable);
    if (!at || std::strcmp(at, point) != 0) return;
    const char head[] = "MERVAN_TEST_CRASH_AT ";
    // Unbuffered writes: nothing of the process's own buffers survives the kill.
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, head, sizeof head - 1);
    n = ::write(STDERR_FILENO, point, std::strlen(point));
    n = ::write(STDERR_FILENO, "\n", 1);
    std::raise(SIGKILL);
}

} // namespace platform
