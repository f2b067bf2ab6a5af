#pragma once
// Small routines of the scheduler: the error files of a received file that could not be
// moved, the start and stop routines of the monitor window and a zero-filling text
// routine of the endorsement import.

#include <QString>

// Appends to <program folder>/erro.txt "0" + the name and the new name, each filled with
// blanks to 30 characters (never cut), and a line of three blanks; and to
// <program folder>/DADOS/rel_in.err the current report line (CurrentReportLine). Both in
// Windows-1252 with CR LF. Raises AppError when a file cannot be written.
void AppendErrorFiles(const QString& fileName, const QString& newName);

// The value followed by the fill repeated (width - length) times; unchanged when as long
// as the width or longer.
QString PadWith(const QString& value, int width, const QString& fill);

// Forgets the last published next run, so that the next publication writes the column.
void ResetNextRunState();

// Empties pa_ex_sched (the computer the scheduler runs on); any error is ignored.
void ClearSchedulerComputer();

// Deletes the control files REFRESHR.DO, PHORARIO.CFG, SCSTATUS.CFG and ANTTRAVA.CFG of the
// program folder, waiting 100 ms after each deletion; a file that will not go is given up
// after 50 tries. Errors are ignored.
void RemoveControlFiles();

// The trimmed value with zeros put in front, its last n characters ("7" -> "007").
QString ZeroFill(const QString& value, int n);
