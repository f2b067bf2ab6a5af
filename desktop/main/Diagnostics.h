#pragma once
// The diagnostics package of the properties window: a zip in ENVIA, queued for the
// service administrator's mailbox (ADMINMAILBOX of instalacao.ini) like a selected file.
// It holds
//   - the files of LOG changed in the last 7 days,
//   - today's administrator bulletin (when there is one),
//   - "diagnostico.txt": the program's and the suite's versions, the database kind and the
//     parameters row, column by column, without pa_email_senha.
// Never a settings file with secrets (mervan.ini, instalacao.ini, proxy.ini, jex3.ini) nor
// a key file, whatever lies in LOG. With ADMINMAILBOX empty nothing is made or written.

#include "Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mainwin {

struct DiagnosticsResult {
    bool ok = false;
    QString message;    // what to show
    QString package;    // the zip's path (when made)
    QString reference;  // sl_referencia of the queued row
};

// The files that go into the package besides the report, by path.
QStringList DiagnosticsFiles(const QDateTime& now);
// The report's text.
QString DiagnosticsReport(db::Connection& cn);
// Makes the package and queues it in one transaction.
DiagnosticsResult QueueDiagnostics(db::Connection& cn, const QDateTime& now = QDateTime::currentDateTime());

} // namespace mainwin
