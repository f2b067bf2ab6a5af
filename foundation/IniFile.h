#pragma once
// mervan.ini, the settings file beside the programs through which every program finds its
// database: lines "KEY = value" ending in CR LF, no sections, no comments, in
// Windows-1252. USER, PASS and PASTAZIBA hold values scrambled by EncodeText (Scramble.h);
// the callers scramble and unscramble them and apply the defaults of absent keys.

#include <QString>

// One line of the suite's "KEY = value" files (mervan.ini, instalacao.ini). The key is
// the text before the first "=", the value the text after it (a value may hold "=");
// the line, the key and the value are each trimmed of surrounding blanks, and the key is
// upper-cased so that keys match without regard to case.
struct IniLine {
    enum Kind { Blank, Entry, NoSeparator };
    Kind kind = Blank;
    QString text;   // the whole line, trimmed
    QString key;    // Entry only
    QString value;  // Entry only
};
IniLine ParseIniLine(const QString& line);

// The value of the first line whose key is key (callers give it in upper case), trimmed;
// empty when the file does not exist or no line matches. A failure (the file cannot be
// read, or a non-empty line before the key holds no "=") shows "Erro na leitura do
// mervan.ini. Erro: <number>-<text>" and gives an empty text.
QString ReadIniValue(const QString& key);

// Rewrites the file so that it holds one line for key, key + " = " + value, at its end;
// the other lines are kept in order, trimmed, without the blank ones. The file is written
// through platform::UpdateSettingsFile (SettingsFile.h): under a lock beside it, so that
// two programs writing at once both succeed and neither loses the other's key; through a
// temporary file of a unique name renamed over it, so that a reader never finds it
// missing, empty or half written; an existing file keeps its mode, owner and group, a new
// one is readable by its owner only. A leftover mervan.tmp is deleted. A failure
// (a file cannot be read, deleted, created, written or renamed, or a non-empty line holds
// no "=") shows "Erro na gravação do mervan.ini. Erro: <number>-<text>", leaves mervan.ini
// as it was and gives false.
bool WriteIniValue(const QString& key, const QString& value);
