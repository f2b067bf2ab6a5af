#pragma once
// What the main program and the scheduler check and prepare at their start: the regional
// short-date format that every date text of the suite relies on, and the work folders
// under the program folder.

#include <QString>
#include <QStringList>

// The refusal of a wrong regional date format, as both programs show it.
QString DateFormatMessage();

// The regional short-date format (at most its first 10 characters), as the last check
// read it; empty before the first.
QString CheckedDateFormat();

// Reads the regional short-date format and keeps it (CheckedDateFormat). Accepted when,
// compared in upper case, it is "DD/MM/YYYY" or "DD/MM/YY": then the format is returned.
// Otherwise the refusal is shown in a message box and the program ends (EndProgram,
// Database.h: exit code 1); the format is returned all the same for a test's handler.
QString CheckDateFormat();
// The check alone, without box or end.
bool DateFormatAccepted(const QString& format);

// Which program's work folders.
enum class WorkFoldersOf { MainProgram, Scheduler };

// The work folders of a program, as the names to create under the program folder: the
// ones both programs share, then the main program's RECAPO and EXE, or the scheduler's
// RECAPOLICES and ERROENVIO.
QStringList WorkFolderNames(WorkFoldersOf program);

// Creates under the program folder every work folder of the program that is missing (a
// folder there in another letter case counts as present). False when one could not be
// made; the others are made all the same.
bool CreateWorkFolders(WorkFoldersOf program);
