#pragma once
// The document converter's start-up: reads the command line, sets up the run state and
// the output folder, shows the progress window, runs GeraZiba once and ends. The exit
// code carries no result: the callers read ok_exp.txt and err_exp.txt.

#include "InterchangeFile.h"

#include <QStringList>

namespace cnvdoc {

// Field 4: when not empty it becomes OutputFolder, created with every missing level.
void SetOutputFolder(const QString& folder);

// `argumentBytes`: the arguments as the process received them, when known (see
// cnv::ConverterApplication::ArgumentBytes).
int Main(const QStringList& argumentsAfterProgram, const DocumentLayout& layout,
         const QByteArray& argumentBytes = QByteArray());

} // namespace cnvdoc
