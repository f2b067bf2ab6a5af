#pragma once
// One exchange with the mailbox service: open, send the file of every outbox envelope
// (resuming an upload the service already holds part of), archive and delete each sent
// envelope, receive every waiting item into INBOX with its report line, write the pick-up
// report, close. Runs on the connection program's worker thread; everything it does goes
// to the network log.

#include "JexFiles.h"
#include "JexLogs.h"
#include "JexSettings.h"
#include "Progress.h"

namespace jex {

struct SessionInput {
    Folders folders;
    QString currentFolder;  // where relative FILE paths of the envelopes start
    QString clientId, mailbox;
    JexSettings settings;
};

SessionCounts RunSession(const SessionInput& input, NetLog& log, platform::Progress& progress);

// The envelope files of OUTBOX ("*.OUT" in any letter case), in name order.
QStringList OutboxEnvelopes(const QString& outbox);

} // namespace jex
