#pragma once
// The clean-ups at the end of every programme run, the half-day gate of the connection
// warning and the file name of a path.
//
// Dates of the statements are bound as typed parameters on every database kind; the logs
// and the bulletin show the statements with the date they used. "Today" and "now" come
// from platform::Now(). Files go through DeleteFilesOlderThan (OldFiles.h): only regular
// files directly in each folder, never through a link.

#include <QString>

// Received rows and files older than 60 days (whatever their status), and the *.prn logs
// older than 150 days. An error goes to a message box (MsgBox: the unattended scheduler
// logs it) and ends the purge.
void PurgeReceived();

// When pa_limpeza is "S", at most once a day (pa_dt_ult_limpeza): the endorsements shipped
// before the first day of the month of today minus pa_periodo_limpeza x 30 days. Errors
// go to the bulletin, the processing and the error log.
void PurgeOldEndorsements();

// When pa_limpEnvia_ativo is "S": the files of ENVIA and RECEBE last written before today
// (at 00:00) minus pa_LimpEnvia_tempo x 30 days, and the selected and received rows of
// before that day. An ENVIA file that an envelope of OUTBOX still names stays. Errors go to
// the bulletin, the processing and the error log.
void PurgeSendReceiveFolders();

// The gate of the connection-failure warning: true when no warning is to go out now (any
// kind but "CNX"; once a morning, once an afternoon); otherwise it stamps
// pa_dt_email_cnx with the database's now and gives false. False on a database error, so
// a warning goes out rather than being lost.
bool ConnectionWarningSent(const QString& kind);

// The text after the last "\" of the path; the whole path when it holds none.
QString FileNameOfPath(const QString& path);

// The names (upper case) of the files in ENVIA that the envelopes of OUTBOX name.
QStringList FilesNamedByEnvelopes();
