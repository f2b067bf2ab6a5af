#pragma once
// The alert mail: an error that the reporters pass on is mailed, with the time and the
// database server, to the copy address and the active alert recipients, while the alert
// switch is "S" (the runners set it per operation; every alert drops it to "N") or the
// database could not be opened (DatabaseFailureCode "Z01", which forces every alert, then
// to the copy address alone). The mail goes through the SMTP server of ZidUdod.cfg (or
// the ALERTSMTPSERVER setting) with the account of the parameters row, or the default
// alert account when the sender is the default sender. No routine here raises.

#include <QString>

// Mails the text when the switch or the failure code says so.
void SendErrorAlert(const QString& text);
void ResetAlertFlags();
// Body "dd/mm/yyyy hh:mm - <server>/Mervannew  - <text>", recipients, then the sending.
void ComposeAlert(const QString& text);
// Up to two attempts, three 1-second pauses after each failed one, with the outcome in
// the scheduler and processing logs (the final failure in the error log too).
void SendAlertWithRetry(const QString& to, const QString& body, const QString& subject);
// One mail; true when the server took it. The reason of a failure goes to *reason.
bool SendCdoMail(const QString& to, const QString& body, const QString& subject, QString* reason = nullptr);
// The SMTP server, sender and (while it is empty) subject of ZidUdod.cfg, with the
// installation's defaults; false only when the file is missing.
bool ReadMailConfig();
// The SMTP account of the parameters row: pa_email_usu and pa_email_senha as stored (the
// password sealed, see MailPassword.h), null as empty. A database error reaches the caller.
void ReadParametersMailAccount(QString* user, QString* storedPassword);
// The active alert recipients of tabbip (BP_ATIVO 'S') that have an address, in the order
// the rows come; a database error reaches the caller.
void LoadAlertRecipients();
