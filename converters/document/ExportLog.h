#pragma once
// The document converter's daily export log: LOG/LOGEXP_<ddmmyy>.log in the program
// folder, appended to by every run of the day (both builds). Every line is
// "[<hh:mm:ss>] - <body>" ended by CR LF, in Windows-1252 (platform::AppendLine); a
// control character of the body is written as a blank, so a body is always one line.
// The LOG folder is not created here: the scheduler and the main program make it, and a
// run without it fails at its first line (and says so on the error output). No line
// holds a password.

#include <QDateTime>
#include <QString>

namespace cnvdoc {

// The log's file for a day.
QString ExportLogPath(const QDate& day = QDate::currentDate());

// GeraLogExportacao: tag "DEBUG" writes the text; "OK" writes "Exportado com sucesso.
// Arquivo: " + text; any other tag "Exportando dados para o segurado: " + the tag.
// Raises AppError when the file cannot be written.
void GeraLogExportacao(const QString& tag, const QString& text);

// The three forms by name, so that an insured party called "OK" or "DEBUG" is still
// logged as an insured party.
void LogDebug(const QString& text);
void LogExported(const QString& file);
void LogInsuredParty(const QString& fantasyName);

} // namespace cnvdoc
