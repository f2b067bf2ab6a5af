#pragma once
// What a long run (a converter's export, a scheduler step) tells whoever watches it: a
// status text and how far it is. A window shows them (and lets itself repaint), the
// scheduler logs or ignores them, a test records them. The run never depends on who
// listens.

#include <QString>

namespace platform {

class RunProgress {
public:
    virtual ~RunProgress() = default;
    // The run's status line ("Selecionando dados. Aguarde...", an insured party's name).
    virtual void Status(const QString& text) = 0;
    // `done` of `total` items are through (total 0: not known yet).
    virtual void Step(qint64 done, qint64 total) = 0;
};

// Listens to nothing: for runs that nobody watches.
class NoProgress : public RunProgress {
public:
    void Status(const QString&) override {}
    void Step(qint64, qint64) override {}
};

} // namespace platform
