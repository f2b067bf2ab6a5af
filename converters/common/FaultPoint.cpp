#include "FaultPoint.h"

#include "CrashPoint.h"

namespace cnv {

namespace {
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}
} // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

int FaultPoint(const char* point) {
    platform::CrashPoint(point);
    if (Hook()) return Hook()(QString::fromLatin1(point));
    return 0;
}

} // namespace cnv
