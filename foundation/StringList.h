#pragma once
// TStringList: one text treated as a list of lines separated by CR LF, with indexed access
// (from 0), counting, lookup of values by name (lines name=value) and saving to and
// loading from a file. A CR LF at the very end closes the last line and starts no new
// one. The list keeps no index of its lines: every access scans the text, which suits
// the short lists it serves (tens of lines).
//
// An index outside 0 to Count() - 1 reads as an empty line, and Delete() of it changes
// nothing.

#include <QString>

class TStringList {
public:
    // The text without its final CR LF.
    QString Text() const;
    // Replaces the whole text.
    void SetText(const QString& Value);

    // Line Index, without its CR LF.
    QString Strings(int Index) const;
    // Appends a line, after closing an unclosed last line with CR LF.
    void Add(const QString& sString);
    // Removes line Line together with its CR LF.
    void Delete(int Line);
    // The number of lines. A non-empty text that does not end with CR LF gets one
    // appended first, so the stored (and saved) text changes.
    int Count();
    // The part of line Index before its first "=", untrimmed; the whole line when it holds
    // no "=".
    QString Names(int Index) const;
    // Everything after the first "=" of the first line whose name, trimmed, matches Name,
    // trimmed, without regard to case; empty when none does.
    QString Values(const QString& Name);

    // Writes the text, one Windows-1252 byte per character, replacing the file whole.
    // False (and the system's text in *error) when the file cannot be written.
    bool SaveToFile(const QString& FileName, QString* error = nullptr) const;
    // Replaces the text with the file's content, one character per byte. False (the text
    // left as it was, the system's text in *error) when the file cannot be read.
    bool LoadFromFile(const QString& FileName, QString* error = nullptr);

private:
    // Positions (0-based, end exclusive) of the characters of line Line; false when the
    // text holds fewer lines.
    bool GetLineBounds(int Line, qsizetype* first, qsizetype* end) const;

    QString text_;
};
