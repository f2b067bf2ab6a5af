#pragma once
// The document converter's run (GeraZiba), apart from its window: it claims and selects
// the endorsements, writes one interchange file per pass, marks the documents exported,
// deletes the converter's old temporary files and logs its progress in the daily export
// log. It tells a platform::Progress how far it is (the window shows it; tests record
// it) and needs no window.
//
// The file and the marks agree whatever stops the run: a pass's file is complete and on
// the disk under its temporary name before the one transaction that marks its documents
// commits, and takes its final name only after that commit; the pass's journal
// (ClaimJournal) lets this run, or the next one, settle a pass that stopped on the way.

#include "CommandLine.h"
#include "InterchangeFile.h"
#include "Progress.h"

namespace cnvdoc {

// Runs the export of the command line. Returns normally when the run is over; a failed
// run has written err_exp.txt and ends by throwing cnv::ExportEnded.
void GeraZiba(const cnv::ConverterCommandLine& args, const DocumentLayout& layout, platform::Progress& progress);

// The marks of the automatic run go to the database this many documents to a statement.
inline constexpr int kMarkBatchSize = 1000;

} // namespace cnvdoc
