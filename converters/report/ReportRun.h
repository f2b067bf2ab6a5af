#pragma once
// GeraRelat, the report converter's run, apart from its window: it selects the
// endorsements of the command line, writes the report client by client into TEMP
// ("Relat_<yyyyMMdd_HHmmss>.tmp"), delivers it (a silent run moves it into the output
// folder as ".csv"; any other run copies it where the save dialog says) and reports its
// progress in ok_exp.txt. It changes nothing in the database. A failure writes err_exp.txt
// and ends the run through cnv::ExportEnded; the report written so far stays in TEMP.

#include "CommandLine.h"
#include "FileDialog.h"
#include "Progress.h"
#include "ReportBuild.h"

namespace cnvrpt {

void GeraRelat(const cnv::ConverterCommandLine& args, Build build, platform::Progress& progress);

// The texts of the save dialog of an interactive run.
platform::SaveFileRequest SaveDialogRequest();

} // namespace cnvrpt
