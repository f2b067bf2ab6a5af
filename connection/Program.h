#pragma once
// The connection program's start, apart from its window: one instance per program folder
// (the "Jex3" title lock), the old status and debug logs removed, the command line (client
// id, mailbox id), the dial-up client file's terminal and jex3.ini checked.

#include "Session.h"
#include "WindowTitles.h"

#include <memory>

namespace jex {

inline const QString kWindowTitle = QStringLiteral("Jex3");

struct StartUp {
    enum class Kind { Run, Refused, SecondInstance } kind = Kind::Refused;
    std::unique_ptr<platform::TitleLock> lock;  // held for the whole run
    SessionInput input;
    SessionCounts counts;                       // the status file's values when refused
    int closeDelayS = 4;
};

// `arguments` without the program's name. Every refusal is logged (code 102).
StartUp PrepareRun(const QStringList& arguments, const QString& programFolder, const QString& currentFolder, NetLog& log);

} // namespace jex
