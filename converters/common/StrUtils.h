#pragma once
// The converters' small text, path and code-to-text routines. None touches the database
// or reports errors of its own; positions count from 1 and comparisons are exact unless
// a routine says otherwise. Paths are written with "\" as the converters' callers send
// them or in "/" form; the folder routines keep the "/" form of the file system.

#include <QString>

namespace cnv {

// Field n (from 0) of the text split at the delimiter; the text is consumed: it is left
// holding the remainder after field n - 1. n below 0 gives an empty text.
QString NthField(QString& text, int n, QChar delimiter);
// True when a listing of the path (plain files; "*" and "?" allowed in the last part)
// finds an entry.
bool FileExists(const QString& path);
// The text without every character that occurs in the set.
QString RemoveCharSet(const QString& text, const QString& set);
// How many characters of the text equal the character; 0 when `character` is longer
// than one character.
int CountChar(const QString& character, const QString& text);
// Position of the n-th occurrence of the character; 0 when there are fewer or n < 1.
int NthPosition(QChar character, const QString& text, int n);
// Trims the folder, turns "\" into "/", appends "/" when missing, creates every missing
// level; the caller's text keeps that form. Returns false (with the reason in *error)
// when a level cannot be created.
bool CreateFolderPath(QString& folder, QString* error = nullptr);
QString RemoveBackslashes(const QString& text);
// The first `width` characters; a shorter text is filled with blanks on the right.
QString PadRightToWidth(const QString& text, int width);
// The path without its last character when that is "\" (never given an empty text).
QString DropTrailingBackslash(const QString& path);
// Zero-fills to 15 characters (keeping the last 15), stores that back, and returns the
// number as 999.999.999/9999-99.
QString FormatCnpj(QString& number);
// ddmmyy -> dd/mm/yy; an empty text gives "//".
QString FormatShortDate(const QString& ddmmyy);
// hhmmss -> hh:mm:ss, hhmm -> hh:mm; an empty text gives ":".
QString FormatShortTime(const QString& hhmmss);
QString CoverageNameRpt(const QString& code);
QString MovementTypeName(const QString& code);
QString DocumentTypeName(const QString& code);

} // namespace cnv
