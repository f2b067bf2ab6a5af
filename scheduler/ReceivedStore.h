#pragma once
// Keeping what was received: administrator logs and the files of partners' packages are
// filed in RECEBE with a recebidos row each; a partner's pick-up of a file this
// installation sent stamps its selection.
//
// Stored before deleted: a package leaves INBOX only once its files are in RECEBE (and its
// data files in RecAv), they and their folders are flushed to the disk, and its rows are
// committed in one transaction. When storing fails the rows roll back, the files this
// attempt put in RECEBE and RecAv are removed, the package stays in INBOX and the error
// reaches the caller (the report pass queues the line and retries the package whole).
//
// Names in RECEBE never replace a file: an administrator log ADM1220.OK taken becomes
// ADM1220.001, .002 ...; a package file AVT0001.TXT taken becomes AVT0001.TXT.001, ...
// (up to 998 tested, 999 taken as it is). A package file's stored name is its name without
// single quotes. Report values reach the database only as statement parameters.

#include <QDateTime>
#include <QString>

// The fields a report line gives the handlers.
struct ReceivedLine {
    QString line;          // the whole line
    QString sender;        // checked (empty when not a valid mailbox id)
    QString sendDate;      // "dd/mm/yy"
    QString sendTime;      // "hh:mm"
    QString receiveDate;
    QString receiveTime;
    QString sentName;
    QString receivedName;  // a plain name in INBOX
    QString subject;
};

// A report date and time ("dd/mm/yy", "hh:mm"), the two-digit year the nearest to today.
// Raises AppError (type mismatch) when it cannot be read.
QDateTime ReportDateTime(const QString& date, const QString& time);

// de_nome of the sender's destinos row; "Não Cadastrado" when there is none.
QString SenderName(const QString& sender);

// The administrator log: moved into RECEBE, its row (reference: subject + "000") inserted
// or updated. Errors reach the caller (the log is then back in INBOX).
void StoreAdminLogFile(const ReceivedLine& line);

// A partner's package: unpacked, its files filed in RECEBE with a row each (re-dispatch
// numbers by NextRedeliveryNumber), then deleted from INBOX. False when the unpacking
// failed (the package stays in INBOX). A damaged package is moved to ERRLOG (under a free
// numbered name) and counts as handled. Storing errors reach the caller.
bool StoreReceivedPackage(const ReceivedLine& line);

// A pick-up notice: sl_data_recep and se_data_recep of the selection get the line's
// sending date and time.
void ConfirmPickUp(const ReceivedLine& line);
