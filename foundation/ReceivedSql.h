#pragma once
// Received SQL files: the service administrator can send an installation *.sql files that
// correct or extend its database; they arrive in Recebe and inbox under the program
// folder. RunReceivedSql runs each one that the administrator's mailbox sent, once, on
// MainConnection, and deletes every such file. A file runs only when a received-files row
// (recebidos) with exactly its name (re_arquivo or re_arq_gerado, a bound parameter) names
// the ADMINMAILBOX setting as its sender; an empty setting or an empty sender never
// matches. The file is read and deleted before it runs, so a file that cannot be deleted
// never runs twice; its text runs as one command in a transaction, rolled back when it
// fails. Problems go to the administrator bulletin, one block each, naming the file. The
// RECEIVEDSQL setting "N" turns the whole routine off.

#include "Progress.h"

// progress gets the status "Aguarde Processando SQLS..." while the files are handled and
// an empty status at the end.
void RunReceivedSql(platform::Progress& progress);
