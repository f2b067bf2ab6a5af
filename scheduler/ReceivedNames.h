#pragma once
// Names that come with received files, checked before any of them reaches a path, and the
// names of the endorsement data files in RecAv, which carry their sender and kind.
//
// A received name (columns 54-65 of a report line) counts only as a plain name: not
// empty, "." or "..", without "/", "\" or a control character. A sender (columns 1-8)
// counts only as 1 to 8 ASCII letters or digits; anything else is taken as no sender, so
// no text of a sender reaches a file name.
//
// RecAv name of a data file from TEMP: base + "_" + sender + "_" + kind + extension,
// where the base is the name's text before its last dot (empty without a dot), the
// extension its text from its first dot (none without a dot) and the kind "W" or "L"
// (avc.a.txt from 12345678, kind L: avc.a_12345678_L.a.txt; avcdata: _12345678_L). The
// reader takes sender and kind back from the "_<sender>_<kind>" piece counted from the
// right, checking that the name is what the builder makes of some name, so names holding
// "_" or several dots, and the numbered names of the RecAv move, read back whole.

#include "Paths.h"

#include <QString>
#include <QStringList>

using platform::IsPlainFileName;
bool IsValidSender(const QString& sender);

// The sender as the received-file handling uses it: the trimmed text when it is a valid
// sender, otherwise empty with a processing-log line naming the line's file.
QString CheckedSender(const QString& raw, const QString& fileName);

// "W" when characters 17 and 18 of the subject are "AO", otherwise "L".
QString RecAvKind(const QString& subject);
// The RecAv name of a data file (an invalid sender counts as empty).
QString BuildRecAvName(const QString& name, const QString& sender, const QString& kind);

struct RecAvNameParts {
    bool ok = false;
    QString sender;  // as written into the name (may be empty)
    QString kind;    // "W" or "L"
};
RecAvNameParts ReadRecAvName(const QString& recAvName);

// Moves every file of TEMP that matches the pattern into RecAv under its RecAv name,
// through the numbered rename (a taken name gets the next free number; nothing is
// overwritten). Gives the paths in RecAv of the files moved, in listing order; a move the
// emergency stop ended sets *stopped and ends the walk.
QStringList MoveDatsToRecAv(const QString& pattern, const QString& sender, const QString& subject,
                            bool* stopped = nullptr);
