#pragma once
// Small text, path, file-list and formatting routines shared by the main program and the
// scheduler. Positions are 1-based and characters compare exactly, as in the rest of the
// design. Arguments taken by non-const reference are the caller's variables that the
// routine changes; all others are left as they were.
//
// Failures: the listing routines, LastIndexOf, the path and text routines, UnmaskValue,
// SqlDate and NullTrim show the failure's description in a message box (OK, the
// program's title) and return what they had built. FixedWidth lets its failure reach the
// caller as AppError (AppError.h). SplitThree stops silently.
//
// The domain code tables (StateName, CountryName and the others) live in CodeTables.h.

#include "Value.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The design's paths: PathTail, BaseNameOfPath, DirOfPath and RemoveTrailingSlash work on
// texts with "\" separators, character by character. The listing routines take a pattern,
// a folder and a wildcard ("<folder>\*.sql"; "\" or "/" accepted; a relative folder, or
// none, is under the program folder, never the current one), find the folder
// without regard to case and match with the rules of the original platform: letter case
// ignored, "*" any run of characters, "?" one character, a final ".*" also matching names
// without a dot (so "*.*" matches every name); an empty wildcard matches every name.
// Only plain files are listed (folders, hidden files and special files are left out), in
// name order without regard to case.

// The wildcard of a listing pattern as an anchored, case-insensitive expression, with
// the original platform's rule that a final ".*" also matches a name without a dot.
QRegularExpression FileWildcard(QString wildcard);

// The number of files the pattern matches; 0 when none do or the folder does not exist.
int FilesInDir(const QString& pattern);
// The names (without folder) of the matching files in entries 1..n; entry 0 is empty, so
// no match gives a list of entry 0 alone.
QStringList GetDirList(const QString& pattern);

// 1-based position of the last occurrence of character in text; -1 when it does not occur,
// when the text is empty, or when character is not exactly one character.
int LastIndexOf(const QString& character, const QString& text);

// The text after the last "\" (of the first 10 "\" of the path); the whole path when it
// holds none.
QString PathTail(const QString& path);
// The characters between the last "." and the nearest "\" before it ("C:\a\file.txt"
// gives "file"); empty when the path holds no ".".
QString BaseNameOfPath(const QString& path);
// Everything before the "\" that precedes the last "." ("C:\a\file.txt" gives "C:\a");
// empty when the path has no "." or no "\" before it.
QString DirOfPath(const QString& path);

QString ReverseText(const QString& text);
// Every occurrence of character replaced by replacement (which may be empty or longer);
// a character argument that is not exactly one character changes nothing.
QString ReplaceChar(const QString& text, const QString& character, const QString& replacement);
// The text count times; empty for a count of 0 or less.
QString RepeatText(const QString& text, int count);
// The path without one final "\"; an empty path is reported as an invalid argument and
// comes back empty.
QString RemoveTrailingSlash(const QString& path);

// For a masked-entry field: Empty when the value is Null, or when its text without "/" and
// "_" is empty or blank ("__/__/____"); otherwise the value unchanged.
platform::Value UnmaskValue(const platform::Value& value);
// asSql false: Empty for Null, else the value itself. asSql true: a value equal to
// "__/__/____" first becomes an empty text in the caller's variable; then Null and an empty
// value give the text "null", a date (or a text read as a regional dd/mm/yyyy date) the
// text "'yyyy-mm-dd'"; a value that is no date is reported and gives Empty.
platform::Value SqlDate(platform::Value& value, bool asSql = false);

// The text left-justified in exactly width characters (blanks appended or characters cut).
// A negative width throws AppError::InvalidArgument.
QString FixedWidth(const QString& text, int width);

// The CNPJ check (mod 11) on the 15-character form "0" + 14 digits. When the trimmed text
// is shorter than 15 characters, "0" characters are put before the caller's text to make
// up the difference, also when the check then fails. A non-digit counts 0; a text whose
// trimmed length is not 15 (punctuation included) fails.
bool IsValidCnpj(QString& text);

// Splits "a,b,c[,...]" into list entries 1, 2 and 3 (entry 0 untouched): entry 1 the text
// before the first ",", entry 2 between the first and the second, entry 3 after the second
// up to a third "," or the end. No "," stores nothing, a single "," entry 1 alone; the
// list must hold entries 0 to 3, and a missing entry stops the split where it is.
void SplitThree(QStringList& list, const QString& text);

// Every character of text that occurs in set replaced by replacement.
QString ReplaceCharsInSet(const QString& text, const QString& set, const QString& replacement);
// fill put before text (width - length) times; a text at or beyond the width unchanged.
QString PadLeftWith(const QString& text, const QString& fill, int width);

// Reference of an outgoing package: name + "@" + the last 6 characters of MailboxId
// (Globals.h) + the local date and time as "YYMMDDHHNNSS" + sequence in at least three
// digits + "LLLL". The second form takes the time (for tests).
QString MakePackageName(const QString& name, int sequence);
QString MakePackageName(const QString& name, int sequence, const QDateTime& now);

// The text without every character that occurs in set (the set comes first).
QString RemoveChars(const QString& set, const QString& text);
// Empty for Null (and Empty); otherwise the value's text trimmed.
QString NullTrim(const platform::Value& value);

// The days of a month: 0 for a month outside 1 to 12; 30 for April, June, September and
// November; for February 29 in a leap year of the Gregorian calendar (divisible by 4, and
// a century only when divisible by 400), else 28; 31 for the others. A year of 0 means the
// current year of the suite's clock (platform::Now()).
int UltimoDiaMes(int month, int year);
