#include "FaultPoint.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace cnv {

namespace {
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}
const char* KillAt() {
    static const char* at = std::getenv("MERVAN_FAULT_KILL_AT");
    return at;
}
} // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

int FaultPoint(const char* point) {
    if (const char* at = KillAt(); at && std::strcmp(at, point) == 0) std::raise(SIGKILL);
    if (Hook()) return Hook()(QString::fromLatin1(point));
    return 0;
}

} // namespace cnv
