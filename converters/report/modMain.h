#pragma once
// The report converter's start-up: reads the command line, sets up the run state, shows
// the progress window, runs GeraRelat once and ends. The exit code carries no result: the
// callers read ok_exp.txt and err_exp.txt.

#include "ReportBuild.h"

#include <QStringList>

namespace cnvrpt {

int Main(const QStringList& argumentsAfterProgram, Build build);

} // namespace cnvrpt
