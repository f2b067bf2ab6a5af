// Loads WebFetch2 as the scheduler does, makes one text-mode fetch and prints how far the
// process's peak resident memory rose during it, for a test to check against the answer's
// size. A process of its own, so that nothing else of a test run counts in the peak.
//   usage: webfetch_peakprobe <library> <url>
//   prints: <length> <peak rise in KiB>
#include "WebFetch2.h"

#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>

namespace {

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) return 3;
    auto fetch = reinterpret_cast<WebFetchBufferProc>(dlsym(library, "WebFetchBuffer"));
    if (!fetch) return 4;
    const long before = PeakKiB();
    const int32_t length = fetch(argv[2], 0, 0, 0);
    std::printf("%d %ld\n", length, PeakKiB() - before);
    return 0;
}
