#pragma once
// The converters' command line: one argument text of TAB-separated fields, numbered from
// 0 (export kind, start date, end date, selection, output folder, mailbox id, company
// number, silent flag, automatic marker, date column, document-number width). Blanks are
// part of a field; a field the text does not reach reads as empty; nothing is trimmed.

#include <QDate>
#include <QString>
#include <QStringList>

namespace cnv {

struct ConverterCommandLine {
    QString kind;          // 0: "1" not yet exported, "2" again
    QString startDate;     // 1
    QString endDate;       // 2
    QString selection;     // 3: "GRUPO"+code, other text one party, empty all
    QString outputFolder;  // 4
    QString mailboxId;     // 5
    QString companyNumber; // 6
    QString silentFlag;    // 7: "0" interactive
    QString autoMarker;    // 8: "AUTO" the scheduler's run
    QString dateColumn;    // 9: empty or "0" by emission date
    QString docNumberWidth;// 10, or 9 when 10 is empty
    bool byEmission = true;
    // False when field 4's bytes are no valid text in the system's encoding: such a
    // folder is refused rather than written to a folder of another name.
    bool outputFolderIsText = true;
};

// The argument text of a process: its arguments after the program name, joined by one
// blank (a caller that passes the text as one argument gets it back unchanged).
QString ArgumentText(const QStringList& argumentsAfterProgram);

// Reads the fields with NthField on a fresh copy of the text for each. `rawText`, when
// given, is the argument text as the process received it (bytes), to check that the
// output folder is valid text.
ConverterCommandLine ParseConverterCommandLine(const QString& text, const QByteArray& rawText = QByteArray());

// True when field n of the byte text (TAB-separated) decodes without error in the
// system's encoding.
bool FieldIsText(const QByteArray& rawText, int n);

// A start or end date of the command line: day first under the regional short-date
// settings ("dd/mm/yyyy", the scheduler's) or year first ("yyyy/mm/dd", the main
// program's); an invalid QDate when the text is neither.
QDate ParseCommandLineDate(const QString& text);

} // namespace cnv
