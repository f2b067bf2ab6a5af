#pragma once
// Queuing a file for sending, as the send selection does: a selecionados row "PRONTOS"
// under a MakePackageName reference and one destinos_selecionados row per destination
// mailbox, in one transaction. No file is copied; the scheduler's connection operation
// packs the file, writes its envelope and marks the row. Values are bound.

#include "Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct QueuedFile {
    QString path;          // the file to send
    QString documentType;  // the reference's name (upper case, at most 15; "GENERICO" when empty)
    int position = 1;      // the file's position in the selection
    QString programCode;   // sl_cod_prog, only when a programme is being edited
};

// Queues the file for the mailboxes (at least one): sl_dest_count their number, sl_dest the
// first one's destination name (de_nome). Returns the reference. Raises db::Error, with
// nothing written, when a statement fails.
QString QueueFileForSending(db::Connection& cn, const QueuedFile& file, const QStringList& mailboxes,
                            const QDateTime& now = QDateTime::currentDateTime());
