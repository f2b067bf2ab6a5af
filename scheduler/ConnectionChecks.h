#pragma once
// The connection operation's checks after its tries (the files-waiting question is
// FilesWaitingAtService, WebChecks.h).

// Deletes the regular files of INBOX named after the connection program's rotated logs
// (JexNet_log.*, debug-buffer_dat.*) and nothing else, then reports every file that the
// received-files handling left in INBOX (*.OK, *.KVL and *.KV first, then the others by
// name) to the processing log (each by name) and the bulletin (two fixed lines).
void CheckInboxLeftovers();

// "ERRO! Existem arquivos não enviados, conecte novamente." to the processing and the error
// log when OUTBOX holds an envelope (*.out).
void WarnUnsentEnvelopes();

// Deletes the files of ApoInfos last written before the start of the day 30 days before
// today; a file that cannot be deleted, or a missing folder, is skipped without a word.
void PurgeOldApoInfos();
