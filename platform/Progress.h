#pragma once
// What a long run reports while it goes: a status text and the step it has reached of its
// total. A one-shot program's run (a converter, the ERP bridge) and the scheduler's long
// steps take a Progress and know nothing of windows: the progress window implements it,
// the headless path and the tests implement it their own way.

#include <QString>

namespace platform {

class Progress {
public:
    virtual ~Progress() = default;
    // The status line: the phase of the run, or the party being written.
    virtual void Status(const QString& text) = 0;
    // `done` of `total` steps (total 0: not known yet). Called often: an implementation
    // that draws keeps its own pace (at most a few times a second).
    virtual void Step(long long done, long long total) = 0;
};

// Reports nothing: for runs without a window.
class NoProgress final : public Progress {
public:
    void Status(const QString&) override {}
    void Step(long long, long long) override {}
};

} // namespace platform
