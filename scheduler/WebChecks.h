#pragma once
// The scheduler's two checks of the mailbox service's web server, plain GET requests whose
// answers begin with "OK" (at the first or the second character):
//
//   files waiting   /lib/TemArqsCxPostal.php?terminal=<mailbox id>&antecach=<ddMMyyhhmmss>
//   version report  /lib/versaomervan.php?terminal=<mailbox id>&versaomervan=<pa_versao>
//                       &versaosched=<major minor revision>&antecach=<ddMMyyhhmmss>
//
// The host is the WEBSERVERHOST setting (InstallSettings.h); with none no request is made
// and the check takes the outcome of an empty answer. Query values are URL-encoded.
//
// The answer is fetched by the waiting fetch (WaitingFetch.h: the download library
// behind the waiting window, the body after one leading blank), or, for the files-waiting
// check while DirectFetch is set, by WebFetchText (the body as it is). Neither check
// handles errors: a missing download library reaches the caller as
// webfetch::LibraryError.

#include "WaitingFetch.h"

#include <QList>
#include <QPair>
#include <QString>

// The URL of a check: WEBSERVERHOST (with "http://" unless it names a scheme), the path and
// the query of the name-value pairs, values URL-encoded; empty when no host is set.
QString WebCheckUrl(const QString& path, const QList<QPair<QString, QString>>& query);

// The cache breaker: now as ddMMyyhhmmss.
QString CacheBreaker();

// The scheduler's version digits: major, minor and revision one after the other (8.4.2
// gives "842").
QString SchedulerVersionDigits();

// The files-waiting check: the message for the log ("" when none waits) and, in count,
// the number text after the first "OK" (empty when the check failed or there is none).
QString CountFilesToReceive(QString& count);

// The version report: the message for the log, empty when the report was accepted.
QString ReportVersions();

// The connection operation's question: when the check gave a number text, count receives
// its value and the result is true when it is above 0; otherwise count stays and the
// result is false.
bool FilesWaitingAtService(int& count);
