#pragma once
// Paths of the suite. The design writes Windows paths with "\"; the code uses "/". File
// and folder names are looked up without regard to letter case, because the suite writes
// one folder in several letter cases (TEMP, Temp; RecAv, RECAV).

#include <QString>

namespace platform {

// The program folder: the folder of the running program, or MERVAN_HOME when that is set.
// No trailing "/". Every work folder, configuration and log file is found from it.
QString AppFolder();

// Every "\" turned into "/" (a drive letter, if any, is kept as it is).
QString FromWindowsPath(const QString& path);
// Every "/" turned into "\", for texts the design stores or shows in Windows form.
QString ToWindowsPath(const QString& path);

// The existing path under base whose components match relative without regard to case
// ("\" or "/" separators). When a component has no match, the rest is joined as given,
// so the result names the place a new file or folder would be created. base itself is
// taken as it is.
QString FindPathNoCase(const QString& base, const QString& relative);

// A path under the program folder, looked up without regard to case:
// AppPath("log/LOG_SC_01_02.PRN").
QString AppPath(const QString& relative);

// A path as the suite's file routines take it ("\" or "/" separators): an absolute one
// as it stands, a relative one under the program folder, looked up without regard to case
// (AppPath). The current folder never counts: a service runs in "/".
QString ResolveAppPath(const QString& path);

// A path written the design's way, "<folder>.\<name>" above all: "\" is "/", a
// component that ends in "." is read without its final dots (so "saida.\a.txt" is a.txt
// inside saida, whether or not the folder text ended with "\"), "." components are
// dropped; a relative path is under the program folder; names are found without regard to
// letter case (FindPathNoCase), absolute paths too.
QString ResolveDottedPath(const QString& path);

// A relative path read from a file that others wrote (an archive, a report line), under the
// program folder as AppPath finds it, only when it stays inside: empty when the path is
// absolute (a leading "/" or "\", or a drive), holds a ".." component, or leads through a
// link to a place outside the program folder.
QString AppPathInside(const QString& relative);

// A name that can only name a file inside the folder it is joined to: not empty, "." or
// "..", without "/", "\" or a control character (C0, DEL, C1).
bool IsPlainFileName(const QString& name);

// Creates the folder (and its parents) when missing; true when it exists afterwards.
bool EnsureFolder(const QString& path);

} // namespace platform
