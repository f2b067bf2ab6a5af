#pragma once
// The command lines of the export programs, as the export window and the scheduler's
// export operations start them: an argument vector, never a shell text, and a program
// named by its bare file name in the program folder.
//
//  - a converter (P_Cnv-MERVAN-03, P_Cnv_RptNW, ...) takes one argument, its fields
//    joined by TAB;
//  - the ERP bridge (a name holding "KVLSEG") takes two: its nine fields joined by ";",
//    and the document-number width.
// A field holding its separator (or a line break or other control character) would move
// the fields after it: FieldThatShifts finds it, so that the caller refuses the run.
// The scheduler (its FindProgram and export operations) and the export windows
// (desktop/reports/) find and start their programs through these routines.

#include <QString>
#include <QStringList>
#include <optional>

namespace exportcmd {

// Whether the program name is the ERP bridge's ("KVLSEG", letter case ignored).
bool IsBridgeProgram(const QString& name);

// The program file a bare name stands for: a regular executable file of the program folder
// named so, with or without ".exe", letter case ignored. Nothing for a name that is not a
// bare file name (a folder, a drive, "..", a quote or a control character), or no such file.
std::optional<QString> ProgramInFolder(const QString& name);

// The export programs of the program folder: the regular executable files directly in it
// whose names begin with "P_Cnv" (letter case ignored) and either end with ".exe" or hold
// no ".", in the listing's order (by name, letter case ignored).
QStringList ExportPrograms();

// A converter's one argument: the fields joined by TAB.
QStringList ConverterArguments(const QStringList& fields);
// The bridge's two arguments: the nine fields joined by ";", and the width.
QStringList BridgeArguments(const QStringList& fields, const QString& width);

// The 0-based index of the first field holding a character that would move the fields
// after it (TAB or any other control character; for the bridge also ";"); -1 when none.
int FieldThatShifts(const QStringList& fields, bool bridge);

} // namespace exportcmd
